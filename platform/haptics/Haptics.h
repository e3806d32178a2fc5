// Haptic feedback: gameplay asks for a pulse pattern under a hook's name and
// the target's device plays it (the browser's vibration where the phone has
// one). Every device keeps what it was asked, so the headless report and the
// tests can count the pulses; where nothing can vibrate (the desktop,
// headless) that record is all a request does. While haptics are switched
// off nothing reaches the device.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hop {

struct HapticPulse {
  std::string hook;
  double time = 0;             // game time
  std::vector<int> patternMs;  // on, off, on, ... in milliseconds
};

class HapticDevice {
 public:
  // The last requests kept with their time (every one is counted by hook):
  // a whole session's are never kept, so memory stays flat.
  static constexpr std::size_t kMaxKept = 4096;  // more than a race asks
  virtual ~HapticDevice() = default;
  // Keeps the request; a device with a vibrator also plays it (Output).
  void Vibrate(const std::string& hook, const std::vector<int>& patternMs);
  const std::deque<HapticPulse>& pulses() const { return pulses_; }  // oldest first
  // Whether the device can vibrate at all (a phone's browser with vibration):
  // where it cannot, nothing offers a vibration switch.
  virtual bool CanVibrate() const { return false; }
  // Hook name -> pulses asked.
  const std::map<std::string, int>& Counts() const { return counts_; }

 protected:
  virtual void Output(const std::vector<int>&) {}

 private:
  std::deque<HapticPulse> pulses_;
  std::map<std::string, int> counts_;
};

namespace Haptics {
// Switches to a device (a recording one that vibrates nothing until then).
void Use(std::unique_ptr<HapticDevice> device);
HapticDevice& Device();
void Vibrate(const std::string& hook, const std::vector<int>& patternMs);
// Whether the current device can vibrate.
bool CanVibrate();
void SetEnabled(bool on);
bool enabled();
}  // namespace Haptics

}  // namespace hop
