// Sharing from a page: the browser's share sheet (navigator.share) where it
// has one, else a copy to the clipboard (the asynchronous clipboard, or the
// older copy command where that is missing or refused). A share sheet the
// player closes without sharing is no failure: the outcome is then none.
// The page's side is platform/web/js/share.js.
#pragma once
#include "platform/net/Share.h"

namespace hop {

class WebShare : public ShareDevice {
 public:
  bool Available() const override;

 protected:
  void Output(const std::string& title, const std::string& url) override;
  Outcome Poll() override;
};

}  // namespace hop
