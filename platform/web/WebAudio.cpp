/*
 * Connects the C++ side to the page's Web Audio context and vibration through small JavaScript
 * functions, which do nothing or report "none" where the context or the feature is absent.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

namespace hop {

namespace {
// clang-format off
EM_JS(void, hop_audio_resume_on_gesture, (), {
  var resume = function() {
    // The context is looked up at each gesture, since it may be made after the listeners are
    // installed.
    if (typeof AL === "undefined" || !AL.currentCtx || AL.paused) return;
    var audio = AL.currentCtx.audioCtx;
    if (audio && audio.state === "suspended") audio.resume();
  };
  ["pointerup", "touchend", "mousedown", "keydown", "click"].forEach(function(type) {
    // Capturing at the document runs this before handlers on the elements below can stop the
    // event; passive promises not to cancel it.
    document.addEventListener(type, resume, { capture: true, passive: true });
  });
});
// 0 none, 1 running, 2 suspended, 3 closed, 4 anything else (an "interrupted" page).
EM_JS(int, hop_audio_state, (), {
  if (typeof AL === "undefined" || !AL.currentCtx || !AL.currentCtx.audioCtx) return 0;
  var state = AL.currentCtx.audioCtx.state;
  return state === "running" ? 1 : state === "suspended" ? 2 : state === "closed" ? 3 : 4;
});
// The pattern arrives as a byte address, and HEAP32 is indexed in 4-byte steps: address 4096
// becomes index 1024.
EM_JS(void, hop_vibrate, (const int* pattern, int count), {
  if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
  var ms = [];
  for (var i = 0; i < count; ++i) ms.push(HEAP32[(pattern >> 2) + i]);
  try { navigator.vibrate(ms); } catch (e) {}
});
// clang-format on
}  // namespace

void WebAudio::ResumeOnGesture() { hop_audio_resume_on_gesture(); }

std::string WebAudio::State() {
  static const char* const kStates[] = {"none", "running", "suspended", "closed", "interrupted"};
  const int state = hop_audio_state();
  return kStates[state >= 0 && state <= 4 ? state : 0];
}

void WebHaptics::Output(const std::vector<int>& patternMs) {
  // The numbers are copied into a JavaScript array during the call, so the vector need not outlive
  // it.
  hop_vibrate(patternMs.data(), static_cast<int>(patternMs.size()));
}

}  // namespace hop
