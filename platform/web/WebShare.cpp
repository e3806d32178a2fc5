#include "platform/web/WebShare.h"

// The page's side of these, in JavaScript: platform/web/js/share.js.
extern "C" int hop_share_available();
extern "C" void hop_share_link(const char* title, const char* url);
// 0 none, 1 pending, 2 shared, 3 copied, 4 failed; a settled outcome once.
extern "C" int hop_share_outcome();

namespace hop {

bool WebShare::Available() const { return hop_share_available() != 0; }

void WebShare::Output(const std::string& title, const std::string& url) {
  hop_share_link(title.c_str(), url.c_str());
}

ShareDevice::Outcome WebShare::Poll() {
  switch (hop_share_outcome()) {
    case 1:
      return Outcome::Pending;
    case 2:
      return Outcome::Shared;
    case 3:
      return Outcome::Copied;
    case 4:
      return Outcome::Failed;
    default:
      return Outcome::None;
  }
}

}  // namespace hop
