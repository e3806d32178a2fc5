// A notice on the menu about the challenge link the game was opened with:
// the challenge it carries ("Ana challenges you! Tap PLAY"), shown until the
// menu goes, or why it cannot be raced ("This challenge link is damaged"),
// shown for a few seconds. It catches no touches and blocks nothing.
#pragma once
#include <string>

#include "platform/core/Object.h"

namespace hop {

class Text;

class LinkNotice : public Behaviour {
 public:
  static constexpr float kSeconds = 5;
  Handle<SceneObject> notice;  // the pill, shown and hidden
  Handle<Text> text;

  // Shows a message for `seconds` (0: until the menu goes).
  void Show(const std::string& message, float seconds);
  // What the menu says about the link, as it is set up.
  void ShowLink();
  static std::string InvitationText(const std::string& name);
  void OnFrame() override;

 private:
  double until_ = -1;
};

}  // namespace hop
