/*
 * Keeps the screen metrics in process-wide variables: the setters overwrite them as given, with no
 * range check, and the getters read them back, so a change shows at the next call. SetSize
 * overwrites the display size and safe area too, so SetDisplaySize and SetSafeArea must come after
 * it to have effect.
 */
#include "platform/input/Screen.h"

namespace hop {

std::string ToString(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Unknown:
      return "Unknown";
    case ScreenOrientation::Portrait:
      return "Portrait";
    case ScreenOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
      return "LandscapeRight";
    case ScreenOrientation::AutoRotation:
      return "AutoRotation";
  }
  // Reached for a value cast from outside the enumerators: 9 gives "9".
  return std::to_string(static_cast<int>(o));
}

}  // namespace hop

namespace hop::Screen {
namespace {
// A portrait phone until a platform says otherwise.
int gWidth = 1080, gHeight = 1920, gDisplayWidth = 1080, gDisplayHeight = 1920;
float gDpi = 440;
bool gReducedMotion = false;
Rect gSafe{0, 0, 1080, 1920};
ScreenOrientation gOrientation = ScreenOrientation::Portrait;
}  // namespace

int width() { return gWidth; }
int height() { return gHeight; }
float dpi() { return gDpi; }
bool prefersReducedMotion() { return gReducedMotion; }
int displayWidth() { return gDisplayWidth; }
int displayHeight() { return gDisplayHeight; }
Rect safeArea() { return gSafe; }
ScreenOrientation orientation() { return gOrientation; }

// Leaves orientation and dpi alone: after SetSize(1920, 1080) a portrait screen still reports
// Portrait until SetOrientation is called.
void SetSize(int w, int h) {
  gWidth = gDisplayWidth = w;
  gHeight = gDisplayHeight = h;
  gSafe = {0, 0, static_cast<float>(w), static_cast<float>(h)};
}
void SetDisplaySize(int w, int h) {
  gDisplayWidth = w;
  gDisplayHeight = h;
}
void SetSafeArea(Rect area) { gSafe = area; }
void SetOrientation(ScreenOrientation o) { gOrientation = o; }
void SetDpi(float dpi) { gDpi = dpi; }
void SetPrefersReducedMotion(bool reduced) { gReducedMotion = reduced; }
}  // namespace hop::Screen
