// Haptic feedback requests from gameplay: each hook asks the platform for a
// short pulse or pattern (the browser vibrates a phone that can; elsewhere
// the request is only recorded). Gameplay calls them for the main player's
// own events. Continuous feedback is rate-limited to one pulse per half
// second of game time.
#pragma once
#include <vector>

namespace hop {

class HapticsHelper {
 public:
  // Pulse patterns in milliseconds (on, off, on, ...).
  static inline const std::vector<int> kPickUp{10};
  static inline const std::vector<int> kJump{5};
  static inline const std::vector<int> kTrampolineJump{20};
  static inline const std::vector<int> kWin{40, 60, 40, 60, 120};
  static inline const std::vector<int> kPodium{40, 80, 90};
  static inline const std::vector<int> kBehind{60};
  static inline const std::vector<int> kDie{150, 80, 250};
  static inline const std::vector<int> kContinuous{8};

  static void PickUpHaptic();
  static void WinVibration();
  static void DieVibration();
  // The finish of the main player in `place`: the win's pattern for first,
  // a shorter cheer for the podium, one soft pulse behind it.
  static void FinishVibration(int place);
  static void JumpHaptic();
  static void TrampolineJumpHaptic();

  // Game time of the last continuous-feedback request that passed the rate
  // limit; the game time of the first use of this class until one passes.
  static float lastContinuousHaptic();
  static float TimeSinceLastContinuousHaptic();
  // Pulses at most once per half second of game time.
  static void ContinuousHaptic();

 private:
  static float& LastContinuousHapticSlot();
};

}  // namespace hop
