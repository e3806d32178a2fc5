/*
 * Schedules a call by name when the object is created and answers it in RunNamedCall by destroying
 * the object; other names go on to Behaviour.
 */
#include "game/look/ParticleSelfDestruct.h"

#include "platform/core/Engine.h"

namespace hop {
namespace {
constexpr std::string_view kDestroyObject = "DestroyObject";
}  // namespace

void ParticleSelfDestruct::OnCreated() {
  particleSystem = GetComponent<ParticleEffect>();
  CallLater(std::string(kDestroyObject), particleSystem->duration);
}

bool ParticleSelfDestruct::RunNamedCall(std::string_view name) {
  if (name != kDestroyObject) return Behaviour::RunNamedCall(name);
  Destroy(object());
  return true;
}

}  // namespace hop
