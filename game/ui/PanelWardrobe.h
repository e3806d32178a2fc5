// The wardrobe panel the menu opens: every item as a swatch of its colour
// with its name and its price (or what it still needs: "NEED 90" coins,
// "9 STARS"), "WEAR" for one owned, "WORN" for one worn. A tap on an item
// shows it on the turning racer at the top with its name and a button that
// buys it ("BUY 90") or wears it; with too few coins or stars nothing is
// bought and the button and the price say so ("NEED 90").
#pragma once
#include <string>
#include <vector>

#include "game/flow/WardrobeItems.h"
#include "game/ui/PanelTransitions.h"

namespace hop {

class Image;
class Button;
class PlayerDirector;
class RacerView;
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
  static constexpr Color kShortOnGold{0.78f, 0.08f, 0.12f, 1};  // the buy button's "NEED"
  static constexpr Color kInkColor{0.12f, 0.12f, 0.16f, 1};
  Handle<Text> textCoins;     // the coins the player has
  Handle<RacerView> preview;  // the racer wearing the chosen item
  Handle<Text> textChosen;    // the chosen item's name
  Handle<Button> buttonBuy;   // buys or wears the chosen item
  Handle<Text> textBuy;       // what it does: "BUY 90", "NEED 90", "WEAR", "WORN", "9 STARS"

  void Open();
  void Close();
  // A tap on an item's cell: chooses it and shows it on the racer.
  void Tap(const std::string& id);
  // A tap on the buy button: buys (and wears) or wears the chosen item.
  void Buy();
  const std::string& chosen() const { return chosen_; }
  // Fills every cell's text from the profile.
  void Refresh();
  // What a cell says for an item, given the profile.
  static std::string PriceText(const WardrobeItem& item, const PlayerDirector& profile);

 private:
  // The item whose last tap found too few coins: its cell says so until the next tap.
  std::string short_;
  std::string chosen_;
};

}  // namespace hop
