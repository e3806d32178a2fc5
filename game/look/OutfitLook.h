// How a racer's model wears an outfit: the head item's model sits on the
// body (so it hops and squashes with it), and the colours are read at draw
// time by the scene look from the wearer's outfit. A racer in a race wears
// the outfit of its PlayerManager; a racer on the interface (the menu's, the
// wardrobe's preview) that of a Wearer on it or above it.
#pragma once
#include <string>

#include "game/flow/WardrobeItems.h"
#include "platform/core/Object.h"

namespace hop {

class MeshRenderer;

class Wearer : public Behaviour {
 public:
  Outfit outfit;
};

namespace OutfitLook {
// The name of a worn model's renderer mesh, which the scene look draws as part of its racer.
inline constexpr const char* kWornMesh = "Worn";
// Puts `model` ("Models/HatCap"; "" for nothing) on `body`, the racer model's
// body, in place of what it wore; the new renderer is on `layer`, or none.
Handle<MeshRenderer> WearHead(Transform& body, const std::string& model, int layer);
// The outfit a renderer's racer wears, or none.
const Outfit* Of(const SceneObject& object);
}  // namespace OutfitLook

}  // namespace hop
