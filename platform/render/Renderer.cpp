/*
 * Keeps a renderer's private material copy in the first slot of its list and derives the world
 * extent from the local one.
 */
#include "platform/render/Renderer.h"

namespace hop {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

Material* Renderer::material() {
  if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
  // If another material was put in the first slot since the last copy, own_ no longer matches it
  // and a new copy is made.
  if (sharedMaterials.front() != own_) {
    own_ = std::make_shared<Material>(*sharedMaterials.front());
    sharedMaterials.front() = own_;
  }
  return own_.get();
}

void Renderer::SetMaterial(const Material* source) {
  own_ = source ? std::make_shared<Material>(*source) : nullptr;
  if (sharedMaterials.empty())
    sharedMaterials.push_back(own_);
  else
    sharedMaterials.front() = own_;
}

Bounds Renderer::bounds() const { return localBounds().Transformed(transform().localToWorld()); }

}  // namespace hop
