#include "game/flow/WardrobeItems.h"

#include "game/common/Strings.h"
#include "game/flow/PlayerProgress.h"

namespace hop {

const std::vector<WardrobeItem>& WardrobeItems::All() {
  // Prices from about 3 to 60 races of coins (a race pays about 30).
  static const std::vector<WardrobeItem> items = {
      {"body.mint", "Mint", "body", 90, 0, {0.35f, 0.85f, 0.65f, 1}},
      {"body.sky", "Sky", "body", 150, 0, {0.35f, 0.65f, 1.0f, 1}},
      {"body.sun", "Sun", "body", 240, 0, {1.0f, 0.8f, 0.2f, 1}},
      {"body.grape", "Grape", "body", 360, 0, {0.6f, 0.35f, 0.9f, 1}},
      {"body.lime", "Lime", "body", 480, 0, {0.6f, 0.9f, 0.2f, 1}},
      {"body.snow", "Snow", "body", 720, 6, {0.95f, 0.95f, 0.97f, 1}},
      {"body.coal", "Coal", "body", 1080, 0, {0.25f, 0.25f, 0.3f, 1}},
      {"body.gold", "Gold", "body", 1800, 12, {1.0f, 0.72f, 0.1f, 1}},
      {"ears.gold", "Gold ears", "ears", 120, 0, {1.0f, 0.78f, 0.18f, 1}},
      {"ears.blue", "Blue ears", "ears", 200, 0, {0.3f, 0.55f, 1.0f, 1}},
      {"ears.black", "Black ears", "ears", 300, 0, {0.12f, 0.12f, 0.16f, 1}},
      {"ears.star", "Star ears", "ears", 600, 9, {1.0f, 1.0f, 0.55f, 1}},
      {"trail.gold", "Gold trail", "trail", 100, 0, {1.0f, 0.8f, 0.2f, 1}},
      {"trail.mint", "Mint trail", "trail", 180, 0, {0.4f, 1.0f, 0.75f, 1}},
      {"trail.violet", "Violet trail", "trail", 420, 0, {0.7f, 0.4f, 1.0f, 1}},
      {"trail.fire", "Fire trail", "trail", 900, 15, {1.0f, 0.35f, 0.1f, 1}},
  };
  return items;
}

std::string WardrobeItems::NameOf(const WardrobeItem& item) {
  return Strings::Get(std::string("item.") + item.id);
}

const WardrobeItem* WardrobeItems::Find(const std::string& id) {
  for (const WardrobeItem& item : All())
    if (id == item.id) return &item;
  return nullptr;
}

void WardrobeItems::Wear(Outfit& outfit, const WardrobeItem& item) {
  const std::string kind = item.kind;
  if (kind == "body") outfit.body = item.color;
  if (kind == "ears") outfit.ears = item.color;
  if (kind == "trail") outfit.trail = item.color;
}

Outfit WardrobeItems::OutfitOf(const PlayerProgress& progress) {
  Outfit out;
  for (const auto& [kind, id] : progress.wardrobe.equipped)
    if (const WardrobeItem* item = Find(id); item && kind == item->kind && progress.wardrobe.Owns(id))
      Wear(out, *item);
  return out;
}

}  // namespace hop
