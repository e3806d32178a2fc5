// The coin counter shown during a race: starts from the profile's coins and
// counts up, with a punch, each time the main player picks up a coin.
#pragma once
#include "game/ui/PanelTransitions.h"
#include "platform/tween/Tween.h"

namespace hop {

class Image;
class Text;

class PanelTopGame : public PanelTransitions {
 public:
  Handle<Text> textCoins;  // the counter
  Handle<Image> imgCoins;  // the coin icon

  // Starts the counter from the profile's coins.
  void Setup();
  // Counts `amount` more; the text shows the ceiling of the total.
  void AddCoins(float amount);

 private:
  Tween twCoins;    // the running punch of the counter, if any
  float coins = 0;  // the counted value
};

}  // namespace hop
