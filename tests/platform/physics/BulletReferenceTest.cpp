// Our queries against Bullet's on the same random levels.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/Physics.h"
#include "tests/support/MirroredScene.h"

namespace hop {
namespace {

// Overlaps are compared within 1e-4. Bullet's convex casts are coarser: they
// advance until within 1e-3 of a surface, which is up to about 1e-2 along a
// cast meeting it at a slant, and against sharp boxes they now and then
// report a hit where their own contact test finds the collider out of reach.
// Such hits are left out; of the other cast distances half must agree within
// 1e-4 and 99 in 100 within 2e-2, and hits one side alone sees (casts grazing
// a collider) must stay rare.
constexpr float kTolerance = 1e-4f;
constexpr float kCastTolerance = 2e-2f;

class BulletReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Log::SetEcho(false);
  }
  void TearDown() override { Engine::Get().Reset(); }

  struct Query {
    Vector3 origin, direction;
    float maxDistance, radius;
    std::uint32_t mask;
  };
  Query RandomQuery(std::mt19937& random, float length) {
    std::uniform_real_distribution<float> unit(0, 1);
    const auto between = [&](float a, float b) { return a + (b - a) * unit(random); };
    Query q;
    q.origin = {between(-14, 14), between(-4, 4), between(-2, length + 2)};
    q.direction = glm::normalize(Vector3(between(-1, 1), between(-1, 1), between(-1, 1)));
    q.maxDistance = between(2, 60);
    q.radius = between(0.05f, 1.5f);
    q.mask = random() % 3 == 0 ? static_cast<std::uint32_t>(random() % 16) : Physics::kAllLayers;
    return q;
  }
};

TEST_F(BulletReferenceTest, NearestHitsAndOverlapsMatchBullet) {
  constexpr float kLength = 150;
  MirroredScene scene(300, 7, kLength);
  std::mt19937 random(11);
  int hits = 0, alone = 0, unconfirmed = 0;
  std::vector<float> gaps;  // |ours - Bullet's| over every hit both see
  const auto compare = [&](const Query& q, float radius, bool ours, const RaycastHit& hit,
                           const std::optional<MirroredScene::Answer>& theirs) {
    if (theirs &&
        !scene
             .Overlap(q.origin + q.direction * theirs->distance, radius + kCastTolerance, Physics::kAllLayers)
             .contains(theirs->object)) {
      ++unconfirmed;
      return;
    }
    if (ours != theirs.has_value()) {
      ++alone;
      return;
    }
    if (!ours) return;
    ++hits;
    gaps.push_back(std::abs(hit.distance - theirs->distance));
  };
  int overlaps = 0;
  for (int i = 0; i < 3000; ++i) {
    const Query q = RandomQuery(random, kLength);
    SCOPED_TRACE(i);
    // Casts that start inside a collider leave it out by our rule; Bullet's
    // rule differs, so such starts are not compared.
    RaycastHit hit;
    if (scene.Overlap(q.origin, 1e-3f, Physics::kAllLayers).empty()) {
      const bool ours = Physics::Raycast(q.origin, q.direction, q.maxDistance, q.mask, &hit);
      compare(q, 0, ours, hit, scene.Raycast(q.origin, q.direction, q.maxDistance, q.mask));
    }
    if (scene.Overlap(q.origin, q.radius + 1e-3f, Physics::kAllLayers).empty()) {
      const bool ours = Physics::SphereCast(q.origin, q.radius, q.direction, q.maxDistance, q.mask, &hit);
      compare(q, q.radius, ours, hit,
              scene.SphereCast(q.origin, q.radius, q.direction, q.maxDistance, q.mask));
    }
    // Ours must hold every collider Bullet finds a hair inside the sphere,
    // and none that Bullet does not find a hair outside it.
    std::set<const SceneObject*> ours;
    for (const auto& c : Physics::OverlapSphere(q.origin, q.radius * 3, q.mask)) ours.insert(&c->object());
    const auto inner = scene.Overlap(q.origin, q.radius * 3 - kTolerance, q.mask);
    const auto outer = scene.Overlap(q.origin, q.radius * 3 + kTolerance, q.mask);
    EXPECT_TRUE(std::includes(ours.begin(), ours.end(), inner.begin(), inner.end()));
    EXPECT_TRUE(std::includes(outer.begin(), outer.end(), ours.begin(), ours.end()));
    overlaps += static_cast<int>(ours.size());
  }
  // The random queries must really meet the level.
  EXPECT_GT(hits, 600);
  EXPECT_GT(overlaps, 1000);
  EXPECT_LT(alone, hits / 100);
  std::sort(gaps.begin(), gaps.end());
  EXPECT_LT(gaps[gaps.size() / 2], kTolerance);
  EXPECT_LT(gaps[gaps.size() * 99 / 100], kCastTolerance);
  std::printf(
      "hits %d, seen by one side only %d, Bullet hits out of its own reach %d, overlaps %d; "
      "distance gaps: median %.2g, 99%% %.2g, most %.2g\n",
      hits, alone, unconfirmed, overlaps, gaps[gaps.size() / 2], gaps[gaps.size() * 99 / 100], gaps.back());
}

}  // namespace
}  // namespace hop
