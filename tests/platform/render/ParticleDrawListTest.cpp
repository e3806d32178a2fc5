/*
 * Checks how the particles of a scene's effects are gathered, shape by shape, into what the
 * renderer draws. Burst puts a playing effect in front of the fixture's camera, Collect reads the
 * effects from the active scene, and the tests compare the list with what was emitted. The engine,
 * random seed and screen size are set afresh before each test, so that counts and sizes repeat.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/maths/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleDrawList.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/UiRect.h"

namespace hop {
namespace {

class ParticleDrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Random::Seed(3);
    Screen::SetSize(720, 1280);
    // The camera stays at the origin, so the length of a particle's position is also its distance
    // from the camera.
    SceneObject& eye = Engine::Get().ActiveScene().CreateObject("Camera");
    camera = &eye.AddComponent<Camera>();
    camera->isMain = true;
  }
  void TearDown() override { Engine::Get().Reset(); }

  // An effect 10 units ahead that has just burst `count` particles of `shape`.
  ParticleEffect& Burst(const std::string& name, ParticleShape shape, int count = 5) {
    SceneObject& o = Engine::Get().ActiveScene().CreateObject(name);
    o.transform().localPosition = {0, 0, 10};
    auto& effect = o.AddComponent<ParticleEffect>();
    // Adding the component already starts it playing with its default settings, so it is stopped
    // and emptied before the real ones go in.
    effect.Stop(true, StopMode::ClearParticles);
    effect.shape = shape;
    effect.burstCount = count;
    // With no steady emission the burst is the only source, and the effect holds exactly `count`
    // particles.
    effect.emissionRate = 0;
    effect.lifetime = 2;
    effect.startSpeed = 1;
    effect.startSize = effect.endSize = 0.5f;
    effect.Play();
    effect.Simulate(0.1f);
    return effect;
  }

  Camera* camera = nullptr;
  ParticleDrawList list;
};

TEST_F(ParticleDrawListTest, ParticlesAreGroupedByTheirEffectsShape) {
  Burst("Dust", ParticleShape::Puff, 4);
  Burst("Stars", ParticleShape::Spark, 3);
  Burst("Lines", ParticleShape::Streak, 2);
  list.Collect(*camera);
  EXPECT_EQ(list.Of(ParticleShape::Puff).size(), 4u);
  EXPECT_EQ(list.Of(ParticleShape::Spark).size(), 3u);
  EXPECT_EQ(list.Of(ParticleShape::Confetti).size(), 0u);
  EXPECT_EQ(list.Of(ParticleShape::Streak).size(), 2u);
  EXPECT_EQ(list.size(), 9u);
  // Collecting again replaces what the list held.
  list.Collect(*camera);
  // Appending instead of replacing would give 18 here.
  EXPECT_EQ(list.size(), 9u);
}

TEST_F(ParticleDrawListTest, InterfaceEffectsAndParticlesAllButGoneAreLeftOut) {
  ParticleEffect& onScreen = Burst("Confetti", ParticleShape::Confetti);
  // Having a UiRect on its object is what makes an effect part of the interface. Its five
  // particles would otherwise be listed.
  onScreen.object().AddComponent<UiRect>();
  ParticleEffect& faint = Burst("Faint", ParticleShape::Puff);
  faint.startColor = {1, 1, 1, ParticleDrawList::kMinOpacity / 2};
  // Particles take their colour when emitted, so the five already in the air are cleared and a new
  // burst picks up the faint one.
  faint.Stop(true, StopMode::ClearParticles);
  faint.Play();
  faint.Simulate(0.1f);
  ParticleEffect& none = Burst("NoSize", ParticleShape::Spark);
  // No replay is needed here: size is worked out from the effect's current settings, even for
  // particles already emitted.
  none.startSize = none.endSize = 0;
  Burst("Seen", ParticleShape::Streak, 3);
  list.Collect(*camera);
  EXPECT_EQ(list.Of(ParticleShape::Confetti).size(), 0u) << "drawn with the interface";
  EXPECT_EQ(list.Of(ParticleShape::Puff).size(), 0u) << "too faint to be worth its pixels";
  EXPECT_EQ(list.Of(ParticleShape::Spark).size(), 0u) << "no size";
  EXPECT_EQ(list.Of(ParticleShape::Streak).size(), 3u);
}

TEST_F(ParticleDrawListTest, EachParticleCarriesHowItIsDrawn) {
  ParticleEffect& dust = Burst("Dust", ParticleShape::Puff, 3);
  dust.startColor = {0.2f, 0.4f, 0.6f, 0.8f};
  dust.Stop(true, StopMode::ClearParticles);
  dust.Play();
  dust.Simulate(0.1f);
  list.Collect(*camera);
  const auto drawn = list.Of(ParticleShape::Puff);
  // The loop below pairs the two lists by index, which also requires Collect to keep the effect's
  // own order.
  ASSERT_EQ(drawn.size(), dust.particles().size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Particle& p = dust.particles()[i];
    const ParticleDraw& d = drawn[i];
    EXPECT_FLOAT_EQ(d.age, p.age);
    EXPECT_EQ(d.velocity, p.velocity);
    EXPECT_EQ(d.color, p.color);
    EXPECT_GT(d.opacity, ParticleDrawList::kMinOpacity);
    EXPECT_LE(d.opacity, 0.8f) << "no more opaque than its colour";
    EXPECT_NEAR(d.size, 0.5f, 0.1f) << "its size, a puff a little larger or smaller than the next";
    // A puff is drawn a little towards the camera, so the floor it rises
    // from does not cut it.
    EXPECT_LT(glm::length(d.centre), glm::length(p.position));
    for (float v : d.variation) {
      EXPECT_GE(v, 0);
      EXPECT_LT(v, 1);
    }
  }
  EXPECT_NE(drawn[0].variation[0], drawn[1].variation[0]) << "each particle turns its own way";
}

}  // namespace
}  // namespace hop
