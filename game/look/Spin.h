// Turns its object about the world's up axis at a steady rate (coins).
#pragma once
#include "platform/core/Object.h"

namespace hop {

class Spin : public Behaviour {
 public:
  float degreesPerSecond = 90;

  void OnFrame() override;
};

}  // namespace hop
