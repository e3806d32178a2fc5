// Screen metrics measured once at start: whether the display's aspect ratio
// is a normal one, whether it is tablet-like, a reference layout resolution,
// and the heights of the unsafe bands at the top and bottom of the screen
// (camera notch, system bars). Listeners hear of later changes of the
// screen size and orientation.
#pragma once
#include <cstdint>

#include "game/common/EventsManager.h"
#include "platform/core/Object.h"
#include "platform/input/Screen.h"
#include "platform/maths/Math.h"

namespace hop {

class DeviceManager : public Behaviour {
 public:
  // The manager; the first one created wins, later ones stay inert.
  static inline Handle<DeviceManager> instance;

  bool isNormalRatio = false;    // display height / width below 1.8
  bool isIpad = false;           // tablet-like: that ratio at most 1.5
  std::int32_t notchTop = 0;     // pixels
  std::int32_t notchBottom = 0;  // pixels
  // The reference layout resolution at first; from the first change check
  // on, the screen size in pixels last seen.
  Vector2 currentResolution{0, 0};
  ScreenOrientation currentOrientation = ScreenOrientation::Unknown;
  ListenerList<Vector2> OnResolutionChange;
  ListenerList<ScreenOrientation> OnOrientationChange;
  float checkDelay = 0.5f;  // seconds between change checks
  float checkTimer = 0;

  void OnCreated() override;
  void OnDestroyed() override;

  void CalculateResolution();
  void CheckForChange();
  // The periodic change check, driven by the event bus's update event.
  void DoUpdate();

 private:
  bool subscribed_ = false;
};

}  // namespace hop
