// The finish panel's "Challenge a friend" button. It shows where the
// platform can hand a link on (the browser's share sheet or clipboard) and
// the race just run left a record; a tap makes the link to that race, in the
// player's name, and hands it on; its caption then says what came of it
// ("Link copied", "Shared!") for a few seconds.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class Button;
class Text;

class ChallengeButton : public Behaviour {
 public:
  static constexpr const char* kCaption = "CHALLENGE A FRIEND";
  static constexpr const char* kCopied = "Link copied";
  static constexpr const char* kShared = "Shared!";
  static constexpr const char* kFailed = "Could not share";
  static constexpr float kSaySeconds = 2.5f;

  Handle<Button> button;
  Handle<Text> caption;

  // Shows the button when a link can be made and handed on, else hides it;
  // the finish panel calls it at each finish.
  void Refresh();
  void OnCreated() override;
  void OnDestroyed() override;
  // Follows the hand-over, and puts the caption back after a while.
  void OnFrame() override;

 private:
  void Tap();
  void Say(const char* text);
  double sayUntil_ = -1;
};

}  // namespace hop
