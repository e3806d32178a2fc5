// Touches of the current frame, as the platform reports them.
//
// A platform either hands over a finished list per frame (SetFrameTouches,
// used by the browser with real touch phases) or reports finger states
// (FingerDown / FingerMove / FingerUp, used by the desktop mouse and by the
// headless bot), from which the phases are worked out at the start of the
// frame: a new finger is Began, a finger that moved is Moved, one that did
// not is Stationary, a lifted one is Ended once and then gone.
#pragma once
#include <functional>
#include <vector>

#include "platform/maths/Math.h"

namespace hop {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{0, 0};  // pixels from the bottom-left of the screen
  Vector2 deltaPosition{0, 0};
};

namespace Input {
// This frame's touches.
const std::vector<Touch>& touches();
int touchCount();
const Touch& GetTouch(int index);

// Platform side: finger states.
void FingerDown(int fingerId, Vector2 position);
void FingerMove(int fingerId, Vector2 position);
void FingerUp(int fingerId);
void FingerCancel(int fingerId);
// Platform side: the whole list for the next frame; fingers reported by
// state (the keyboard's) are listed after it.
void SetFrameTouches(std::vector<Touch> touches);

// Positions (and their changes) are kept on a grid of 1/kGrid pixel, far
// finer than a finger: what the game sees is then exactly what a race record
// of a few bits per move can give back, on every target.
inline constexpr float kGrid = 4;
Vector2 OnGrid(Vector2 position);

// Game side: sees (and may replace) each step's touches as they are taken:
// a race recorder keeps them, a replay puts the recorded ones in their place.
// One hook at a time; an empty one removes it.
using StepHook = std::function<void(std::vector<Touch>& touches)>;
void SetStepHook(StepHook hook);

// Engine side: takes the touches for a new frame.
void BeginFrame();
void Reset();
}  // namespace Input

}  // namespace hop
