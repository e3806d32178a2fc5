// A fading group: one alpha for a whole piece of user interface. The alpha
// content shows with is the product of every enabled group on its object and
// its ancestors; the same groups decide whether controls beneath take
// touches (interactable) and whether the content is a touch target at all
// (blocksTouches).
#pragma once
#include "platform/core/Object.h"

namespace hop {

class FadingGroup : public Behaviour {
 public:
  float alpha = 1;  // 0..1; values outside count as the nearest end
  bool interactable = true;
  bool blocksTouches = true;

  // This group's alpha times its ancestors' groups.
  float EffectiveAlpha() const { return AlphaAt(object()); }

  // What the enabled groups on `object` and its ancestors make of it.
  static float AlphaAt(const SceneObject& object);
  static bool InteractableAt(const SceneObject& object);
  static bool BlocksTouchesAt(const SceneObject& object);
};

}  // namespace hop
