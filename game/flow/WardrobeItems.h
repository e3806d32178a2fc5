// The wardrobe's cosmetic items: a body colour, a colour for the ears, a
// colour for the dust of every hop (the hop trail) and a model worn on the
// head (a hat, a bow, headphones). Each has a price in
// coins and some also need a number of stars from the course records. An
// item changes only how a racer looks, never how it races.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/maths/Math.h"

namespace hop {

class PlayerProgress;

struct WardrobeItem {
  const char* id;
  const char* name;
  const char* kind;  // "body", "ears", "trail" or "head"
  std::int32_t price;
  std::int32_t stars;      // stars needed before it can be bought; 0: none
  Color color;             // the colour it gives, or the one its swatch shows
  const char* model = "";  // a head item's model ("Models/HatCap"); "" for a colour
};

// What a racer wears, as colours: absent where it wears nothing of a kind.
struct Outfit {
  std::optional<Color> body;
  std::optional<Color> ears;
  std::optional<Color> trail;
  std::string head;  // the model worn on the head; "" for none
};

// Why a purchase did or did not happen.
enum class BuyResult { Bought, Owned, TooFewCoins, TooFewStars, Unknown };

namespace WardrobeItems {
inline constexpr const char* kKinds[] = {"body", "ears", "trail", "head"};
const std::vector<WardrobeItem>& All();
const WardrobeItem* Find(const std::string& id);
// An item's name in the player's language.
std::string NameOf(const WardrobeItem& item);
// The outfit of a wardrobe's equipped items.
Outfit OutfitOf(const PlayerProgress& progress);
// An opponent's outfit: for each kind, one item of it or none, drawn from
// `draw` (a source of values in [0, 1] of the caller's own).
template <class Draw>
Outfit RandomOutfit(Draw&& draw);
void Wear(Outfit& outfit, const WardrobeItem& item);
}  // namespace WardrobeItems

template <class Draw>
Outfit WardrobeItems::RandomOutfit(Draw&& draw) {
  Outfit out;
  for (const char* kind : kKinds) {
    std::vector<const WardrobeItem*> items;
    for (const WardrobeItem& item : All())
      if (std::string(item.kind) == kind) items.push_back(&item);
    // One chance in two of nothing of this kind.
    const auto pick = static_cast<std::size_t>(draw() * static_cast<float>(items.size() * 2));
    if (pick < items.size()) Wear(out, *items[pick]);
  }
  return out;
}

}  // namespace hop
