// The materials and colour of one character look: body, arms and knot.
// Kept for authoring character variants; the game does not read it yet.
#pragma once
#include <memory>

#include "platform/core/Handle.h"
#include "platform/maths/Math.h"

namespace hop {

class Material;

class ColorSet : public Tracked {
 public:
  std::shared_ptr<Material> characterMat;
  std::shared_ptr<Material> armLMat;
  std::shared_ptr<Material> armRMat;
  std::shared_ptr<Material> knotMat;
  Color charColor{1, 1, 1, 1};
};

}  // namespace hop
