// The keyboard's way over the interface: Tab moves a visible ring from one
// button to the next (Shift+Tab back), top to bottom and left to right on
// the screen, and Enter clicks the button in the ring, as a tap would.
// Only focusable buttons a tap could reach are in the round: running,
// interactable and topmost at their centre (not under a veil or another panel). The ring is a
// frame of four bars laid over the button, drawn with it; it goes when its
// button can no longer be reached. It answers while the game's time is held.
#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace hop {

class Button;

class KeyboardFocus : public Behaviour {
 public:
  static inline Handle<KeyboardFocus> instance;
  static constexpr Color kRingColor{1.0f, 0.86f, 0.2f, 1};
  // The ring's bars and their distance out from the button, in the button's
  // reference units.
  static constexpr float kThickness = 10;
  static constexpr float kMargin = 14;

  // The buttons the ring goes round now, in its order.
  static std::vector<Handle<Button>> Reachable();
  // The button in the ring, absent when none.
  static Handle<Button> focused();
  static bool HasFocus() { return static_cast<bool>(focused()); }
  // Moves the ring `steps` buttons on (negative: back), from the first when none has it.
  static void Move(int steps);
  // Takes the ring away.
  static void Clear();

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  void Place(Button& button);
  Handle<Button> focused_;
  Handle<SceneObject> ring_;
};

}  // namespace hop
