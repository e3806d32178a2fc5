/*
 * Reads the reaction sprites from JSON, rejecting malformed entries with an error that names the
 * place, then copies the two lists into static shuffle bags. The random getters draw from those
 * bags, so the asset must be loaded first.
 */
#include "game/flow/Emojis.h"

namespace hop {
namespace {
// A sprite is authored as its name, or as {"name": ..., "size": [w, h]}.
Sprite ReadSprite(const Json& value, const std::string& where) {
  if (value.is_string()) return {value.get<std::string>(), {0, 0}};
  if (value.is_object() && value.contains("name") && value["name"].is_string()) {
    Sprite s{value["name"].get<std::string>(), {0, 0}};
    if (value.contains("size")) {
      const Json& size = value["size"];
      if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number())
        throw ContentError(where + ": 'size' must be [width, height]");
      s.size = {size[0].get<float>(), size[1].get<float>()};
    }
    return s;
  }
  throw ContentError(where + ": a sprite is a name or an object with a 'name'");
}

std::vector<Sprite> ReadSprites(const JsonFields& f, const char* field) {
  std::vector<Sprite> out;
  const std::size_t count = f.Count(field);
  for (std::size_t i = 0; i < count; ++i)
    out.push_back(
        ReadSprite(f.json().at(field).at(i), f.where() + ": " + field + "[" + std::to_string(i) + "]"));
  return out;
}
}  // namespace

void Emojis::ReadFrom(const JsonFields& f) {
  if (!f.Has("dead")) throw ContentError(f.where() + ": field 'dead' is missing");
  dead = ReadSprite(f.json().at("dead"), f.where() + ": dead");
  positive = ReadSprites(f, "positive");
  negative = ReadSprites(f, "negative");
}

void Emojis::OnLoaded() {
  // The bag takes its own shuffled copy, so later edits to the list do not reach it.
  positiveBag = RandomBag<Sprite>(positive);
  negativeBag = RandomBag<Sprite>(negative);
}

const Sprite& Emojis::GetRandomPositive() {
  // Called only for its effect: the asset has to be loaded, and OnLoaded run, before the bag holds
  // anything.
  Instance();
  // The reference points at a slot in the bag, and a reshuffle can put another picture there. The
  // last picture of one cycle may also open the next.
  return positiveBag.NextElement();
}

const Sprite& Emojis::GetRandomNegative() {
  Instance();
  return negativeBag.NextElement();
}

}  // namespace hop
