// Gives its object's renderer a material picked at random from a list each
// time it is enabled, so repeated props do not all look the same.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace hop {

class Material;
class Renderer;

class RandomMaterialFromList : public Behaviour {
 public:
  std::vector<std::shared_ptr<Material>> materials;

  void OnCreated() override;
  void OnEnabled() override;

 private:
  Handle<Renderer> _renderer;
};

}  // namespace hop
