/*
 * Checks ray casts, sphere casts, sphere overlaps and the bounds test against distances worked out
 * by hand, and then that the answers keep up as objects move, turn, scale, switch off or leave.
 * The fixture rebuilds a scene of five colliders for each test in the engine reached through
 * Engine::Get(), and the static Physics functions query it. Masks pick layers by bit, 1u << layer.
 * Tests that move, turn or scale a standing collider run a frame or call SyncTransforms before
 * they query it, while colliders under a KinematicBody are queried straight after a move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace hop {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kAll = Physics::kAllLayers;

// A box (layer 1, size 2 at z 5), a sphere (layer 2, radius 1 at x 5), a
// capsule (layer 3, radius 0.5, height 3 upright at x -5), a box turned 45
// degrees about y (layer 4, at z -6) and a trigger sphere (layer 5, radius 0.5 at x 20).
class PhysicsQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine is shared by the tests in the process, so objects left from an earlier one would
    // turn up in the queries and in the collider counts.
    Engine::Get().Reset();
    Log::Clear();
    Log::SetEcho(false);
    // Add returns the component already attached, so sizes are set after the collider exists. The
    // first queries follow with no step between and must still use these sizes.
    Add<BoxCollider>("box", {0, 0, 5}, 1).size = {2, 2, 2};
    Add<SphereCollider>("sphere", {5, 0, 5}, 2).radius = 1;
    auto& capsule = Add<CapsuleCollider>("capsule", {-5, 0, 5}, 3);
    capsule.radius = 0.5f;
    capsule.height = 3;
    Add<BoxCollider>("turned", {0, 0, -6}, 4).size = {2, 2, 2};
    Find("turned").transform().SetEulerAngles({0, 45, 0});
    // The radius stays at its default, which the cases rely on: a ray from z 0 meets this sphere
    // at 4.5.
    Add<SphereCollider>("trigger", {20, 0, 5}, 5).isTrigger = true;
  }
  void TearDown() override { Engine::Get().Reset(); }

  // Creates the object, layer and position first, then attaches the collider. The scene owns the
  // object, so the reference holds until the object is destroyed or the engine is reset.
  template <class T>
  T& Add(const std::string& name, const Vector3& position, int layer) {
    SceneObject& o = Engine::Get().ActiveScene().CreateObject(name);
    o.layer = layer;
    o.transform().SetPosition(position);
    return o.AddComponent<T>();
  }
  // Gives the first object of that name, so it suits the fixture's unique names. Tests that create
  // several objects called "racer" keep pointers instead. An unknown name throws and so fails the
  // test.
  static SceneObject& Find(const std::string& name) {
    for (auto& o : Engine::Get().ActiveScene().objects())
      if (o->name == name) return *o;
    throw std::runtime_error("no object " + name);
  }
  // A hit without a collider gives the empty string, the same mark the case table uses for no hit.
  static std::string HitName(const RaycastHit& hit) {
    return hit.collider ? hit.collider->object().name : "";
  }
};

// One row of the cast table. For a row that expects no hit, distance and normal are not looked at.
struct CastCase {
  const char* what;
  Vector3 origin;
  float radius;  // 0: a ray
  Vector3 direction;
  float maxDistance;
  std::uint32_t mask;
  const char* expected;  // "" for no hit
  float distance;
  Vector3 normal;
};

TEST_F(PhysicsQueryTest, CastsFindTheNearestHit) {
  // Both non-zero parts of the normal of a box face turned by 45 degrees, about 0.7071.
  const float s = std::sqrt(0.5f);
  // The slanted hits come from right triangles. The capsule's end spheres sit at y 1 and -1
  // (height 3 includes the ends), so a ray at y 1.3 is 0.3 off centre, meets the surface sqrt(0.25
  // - 0.09) = 0.4 before z 5, at 4.6, and has normal (0, 0.3 / 0.5, -0.4 / 0.5). The sphere at x
  // 1.3 is likewise 0.3 past the box's edge and stops 0.4 short of z 4. The turned box has its
  // near corner at 6 - sqrt(2) = 4.585786, and a ray 0.1 to the side goes 0.1 further.
  const CastCase cases[] = {
      {"ray at a box face", {0, 0, 0}, 0, {0, 0, 1}, 100, kAll, "box", 4, {0, 0, -1}},
      {"direction need not be unit", {0, 0, 0}, 0, {0, 0, 7}, 100, kAll, "box", 4, {0, 0, -1}},
      {"ray at a sphere", {5, 0, 0}, 0, {0, 0, 1}, 100, kAll, "sphere", 4, {0, 0, -1}},
      {"ray at a capsule side", {-5, 1, 0}, 0, {0, 0, 1}, 100, kAll, "capsule", 4.5f, {0, 0, -1}},
      {"ray at a capsule end", {-5, 1.3f, 0}, 0, {0, 0, 1}, 100, kAll, "capsule", 4.6f, {0, 0.6f, -0.8f}},
      {"ray above a capsule", {-5, 1.8f, 0}, 0, {0, 0, 1}, 100, kAll, "", 0, {}},
      {"ray at a turned box", {0.1f, 0, 0}, 0, {0, 0, -1}, 100, kAll, "turned", 4.685786f, {s, 0, s}},
      {"ray at a trigger", {20, 0, 0}, 0, {0, 0, 1}, 100, kAll, "trigger", 4.5f, {0, 0, -1}},
      {"ray short of the box", {0, 0, 0}, 0, {0, 0, 1}, 3.9f, kAll, "", 0, {}},
      {"ray without limit", {0, 0, 0}, 0, {0, 0, 1}, kInf, kAll, "box", 4, {0, 0, -1}},
      {"mask without the box", {0, 0, 0}, 0, {0, 0, 1}, 100, ~(1u << 1), "", 0, {}},
      {"ray from inside the box", {0, 0, 5}, 0, {0, 0, 1}, 100, kAll, "", 0, {}},
      {"ray from inside the box to the sphere", {0, 0, 5}, 0, {1, 0, 0}, 100, kAll, "sphere", 4, {-1, 0, 0}},
      {"sphere at a box face", {0, 0, 0}, 0.5f, {0, 0, 1}, 100, kAll, "box", 3.5f, {0, 0, -1}},
      {"sphere at a box edge", {1.3f, 0, 0}, 0.5f, {0, 0, 1}, 100, kAll, "box", 3.6f, {0.6f, 0, -0.8f}},
      {"sphere passing a box edge", {1.6f, 0, 0}, 0.5f, {0, 0, 1}, 100, kAll, "", 0, {}},
      {"sphere at a sphere", {5, 0, 0}, 0.5f, {0, 0, 1}, 100, kAll, "sphere", 3.5f, {0, 0, -1}},
      {"sphere grazing a capsule side",
       {-4.2f, 0, 0},
       0.5f,
       {0, 0, 1},
       100,
       kAll,
       "capsule",
       4.4f,
       {0.8f, 0, -0.6f}},
      {"sphere starting in the box", {0, 0, 3.8f}, 0.5f, {0, 0, 1}, 100, kAll, "", 0, {}},
      {"zero length", {0, 0, 0}, 0, {0, 0, 1}, 0, kAll, "", 0, {}},
      {"negative length", {0, 0, 0}, 0.5f, {0, 0, 1}, -1, kAll, "", 0, {}},
      {"zero direction", {0, 0, 0}, 0, {0, 0, 0}, 100, kAll, "", 0, {}},
      {"empty mask", {0, 0, 0}, 0, {0, 0, 1}, 100, 0, "", 0, {}},
      {"not-a-number origin", {kNaN, 0, 0}, 0, {0, 0, 1}, 100, kAll, "", 0, {}},
      {"infinite direction", {0, 0, 0}, 0, {0, 0, kInf}, 100, kAll, "", 0, {}},
      {"not-a-number length", {0, 0, 0}, 0, {0, 0, 1}, kNaN, kAll, "", 0, {}},
      {"not-a-number radius", {0, 0, 0}, kNaN, {0, 0, 1}, 100, kAll, "", 0, {}},
      {"negative radius", {0, 0, 0}, -1, {0, 0, 1}, 100, kAll, "", 0, {}},
  };
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    // A not-a-number radius does not equal 0, and neither does -1, so both bad radii reach
    // SphereCast, which has to turn them down itself.
    const bool found =
        c.radius == 0 ? Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, &hit)
                      : Physics::SphereCast(c.origin, c.radius, c.direction, c.maxDistance, c.mask, &hit);
    // The first character is zero just for the empty string, so this compares found with whether
    // the row names a collider.
    EXPECT_EQ(found, *c.expected != 0);
    if (!found) continue;
    EXPECT_EQ(HitName(hit), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(hit.normal[i], c.normal[i], 1e-4f);
    // The point of contact lies one radius back along the normal from the centre at the hit. At
    // the box edge the centre is (1.3, 0, 3.6), and taking away 0.5 * (0.6, 0, -0.8) gives (1, 0,
    // 4), on the edge. The direction is normalised because distance is in world units even when
    // the direction given is 7 long.
    const Vector3 touched = c.origin + glm::normalize(c.direction) * hit.distance - hit.normal * c.radius;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(hit.point[i], touched[i], 1e-4f);
  }
}

struct OverlapCase {
  const char* what;
  Vector3 center;
  float radius;
  std::uint32_t mask;
  std::vector<std::string> expected;  // sorted
};

TEST_F(PhysicsQueryTest, OverlapSphereFindsEveryTouchedCollider) {
  // From x 2.5 the box's face at 1 and the sphere's surface at 4 are both 1.5 away, so radius 1.6
  // reaches the two. The capsule's top is at y 1.5, which is 0.7 below the centre at 2.2 and
  // within 0.75. Radius 0 is still a valid query, a point, while a negative radius finds nothing.
  const OverlapCase cases[] = {
      {"near a box face", {0, 0, 2.6f}, 1.5f, kAll, {"box"}},
      {"between box and sphere", {2.5f, 0, 5}, 1.6f, kAll, {"box", "sphere"}},
      {"masked to the sphere", {2.5f, 0, 5}, 1.6f, 1u << 2, {"sphere"}},
      {"a point inside the box", {0.5f, 0.5f, 5}, 0, kAll, {"box"}},
      {"the capsule's end", {-5, 2.2f, 5}, 0.75f, kAll, {"capsule"}},
      {"a trigger", {20, 0, 5}, 0.1f, kAll, {"trigger"}},
      {"empty space", {0, 10, 0}, 3, kAll, {}},
      {"negative radius", {0, 0, 5}, -1, kAll, {}},
      {"empty mask", {0, 0, 5}, 1, 0, {}},
      {"not-a-number centre", {0, kNaN, 5}, 1, kAll, {}},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    for (const auto& collider : Physics::OverlapSphere(c.center, c.radius, c.mask))
      names.push_back(collider->object().name);
    // The order in which colliders are reported is not part of what is checked, so the names are
    // sorted to match the sorted lists in the table.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.expected);
  }
}

// The test before a cast: true when some collider's own box meets the box
// (the tree's leaves hold several colliders, whose boxes span the gaps
// between them), so a false leaves nothing a cast inside the box could hit.
TEST_F(PhysicsQueryTest, AnyBoundsInLooksAtEachCollidersOwnBox) {
  struct Case {
    const char* what;
    Vector3 min, max;
    std::uint32_t mask;
    bool expected;
  };
  // Along x the box ends at 1 and the sphere starts at 4, so 1.1 to 3.9 lies in the gap, and a
  // shared face counts as meeting. Turned by 45 degrees, a box of half size 1 reaches sqrt(2),
  // about 1.414, so 1.35 is within its bounds and 1.5 is past them. A not-a-number corner answers
  // true because a false would let a caller skip the cast.
  const Case cases[] = {
      {"touching the box's face", {1, 0, 5}, {1.5f, 0, 5}, kAll, true},
      {"the gap between box and sphere", {1.1f, -0.5f, 4.5f}, {3.9f, 0.5f, 5.5f}, kAll, false},
      {"across the gap", {0.9f, 0, 5}, {4.1f, 0, 5}, kAll, true},
      {"across the gap, masked to others", {0.9f, 0, 5}, {4.1f, 0, 5}, 1u << 3, false},
      {"the turned box's corner room (its box, not its shape)", {1.3f, 0, -6}, {1.35f, 0, -6}, kAll, true},
      {"past the turned box's box", {1.5f, 0, -6}, {2, 0, -6}, kAll, false},
      {"a trigger", {19, 0, 5}, {19.6f, 0, 5}, kAll, true},
      {"empty space", {0, 10, 0}, {3, 11, 1}, kAll, false},
      {"empty mask", {0, 0, 5}, {1, 1, 6}, 0, false},
      {"not-a-number corner: not ruled out", {0, kNaN, 50}, {1, 1, 51}, kAll, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Physics::AnyBoundsIn(c.min, c.max, c.mask), c.expected);
  }
  // A moving collider is looked at where it is now.
  SceneObject& racer = Engine::Get().ActiveScene().CreateObject("racer");
  // The body makes this a moving collider, so the three checks below run with no frame or
  // SyncTransforms after the moves. With radius 0.5 it reaches past x 0.4, where the tested box
  // begins.
  racer.AddComponent<KinematicBody>();
  racer.AddComponent<SphereCollider>().radius = 0.5f;
  racer.layer = 6;
  racer.transform().SetPosition({0, 30, 0});
  EXPECT_TRUE(Physics::AnyBoundsIn({0.4f, 30, 0}, {1, 30, 0}, 1u << 6));
  racer.transform().SetPosition({0, 40, 0});
  // The old place must be empty as well: bounds merely grown to cover the move would still answer
  // true here.
  EXPECT_FALSE(Physics::AnyBoundsIn({0.4f, 30, 0}, {1, 30, 0}, 1u << 6));
  EXPECT_TRUE(Physics::AnyBoundsIn({0.4f, 40, 0}, {1, 40, 0}, 1u << 6));
}

TEST_F(PhysicsQueryTest, ScaleGrowsTheShapes) {
  // The scale is on y alone, yet the ray along z meets the surface 3 from the centre, at 5 - 3 =
  // 2: a scaled sphere stays a sphere.
  Find("sphere").transform().localScale = {1, 3, 1};  // radius 3 now
  Find("box").transform().localScale = {1, 1, 0.5f};  // z faces at 4.5 and 5.5
  // These are standing colliders, so the new scales are taken over here, before the casts.
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, 100, kAll, &hit));
  EXPECT_NEAR(hit.distance, 2, 1e-5f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, &hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
}

TEST_F(PhysicsQueryTest, CollidersThatTakeNoPartAreNotSeen) {
  // Of the five colliders only the box lies on this ray, so a miss means that the box is out of
  // the queries. Each change is followed at once by a cast, with no step between.
  const Vector3 origin{0, 0, 0}, ahead{0, 0, 1};
  EXPECT_TRUE(Physics::Raycast(origin, ahead, 100, kAll));
  Find("box").SetActive(false);
  EXPECT_FALSE(Physics::Raycast(origin, ahead, 100, kAll));
  Find("box").SetActive(true);
  EXPECT_TRUE(Physics::Raycast(origin, ahead, 100, kAll));
  Find("box").GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(origin, ahead, 100, kAll));
  DestroyImmediate(Find("box"));
  EXPECT_FALSE(Physics::Raycast(origin, ahead, 100, kAll));
}

TEST_F(PhysicsQueryTest, StandingCollidersFollowTheirTransformsAtEachStep) {
  SceneObject& box = Find("box");
  box.transform().SetPosition({0, 0, 50});
  // One fixed step brings the standing box to its new place, where its near face is at 50 - 1 =
  // 49. Further down SyncTransforms does the same without a step.
  Engine::Get().Frame(Engine::kFixedStep);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, &hit));
  EXPECT_NEAR(hit.distance, 49, 1e-4f);
  box.transform().SetPosition({0, 0, 30});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll, &hit));
  EXPECT_NEAR(hit.distance, 29, 1e-4f);
}

// A sphere turning about its centre (a spinning coin) is not read again:
// its volume stays where it is, and the world does no work for it.
TEST_F(PhysicsQueryTest, ASphereTurningAboutItsCentreIsNotReadAgain) {
  SceneObject& sphere = Find("sphere");
  Engine::Get().Frame(Engine::kFixedStep);
  // Taken after a frame, so reads still due from building the scene are not counted against the
  // turns.
  const std::uint64_t reads = PhysicsWorld::Get().readCount();
  for (int i = 0; i < 10; ++i) {
    sphere.transform().Rotate({0, 25, 0});
    Engine::Get().Frame(Engine::kFixedStep);
  }
  EXPECT_EQ(PhysicsWorld::Get().readCount(), reads);
  RaycastHit hit;
  // An unchanged count would also fit a sphere that had been lost, so the cast confirms it is
  // still there.
  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, 100, kAll, &hit));
  EXPECT_EQ(HitName(hit), "sphere");
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
}

// Every other change a turn may hide is seen at the next step: a move after
// a turn in the same frame, a sphere off its transform's origin, a box, and a
// sphere whose parent turns.
TEST_F(PhysicsQueryTest, TurnsThatMoveAVolumeAreSeen) {
  struct Case {
    const char* what;
    std::function<void()> change;
    Vector3 origin;  // a ray from here along +z hits what changed
    float distance;
  };
  SceneObject& sphere = Find("sphere");
  SceneObject& box = Find("box");
  // The cases run in order on one scene and build on each other: the first leaves the sphere at z
  // 9, and the second has to bring it back. The lambdas hold references to the objects above,
  // which outlive the table.
  const Case cases[] = {
      {"a turn, then a move",
       [&] {
         sphere.transform().Rotate({0, 30, 0});
         sphere.transform().SetPosition({5, 0, 9});
       },
       {5, 0, 0},
       8},
      {"a sphere off its origin",
       [&] {
         // The centre is moved 2 along the sphere's own z. The quarter turn about y takes that
         // offset to +x, so the sphere ends up at (7, 0, 5) and a ray from x 7 meets it at 5 - 1 =
         // 4.
         sphere.GetComponent<SphereCollider>()->center = {0, 0, 2};
         sphere.transform().SetPosition({5, 0, 5});
         // Takes over the new centre and position first, so the turn on the next line is the one
         // change left for the frame to notice.
         Physics::SyncTransforms();
         sphere.transform().SetEulerAngles({0, 90, 0});  // the centre goes to +x
       },
       {7, 0, 0},
       4},
      {"a box",
       [&] {
         // A corner now faces the ray, half a diagonal or sqrt(2) from the centre instead of 1.
         box.transform().SetEulerAngles({0, 45, 0});
       },
       {0, 0, 0},
       5 - std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Engine::Get().Frame(Engine::kFixedStep);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, 100, kAll, &hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  }
  // A sphere on a child, off the parent's origin, goes round with the parent.
  SceneObject& pivot = Engine::Get().ActiveScene().CreateObject("pivot");
  pivot.transform().SetPosition({0, 0, 30});
  SceneObject& moon = Engine::Get().ActiveScene().CreateObject("moon", &pivot.transform());
  moon.transform().localPosition = Vector3(0, 0, -3);
  moon.AddComponent<SphereCollider>().radius = 1;
  moon.layer = 7;
  // Lets the world read the moon at z 27 first. What follows changes the parent alone, and the
  // moon's own local position stays as it was.
  Engine::Get().Frame(Engine::kFixedStep);
  pivot.transform().SetEulerAngles({0, 90, 0});  // the child goes to x -3
  Engine::Get().Frame(Engine::kFixedStep);
  RaycastHit hit;
  // After the turn the moon is at (-3, 0, 30) with radius 1, hence 29.
  ASSERT_TRUE(Physics::Raycast({-3, 0, 0}, {0, 0, 1}, 100, 1u << 7, &hit));
  EXPECT_NEAR(hit.distance, 29, 1e-4f);
}

TEST_F(PhysicsQueryTest, MovingCollidersAreSeenWhereTheyAreNow) {
  SceneObject& racer = Engine::Get().ActiveScene().CreateObject("racer");
  racer.AddComponent<KinematicBody>();
  // The body is on the parent and the collider on the child, so moving the parent has to carry
  // over to the child's collider without a step.
  SceneObject& model = Engine::Get().ActiveScene().CreateObject("model", &racer.transform());
  model.AddComponent<SphereCollider>().radius = 0.5f;
  model.layer = 6;
  racer.transform().SetPosition({0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 6, &hit));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
  racer.transform().SetPosition({0, 0, 3});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 6, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
}

// Queries for other layers (a racer's look at the floor under it) leave the
// moved colliders unread; the next query that can see them reads them.
TEST_F(PhysicsQueryTest, MovingCollidersAreSeenAfterQueriesForOtherLayers) {
  std::vector<SceneObject*> racers;
  for (int i = 0; i < 4; ++i) {
    SceneObject& racer = Engine::Get().ActiveScene().CreateObject("racer");
    // Layers alternate 6, 7, 6, 7, so two racers share each layer and a query for one layer can
    // leave the other pair unread.
    racer.layer = 6 + i % 2;
    racer.AddComponent<KinematicBody>();
    racer.AddComponent<SphereCollider>().radius = 0.5f;
    racer.transform().SetPosition({30.0f + 3 * static_cast<float>(i), 0, 2});
    racers.push_back(&racer);
  }
  Engine::Get().Frame(Engine::kFixedStep);
  for (int i = 0; i < 4; ++i) racers[i]->transform().SetPosition({30.0f + 3 * static_cast<float>(i), 0, 4});
  RaycastHit hit;
  // This mask leaves out the racers just moved, so the cast can be answered without reading them.
  // They must not be forgotten for the queries after it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 1, &hit));
  EXPECT_EQ(HitName(hit), "box");
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t layer = 1u << racers[i]->layer;
    const Vector3 from(30.0f + 3 * static_cast<float>(i), 0, 0);
    ASSERT_TRUE(Physics::Raycast(from, {0, 0, 1}, 100, layer, &hit)) << i;
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f) << i;
    // The racers share one name, so the layer is compared instead.
    EXPECT_EQ(hit.collider->object().layer, racers[i]->layer);
    // Moves this racer again while others are still to be queried at z 4. Racer 2 is thus looked
    // up on layer 6 after racer 0, on the same layer, has moved on.
    racers[i]->transform().SetPosition({30.0f + 3 * static_cast<float>(i), 0, 6});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 2));
  }
  // A second pass finds the four at z 6, so the moves made between the queries above were picked
  // up too: 6 - 0.5 = 5.5.
  for (int i = 0; i < 4; ++i) {
    const Vector3 from(30.0f + 3 * static_cast<float>(i), 0, 0);
    ASSERT_TRUE(Physics::Raycast(from, {0, 0, 1}, 100, 1u << racers[i]->layer, &hit)) << i;
    EXPECT_NEAR(hit.distance, 5.5f, 1e-5f) << i;
  }
}

// Moving colliders that start bunched and spread far apart over many steps
// are each found where they went, and their contacts still begin.
TEST_F(PhysicsQueryTest, MovingCollidersStaySeenAsTheySpreadOut) {
  constexpr int kRacers = 24;
  std::vector<SceneObject*> racers;
  for (int i = 0; i < kRacers; ++i) {
    SceneObject& racer = Engine::Get().ActiveScene().CreateObject("racer " + std::to_string(i));
    racer.layer = 6;
    racer.AddComponent<KinematicBody>();
    racer.AddComponent<SphereCollider>().radius = 0.4f;
    // The start is a grid of 4 by 6, one unit apart, so with radius 0.4 the racers are close
    // together but do not touch.
    racer.transform().SetPosition({100.0f + static_cast<float>(i % 4), 0, static_cast<float>(i / 4)});
    racers.push_back(&racer);
  }
  // The columns widen and each racer runs along z in proportion to its number. Racer 5 starts at
  // (101, 0, 1) and after step 50 is at x 100 + 1 * 11 = 111, z 1 + 125 = 126. Neighbours in
  // number are then at least 25 apart, so the small overlaps below can meet one racer each.
  for (int step = 1; step <= 50; ++step) {
    for (int i = 0; i < kRacers; ++i)
      racers[i]->transform().SetPosition(
          {100.0f + static_cast<float>(i % 4) * (1 + 0.2f * static_cast<float>(step)), 0,
           static_cast<float>(i / 4) + static_cast<float>(step * i) * 0.5f});
    Engine::Get().Frame(Engine::kFixedStep);
  }
  for (int i = 0; i < kRacers; ++i) {
    const Vector3 at = racers[i]->transform().position();
    const auto found = Physics::OverlapSphere(at, 0.1f, 1u << 6);
    ASSERT_EQ(found.size(), 1u) << i;
    EXPECT_EQ(found[0]->object().name, racers[i]->name);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 5, 0), {0, -1, 0}, 10, 1u << 6, &hit)) << i;
    EXPECT_EQ(HitName(hit), racers[i]->name);
    EXPECT_NEAR(hit.distance, 4.6f, 1e-4f);
  }
}

// Colliders leaving one by one (coins taken, a racer gone) are seen by no
// query from then on; the rest, standing and moving, are seen where they are.
TEST_F(PhysicsQueryTest, CollidersThatLeaveAreGoneAndTheRestStay) {
  Scene& scene = Engine::Get().ActiveScene();
  std::vector<SceneObject*> coins, racers;
  for (int i = 0; i < 20; ++i) {
    SceneObject& coin = scene.CreateObject("coin " + std::to_string(i));
    coin.layer = 8;
    coin.transform().SetPosition({60, 0, 2.0f * static_cast<float>(i)});
    coin.AddComponent<SphereCollider>().radius = 0.3f;
    coins.push_back(&coin);
  }
  for (int i = 0; i < 4; ++i) {
    SceneObject& racer = scene.CreateObject("racer " + std::to_string(i));
    racer.layer = 6;
    racer.AddComponent<KinematicBody>();
    racer.AddComponent<SphereCollider>().radius = 0.4f;
    racer.transform().SetPosition({70.0f + 2 * static_cast<float>(i), 0, 0});
    racers.push_back(&racer);
  }
  Engine::Get().Frame(Engine::kFixedStep);
  const auto hitName = [](const Vector3& from, const Vector3& direction, std::uint32_t mask) {
    RaycastHit hit;
    return Physics::Raycast(from, direction, 100, mask, &hit) ? HitName(hit) : std::string();
  };
  // Takes one from the middle, the last, the first and then the neighbour of one already gone, so
  // removal is tried at both ends and beside a gap.
  for (int gone : {5, 19, 0, 6}) {
    Engine::Get().DestroyImmediate(*coins[gone]);
    // The object is destroyed, so the pointer must not be followed again. Null also marks the coin
    // as gone for the loop below.
    coins[gone] = nullptr;
  }
  Engine::Get().DestroyImmediate(*racers[1]);
  racers[1] = nullptr;
  // Coin i is at z 2 * i. Looking back from 9 the first is coin 4 at 8. Looking ahead, coins 5 and
  // 6 at 10 and 12 are gone, so coin 7 at 14 is next. From 41 back, coin 19 at 38 is gone and coin
  // 18 follows.
  EXPECT_EQ(hitName({60, 0, 9}, {0, 0, -1}, 1u << 8), "coin 4");
  EXPECT_EQ(hitName({60, 0, 9}, {0, 0, 1}, 1u << 8), "coin 7");
  EXPECT_EQ(hitName({60, 0, 41}, {0, 0, -1}, 1u << 8), "coin 18");
  for (int i = 0; i < 20; ++i) {
    // Coins stand 2 apart, so this small sphere can touch just the coin of its own place, and a
    // gone coin must leave none.
    const auto found = Physics::OverlapSphere({60, 0, 2.0f * static_cast<float>(i)}, 0.1f, 1u << 8);
    ASSERT_EQ(found.size(), coins[i] ? 1u : 0u) << i;
    if (coins[i]) {
      EXPECT_EQ(found[0]->object().name, coins[i]->name);
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (!racers[i]) {
      EXPECT_EQ(hitName({70.0f + 2 * static_cast<float>(i), 5, 0}, {0, -1, 0}, 1u << 6), "") << i;
      continue;
    }
    // The racers that stay are moved after the removal and queried without a step, so each must
    // still be tied to its own collider.
    racers[i]->transform().SetPosition({70.0f + 2 * static_cast<float>(i), 0, 30});
    EXPECT_EQ(hitName({70.0f + 2 * static_cast<float>(i), 5, 30}, {0, -1, 0}, 1u << 6), racers[i]->name);
  }
  Engine::Get().Frame(Engine::kFixedStep);
  // The fixture's five, 20 - 4 coins and 4 - 1 racers.
  EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 5u + 16u + 3u);
}

TEST_F(PhysicsQueryTest, ResetLeavesNoColliders) {
  EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 5u);
  // TearDown resets once more, so Reset also has to work on an engine that is already empty.
  Engine::Get().Reset();
  EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 0u);
  // This ray met the box at 4 in the full scene, so a miss shows that the queries, and not just
  // the count, have let go of it.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, kAll));
}

}  // namespace
}  // namespace hop
