/*
 * Lets the player try on, buy and wear items. The panel keeps two ids of its own, the chosen item
 * and the one last found too dear; the rest comes from the profile. Opening, tapping and buying
 * first settle those ids and then call Refresh, which redraws the cells, the preview, the buy
 * button and the coin counts together.
 */
#include "game/ui/PanelWardrobe.h"

#include "game/common/Strings.h"
#include "game/flow/PlayerDirector.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/RacerView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hop {

void PanelWardrobe::Open() {
  // Over whatever panel opened it: the menu's, or a race's result.
  transform().SetAsLastSibling();
  short_.clear();
  chosen_.clear();
  Refresh();
  Show(0);
}

void PanelWardrobe::Close() { Hide(0); }

void PanelWardrobe::Tap(const std::string& id) {
  // An unknown id leaves the earlier choice and its message as they were.
  if (!WardrobeItems::Find(id)) return;
  short_.clear();
  chosen_ = id;
  Refresh();
}

void PanelWardrobe::Buy() {
  if (chosen_.empty()) return;
  PlayerDirector& profile = *PlayerDirector::instance;
  short_.clear();
  // Ownership is asked first, so an owned item is put on and never paid for twice. Of the purchase
  // results only too few coins needs remembering; the others show through the profile when Refresh
  // reads it.
  if (profile.progress.wardrobe.Owns(chosen_)) {
    profile.Equip(chosen_);
  } else if (profile.Buy(chosen_) == BuyResult::TooFewCoins) {
    short_ = chosen_;
  }
  Refresh();
}

std::string PanelWardrobe::PriceText(const WardrobeItem& item, const PlayerDirector& profile) {
  const Wardrobe& wardrobe = profile.progress.wardrobe;
  if (wardrobe.Owns(item.id)) {
    // Worn items are kept by kind, so an item counts as worn only if its own id is the one stored
    // there.
    const auto worn = wardrobe.equipped.find(item.kind);
    return Strings::Get(worn != wardrobe.equipped.end() && worn->second == item.id ? "wardrobe.worn"
                                                                                   : "wardrobe.wear");
  }
  // Stars come before the price: with 5 stars, an item that needs 9 shows the stars however many
  // coins there are.
  if (profile.progress.TotalStars() < item.stars)
    return Strings::Get("wardrobe.stars", {std::to_string(item.stars)});
  return std::to_string(item.price);
}

void PanelWardrobe::Refresh() {
  const PlayerDirector& profile = *PlayerDirector::instance;
  for (Cell& cell : cells) {
    const WardrobeItem* item = WardrobeItems::Find(cell.id);
    if (!item) continue;
    cell.price->text = cell.id == short_ ? Strings::Get("wardrobe.need", {std::to_string(item->price)})
                                         : PriceText(*item, profile);
    if (cell.name) cell.name->text = WardrobeItems::NameOf(*item);
    // A price the coins do not reach is drawn in red.
    const bool owned = profile.progress.wardrobe.Owns(cell.id);
    // Only coins decide the colour: at a price of 90, 89 coins give red and 90 do not.
    cell.price->color = !owned && profile.coins < item->price ? kShortColor : kPriceColor;
  }
  textCoins->text = std::to_string(profile.coins);
  // The racer wears what is worn, with the chosen item in place of its kind's.
  Outfit outfit = WardrobeItems::OutfitOf(profile.progress);
  const WardrobeItem* chosen = WardrobeItems::Find(chosen_);
  // Changes just this local outfit, so trying an item on equips nothing in the profile.
  if (chosen) WardrobeItems::Wear(outfit, *chosen);
  if (preview) preview->Wear(outfit);
  if (textChosen) textChosen->text = chosen ? WardrobeItems::NameOf(*chosen) : Strings::Get("wardrobe.tap");
  if (buttonBuy) buttonBuy->object().SetActive(chosen != nullptr);
  if (chosen && textBuy) {
    const std::string says = PriceText(*chosen, profile);
    const bool owned = profile.progress.wardrobe.Owns(chosen_);
    // Matches the one case in which PriceText returns a bare price, so "wardrobe.buy" never wraps
    // a "WEAR" or a stars text.
    const bool number = !owned && profile.progress.TotalStars() >= chosen->stars;
    textBuy->text = chosen_ == short_ ? Strings::Get("wardrobe.need", {says})
                    : number          ? Strings::Get("wardrobe.buy", {says})
                                      : says;
    textBuy->color = !owned && profile.coins < chosen->price ? kShortOnGold : kInkColor;
  }
  // The menu's own count beneath the panel, too.
  if (MenuDirector::instance && MenuDirector::instance->panelMenu)
    MenuDirector::instance->panelMenu->textCoins->text = std::to_string(profile.coins);
}

}  // namespace hop
