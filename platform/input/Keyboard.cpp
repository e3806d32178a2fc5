/*
 * Turns held keys into one finger for Input and keeps each step's key presses. Key events between
 * steps set held and pending; BeginStep turns pending into pressed, then puts the finger down,
 * slides it sideways or lifts it. The next Input::BeginFrame turns that into a touch.
 */
#include "platform/input/Keyboard.h"

#include <array>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace hop::Keyboard {
namespace {

constexpr auto kKeys = static_cast<std::size_t>(Key::Count);

struct State {
  std::array<bool, kKeys> held{};
  std::array<bool, kKeys> pending{};  // pressed since the last step began
  std::array<bool, kKeys> pressed{};  // pressed, as the current step sees it
  bool allowed = true;
  bool down = false;
  Vector2 finger{0, 0};
};
State gState;

std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

// Pressed counts too, so a key tapped and let go between two steps still puts the finger down for
// one step.
bool Wants(Key key) { return gState.held[Index(key)] || gState.pressed[Index(key)]; }

}  // namespace

Key KeyOfCode(std::string_view code) {
  static constexpr struct {
    std::string_view code;
    Key key;
  } kCodes[] = {{"Space", Key::Space},    {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},
                {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"Escape", Key::Escape},
                {"KeyP", Key::P},         {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter},
                {"Tab", Key::Tab},        {"ShiftLeft", Key::Shift},  {"ShiftRight", Key::Shift}};
  for (const auto& entry : kCodes)
    if (entry.code == code) return entry.key;
  return Key::Count;
}

void KeyDown(Key key) {
  // Count stands for no key and would index one past the end of the arrays.
  if (key == Key::Count) return;
  // A repeated down of a held key is not a new press.
  if (!gState.held[Index(key)]) gState.pending[Index(key)] = true;
  gState.held[Index(key)] = true;
}

void KeyUp(Key key) {
  if (key == Key::Count) return;
  gState.held[Index(key)] = false;
}

// Pending stays, so a press made just before is still seen by the next step.
void ReleaseAll() { gState.held = {}; }

bool Held(Key key) { return key != Key::Count && gState.held[Index(key)]; }

bool Pressed(Key key) { return key != Key::Count && gState.pressed[Index(key)]; }

void AllowFinger(bool allowed) { gState.allowed = allowed; }

bool fingerAllowed() { return gState.allowed; }

bool fingerDown() { return gState.down; }

void BeginStep(float seconds) {
  gState.pressed = gState.pending;
  gState.pending = {};
  const bool wanted =
      gState.allowed && (Wants(Key::Space) || Wants(Key::Up) || Wants(Key::Left) || Wants(Key::Right));
  const auto width = static_cast<float>(Screen::width());
  if (wanted && !gState.down) {
    gState.finger = {kFingerStart.x * width, kFingerStart.y * static_cast<float>(Screen::height())};
    gState.down = true;
    Input::FingerDown(kFingerId, gState.finger);
  } else if (wanted) {
    // Left and right together cancel out. Only held keys steer, and not in the step that puts the
    // finger down.
    const float side = (Held(Key::Right) ? 1.0f : 0.0f) - (Held(Key::Left) ? 1.0f : 0.0f);
    if (side != 0) {
      gState.finger.x += side * kSteerWidthsPerSecond * width * seconds;
      Input::FingerMove(kFingerId, gState.finger);
    }
  } else if (gState.down) {
    gState.down = false;
    Input::FingerUp(kFingerId);
  }
}

void Reset() { gState = State{}; }

}  // namespace hop::Keyboard
