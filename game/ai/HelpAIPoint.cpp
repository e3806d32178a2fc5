/*
 * Builds the guide drawing of one point: the sphere first, then one line per entry of nextPoints,
 * coloured by the successor's waterRequired, not this point's own.
 */
#include "game/ai/HelpAIPoint.h"

namespace hop {

std::vector<GuideShape> HelpAIPoint::Guides() const {
  const Vector3 here = transform().position();
  std::vector<GuideShape> guides;
  guides.push_back({GuideShape::Kind::Sphere, here, here, kTargetRadius, Color{0, 1, 0, 1}});
  for (const Handle<HelpAIPoint>& next : nextPoints) {
    const Color color = next->waterRequired != 0 ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1};
    guides.push_back({GuideShape::Kind::Line, here, next->transform().position(), 0, color});
  }
  return guides;
}

}  // namespace hop
