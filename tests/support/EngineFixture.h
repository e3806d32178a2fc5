// Base of tests that run frames: a fresh engine (made before the derived
// fixture's objects), no warm-up left from another test, a quiet log, and
// frames of a fixed length.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/WarmUp.h"

namespace hop {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.05f;

  void TearDown() override { engine.Reset(); }
  // Frames of kFrame until `seconds` of game time have passed.
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.Frame(kFrame);
  }

  Engine& engine = Fresh();

 private:
  static Engine& Fresh() {
    Engine::Get().Reset();
    WarmUp::Clear();
    Log::Clear();
    Log::SetEcho(false);
    return Engine::Get();
  }
};

}  // namespace hop
