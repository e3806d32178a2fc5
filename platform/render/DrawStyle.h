// The colours a drawing backend paints the scene in: each renderer's box
// colour and size, the sky gradient and the fog. Games derive their own; the base
// reads materials and the main camera. Plain data logic, so headless tests
// check it without a context.
#pragma once
#include <optional>

#include "platform/maths/Math.h"

namespace hop {

class MeshRenderer;
struct ModelPart;

// The scene's light: one sun (a direction towards it and a colour) and an
// ambient light that runs from the ground's colour below to the sky's above.
struct Lighting {
  Vector3 toSun{0.35f, 0.85f, -0.4f};
  Color sun{1, 0.97f, 0.9f, 1};
  Color sky{0.75f, 0.85f, 1, 1};
  Color ground{0.45f, 0.42f, 0.4f, 1};
};

// How a model renderer is drawn beyond its parts' colours: a dark outline
// of some width in object units (0: none), a light rim towards the camera
// (0 to 1), and a pose: a change of the model in its object's own space
// before the object's transform (a squash, a drop), which moves only the
// picture, never the object or its colliders.
struct ModelLook {
  float outline = 0;
  Color outlineColor{0.1f, 0.08f, 0.12f, 1};
  float rim = 0;
  Matrix4 pose{1};
};

// How a renderer's box is drawn: its colour, and its size as a fraction of
// the renderer's bounds (around their centre).
struct BoxLook {
  Color color{1, 1, 1, 1};
  float scale = 1;
};

class DrawStyle {
 public:
  virtual ~DrawStyle() = default;
  // The look of a renderer's box; none when it is not drawn. By default its
  // first material's colour (white without one) at full size.
  virtual std::optional<BoxLook> Box(const MeshRenderer& renderer) const;
  // Sky gradient, top and bottom of the screen; by default the main
  // camera's background colour (black without a camera).
  virtual Color SkyTop() const;
  virtual Color SkyBottom() const;
  // Far geometry fades into this colour; by default the sky's bottom.
  virtual Color Fog() const { return SkyBottom(); }

  // The colour of one part of a renderer's model; none leaves the part out.
  // By default a material named after a global colour ("_Color") takes that
  // colour when it is set, any other its authored colour.
  virtual std::optional<Color> PartColor(const MeshRenderer& renderer, const ModelPart& part) const;
  virtual ModelLook Look(const MeshRenderer&) const { return {}; }
  virtual Lighting Light() const { return {}; }
};

}  // namespace hop
