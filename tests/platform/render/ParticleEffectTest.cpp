/*
 * Checks the life of a particle effect: when it plays and stops, how many particles it emits, how
 * they move and which colours they take. Create hands out a stopped effect, the test fills in its
 * settings, and Play fires the burst at once, before any time passes. Time then moves by hand
 * through Run, or through the engine's frame in the last test. Settings that shape the burst must
 * therefore be in place before Play.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/maths/Random.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Shader.h"

namespace hop {
namespace {

class ParticleEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Random::Seed(7);
  }
  void TearDown() override { Engine::Get().Reset(); }
  ParticleEffect& Create(const char* name, Transform* parent = nullptr) {
    auto& effect = Engine::Get().ActiveScene().CreateObject(name, parent).AddComponent<ParticleEffect>();
    // A new effect starts playing by itself, so it is stopped to let the test's own Play begin the
    // cycle.
    effect.Stop();
    return effect;
  }
  static void Run(ParticleEffect& effect, float seconds, float step = 0.1f) {
    // The small slack keeps a rounding error in the summed time from adding a step. A length that
    // is no multiple of the step is rounded up: 0.25 s in steps of 0.1 takes three.
    for (float t = 0; t < seconds - 1e-4f; t += step) effect.Simulate(step);
  }
};

TEST_F(ParticleEffectTest, PlaysOnEnable) {
  auto& effect = Engine::Get().ActiveScene().CreateObject("fx").AddComponent<ParticleEffect>();
  EXPECT_TRUE(effect.isPlaying());
  effect.object().SetActive(false);
  // Stopped while inactive, so that only enabling it could set it playing again.
  effect.Stop();
  effect.playOnEnable = false;
  effect.object().SetActive(true);
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectTest, NonLoopingStopsAfterDurationPlusLifetime) {
  auto& effect = Create("fx");
  effect.loop = false;
  effect.duration = 1;
  effect.lifetime = 0.5f;
  // Eight a second in steps of 0.125 s is one particle a step, and each lives four steps, so four
  // are alive when emission ends at 1 s. The last dies at 1.5 s. The step is exact in binary, so
  // these limits are met without rounding.
  effect.emissionRate = 8;
  effect.Play();
  Run(effect, 1.0f, 0.125f);
  EXPECT_FALSE(effect.isEmitting());
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_EQ(effect.particleCount(), 4u) << "the last half second's particles are alive";
  Run(effect, 0.375f, 0.125f);
  EXPECT_TRUE(effect.isPlaying());
  Run(effect, 0.125f, 0.125f);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(effect.isStopped());
}

TEST_F(ParticleEffectTest, LoopingRepeatsItsBurstEveryCycle) {
  auto& effect = Create("fx");
  effect.duration = 1;
  effect.lifetime = 10;
  effect.emissionRate = 0;
  effect.burstCount = 3;
  effect.Play();
  EXPECT_EQ(effect.particleCount(), 3u);
  Run(effect, 2.5f, 0.25f);
  EXPECT_TRUE(effect.isPlaying());
  // Bursts come at 0, 1 and 2 s, three particles each, and a lifetime of 10 s keeps all nine
  // alive. The time counts within the cycle, so 2.5 s reads as 0.5.
  EXPECT_EQ(effect.particleCount(), 9u);
  EXPECT_NEAR(effect.time(), 0.5f, 1e-4f);
}

TEST_F(ParticleEffectTest, CycleOfNoLengthPlaysOnceEvenWhenLooping) {
  auto& effect = Create("fx");
  effect.duration = 0;
  effect.lifetime = 0.2f;
  effect.burstCount = 2;
  effect.Play();
  Run(effect, 0.1f);
  EXPECT_FALSE(effect.isEmitting());
  EXPECT_EQ(effect.particleCount(), 2u);
  Run(effect, 0.1f);
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectTest, StopKeepsParticlesOrClearsThem) {
  auto& effect = Create("fx");
  effect.burstCount = 4;
  effect.Play();
  effect.Stop();
  EXPECT_FALSE(effect.isPlaying());
  // No time passes in this test, so every particle counted comes from a burst in Play.
  EXPECT_EQ(effect.particleCount(), 4u);
  effect.Play();
  EXPECT_EQ(effect.particleCount(), 8u) << "a stopped effect plays again from its start";
  effect.Stop(true, StopMode::ClearParticles);
  EXPECT_TRUE(effect.isStopped());
  effect.Play();
  effect.Clear();
  // Clear removes the particles but leaves the effect playing, unlike Stop with ClearParticles.
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_EQ(effect.particleCount(), 0u);
}

TEST_F(ParticleEffectTest, PlayStopAndClearReachChildrenUnlessAskedNot) {
  auto& parent = Create("parent");
  auto& child = Create("child", &parent.transform());
  auto& grandchild = Create("grandchild", &child.transform());
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  EXPECT_TRUE(grandchild.isPlaying());
  // The first argument says whether children are included. By default the call goes all the way
  // down, as the grandchild shows.
  parent.Stop(false);
  EXPECT_FALSE(parent.isPlaying());
  EXPECT_TRUE(child.isPlaying());
  child.Stop();
  EXPECT_FALSE(grandchild.isPlaying());
  child.Play(false);
  EXPECT_FALSE(grandchild.isPlaying());
}

TEST_F(ParticleEffectTest, ParticlesFlyFromTheEffectUnderGravity) {
  auto& effect = Create("fx");
  effect.transform().SetPosition({1, 2, 3});
  effect.transform().SetEulerAngles({-90, 0, 0});  // forward points up
  effect.spreadAngle = 0;
  effect.startSpeed = 10;
  effect.gravityScale = 1;
  effect.burstCount = 1;
  effect.emissionRate = 0;
  effect.Play();
  // A copy, taken before any step, so it still holds the emitted state after Simulate has moved
  // the particle.
  const Particle start = effect.particles().at(0);
  EXPECT_NEAR(start.position.y, 2, 1e-5f);
  EXPECT_NEAR(start.velocity.y, 10, 1e-4f);
  effect.transform().SetPosition({50, 0, 0});
  effect.Simulate(0.5f);
  const Particle later = effect.particles().at(0);
  // Half a second of gravity takes 4.905 off the upward speed of 10, leaving 5.095.
  EXPECT_NEAR(later.velocity.y, 10 - 9.81f * 0.5f, 1e-4f);
  EXPECT_NEAR(later.position.x, 1, 1e-4f) << "particles stay where they were emitted";
  // Only the rise is checked: the step gives a height of 7 if it moves the particle with the old
  // velocity and about 4.5 with the new one.
  EXPECT_GT(later.position.y, 2);
}

TEST_F(ParticleEffectTest, ParticlesTakeThePaletteColoursInTurnWithTheStartColoursAlpha) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1}, start{0, 1, 0, 0.5f};
  Shader::SetGlobalColor("_ParticleTestA", red);
  Shader::SetGlobalColor("_ParticleTestB", blue);
  auto& effect = Create("fx");
  effect.startColor = start;
  // An empty name, or one no palette has set, stands for the start colour.
  effect.colorProperties = {"_ParticleTestA", "", "_ParticleTestB", "_ParticleTestNeverSet"};
  effect.burstCount = 6;
  effect.emissionRate = 0;
  effect.Play();
  // Six particles go through the four names in order and start over: A, empty, B, unset, A, empty.
  // Palette colours keep their own red, green and blue but take the start colour's alpha of 0.5.
  const Color expected[] = {{1, 0, 0, 0.5f}, start, {0, 0, 1, 0.5f}, start, {1, 0, 0, 0.5f}, start};
  ASSERT_EQ(effect.particleCount(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(effect.particles()[i].color, expected[i]) << i;

  // A new palette colours what is emitted after it, in turn from where the
  // effect had got to.
  Shader::SetGlobalColor("_ParticleTestA", yellow);
  effect.Stop(true, StopMode::ClearParticles);
  effect.Play();
  // Clearing does not rewind the turn. Six were emitted, so the next is at 6 % 4 = 2, the blue
  // one, and A comes round two particles later.
  EXPECT_EQ(effect.particles()[0].color, (Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(effect.particles()[2].color, (Color{1, 1, 0, 0.5f}));
  effect.colorProperties.clear();
  effect.Stop(true, StopMode::ClearParticles);
  effect.Play();
  EXPECT_EQ(effect.particles()[0].color, start) << "no names: the start colour";
}

TEST_F(ParticleEffectTest, EmissionIsCappedAndTheSameForTheSameSeed) {
  auto sample = [this] {
    Random::Seed(42);
    auto& effect = Create("fx");
    effect.emissionRate = 100;
    effect.maxParticles = 30;
    effect.Play();
    Run(effect, 1.0f);
    // One second at 100 a second would emit about 100, so the cap of 30 is reached.
    EXPECT_EQ(effect.particleCount(), 30u);
    return effect.particles().back().velocity;
  };
  // Each call seeds the source and makes a new effect, so neither depends on the other or on which
  // runs first.
  EXPECT_EQ(sample(), sample());
}

TEST_F(ParticleEffectTest, EmittingTakesNothingFromTheSharedRandomSource) {
  // What an effect shows must not change how a race goes: the race draws from
  // the shared source, the effects from their own.
  auto next = [this](bool emit) {
    Random::Seed(9);
    auto& effect = Create("fx");
    effect.emissionRate = 100;
    effect.Play();
    if (emit) Run(effect, 1.0f);
    // Makes sure the run with emission really emitted and the other did not; otherwise equal
    // numbers would prove nothing.
    EXPECT_EQ(effect.particleCount() > 0, emit);
    return Random::Next();
  };
  EXPECT_EQ(next(true), next(false));
}

TEST_F(ParticleEffectTest, FrameStepSimulatesWhileRunning) {
  auto& effect = Create("fx");
  effect.emissionRate = 10;
  effect.Play();
  Engine::Get().Frame(0.2f);
  EXPECT_EQ(effect.particleCount(), 2u);
  effect.object().SetActive(false);
  Engine::Get().Frame(0.2f);
  // An inactive object is not stepped: its particles stay as they were, where another 0.2 s would
  // have made four.
  EXPECT_EQ(effect.particleCount(), 2u);
}

}  // namespace
}  // namespace hop
