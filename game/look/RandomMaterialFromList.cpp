#include "game/look/RandomMaterialFromList.h"

#include "game/common/CollectionExtensions.h"
#include "platform/render/Renderer.h"

namespace hop {

void RandomMaterialFromList::OnCreated() { _renderer = GetComponent<Renderer>(); }

void RandomMaterialFromList::OnEnabled() {
  // An empty list leaves the renderer without a material.
  const std::shared_ptr<Material> picked = CollectionExtensions::PickRandom(materials).value_or(nullptr);
  _renderer->SetMaterial(picked.get());
}

}  // namespace hop
