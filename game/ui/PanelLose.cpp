/*
 * Schedules the loss panel's delayed steps in one set-up call, and words its headline and face by
 * whether the main player or an opponent fell.
 */
#include "game/ui/PanelLose.h"

#include "game/common/Strings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hop {

void PanelLose::Setup(float delay) {
  Show(delay);
  // Counted from this call, like the show itself: a delay of 1 brings the button after 1.5
  // seconds.
  HideButtonFor(delay + kButtonsAfter);
  HideNamesAfter(delay);
  HideVersus();
}

std::string PanelLose::FallenText(bool mainPlayer, const std::string& name) {
  if (mainPlayer) return Strings::Get("lose.title");
  return Strings::Get("lose.racer", {name.empty() ? Strings::Get("lose.someone") : name});
}

std::string PanelLose::FaceFor(bool mainPlayer) { return mainPlayer ? "Emojis/Dizzy" : "Emojis/Scream"; }

void PanelLose::ShowFallen(bool mainPlayer, const std::string& name) {
  if (textTitle) textTitle->text = FallenText(mainPlayer, name);
  if (imageFace) imageFace->sprite = Sprite{FaceFor(mainPlayer), {}};
}

}  // namespace hop
