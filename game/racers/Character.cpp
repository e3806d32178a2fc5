/*
 * Ties the model to its racer: Setup stores the racer that OnTriggerBegan hands trampolines to, so
 * it must run before the first contact. ChangeMeshVisible uses the stored list, which changes only
 * when GetMeshes replaces it.
 */
#include "game/racers/Character.h"

#include "game/racers/PlayerManager.h"
#include "game/racers/Trampoline.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace hop {

void Character::Setup(PlayerManager& manager) {
  playerManager = Handle<PlayerManager>(manager);
  isFirst = false;
}

void Character::ChangeMeshVisible(bool isActive) {
  for (const Handle<Renderer>& mesh : listMeshs)
    if (mesh) mesh->SetEnabled(isActive);
}

void Character::GetMeshes() { listMeshs = object().GetComponentsInChildren<Renderer>(); }

void Character::OnTriggerBegan(Collider& other) {
  if (other.object().CompareTag("Trampoline")) playerManager->DoJump(other.GetComponent<Trampoline>().Get());
}

}  // namespace hop
