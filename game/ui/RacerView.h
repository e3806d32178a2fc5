// A racer drawn in 3D on the interface, in its element's rectangle, through
// an inset camera of its own: the menu's racer and the wardrobe's preview,
// turning by game time to show what it wears. The racer stands far below the
// course on a layer only its camera sees. The view is drawn while its element
// is shown and none of the panels that cover it is.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/flow/WardrobeItems.h"
#include "platform/core/Object.h"

namespace hop {

class Camera;
class Scene;
class Wearer;

class RacerView : public Behaviour {
 public:
  Handle<Camera> camera;
  Handle<Transform> turntable;  // turns the racer about its up axis
  Handle<Transform> body;       // the racer model's body, where a head item sits
  Handle<Wearer> wearer;
  // Panels over the view: while one is active the view is not drawn.
  std::vector<Handle<SceneObject>> covers;
  float degreesPerSecond = 0;
  float restYaw = 0;          // the racer's turn at game time 0 (degrees; 0 faces the camera)
  bool wearsProfile = false;  // dressed in what the player's profile wears (the menu's racer)

  // Dresses the racer in `outfit`.
  void Wear(const Outfit& outfit);
  // Whether the view is drawn this frame.
  bool Shown() const;
  void OnAfterFrame() override;

  // A view on `element`: a racer (and its camera) placed at `stage` in the
  // world, far from any course.
  static RacerView& Build(Scene& scene, SceneObject& element, const Vector3& stage);

 private:
  std::map<std::string, std::string> worn_;  // what the profile wore when last dressed
  bool dressed_ = false;
};

}  // namespace hop
