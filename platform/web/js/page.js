// The page the game runs in: its parameters, the canvas's box, the safe-area
// insets, the orientation, and the marks and facts its tests read.
// Linked into the game with --js-library; the C++ side declares each
// function extern "C".
mergeInto(LibraryManager.library, {
  // The page's "seed" parameter; 0 when there is none.
  hop_page_seed: function () {
    var seed = Number(new URLSearchParams(location.search).get("seed"));
    return Number.isFinite(seed) && seed > 0 ? Math.floor(seed) : 0;
  },
  // The page's parameter `name` copied to buffer as UTF-8; -1 when it has none,
  // else the bytes it needs (without the terminating zero).
  hop_page_parameter: function (name, buffer, size) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return -1;
    stringToUTF8(value, buffer, size);
    return lengthBytesUTF8(value);
  },
  // The page's whole address (its fragment too) copied to buffer as UTF-8;
  // the bytes it needs (without the terminating zero).
  hop_page_address: function (buffer, size) {
    var address = String(location.href);
    stringToUTF8(address, buffer, size);
    return lengthBytesUTF8(address);
  },
  hop_in_browser: function () {
    return typeof window !== "undefined" && typeof document !== "undefined" ? 1 : 0;
  },
  // The canvas's box in CSS pixels (left, top, width, height), the device
  // pixel ratio, and whether the page is hidden, into out[0..5].
  hop_canvas_box: function (selector, out) {
    var canvas = document.querySelector(UTF8ToString(selector));
    var box = canvas
      ? canvas.getBoundingClientRect()
      : { left: 0, top: 0, width: innerWidth, height: innerHeight };
    HEAPF64[(out >> 3) + 0] = box.left;
    HEAPF64[(out >> 3) + 1] = box.top;
    HEAPF64[(out >> 3) + 2] = box.width;
    HEAPF64[(out >> 3) + 3] = box.height;
    HEAPF64[(out >> 3) + 4] = window.devicePixelRatio || 1;
    HEAPF64[(out >> 3) + 5] = document.visibilityState === "hidden" ? 1 : 0;
  },
  // The safe-area insets in CSS pixels (top, right, bottom, left), read from a
  // hidden box padded by env(safe-area-inset-*).
  hop_safe_insets: function (out) {
    var box = Module.hopSafeAreaBox;
    if (!box) {
      box = Module.hopSafeAreaBox = document.createElement("div");
      box.style.cssText =
        "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) " +
        "env(safe-area-inset-left,0px)";
      document.body.appendChild(box);
    }
    var style = getComputedStyle(box);
    HEAPF64[(out >> 3) + 0] = parseFloat(style.paddingTop) || 0;
    HEAPF64[(out >> 3) + 1] = parseFloat(style.paddingRight) || 0;
    HEAPF64[(out >> 3) + 2] = parseFloat(style.paddingBottom) || 0;
    HEAPF64[(out >> 3) + 3] = parseFloat(style.paddingLeft) || 0;
  },
  // ScreenOrientation's number: the screen orientation API, else the older
  // window.orientation angle, else the window's shape.
  hop_orientation: function () {
    var type = (screen.orientation && screen.orientation.type) || "";
    if (type === "portrait-primary") return 1;
    if (type === "portrait-secondary") return 2;
    if (type === "landscape-primary") return 3;
    if (type === "landscape-secondary") return 4;
    if (typeof window.orientation === "number") {
      var angle = window.orientation;
      return angle === 0 ? 1 : angle === 180 ? 2 : angle === 90 ? 3 : 4;
    }
    return innerWidth > innerHeight ? 3 : 1;
  },
  // The browser's language ("pt-BR") copied to buffer as UTF-8; the bytes it
  // needs.
  hop_page_language: function (buffer, size) {
    var language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    stringToUTF8(language, buffer, size);
    return lengthBytesUTF8(language);
  },
  // Whether the player asked the device for less motion.
  hop_page_reduced_motion: function () {
    return window.matchMedia && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
  },
  // The page's loading screen goes once the game draws its own splash.
  hop_page_ready: function () {
    if (Module.hopPageReady) Module.hopPageReady();
    var note = document.getElementById("loading");
    if (note) note.remove();
  },
  // A moment of start-up on the page's timeline (performance.mark), where a
  // profile and the page's tests see it: "hop NAME".
  hop_mark: function (name) {
    if (typeof performance !== "undefined" && performance.mark) performance.mark("hop " + UTF8ToString(name));
  },
  // Frame facts for tests: Module.hopFrames counts drawn frames, and
  // Module.hopPixelRatio is the ratio the canvas renders at.
  hop_frame_facts: function (ratio) {
    Module.hopFrames = (Module.hopFrames || 0) + 1;
    Module.hopPixelRatio = ratio;
  },
});
