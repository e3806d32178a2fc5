// Keeps a user-interface rectangle as tall as it is wide: once per frame its
// size delta's y becomes its current width. With the rectangle's vertical
// anchors together, its height then equals its width, so a width change shows
// as a height change in the same frame.
#pragma once
#include "platform/core/Object.h"
#include "platform/ui/UiRect.h"

namespace hop {

class KeepSquare : public Behaviour {
 public:
  Handle<UiRect> rectTransform;

  void OnFrame() override;
};

}  // namespace hop
