// Keeps a user-interface rectangle that hugs a screen edge clear of the
// notch and the system bars: moves its anchors inward by the unsafe band
// heights the DeviceManager measured, according to the edge it hugs and the
// screen orientation. The anchors are always worked out from the ones
// authored, captured at creation.
#pragma once
#include "platform/core/Object.h"
#include "platform/input/Screen.h"

namespace hop {

class UiRect;

// The screen edge the rectangle hugs.
enum class AnchorType { Top = 0, Bottom = 1, Right = 2, Left = 3 };
// Which anchor edges move: the one at the hugged side, the opposite one, or
// both (shifting the whole rectangle).
enum class AnchorChange { OnlyNearNotch = 0, OnlyFarNotch = 1, Both = 2 };

class ContainerFixRatio : public Behaviour {
 public:
  AnchorType anchorType = AnchorType::Top;
  AnchorChange anchorChange = AnchorChange::OnlyNearNotch;
  // The authored anchors in screen pixels, captured at creation.
  float topAbsolute = 0;
  float bottomAbsolute = 0;
  float rightAbsolute = 0;
  float leftAbsolute = 0;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void ChangeContainer(ScreenOrientation orientation);

 private:
  void MoveAnchors(ScreenOrientation orientation);
  Handle<UiRect> container;
};

}  // namespace hop
