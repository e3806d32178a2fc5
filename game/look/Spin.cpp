#include "game/look/Spin.h"

#include <cstring>

#include "platform/core/Engine.h"

namespace hop {

void Spin::OnFrame() {
  // Every coin turns by the same step in a frame: it is worked out once.
  static float stepDegrees = 0;
  static Quaternion step = Quat::AngleAxis(0, Vec::kUp);
  const float degrees = degreesPerSecond * Engine::Get().deltaTime();
  if (std::memcmp(&degrees, &stepDegrees, sizeof degrees) != 0) {
    stepDegrees = degrees;
    step = Quat::AngleAxis(degrees, Vec::kUp);
  }
  Transform& t = transform();
  t.SetRotation(step * t.rotation());
}

}  // namespace hop
