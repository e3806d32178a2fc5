// The finish panel: the main player's position, a face that cheers a win and
// sulks at a last place, the coins of the race and confetti; its next-race
// button appears some time after the panel starts showing and starts a new
// race through the loading panel.
#pragma once
#include <cstdint>
#include <string>

#include "game/ui/PanelResult.h"

namespace hop {

class Image;
class ParticleEffect;
class Text;

class PanelGameOver : public PanelResult {
 public:
  // Seconds after the show's delay before the next-race button appears.
  static constexpr float kButtonsAfter = 1.5f;

  Handle<Text> textPosition;  // "#" and the finishing position
  Handle<Text> textCoins;     // the coins collected in the race
  Handle<Image> imageFace;    // the face for the place
  Handle<ParticleEffect> confetiFX;
  Color winColor{1, 1, 1, 1};    // the position's colour for a win
  Color placeColor{1, 1, 1, 1};  // and for any other place

  void Setup(std::int32_t position, std::int32_t coins, float delay);
  // The face sprite for a finishing position: a delighted one for a win,
  // happy for second, sweating for third, crying further back.
  static std::string FaceFor(std::int32_t position);
  // Clears the confetti, then goes on to the next race.
  void TryAgain() override;
};

}  // namespace hop
