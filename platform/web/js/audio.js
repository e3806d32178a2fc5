// The page's sound (OpenAL over Web Audio, resumed at each gesture) and
// vibration.
// Linked into the game with --js-library; the C++ side declares each
// function extern "C".
mergeInto(LibraryManager.library, {
  // clang-format off
  hop_audio_resume_on_gesture: function () {
    var resume = function () {
      if (typeof AL === "undefined" || !AL.currentCtx || AL.paused) return;
      var audio = AL.currentCtx.audioCtx;
      if (audio && audio.state === "suspended") audio.resume();
    };
    ["pointerup", "touchend", "mousedown", "keydown", "click"].forEach(function (type) {
      document.addEventListener(type, resume, { capture: true, passive: true });
    });
  },
  // 0 none, 1 running, 2 suspended, 3 closed, 4 anything else (an "interrupted" page).
  hop_audio_state: function () {
    if (typeof AL === "undefined" || !AL.currentCtx || !AL.currentCtx.audioCtx) return 0;
    var state = AL.currentCtx.audioCtx.state;
    return state === "running" ? 1 : state === "suspended" ? 2 : state === "closed" ? 3 : 4;
  },
  hop_can_vibrate: function () {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
  },
  hop_vibrate: function (pattern, count) {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
    var ms = [];
    for (var i = 0; i < count; ++i) ms.push(HEAP32[(pattern >> 2) + i]);
    try {
      navigator.vibrate(ms);
    } catch (e) {}
  },
});
