// The page's side of what a hosting page (a web-game portal's frame) hears
// and asks: the events go out through the page's hopShell (index.html),
// which also keeps the host's mute and pause from the page's first moment;
// and the one-time "Add to Home Screen" hint of Safari on iPhone.
// Linked into the game with --js-library; the C++ side declares each
// function extern "C".
mergeInto(LibraryManager.library, {
  // Raises "hop:NAME" with the JSON detail (see index.html's hopShell).
  hop_shell_raise: function (name, detail) {
    if (typeof hopShell === "undefined") return;
    hopShell.raise(UTF8ToString(name), JSON.parse(UTF8ToString(detail)));
  },
  // Whether the hosting page has paused the game (hop:pause, until hop:resume).
  hop_shell_host_paused: function () {
    return typeof hopShell !== "undefined" && hopShell.hostPaused ? 1 : 0;
  },
  // Safari on iPhone and iPad, in a tab (not opened from the home screen,
  // not framed by a portal): a hint, once ever, of how to put the game on the
  // home screen, where it runs full screen and its storage is kept. A tap
  // or 12 s takes it away.
  hop_page_home_hint: function (text) {
    var ua = navigator.userAgent || "";
    var ios = /iPhone|iPad|iPod/.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1);
    var safari = /Safari\//.test(ua) && !/CriOS|FxiOS|EdgiOS|OPiOS/.test(ua);
    var standalone =
      navigator.standalone === true ||
      (window.matchMedia && matchMedia("(display-mode: standalone)").matches);
    if (!ios || !safari || standalone || window.parent !== window) return 0;
    var key = "hoprace.homeHint";
    try {
      if (localStorage.getItem(key)) return 0;
      localStorage.setItem(key, "1");
    } catch (e) {
      return 0;
    }
    var hint = document.createElement("div");
    hint.id = "home-hint";
    hint.setAttribute("role", "status");
    hint.textContent = UTF8ToString(text);
    var gone = function () {
      if (hint.parentNode) hint.parentNode.removeChild(hint);
    };
    hint.addEventListener("click", gone);
    hint.addEventListener("touchend", gone);
    setTimeout(gone, 12000);
    document.body.appendChild(hint);
    return 1;
  },
});
