// Desktop platform: a GLFW window with an OpenGL ES 3.0 context through EGL
// (Linux; under Xvfb without a screen), drawn by the shared GL renderer. The
// left mouse button is finger 0; typed characters, Backspace and Enter go to
// the text-input queue while a field is edited, the game's keys (Keyboard)
// otherwise; the screen size follows the framebuffer. Outside picture runs
// the window's focus is told to the engine (keys are let go when it goes). Storage is
// the app's data folder (settings.json, analytics.jsonl), as headless.
// While the window is minimised the engine is paused (no frame runs, the
// sound holds) and the loop sleeps on the window's events; the sound device
// is closed when the window closes.
// Limitations: one finger only; no safe-area insets; no on-screen keyboard.
// Dependencies: GLFW 3, GLESv2, EGL.
#pragma once
#include "platform/core/App.h"

namespace hop {

class DesktopPlatform {
 public:
  // Opens the window, installs the GL renderer with the app's draw style and
  // runs frames until the window is closed (or, with the app's screenshot
  // file, until its seconds of game time are done and the last frame is
  // written). NoWindow, with the reason on stderr, when no window can be
  // opened (no display, no GL ES 3 context): the app has not started then.
  static RunResult Run(const App& app);
};

}  // namespace hop
