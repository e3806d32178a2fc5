#include "game/ui/PanelLose.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hop {

void PanelLose::Setup(float delay) {
  Show(delay);
  HideButtonFor(delay + kButtonsAfter);
  HideNamesAfter(delay);
  HideVersus();
}

std::string PanelLose::FallenText(bool mainPlayer, const std::string& name) {
  if (mainPlayer) return "You fell!";
  return (name.empty() ? std::string("A racer") : name) + " fell!";
}

std::string PanelLose::FaceFor(bool mainPlayer) { return mainPlayer ? "Emojis/Dizzy" : "Emojis/Scream"; }

void PanelLose::ShowFallen(bool mainPlayer, const std::string& name) {
  if (textTitle) textTitle->text = FallenText(mainPlayer, name);
  if (imageFace) imageFace->sprite = Sprite{FaceFor(mainPlayer), {}};
}

}  // namespace hop
