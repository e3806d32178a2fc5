#include "game/ui/ContainerFixRatio.h"

#include <typeinfo>

#include "game/common/BrivantUtils.h"
#include "game/ui/DeviceManager.h"
#include "platform/core/Log.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {
// One anchor component set to an authored pixel edge moved by a band, as a
// fraction of the screen extent.
struct EdgeMove {
  float* anchor = nullptr;
  float absolute = 0;
  float band = 0;
  float extent = 1;
  void Apply() const {
    if (anchor) *anchor = (absolute + band) / extent;
  }
};
}  // namespace

void ContainerFixRatio::OnCreated() {
  container = GetComponent<UiRect>();
  const float W = static_cast<float>(Screen::width());
  const float H = static_cast<float>(Screen::height());
  topAbsolute = container->anchorMax.y * H;
  bottomAbsolute = container->anchorMin.y * H;
  rightAbsolute = container->anchorMax.x * W;
  leftAbsolute = container->anchorMin.x * W;
  ChangeContainer(DeviceManager::instance->currentOrientation);
}

void ContainerFixRatio::OnEnabled() {
  DeviceManager::instance->OnOrientationChange.Subscribe(*this, &ContainerFixRatio::ChangeContainer);
}

void ContainerFixRatio::OnDisabled() {
  DeviceManager::instance->OnOrientationChange.Unsubscribe(*this, &ContainerFixRatio::ChangeContainer);
}

void ContainerFixRatio::ChangeContainer(ScreenOrientation orientation) {
  Log::Info("Holi");
  Log::Info(ToString(orientation));
  // A layout that cannot be fixed (no manager, no rectangle) stays as it is;
  // the rest of the interface goes on.
  try {
    MoveAnchors(orientation);
  } catch (const std::exception& e) {
    BrivantUtils::Log(std::string("FIX RATIO: ") + e.what() + " - " + TypeName(typeid(e)));
  }
}

void ContainerFixRatio::MoveAnchors(ScreenOrientation o) {
  const float H = static_cast<float>(Screen::height());
  const float W = static_cast<float>(Screen::width());
  const DeviceManager& manager = *DeviceManager::instance;
  const float T = static_cast<float>(manager.notchTop);
  const float B = static_cast<float>(manager.notchBottom);

  UiRect& rect = *container;
  float minX = rect.anchorMin.x, minY = rect.anchorMin.y;
  float maxX = rect.anchorMax.x, maxY = rect.anchorMax.y;

  // The far edge moves by the same band, the same way, as the near one, so
  // with Both the rectangle shifts clear of the band without changing size.
  EdgeMove nearEdge, farEdge;
  switch (o) {
    case ScreenOrientation::Portrait:
      if (anchorType == AnchorType::Top) {
        nearEdge = {&maxY, topAbsolute, -T, H};
        farEdge = {&minY, bottomAbsolute, -T, H};
      } else if (anchorType == AnchorType::Bottom) {
        nearEdge = {&minY, bottomAbsolute, B, H};
        farEdge = {&maxY, topAbsolute, B, H};
      }
      break;
    case ScreenOrientation::PortraitUpsideDown:
      if (anchorType == AnchorType::Top) {
        nearEdge = {&maxY, topAbsolute, -B, H};
        farEdge = {&minY, bottomAbsolute, -B, H};
      } else if (anchorType == AnchorType::Bottom) {
        nearEdge = {&minY, bottomAbsolute, T, H};
        farEdge = {&maxY, topAbsolute, T, H};
      }
      break;
    case ScreenOrientation::LandscapeLeft:
      if (anchorType == AnchorType::Left) {
        nearEdge = {&minX, leftAbsolute, T, W};
        farEdge = {&maxX, rightAbsolute, T, W};
      } else if (anchorType == AnchorType::Right) {
        nearEdge = {&maxX, rightAbsolute, -B, W};
        farEdge = {&minX, leftAbsolute, -B, W};
      }
      break;
    case ScreenOrientation::LandscapeRight:
      if (anchorType == AnchorType::Left) {
        nearEdge = {&minX, leftAbsolute, B, W};
        farEdge = {&maxX, rightAbsolute, B, W};
      } else if (anchorType == AnchorType::Right) {
        nearEdge = {&maxX, rightAbsolute, -T, W};
        farEdge = {&minX, leftAbsolute, -T, W};
      }
      break;
    default:  // unknown or auto-rotation: nothing to fit
      break;
  }
  if (anchorChange == AnchorChange::OnlyNearNotch || anchorChange == AnchorChange::Both) nearEdge.Apply();
  if (anchorChange == AnchorChange::OnlyFarNotch || anchorChange == AnchorChange::Both) farEdge.Apply();

  rect.anchorMax = {maxX, maxY};
  rect.anchorMin = {minX, minY};
}

}  // namespace hop
