#include "platform/ui/Label3D.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace hop {

namespace {

// A box for a text of `pixels` high lines: glyphs average about 0.6 of the
// line height in width, which every face the game uses stays within.
Rect BoxOf(const std::string& text, Vector2 centre, float pixels) {
  const float width = static_cast<float>(text.size()) * pixels * 0.6f + pixels * 0.4f;
  const float height = pixels * 1.3f;
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace

Vector3 Label3D::AnchorPosition() const {
  if (!follow) return transform().position() + offset;
  // Over a drawn model the name stands just above its top, however tall the
  // model is and however high it hops.
  Vector3 base = follow->position();
  bool drawn = false;
  for (const auto& mesh : follow->object().GetComponentsInChildren<MeshRenderer>()) {
    if (!mesh->IsRunning()) continue;
    const float top = mesh->bounds().max.y;
    base.y = drawn ? std::max(base.y, top) : top;
    drawn = true;
  }
  return base + offset;
}

std::vector<Label3D::Placement> Label3D::Layout(const Camera& camera, float pixels) {
  struct Candidate {
    Placement placement;
    float distance;
  };
  std::vector<Candidate> candidates;
  const Vector3 eye = camera.transform().position();
  for (const auto& label : Engine::Get().FindAll<Label3D>()) {
    if (!label->IsRunning() || label->text.empty()) continue;
    const Vector3 anchor = label->AnchorPosition();
    const Vector3 at = camera.WorldToScreenPoint(anchor);
    if (at.z <= camera.nearPlane) continue;
    const float distance = glm::length(anchor - eye);
    float fade = 1;
    if (!label->own && distance > label->fadeStart)
      fade = label->fadeEnd > label->fadeStart
                 ? std::clamp((label->fadeEnd - distance) / (label->fadeEnd - label->fadeStart), 0.0f, 1.0f)
                 : 0.0f;
    const float alpha = label->color.a * fade;
    if (alpha <= 0) continue;
    const Vector2 centre{at.x, at.y};
    candidates.push_back({{label, centre, BoxOf(label->text, centre, pixels), alpha}, distance});
  }
  // The own label first, then the nearer ones: each keeps its place and a
  // later one that would cross it is left out.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.placement.label->own != b.placement.label->own) return a.placement.label->own;
    return a.distance < b.distance;
  });
  std::vector<Placement> shown;
  for (const Candidate& c : candidates) {
    const bool crosses = std::any_of(shown.begin(), shown.end(),
                                     [&](const Placement& p) { return Overlap(p.box, c.placement.box); });
    if (!crosses) shown.push_back(c.placement);
  }
  // Drawn back to front: the own label, placed first, goes last.
  std::reverse(shown.begin(), shown.end());
  return shown;
}

}  // namespace hop
