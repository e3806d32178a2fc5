// Handing a link to the player's other apps: in a page, the browser's share
// sheet where it has one (the Web Share API), else a copy to the clipboard.
// Where neither exists (the desktop window, headless) sharing is not
// available; the base device keeps every link it was handed, so tests can
// read them, and answers as the device it stands for is told to.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace hop {

class ShareDevice {
 public:
  // What became of the last link handed over. Pending until the page
  // answers (a share sheet stays open until the player picks or cancels).
  enum class Outcome { None, Pending, Shared, Copied, Failed };

  virtual ~ShareDevice() = default;
  virtual bool Available() const { return available; }
  // Keeps the link and hands it over.
  void Link(const std::string& title, const std::string& url);
  // The last link's outcome; a settled one is reported once, then None.
  Outcome Take();
  const std::vector<std::string>& links() const { return links_; }

  // The base device: whether it says sharing is available, and how it
  // answers a link.
  bool available = false;
  Outcome answer = Outcome::Copied;

 protected:
  virtual void Output(const std::string&, const std::string&) { outcome_ = answer; }
  virtual Outcome Poll() { return outcome_; }
  Outcome outcome_ = Outcome::None;

 private:
  std::vector<std::string> links_;
};

namespace Share {
// Switches to a device (a base one, not available, until then).
void Use(std::unique_ptr<ShareDevice> device);
ShareDevice& Device();
}  // namespace Share

}  // namespace hop
