// What every renderer holds: its list of materials and its extent. Materials
// are shared assets: the same material may sit on many renderers, and a
// change to it shows on all of them. `material()` gives this renderer its own
// copy of its first material, so a change through it shows here only. A slot
// may hold no material. Drawing backends read renderers; headless keeps them
// as data.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace hop {

class Renderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  // The first material as it is shared, or null when there is none.
  std::shared_ptr<Material> sharedMaterial() const;
  // The first material as this renderer's own copy, made on first use; null
  // when there is no first material.
  Material* material();
  // Makes the first material this renderer's own copy of `source`; null
  // leaves the renderer without a first material.
  void SetMaterial(const Material* source);

  // A steady turn of the drawing about the world's up axis through the
  // object's origin (a coin that spins): `turnDegrees` at game time 0, on by
  // `turnDegreesPerSecond` each second of game time. It is a look only: the
  // object's transform stays as it is, so a turning object costs nothing
  // while it is not drawn and moves nothing the physics watches.
  float turnDegrees = 0;
  float turnDegreesPerSecond = 0;

  // The extent in the renderer's own space.
  virtual Bounds localBounds() const = 0;
  // The extent in the world: the box around the local one carried through
  // the placement it is drawn at.
  virtual Bounds bounds() const;
  // Where the renderer draws: its object's transform, turned as above.
  Matrix4 drawMatrix() const;

 private:
  std::shared_ptr<Material> own_;  // the copy `material()` made, while it is still first
};

}  // namespace hop
