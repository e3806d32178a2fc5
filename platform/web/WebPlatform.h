// Browser platform: the page drives the frame through
// emscripten_set_main_loop (requestAnimationFrame), so nothing blocks. It
// owns a WebGL 2 context on the page's canvas and rebuilds the drawing after
// the browser restores a lost context. The screen is the canvas's CSS size in
// device pixels; the canvas draws at a pixel ratio of at most 2, lowered (to
// 1 at least) while frames run long (RenderScale). While the page is hidden,
// or covered by its "turn your phone" card, the engine is paused. It reports
// the screen size, safe area (the page's
// env(safe-area-inset-*)) and orientation, turns touches (real multi-touch
// with phases) and the mouse (finger 0) into the frame's touch list, and
// shows the phone's keyboard through a hidden <input> while a text field is
// being edited. Settings and analytics live in localStorage.
// Limitations: a phone opens its keyboard only for a focus inside a touch
// handler, so the keyboard opens when a tap lifts over a text field (and on
// desktop whenever a field starts editing); typed text arrives as inserted
// characters, backspace and enter, without composition (IME) previews.
// Dependencies: emscripten's <emscripten/html5.h> and WebGL 2
// (-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2).
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/input/Screen.h"

namespace hop {

class WebPlatform {
 public:
  // Whether the program runs in a page (not under Node).
  static bool InBrowser();
  // Settings and analytics in the page's localStorage.
  static void UseLocalStorage();

  // Sets up the canvas (a CSS selector), its WebGL 2 context, the input
  // handlers and the screen metrics. Call once, before the first scene.
  static void Open(const std::string& canvas = "#canvas");
  // Hands the frame to the browser: the page calls Engine::Frame from then
  // on, `beforeFrame` before each one (after the platform took its input).
  // Never returns; the program lives on in the page.
  [[noreturn]] static void Run(std::function<void()> beforeFrame = {});
  // Whether the WebGL 2 context could be made.
  static bool HasGraphics();
  // Told when the browser takes the WebGL context away (every GL resource
  // is gone) and, before the first frame after it gives it back, that the
  // resources must be made again.
  static void OnGraphicsLost(std::function<void()> lost, std::function<void()> restored);
  // The canvas's drawing buffer in pixels: the screen's size times the
  // render scale (see RenderScale).
  static void FramebufferSize(int& width, int& height);

  // Answers Module.hopQuery(text) in the page (for browser tests): the
  // handler's JSON, or null when it has none.
  using Query = std::function<nlohmann::json(const std::string& text)>;
  static void SetQuery(Query query);
  // A rectangle in screen pixels (origin bottom-left) as CSS pixels from
  // the page's top-left, as {x, y, width, height}.
  static nlohmann::json ToPage(Rect screenRect);
};

}  // namespace hop
