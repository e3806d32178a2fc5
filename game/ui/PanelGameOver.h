// The finish panel: the main player's position, the coins of the race and
// confetti; its next-race button appears some time after the panel starts
// showing and starts a new race through the loading panel.
#pragma once
#include <cstdint>
#include <string_view>

#include "game/ui/PanelTransitions.h"

namespace hop {

class ParticleEffect;
class Text;

class PanelGameOver : public PanelTransitions {
 public:
  // Seconds after the show's delay before the next-race button appears.
  static constexpr float kButtonsAfter = 1.5f;

  Handle<Text> textPosition;  // "#" and the finishing position
  Handle<Text> textCoins;     // the coins collected in the race
  Handle<ParticleEffect> confetiFX;
  Handle<SceneObject> buttonNext;

  void Setup(std::int32_t position, std::int32_t coins, float delay);
  // Reveals the next-race button; reached by the delayed call "ShowButtons".
  void ShowButtons();
  // Bound to the next-race button. Only the first use after a set-up starts
  // a race; later taps (a double tap, a tap while the panel fades out) do
  // nothing.
  void TryAgain();

  bool RunNamedCall(std::string_view name) override;

 private:
  bool tryingAgain_ = false;
};

}  // namespace hop
