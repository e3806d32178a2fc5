// A text label placed in the 3D scene (the name above each racer), drawn
// facing the camera above the point it follows.
//
// So that names stay readable, Layout() decides how each label is drawn:
// - it stands `offset` above the top of its `follow` transform's drawn meshes
//   (the racer's model, so it rises with a hop or a trampoline jump), above
//   the transform itself when nothing under it is drawn, or above its own
//   object when it follows nothing;
// - it fades out between fadeStart and fadeEnd units from the camera;
// - the viewer's own label (`own`) is drawn on top and nothing overlaps it: a
//   label whose box would cross it is not drawn, and of two other labels that
//   would cross, the nearer is drawn.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/input/Screen.h"
#include "platform/maths/Math.h"

namespace hop {

class Camera;

class Label3D : public Behaviour {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  Handle<Transform> follow;
  Vector3 offset{0, 0, 0};
  bool own = false;
  float fadeStart = 18;
  float fadeEnd = 45;

  // Where the label's text is anchored in the world.
  Vector3 AnchorPosition() const;

  struct Placement {
    Handle<Label3D> label;
    Vector2 centre;  // on screen, pixels
    Rect box;        // the text's box on screen, pixels
    float alpha;     // the colour's alpha times the distance fade
  };
  // The labels to draw this frame through `camera`, with text `pixels` high,
  // back to front (the own label last).
  static std::vector<Placement> Layout(const Camera& camera, float pixels);
};

}  // namespace hop
