// The page's sound and vibration. Browsers start a page's audio suspended
// until the player touches, clicks or types (their autoplay rule), so every
// such gesture resumes it, unless the game is paused (the page hidden),
// when the audio stays suspended until the game goes on. Vibration goes to
// navigator.vibrate where the browser has it (phones with Chrome, Firefox);
// elsewhere it is only recorded.
// Dependencies: emscripten's OpenAL (-lopenal), whose Web Audio context is
// the one resumed.
#pragma once
#include <string>
#include <vector>

#include "platform/haptics/Haptics.h"

namespace hop {

namespace WebAudio {
// Resumes the audio at every touch, click or key from now on.
void ResumeOnGesture();
// The page's audio context: "running", "suspended", "closed" or "none".
std::string State();
}  // namespace WebAudio

class WebHaptics : public HapticDevice {
 public:
  // The page has navigator.vibrate.
  bool CanVibrate() const override;

 protected:
  void Output(const std::vector<int>& patternMs) override;
};

}  // namespace hop
