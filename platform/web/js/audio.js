// The page's sound (OpenAL over Web Audio, resumed at each gesture), its mute
// by a hosting page, and vibration.
// Linked into the game with --js-library; the C++ side declares each
// function extern "C".
mergeInto(LibraryManager.library, {
  // clang-format off
  hop_audio_resume_on_gesture: function () {
    // Safari on iPhone: the game's sound is media (heard with the ringer
    // switch off), not the ambient kind that the switch silences.
    try {
      if (typeof navigator !== "undefined" && navigator.audioSession)
        navigator.audioSession.type = "playback";
    } catch (e) {}
    var context = function () {
      if (typeof AL === "undefined" || !AL.currentCtx) return null;
      return AL.currentCtx.audioCtx || null;
    };
    // Held: "suspended" by the browser's autoplay rule or by the game, and
    // "interrupted" by the phone (a call, another app's sound, the page
    // away); either goes on once resumed.
    var resume = function () {
      var audio = context();
      if (!audio || AL.paused) return;
      if (audio.state === "suspended" || audio.state === "interrupted") {
        var pending = audio.resume();
        if (pending && pending.catch) pending.catch(function () {});
      }
    };
    // Safari on iPhone lets a page's sound out only once a sound has
    // started inside a touch's end: one silent sample, at the first such
    // gesture after the audio context exists.
    var unlock = function () {
      var audio = context();
      if (!audio || Module.hopAudioUnlocked) return;
      Module.hopAudioUnlocked = true;
      try {
        var source = audio.createBufferSource();
        source.buffer = audio.createBuffer(1, 1, audio.sampleRate || 44100);
        source.connect(audio.destination);
        source.start(0);
      } catch (e) {}
    };
    // The ends of gestures that let sound out on every browser (a pointer's
    // lift comes before its touch's end, and does not count on some).
    var unlocking = { touchend: true, click: true, keydown: true };
    var gesture = function (event) {
      if (unlocking[event.type]) unlock();
      resume();
    };
    ["touchend", "pointerup", "mousedown", "keydown", "click"].forEach(function (type) {
      document.addEventListener(type, gesture, { capture: true, passive: true });
    });
    // Back on the page (shown again, restored from the back-forward cache,
    // focused): a phone may have interrupted the sound meanwhile.
    var back = function () {
      if (document.visibilityState !== "hidden") resume();
    };
    document.addEventListener("visibilitychange", back);
    addEventListener("pageshow", back);
    addEventListener("focus", back);
  },
  // 0 none, 1 running, 2 suspended, 3 closed, 4 interrupted, 5 anything else.
  hop_audio_state: function () {
    if (typeof AL === "undefined" || !AL.currentCtx || !AL.currentCtx.audioCtx) return 0;
    var state = AL.currentCtx.audioCtx.state;
    var states = ["", "running", "suspended", "closed", "interrupted"];
    var index = states.indexOf(state);
    return index > 0 ? index : 5;
  },
  // Once a frame: the game's whole sound silent while the hosting page has
  // muted it (the page's hopShell, index.html), whatever the menu's switches.
  hop_audio_frame: function () {
    if (typeof AL === "undefined" || !AL.currentCtx || !AL.currentCtx.gain) return;
    var muted = typeof hopShell !== "undefined" && hopShell.muted;
    var gain = AL.currentCtx.gain.gain;
    var wanted = muted ? 0 : 1;
    if (gain.value !== wanted) gain.value = wanted;
  },
  // Whether the browser can vibrate (no iPhone can, nor Firefox).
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
