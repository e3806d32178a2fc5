// The loss panel: its next-race button appears some time after the panel
// starts showing and starts a new race through the loading panel.
#pragma once
#include <string>

#include "game/ui/PanelResult.h"

namespace hop {

class Image;
class Text;

class PanelLose : public PanelResult {
 public:
  // Seconds after the show's delay before the next-race button appears.
  static constexpr float kButtonsAfter = 0.5f;

  // The panel's headline, which says who fell.
  Handle<Text> textTitle;
  // A face under it: dizzy when the main player fell, screaming at an
  // opponent's fall.
  Handle<Image> imageFace;

  void Setup(float delay);
  // Names the racer whose fall lost the race: "You fell!" for the main
  // player, "NAME fell!" for an opponent.
  void ShowFallen(bool mainPlayer, const std::string& name);
  static std::string FallenText(bool mainPlayer, const std::string& name);
  static std::string FaceFor(bool mainPlayer);
};

}  // namespace hop
