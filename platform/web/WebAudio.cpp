#include "platform/web/WebAudio.h"

#include <emscripten.h>

// The page's side of these, in JavaScript: platform/web/js/.
extern "C" void hop_audio_resume_on_gesture();
// 0 none, 1 running, 2 suspended, 3 closed, 4 anything else (an "interrupted" page).
extern "C" int hop_audio_state();
extern "C" void hop_vibrate(const int* pattern, int count);
extern "C" int hop_can_vibrate();

namespace hop {

void WebAudio::ResumeOnGesture() { hop_audio_resume_on_gesture(); }

std::string WebAudio::State() {
  static const char* const kStates[] = {"none", "running", "suspended", "closed", "interrupted"};
  const int state = hop_audio_state();
  return kStates[state >= 0 && state <= 4 ? state : 0];
}

bool WebHaptics::CanVibrate() const { return hop_can_vibrate() != 0; }

void WebHaptics::Output(const std::vector<int>& patternMs) {
  // The numbers are copied into a JavaScript array during the call, so the vector need not outlive
  // it.
  hop_vibrate(patternMs.data(), static_cast<int>(patternMs.size()));
}

}  // namespace hop
