// Haptic feedback requests from gameplay. The game produces no haptic output:
// every hook is a deliberate no-op on every target (desktop, browser and
// headless have no vibration device to drive), so nothing observable happens
// when gameplay calls them. Only the rate limiter for continuous feedback
// keeps time.
#pragma once

namespace hop {

class HapticsHelper {
 public:
  static void PickUpHaptic() {}
  static void WinVibration() {}
  static void DieVibration() {}
  static void JumpHaptic() {}
  static void TrampolineJumpHaptic() {}

  // Game time of the last continuous-feedback request that passed the rate
  // limit; the game time of the first use of this class until one passes.
  static float lastContinuousHaptic();
  static float TimeSinceLastContinuousHaptic();
  // Passes at most once per half second of game time; produces no feedback.
  static void ContinuousHaptic();

 private:
  static float& LastContinuousHapticSlot();
};

}  // namespace hop
