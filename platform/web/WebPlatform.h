// Browser platform: the page drives the frame through
// emscripten_set_main_loop (requestAnimationFrame), so nothing blocks. It
// owns a WebGL 2 context on the page's canvas and rebuilds the drawing after
// the browser restores a lost context. The screen is the canvas's CSS size in
// device pixels; the canvas draws at a pixel ratio of at most 2, lowered (to
// 1 at least) while frames run long (RenderScale), or always at R with the
// page parameter ?scale=R (pictures that must compare). While the page is hidden,
// or its hosting page has asked for a pause (hop:pause, index.html's
// hopShell), the engine is paused. It reports
// the screen size, safe area (the page's
// env(safe-area-inset-*)) and orientation, turns touches (real multi-touch
// with phases) and the mouse (finger 0) into the frame's touch list, and
// shows the phone's keyboard through a hidden <input> while a text field is
// being edited; other keys on the page are the game's (Keyboard). Settings and analytics live in
// localStorage. The GL renderer draws on the canvas when the page has WebGL 2; the game plays on without
// drawing otherwise.
// Limitations: a phone opens its keyboard only for a focus inside a touch
// handler, so the keyboard opens when a tap lifts over a text field (and on
// desktop whenever a field starts editing); typed text arrives as inserted
// characters, backspace and enter, without composition (IME) previews.
// Dependencies: emscripten's <emscripten/html5.h> and WebGL 2
// (-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2).
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/App.h"

namespace hop {

class WebPlatform {
 public:
  // In a page: sets up storage, the canvas (the app's CSS selector), its
  // WebGL 2 context and renderer, the input handlers, the screen metrics and
  // the app's query hook, starts the app and hands the frame to the browser.
  // It never returns then: the program lives on in the page. Not in a page
  // (under Node): NoWindow at once, with nothing set up.
  static RunResult Run(const App& app);

  // In a page, the seed it asks for: its "seed" parameter
  // (index.html?seed=N), so a test can replay the same draws, or else a
  // fresh one from the clock and the browser's random source. None outside
  // a page.
  static std::optional<std::uint64_t> PageSeed();
  // In a page, the value of one of its parameters (index.html?name=value);
  // none outside a page or when the page has none of that name.
  static std::optional<std::string> PageParameter(const std::string& name);

  // In a page, the browser's first language ("pt-BR"); none outside a page.
  static std::optional<std::string> PageLanguage();
  // Tells the hosting page "hop:NAME" with its detail: an event on the
  // page's window, and a message to the parent window when framed.
  static void RaiseHostEvent(const std::string& name, const nlohmann::json& detail);
  // On Safari for iPhone in a tab, the first time ever: shows `text`, how to
  // add the game to the home screen. True when it was shown.
  static bool OfferHomeScreenHint(const std::string& text);
  // Asks the browser once ever to keep the page's storage; true when asked now.
  static bool AskToKeepStorage();
  // In a page, its whole address (the fragment included); none outside one.
  static std::optional<std::string> PageAddress();
};

}  // namespace hop
