// The wardrobe panel the menu opens: every item as a swatch of its colour
// with its name and what a tap does: its price to buy it (or what it still
// needs: "NEED 90" coins, "9 STARS"), "WEAR" for one owned, "WORN" for one
// worn. A tap buys (and wears) or wears; with too few coins or stars nothing
// is bought and the price says so.
#pragma once
#include <string>
#include <vector>

#include "game/flow/WardrobeItems.h"
#include "game/ui/PanelTransitions.h"

namespace hop {

class Image;
class PlayerDirector;
class Text;

class PanelWardrobe : public PanelTransitions {
 public:
  struct Cell {
    std::string id;
    Handle<Image> swatch;
    Handle<Text> price;
    Handle<Text> name;
  };
  std::vector<Cell> cells;
  static constexpr Color kPriceColor{0.98f, 0.76f, 0.18f, 1};
  static constexpr Color kShortColor{1.0f, 0.35f, 0.35f, 1};
  Handle<Text> textCoins;  // the coins the player has

  void Open();
  void Close();
  // A tap on an item's cell.
  void Tap(const std::string& id);
  // Fills every cell's text from the profile.
  void Refresh();
  // What a cell says for an item, given the profile.
  static std::string PriceText(const WardrobeItem& item, const PlayerDirector& profile);

 private:
  // The item whose last tap found too few coins: its cell says so until the next tap.
  std::string short_;
};

}  // namespace hop
