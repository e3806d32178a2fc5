// Base of the result panels: a next-race button (and beside it the wardrobe's,
// to spend what the race earned) revealed some time after the panel starts
// showing, the racers' names taken off the race beneath once it
// shows (the next race's set-up puts them back), and the way from the panel
// into the next race. The
// loading panel covers the screen; once its show has ended the palette
// changes, this panel hides, a new race is set up and the loading panel
// hides again.
#pragma once
#include <string>
#include <string_view>

#include "game/ui/PanelTransitions.h"

namespace hop {

class Text;

class PanelResult : public PanelTransitions {
 public:
  Handle<SceneObject> buttonNext;      // the next-race button
  Handle<SceneObject> buttonWardrobe;  // opens the wardrobe over the panel; optional
  // Who won a challenge, over the headline; hidden after any other race.
  Handle<Text> textVersus;
  // Seconds the loading veil stays opaque over the new race before it clears.
  static constexpr float kVeilHold = 0.15f;

  // Reveals the next-race button; reached by the delayed call "ShowButtons".
  virtual void ShowButtons();
  // Takes the names above the racers off the screen; reached by the delayed
  // call "HideNames".
  static void HideNames();
  // Bound to the next-race button. Only the first use after the panel was
  // set up starts a race; later taps (a double tap, a tap while the panel
  // fades out) do nothing.
  virtual void TryAgain();
  // Says who won the challenge just raced.
  void ShowVersus(const std::string& text);

  bool RunNamedCall(std::string_view name) override;

 protected:
  // Hides the button until "ShowButtons" `seconds` from now, and lets the
  // next use of the button start a race.
  void HideButtonFor(float seconds);
  // Hides the racers' names `seconds` from now, as the panel's show starts.
  void HideNamesAfter(float seconds);
  // Takes the last challenge's result off, as a new result is set up.
  void HideVersus();

 private:
  bool tryingAgain_ = false;
};

}  // namespace hop
