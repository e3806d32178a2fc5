#include "platform/ui/FadingGroup.h"

#include <algorithm>

namespace hop {
namespace {
// Calls `visit` with every enabled group from `object` up to its root, and
// stops early when it returns false.
template <class Visit>
void ForEachGroupUp(const SceneObject& object, Visit visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& group : t->object().GetComponents<FadingGroup>())
      if (group->enabled() && !visit(*group)) return;
}
}  // namespace

float FadingGroup::AlphaAt(const SceneObject& object) {
  float alpha = 1;
  ForEachGroupUp(object, [&](const FadingGroup& g) {
    alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    return alpha > 0;
  });
  return alpha;
}

bool FadingGroup::InteractableAt(const SceneObject& object) {
  bool all = true;
  ForEachGroupUp(object, [&](const FadingGroup& g) { return all = g.interactable; });
  return all;
}

bool FadingGroup::BlocksTouchesAt(const SceneObject& object) {
  bool all = true;
  ForEachGroupUp(object, [&](const FadingGroup& g) { return all = g.blocksTouches; });
  return all;
}

}  // namespace hop
