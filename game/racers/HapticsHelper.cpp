/*
 * Gives each race event its own named vibration. Most calls vibrate at once; ContinuousHaptic is
 * limited by a last-fired time shared by all callers.
 */
#include "game/racers/HapticsHelper.h"

#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"

namespace hop {

namespace {
constexpr float kContinuousHapticInterval = 0.5f;
}

void HapticsHelper::PickUpHaptic() { Haptics::Vibrate("PickUpHaptic", kPickUp); }
void HapticsHelper::WinVibration() { Haptics::Vibrate("WinVibration", kWin); }
void HapticsHelper::FinishVibration(int place) {
  if (place == 1)
    WinVibration();
  else if (place <= 3)
    Haptics::Vibrate("PodiumVibration", kPodium);
  else
    Haptics::Vibrate("BehindVibration", kBehind);
}
void HapticsHelper::DieVibration() { Haptics::Vibrate("DieVibration", kDie); }
void HapticsHelper::JumpHaptic() { Haptics::Vibrate("JumpHaptic", kJump); }
void HapticsHelper::TrampolineJumpHaptic() { Haptics::Vibrate("TrampolineJumpHaptic", kTrampolineJump); }

// Returns a reference so ContinuousHaptic can update the stored time. The first use seeds it with
// the current time, so a first ContinuousHaptic call measures no wait and stays silent.
float& HapticsHelper::LastContinuousHapticSlot() {
  // Initialised on the first use of the class, as the limiter's reference time.
  static float last = static_cast<float>(Time::time());
  return last;
}

float HapticsHelper::lastContinuousHaptic() { return LastContinuousHapticSlot(); }

float HapticsHelper::TimeSinceLastContinuousHaptic() {
  return static_cast<float>(Time::time()) - LastContinuousHapticSlot();
}

void HapticsHelper::ContinuousHaptic() {
  // Only a call that vibrates moves the time on, so skipped calls don't delay the next: after one
  // at 10.0, 10.3 is skipped and 10.6 vibrates.
  if (TimeSinceLastContinuousHaptic() > kContinuousHapticInterval) {
    LastContinuousHapticSlot() = static_cast<float>(Time::time());
    Haptics::Vibrate("ContinuousHaptic", kContinuous);
  }
}

}  // namespace hop
