// The finish panel: the main player's position, the coins of the race and
// confetti; its next-race button appears some time after the panel starts
// showing and starts a new race through the loading panel.
#pragma once
#include <cstdint>

#include "game/ui/PanelResult.h"

namespace hop {

class ParticleEffect;
class Text;

class PanelGameOver : public PanelResult {
 public:
  // Seconds after the show's delay before the next-race button appears.
  static constexpr float kButtonsAfter = 1.5f;

  Handle<Text> textPosition;  // "#" and the finishing position
  Handle<Text> textCoins;     // the coins collected in the race
  Handle<ParticleEffect> confetiFX;

  void Setup(std::int32_t position, std::int32_t coins, float delay);
  // Clears the confetti, then goes on to the next race.
  void TryAgain() override;
};

}  // namespace hop
