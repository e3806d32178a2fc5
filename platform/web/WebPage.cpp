#include "platform/web/WebPage.h"

#include <algorithm>
#include <cstddef>

// The page's side of these, in JavaScript: platform/web/js/page.js.
extern "C" double hop_page_seed();
// The page's parameter `name` copied to buffer as UTF-8; -1 when it has none,
// else the bytes it needs (without the terminating zero).
extern "C" int hop_page_parameter(const char* name, char* buffer, int size);
extern "C" int hop_in_browser();
// The page's address copied to buffer as UTF-8; the bytes it needs.
extern "C" int hop_page_address(char* buffer, int size);
// The canvas's box, the device pixel ratio and whether the game is hidden,
// into out[0..5].
extern "C" void hop_canvas_box(const char* selector, double* out);
// The insets (top, right, bottom, left) into out[0..3].
extern "C" void hop_safe_insets(double* out);
// ScreenOrientation's number.
extern "C" int hop_orientation();
extern "C" int hop_page_reduced_motion();
extern "C" int hop_page_language(char* buffer, int size);
extern "C" void hop_page_ready();
extern "C" void hop_mark(const char* name);
extern "C" void hop_frame_facts(double ratio);

namespace hop::WebPage {

bool InBrowser() { return hop_in_browser() != 0; }

double SeedParameter() { return hop_page_seed(); }

std::optional<std::string> Parameter(const std::string& name) {
  std::string value(64, '\0');
  int length = hop_page_parameter(name.c_str(), value.data(), static_cast<int>(value.size()));
  if (length < 0) return std::nullopt;
  if (static_cast<std::size_t>(length) >= value.size()) {
    value.assign(static_cast<std::size_t>(length) + 1, '\0');
    length = hop_page_parameter(name.c_str(), value.data(), static_cast<int>(value.size()));
  }
  value.resize(static_cast<std::size_t>(length));
  return value;
}

std::string Address() {
  std::string value(256, '\0');
  int length = hop_page_address(value.data(), static_cast<int>(value.size()));
  if (static_cast<std::size_t>(length) >= value.size()) {
    value.assign(static_cast<std::size_t>(length) + 1, '\0');
    length = hop_page_address(value.data(), static_cast<int>(value.size()));
  }
  value.resize(static_cast<std::size_t>(std::max(length, 0)));
  return value;
}

CanvasBox Canvas(const std::string& selector) {
  double box[6];
  hop_canvas_box(selector.c_str(), box);
  return {box[0], box[1], box[2], box[3], box[4], box[5] != 0};
}

Insets SafeInsets() {
  double insets[4];
  hop_safe_insets(insets);
  return {insets[0], insets[1], insets[2], insets[3]};
}

ScreenOrientation Orientation() { return static_cast<ScreenOrientation>(hop_orientation()); }

std::string Language() {
  std::string value(32, '\0');
  const int length = hop_page_language(value.data(), static_cast<int>(value.size()));
  value.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(value.size()) - 1)));
  return value;
}

bool PrefersReducedMotion() { return hop_page_reduced_motion() != 0; }

void Ready() { hop_page_ready(); }

void Mark(const std::string& name) { hop_mark(name.c_str()); }

void FrameDrawn(double ratio) { hop_frame_facts(ratio); }

}  // namespace hop::WebPage
