/*
 * Measures the screen once at creation, then polls it for changes of size and orientation. The
 * first manager claims the shared instance, calculates the metrics, runs one check straight away
 * and subscribes to the update event, and later managers return before doing any of this. That
 * first check replaces the reference resolution with the pixel size when the two differ, so code
 * needing the reference value must read it in between.
 */
#include "game/ui/DeviceManager.h"

#include <sstream>

#include "game/common/BrivantUtils.h"
#include "platform/core/Engine.h"

namespace hop {

void DeviceManager::OnCreated() {
  if (instance) return;
  instance = Handle<DeviceManager>(this);
  CalculateResolution();
  CheckForChange();
  EventsManager::OnUpdate.Subscribe(*this, &DeviceManager::DoUpdate);
  subscribed_ = true;
}

void DeviceManager::OnDestroyed() {
  // The bus outlives scenes; a destroyed manager must not stay on it.
  if (subscribed_) EventsManager::OnUpdate.Unsubscribe(*this, &DeviceManager::DoUpdate);
  subscribed_ = false;
}

void DeviceManager::CalculateResolution() {
  const float w = static_cast<float>(Screen::displayWidth());
  const float h = static_cast<float>(Screen::displayHeight());
  const float W = static_cast<float>(Screen::width());
  const float H = static_cast<float>(Screen::height());

  // A 1536 x 2048 display gives 1.33, so both flags are set; 1080 x 2400 gives 2.22 and sets
  // neither.
  const float ratio = h / w;
  isNormalRatio = ratio < 1.8f;
  isIpad = ratio <= 1.5f;

  // Phones lay out 1080 wide, tablet-like screens 1920 high; the other side
  // follows the screen's proportions.
  const float scaledSide = isIpad ? W * 1920 / H : H * 1080 / W;
  currentResolution = isIpad ? Vector2(scaledSide, 1920) : Vector2(1080, scaledSide);

  const Rect safe = Screen::safeArea();
  // The safe area is measured from the bottom: height 2400 with a safe area 2240 high starting at
  // 60 leaves 2400 - 2240 - 60 = 100 at the top.
  notchTop = Screen::height() - static_cast<std::int32_t>(safe.height) - static_cast<std::int32_t>(safe.y);
  notchBottom = static_cast<std::int32_t>(safe.y);

  std::ostringstream line;
  line << "Is Ipad: " << (isIpad ? "True" : "False") << " Screen Height: " << Screen::height()
       << " Screen width: " << Screen::width() << " Scale Factor: " << scaledSide << " Current Res: ("
       << currentResolution.x << ", " << currentResolution.y << ")";
  BrivantUtils::Log(line.str(), Color{1, 0, 0, 1});
}

void DeviceManager::CheckForChange() {
  const Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (currentResolution != size) {
    currentResolution = size;
    OnResolutionChange.Notify(size);
  }
  const ScreenOrientation orientation = Screen::orientation();
  if (currentOrientation != orientation) {
    currentOrientation = orientation;
    OnOrientationChange.Notify(orientation);
  }
}

void DeviceManager::DoUpdate() {
  checkTimer += Time::deltaTime();
  if (checkTimer > checkDelay) {
    checkTimer = 0;
    CheckForChange();
  }
}

}  // namespace hop
