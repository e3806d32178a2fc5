// Ray casts, sphere casts and overlap-sphere queries on a level of 500
// standing colliders among 64 moving capsules, ours and Bullet's on the same
// scene and the same queries. The capsules move before every batch of
// queries, in both worlds, as racers do between frames: ours reads them again
// inside the timed queries, while Bullet's box updates stay out of its time
// (in its favour). Each benchmark reports `ratio` = our time / Bullet's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "platform/physics/Physics.h"
#include "tests/support/MirroredScene.h"

namespace hop {
namespace {

constexpr int kColliders = 500;
constexpr float kLength = 500;
constexpr int kQueries = 256;
constexpr int kMovers = 64;

struct Query {
  Vector3 origin, direction;
  float distance, radius;
};

std::vector<Query> Queries() {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0, 1);
  const auto between = [&](float a, float b) { return a + (b - a) * unit(random); };
  std::vector<Query> queries(kQueries);
  for (Query& q : queries) {
    q.origin = {between(-12, 12), between(-3, 3), between(0, kLength)};
    // Mostly along the course, as the game's casts run.
    q.direction = glm::normalize(Vector3(between(-1, 1), between(-1, 1), between(-4, 4)));
    q.distance = between(2, 20);
    q.radius = between(0.3f, 1);
  }
  return queries;
}

template <class Ours, class Theirs>
void Compare(benchmark::State& state, Ours ours, Theirs theirs) {
  Engine::Get().Reset();
  MirroredScene scene(kColliders, 3, kLength);
  scene.AddMovingCapsules(kMovers, kLength);
  const std::vector<Query> queries = Queries();
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, theirsSeconds = 0;
  float step = 0.05f;
  for (auto _ : state) {
    step = -step;  // back and forth, so the capsules stay on the course
    scene.MoveCapsules(step);
    const auto start = Clock::now();
    for (const Query& q : queries) benchmark::DoNotOptimize(ours(q));
    const auto middle = Clock::now();
    for (const Query& q : queries) benchmark::DoNotOptimize(theirs(scene, q));
    const auto end = Clock::now();
    oursSeconds += std::chrono::duration<double>(middle - start).count();
    theirsSeconds += std::chrono::duration<double>(end - middle).count();
  }
  const double perQuery = 1e9 / (static_cast<double>(state.iterations()) * kQueries);
  state.counters["ours_ns"] = oursSeconds * perQuery;
  state.counters["bullet_ns"] = theirsSeconds * perQuery;
  state.counters["ratio"] = oursSeconds / theirsSeconds;
  Engine::Get().Reset();
}

void Raycast(benchmark::State& state) {
  Compare(
      state,
      [](const Query& q) {
        RaycastHit hit;
        return Physics::Raycast(q.origin, q.direction, q.distance, Physics::kAllLayers, &hit);
      },
      [](MirroredScene& s, const Query& q) {
        return s.Raycast(q.origin, q.direction, q.distance, Physics::kAllLayers).has_value();
      });
}

void SphereCast(benchmark::State& state) {
  Compare(
      state,
      [](const Query& q) {
        RaycastHit hit;
        return Physics::SphereCast(q.origin, q.radius, q.direction, q.distance, Physics::kAllLayers, &hit);
      },
      [](MirroredScene& s, const Query& q) {
        return s.SphereCast(q.origin, q.radius, q.direction, q.distance, Physics::kAllLayers).has_value();
      });
}

void OverlapSphere(benchmark::State& state) {
  Compare(
      state,
      [](const Query& q) {
        return Physics::OverlapSphere(q.origin, q.radius * 4, Physics::kAllLayers).size();
      },
      [](MirroredScene& s, const Query& q) {
        return s.Overlap(q.origin, q.radius * 4, Physics::kAllLayers).size();
      });
}

BENCHMARK(Raycast);
BENCHMARK(SphereCast);
BENCHMARK(OverlapSphere);

}  // namespace
}  // namespace hop
