// Screen metrics: size in pixels, the display mode's size, the safe area
// (pixels, origin bottom-left) and orientation. Platforms set them; headless
// runs and tests set them by code.
#pragma once
#include <string>

#include "platform/maths/Math.h"

namespace hop {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// As platforms report it; LandscapeLeft has the device's top on the left of
// the screen. AutoRotation is a requested mode, not a physical one.
enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};
// The orientation's name ("LandscapeLeft"); a value outside the set gives its
// number.
std::string ToString(ScreenOrientation orientation);

namespace Screen {
int width();
int height();
float dpi();
int displayWidth();
int displayHeight();
Rect safeArea();
ScreenOrientation orientation();
// The player asked the device for less motion (a browser's
// prefers-reduced-motion); false where the platform cannot tell.
bool prefersReducedMotion();

// Platform side. SetSize also resets the display size and the safe area to
// the whole screen.
void SetSize(int width, int height);
void SetDisplaySize(int width, int height);
void SetSafeArea(Rect area);
void SetOrientation(ScreenOrientation orientation);
void SetDpi(float dpi);
void SetPrefersReducedMotion(bool reduced);
}  // namespace Screen

}  // namespace hop
