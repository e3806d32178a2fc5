// Desktop platform: a GLFW window with an OpenGL ES 3.0 context through EGL
// (Linux; under Xvfb without a screen), drawn by the shared GL renderer. The
// left mouse button is finger 0; typed characters, Backspace and Enter go to
// the text-input queue; the screen size follows the framebuffer. Storage is
// the data folder (settings.json, analytics.jsonl), as headless.
// Limitations: one finger only; no safe-area insets; no on-screen keyboard.
// Dependencies: GLFW 3, GLESv2, EGL.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawStyle.h"

namespace hop {

struct DesktopOptions {
  int width = 720;
  int height = 1280;
  std::string title = "Hop Race";
  // With a file: run `seconds` of game time at a fixed 1/60 s step, write
  // the last frame there as PNG and close. Without: run until the window
  // is closed, at the real elapsed time.
  std::string screenshot;
  double seconds = 0;
  // Moments (game seconds, rising) to write a picture at instead: the i-th
  // goes to the screenshot's name with "-i" before its extension, and the
  // run ends after the last.
  std::vector<double> shotsAt;
  // Told each picture's file right after it is written (a report beside it).
  std::function<void(const std::string&)> onShot;
  // Run before and after each frame (an autoplay bot feeds touches there).
  std::function<void()> beforeFrame, afterFrame;
};

class DesktopPlatform {
 public:
  // Opens the window and runs frames of the loaded scenes, drawn in `style`.
  // 0 when it ran (and the screenshot was written); 3 when no window could
  // be opened (no display, no GLES 3 context), with the reason on stderr;
  // 1 when the screenshot could not be written. The engine has quit when
  // it returns 0 or 1.
  static int Run(const DesktopOptions& options, std::unique_ptr<DrawStyle> style);
};

}  // namespace hop
