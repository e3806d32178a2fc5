/*
 * Swaps the head item on a racer's body and finds the outfit that a rendered object shows. The
 * item becomes a child of the body, so a lookup from it climbs to the racer's component.
 */
#include "game/look/OutfitLook.h"

#include "game/racers/PlayerManager.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"

namespace hop {

namespace {
constexpr const char* kHead = "Head item";
}

Handle<MeshRenderer> OutfitLook::WearHead(Transform& body, const std::string& model, int layer) {
  // Destroyed at once, so the name never matches two items.
  if (Transform* old = body.Find(kHead)) DestroyImmediate(old->object());
  if (model.empty()) return {};
  SceneObject& o = body.object().scene().CreateObject(kHead, &body);
  o.layer = layer;
  auto& look = o.AddComponent<MeshRenderer>();
  look.mesh.name = kWornMesh;
  look.model = Model::Load(model);
  // Two opposite corners are enough to give the mesh the model's bounds.
  if (!look.model->empty()) look.mesh.vertices = {look.model->bounds.min, look.model->bounds.max};
  look.mesh.RecalculateBounds();
  return Handle<MeshRenderer>(look);
}

const Outfit* OutfitLook::Of(const SceneObject& object) {
  if (const auto racer = object.GetComponentInParent<PlayerManager>()) return &racer->outfit;
  if (const auto wearer = object.GetComponentInParent<Wearer>()) return &wearer->outfit;
  return nullptr;
}

}  // namespace hop
