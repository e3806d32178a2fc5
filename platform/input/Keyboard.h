// The keyboard's keys the game plays with, and the finger they stand for.
//
// The desktop window and the page report key changes (KeyDown, KeyUp); the
// engine takes them once per step (BeginStep), so a key pressed and let go
// between two frames is still seen pressed once, and a step played as part
// of a longer frame does not see the same press again.
//
// Holding a run key (Space, Up) or a steering key (Left, Right) puts down a
// finger of its own, kFingerId, in the lower middle of the screen; while a
// steering key is held the finger slides sideways at steerWidthsPerSecond
// screen widths per second of game time, a little in every step, so the
// game sees it as a finger dragged at a steady speed at every frame rate.
// It goes through the same touch list as a real finger and is never the
// interface's (the router leaves it to the game). While the finger is not
// allowed (the game is paused, a text field is being edited) it is lifted
// and no key puts it down.
#pragma once
#include <string_view>

#include "platform/maths/Math.h"

namespace hop::Keyboard {

enum class Key { Space, Up, Down, Left, Right, Escape, P, Enter, Tab, Shift, Count };

inline constexpr int kFingerId = 1000;
// Where the finger goes down, as fractions of the screen from its bottom-left.
inline constexpr Vector2 kFingerStart{0.5f, 0.4f};
inline constexpr float kSteerWidthsPerSecond = 0.5f;

// The key a page's KeyboardEvent.code names ("Space", "ArrowLeft", "KeyP",
// "Enter", ...); Key::Count for a key the game does not use.
Key KeyOfCode(std::string_view code);

// Platform side. A key already held is not pressed again (the system's
// repeat is ignored). ReleaseAll lets go of every key (the window lost the
// focus, so no key-up will come).
void KeyDown(Key key);
void KeyUp(Key key);
void ReleaseAll();

// Game side, for the current step.
bool Held(Key key);
// Went down since the previous step.
bool Pressed(Key key);

void AllowFinger(bool allowed);
bool fingerAllowed();
bool fingerDown();

// Engine side: takes the presses for a new step of `seconds` and moves the
// finger, before the touches are taken.
void BeginStep(float seconds);
void Reset();

}  // namespace hop::Keyboard
