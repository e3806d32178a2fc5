/*
 * Passes links to the one current device and reports what became of them: Link starts an outcome,
 * Take polls it and clears it once settled.
 */
#include "platform/net/Share.h"

namespace hop {

namespace {
std::unique_ptr<ShareDevice>& Current() {
  static std::unique_ptr<ShareDevice> device = std::make_unique<ShareDevice>();
  return device;
}
}  // namespace

void ShareDevice::Link(const std::string& title, const std::string& url) {
  links_.push_back(url);
  // Set before Output, which may settle the outcome at once; the other order would overwrite its
  // answer.
  outcome_ = Outcome::Pending;
  Output(title, url);
}

ShareDevice::Outcome ShareDevice::Take() {
  const Outcome now = Poll();
  if (now == Outcome::Pending || now == Outcome::None) return now;
  outcome_ = Outcome::None;
  return now;
}

namespace Share {
void Use(std::unique_ptr<ShareDevice> device) {
  // Null brings back a base device. The old device is destroyed, so references from Device() must
  // not outlive this call.
  Current() = device ? std::move(device) : std::make_unique<ShareDevice>();
}
ShareDevice& Device() { return *Current(); }
}  // namespace Share

}  // namespace hop
