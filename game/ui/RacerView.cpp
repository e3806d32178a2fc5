/*
 * Shows a dressed racer inside an interface element. Build creates the racer, its turntable and
 * its camera at a stage in the world and hands them to the view. After each frame the view dresses
 * the racer if the profile's outfit changed, turns it, and gives the camera the element's current
 * rectangle, or none while the view is hidden.
 */
#include "game/ui/RacerView.h"

#include "game/flow/LayerManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/look/OutfitLook.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/UiRect.h"

namespace hop {

void RacerView::Wear(const Outfit& outfit) {
  wearer->outfit = outfit;
  OutfitLook::WearHead(*body, outfit.head, Layers::kPreview);
}

bool RacerView::Shown() const {
  // The inset is either on or off, so in a fade it switches at half opacity.
  if (!object().activeInHierarchy() || FadingGroup::AlphaAt(object()) < 0.5f) return false;
  for (const Handle<SceneObject>& cover : covers)
    if (cover && cover->activeInHierarchy()) return false;
  return true;
}

void RacerView::OnAfterFrame() {
  if (!camera) return;
  if (wearsProfile && PlayerDirector::instance) {
    const PlayerProgress& progress = PlayerDirector::instance->progress;
    // The flag is needed for the first dressing: a profile with nothing equipped equals the empty
    // `worn_`, and the racer would never be dressed.
    if (!dressed_ || progress.wardrobe.equipped != worn_) {
      Wear(WardrobeItems::OutfitOf(progress));
      worn_ = progress.wardrobe.equipped;
      dressed_ = true;
    }
  }
  // Worked out from the time itself, not added up by frame, so the frame rate does not matter:
  // from 30 degrees at 20 a second, 3 seconds give 90.
  const auto yaw = static_cast<float>(restYaw + degreesPerSecond * Engine::Get().time());
  turntable->SetLocalEulerAngles({0, yaw, 0});
  const auto rect = GetComponent<UiRect>();
  camera->inset = Shown() && rect ? std::optional<Rect>(rect->screenRect()) : std::nullopt;
}

RacerView& RacerView::Build(Scene& scene, SceneObject& element, const Vector3& stage) {
  RacerView& view = element.AddComponent<RacerView>();
  SceneObject& root = scene.CreateObject(element.name + " stage");
  root.layer = Layers::kPreview;
  root.transform().SetPosition(stage);
  view.wearer = Handle<Wearer>(root.AddComponent<Wearer>());

  SceneObject& turntable = scene.CreateObject("Turntable", &root.transform());
  turntable.layer = Layers::kPreview;
  view.turntable = Handle<Transform>(turntable.transform());
  SceneObject& body = scene.CreateObject("Body", &turntable.transform());
  body.layer = Layers::kPreview;
  auto& look = body.AddComponent<MeshRenderer>();
  look.mesh.name = "Character000";
  look.model = Model::Load("Models/Character000");
  // Two opposite corners of the model are enough for the bounds computed next.
  if (!look.model->empty()) look.mesh.vertices = {look.model->bounds.min, look.model->bounds.max};
  look.mesh.RecalculateBounds();
  view.body = Handle<Transform>(body.transform());

  // Looking a little down at the racer from in front, framing it from its
  // feet to the top of the tallest hat with a little room.
  SceneObject& eye = scene.CreateObject("Camera", &root.transform());
  eye.transform().localPosition = {0, 1.2f, 4.1f};
  // The target is a world point, hence `stage`, while the position above is local to the root.
  eye.transform().LookAt(stage + Vector3(0, 0.7f, 0), Vector3(0, 1, 0));
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 22;
  camera.nearPlane = 0.5f;
  camera.farPlane = 20;
  // Only this layer's bit is set, so a part added to the racer must be on the preview layer to
  // appear.
  camera.cullingMask = 1u << Layers::kPreview;
  camera.SetAspect(1);
  view.camera = Handle<Camera>(camera);
  return view;
}

}  // namespace hop
