// The contract between an app and the backend that runs it (desktop window,
// browser page, headless). The app describes itself once; every backend's
// Run takes that description:
//
//   1. it chooses its storage (the data folder natively, localStorage in a
//      page) and opens its window, canvas or nothing;
//   2. it installs its renderer with the app's draw style, where it draws;
//   3. it calls `start` (the app seeds, registers its content and loads its
//      first scene) once the screen metrics are known;
//   4. each frame it feeds the engine its input and calls the engine's Frame,
//      with `beforeFrame` and `afterFrame` around it;
//   5. when the run ends it calls `stop`, then quits the engine.
//
// What a backend feeds the engine each frame is listed in platform/README.md.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/input/Screen.h"

namespace hop {

class DrawStyle;

struct App {
  std::string name;
  // Runs once, after the backend chose its storage and set the screen.
  std::function<void()> start;
  // Run around each engine frame (an autoplay bot feeds touches before it
  // and watches the game after it); they do not count in the frame's time.
  std::function<void()> beforeFrame, afterFrame;
  // Runs once after the last frame, before the engine quits.
  std::function<void()> stop;
  // The look of the scene where a backend draws; none draws the renderer's own.
  std::function<std::unique_ptr<DrawStyle>()> drawStyle;

  // Desktop and headless keep settings and analytics in this folder ("" =
  // the user's data folder).
  std::string dataFolder;

  struct Headless {
    // Frames run until `keepGoing` (asked before each frame with the frames
    // done so far) says stop, or `maxFrames` are done.
    long long maxFrames = 0;
    std::function<bool(long long frames)> keepGoing;
    // The game time of one frame; when `frameSecondsNow` is set, it tells
    // each frame's instead (given frameSeconds), e.g. a replay's.
    float frameSeconds = 1.0f / 60.0f;
    std::function<float(float frameSeconds)> frameSecondsNow;
  } headless;

  struct Desktop {
    int width = 720;
    int height = 1280;
    // With a file: run `seconds` of game time at a fixed 1/60 s step, write
    // the last frame there as PNG and close. Without: run until the window
    // is closed, at the real elapsed time.
    std::string screenshot;
    double seconds = 0;
    // Every mesh drawn as its bounding box, models too (the debug view).
    bool boxes = false;
    // Off: no particle effect is drawn, in the scene or on the interface
    // (what a picture shows without them, for tests of the drawn effects).
    bool particles = true;
    // Moments (game seconds, rising) to write a picture at instead: the i-th
    // goes to the screenshot's name with "-i" before its extension, and the
    // run ends after the last.
    std::vector<double> shotsAt;
    // Told each picture's file right after it is written (a report beside
    // it), with its place in `shotsAt` (-1 for the one screenshot).
    std::function<void(const std::string& file, int shot)> onShot;
  } desktop;

  struct Web {
    // The CSS selector of the page's canvas.
    std::string canvas = "#canvas";
    // Answers Module.hopQuery(text) in the page (for browser tests), but for
    // "audio", the state of the page's audio, which the backend answers;
    // `toPage` turns a rectangle in screen pixels (origin bottom-left) into
    // the page's CSS pixels from its top-left, as {x, y, width, height}.
    using ToPage = std::function<nlohmann::json(Rect screenRect)>;
    std::function<nlohmann::json(const std::string& text, const ToPage& toPage)> query;
    // Told when the hosting page pauses the game (hop:pause) and resumes it,
    // before the engine holds and after it goes on.
    std::function<void(bool paused)> hostPause;
  } web;
};

enum class RunStatus {
  Ran,               // the frames ran and the engine has quit
  NoWindow,          // the backend cannot show the game here (no display, not in a page); nothing ran
  ScreenshotFailed,  // the frames ran but the screenshot could not be written
};

struct RunResult {
  RunStatus status = RunStatus::Ran;
  long long frames = 0;
  double gameSeconds = 0;
  double cpuMsPerFrame = 0;
};

}  // namespace hop
