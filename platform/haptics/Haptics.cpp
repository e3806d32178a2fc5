/*
 * Passes named pulse patterns to one replaceable device, behind a single on/off switch. A request
 * that gets past the switch is counted and logged before the device's Output is called.
 */
#include "platform/haptics/Haptics.h"

#include "platform/core/Engine.h"

namespace hop {

namespace {
struct State {
  std::unique_ptr<HapticDevice> device = std::make_unique<HapticDevice>();
  bool enabled = true;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

void HapticDevice::Vibrate(const std::string& hook, const std::vector<int>& patternMs) {
  ++counts_[hook];
  pulses_.push_back({hook, Time::time(), patternMs});
  // Only the log is trimmed; the counts still include the pulses dropped here.
  if (pulses_.size() > kMaxKept) pulses_.pop_front();
  Output(patternMs);
}

namespace Haptics {
void Use(std::unique_ptr<HapticDevice> device) {
  // Null puts a plain recorder back, so Device() has something to return.
  S().device = device ? std::move(device) : std::make_unique<HapticDevice>();
}
HapticDevice& Device() { return *S().device; }
void Vibrate(const std::string& hook, const std::vector<int>& patternMs) {
  if (S().enabled && !patternMs.empty()) S().device->Vibrate(hook, patternMs);
}
void SetEnabled(bool on) { S().enabled = on; }
bool enabled() { return S().enabled; }
bool CanVibrate() { return Device().CanVibrate(); }
}  // namespace Haptics

}  // namespace hop
