// Removes its object once its particle effect has run its course: at
// creation it reads the effect's main duration and schedules the object's
// destruction that many seconds later, whether or not the effect is still
// emitting by then or was stopped early.
#pragma once
#include <string_view>

#include "platform/core/Object.h"
#include "platform/render/ParticleEffect.h"

namespace hop {

class ParticleSelfDestruct : public Behaviour {
 public:
  void OnCreated() override;
  bool RunNamedCall(std::string_view name) override;

 private:
  Handle<ParticleEffect> particleSystem;
};

}  // namespace hop
