/*
 * Holds the fixed table of cosmetic items and turns a player's equipped ids into the outfit a
 * racer wears. Ids tie it together: Find looks them up in the table, NameOf builds the text key
 * from them, and the profile's wardrobe refers to items by them. OutfitOf checks each equipped
 * entry and passes the good ones to Wear, which fills one slot of the outfit.
 */
#include "game/flow/WardrobeItems.h"

#include "game/common/Strings.h"
#include "game/flow/PlayerProgress.h"

namespace hop {

// The table is built on the first call and never changes, so the pointers Find returns stay valid
// while the program runs. At 18 coins a race, the cheapest item (55) takes about 3 races and the
// dearest (1080) takes 60.
const std::vector<WardrobeItem>& WardrobeItems::All() {
  // Prices from about 3 to 60 races of coins: the human bot's races pay
  // about 18 coins each, goals included.
  static const std::vector<WardrobeItem> items = {
      {"body.mint", "Mint", "body", 55, 0, {0.35f, 0.85f, 0.65f, 1}},
      {"body.sky", "Sky", "body", 90, 0, {0.35f, 0.65f, 1.0f, 1}},
      {"body.sun", "Sun", "body", 145, 0, {1.0f, 0.8f, 0.2f, 1}},
      {"body.grape", "Grape", "body", 215, 0, {0.6f, 0.35f, 0.9f, 1}},
      {"body.lime", "Lime", "body", 290, 0, {0.6f, 0.9f, 0.2f, 1}},
      {"body.snow", "Snow", "body", 430, 6, {0.95f, 0.95f, 0.97f, 1}},
      {"body.coal", "Coal", "body", 650, 0, {0.25f, 0.25f, 0.3f, 1}},
      {"body.gold", "Gold", "body", 1080, 12, {1.0f, 0.72f, 0.1f, 1}},
      {"ears.gold", "Gold ears", "ears", 70, 0, {1.0f, 0.78f, 0.18f, 1}},
      {"ears.blue", "Blue ears", "ears", 120, 0, {0.3f, 0.55f, 1.0f, 1}},
      {"ears.black", "Black ears", "ears", 180, 0, {0.12f, 0.12f, 0.16f, 1}},
      {"ears.star", "Star ears", "ears", 360, 9, {1.0f, 1.0f, 0.55f, 1}},
      {"trail.gold", "Gold trail", "trail", 60, 0, {1.0f, 0.8f, 0.2f, 1}},
      {"trail.mint", "Mint trail", "trail", 110, 0, {0.4f, 1.0f, 0.75f, 1}},
      {"trail.violet", "Violet trail", "trail", 250, 0, {0.7f, 0.4f, 1.0f, 1}},
      {"trail.fire", "Fire trail", "trail", 540, 15, {1.0f, 0.35f, 0.1f, 1}},
      {"head.cap", "Cap", "head", 90, 0, {0.18f, 0.48f, 1.0f, 1}, "Models/HatCap"},
      {"head.bow", "Bow", "head", 125, 0, {1.0f, 0.18f, 0.39f, 1}, "Models/HatBow"},
      {"head.flower", "Flower", "head", 180, 0, {1.0f, 1.0f, 1.0f, 1}, "Models/HatFlower"},
      {"head.party", "Party hat", "head", 270, 0, {1.0f, 0.31f, 0.64f, 1}, "Models/HatParty"},
      {"head.phones", "Headphones", "head", 395, 0, {0.18f, 0.91f, 0.55f, 1}, "Models/HatPhones"},
      {"head.crown", "Crown", "head", 900, 9, {1.0f, 0.76f, 0.12f, 1}, "Models/HatCrown"},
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

// Fills only the slot of the item's kind, replacing what was there. A head item gives its model
// and not its colour.
void WardrobeItems::Wear(Outfit& outfit, const WardrobeItem& item) {
  const std::string kind = item.kind;
  if (kind == "body") outfit.body = item.color;
  if (kind == "ears") outfit.ears = item.color;
  if (kind == "trail") outfit.trail = item.color;
  if (kind == "head") outfit.head = item.model;
}

// An entry with an unknown id, an item not owned or one equipped under the wrong kind, such as
// "ears.gold" under "body", is skipped and leaves its slot unset.
Outfit WardrobeItems::OutfitOf(const PlayerProgress& progress) {
  Outfit out;
  for (const auto& [kind, id] : progress.wardrobe.equipped)
    if (const WardrobeItem* item = Find(id); item && kind == item->kind && progress.wardrobe.Owns(id))
      Wear(out, *item);
  return out;
}

}  // namespace hop
