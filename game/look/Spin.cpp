#include "game/look/Spin.h"

#include "platform/core/Engine.h"

namespace hop {

void Spin::OnFrame() {
  Transform& t = transform();
  t.SetRotation(Quat::AngleAxis(degreesPerSecond * Engine::Get().deltaTime(), Vec::kUp) * t.rotation());
}

}  // namespace hop
