/*
 * Checks the Transform helpers on small hierarchies built in the engine's active scene. Where it
 * matters the parent is moved away from the origin, so that world and local coordinates differ and
 * a helper that mixes them up fails. The tests cover writing single coordinates, the rectangle
 * overloads, resetting, blending, searching by name and adding a component on demand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/common/TransformExtensions.h"
#include "platform/core/Engine.h"

namespace hop {
namespace {

class TransformExtensionsLibraryTest : public ::testing::Test {
 protected:
  // The engine is one global object, so it is reset on both sides to keep objects of one test out
  // of the next.
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }
  SceneObject& Create(const char* name, Transform* parent = nullptr) {
    return Engine::Get().ActiveScene().CreateObject(name, parent);
  }
};

TEST_F(TransformExtensionsLibraryTest, SingleCoordinateWriters) {
  auto& parent = Create("parent");
  // With the child at local (1, 2, 3) this puts it at world (11, 22, 33), the values the world
  // cases expect for the coordinates they leave alone.
  parent.transform().localPosition = {10, 20, 30};
  Transform& t = Create("child", &parent.transform()).transform();
  using TE = TransformExtensions;
  struct Case {
    const char* what;
    std::function<void()> apply;
    std::function<Vector3()> read;
    Vector3 expected;
  };
  auto world = [&] { return t.position(); };
  auto local = [&] { return t.localPosition.value(); };
  auto scale = [&] { return t.localScale.value(); };
  // Each action and reader is stored as a function, so it runs in the loop after the start values
  // are set and not while the table is built.
  const Case cases[] = {
      {"SetXPosition", [&] { TE::SetXPosition(t, 1); }, world, {1, 22, 33}},
      {"SetZPosition", [&] { TE::SetZPosition(t, 3); }, world, {11, 22, 3}},
      {"SetXLocalPosition", [&] { TE::SetXLocalPosition(t, 5); }, local, {5, 2, 3}},
      {"SetYLocalPosition", [&] { TE::SetYLocalPosition(t, 5); }, local, {1, 5, 3}},
      {"SetZLocalPosition", [&] { TE::SetZLocalPosition(t, 5); }, local, {1, 2, 5}},
      {"AddXLocalPosition", [&] { TE::AddXLocalPosition(t, 5); }, local, {6, 2, 3}},
      {"AddYLocalPosition", [&] { TE::AddYLocalPosition(t, -5); }, local, {1, -3, 3}},
      {"AddZLocalPosition", [&] { TE::AddZLocalPosition(t, 0.5f); }, local, {1, 2, 3.5f}},
      {"SetXLocalScale", [&] { TE::SetXLocalScale(t, 4); }, scale, {4, 2, 3}},
      {"SetYLocalScale", [&] { TE::SetYLocalScale(t, 4); }, scale, {1, 4, 3}},
      {"SetZLocalScale", [&] { TE::SetZLocalScale(t, 4); }, scale, {1, 2, 4}},
      {"FlipXScale", [&] { TE::FlipXScale(t); }, scale, {-1, 2, 3}},
      {"FlipYScale", [&] { TE::FlipYScale(t); }, scale, {1, -2, 3}},
      {"FlipZScale", [&] { TE::FlipZScale(t); }, scale, {1, 2, -3}},
  };
  for (const Case& c : cases) {
    // Restores the start values before each case; otherwise the adding and flipping cases would
    // build on the result of the one before.
    t.localPosition = {1, 2, 3};
    t.localScale = {1, 2, 3};
    c.apply();
    EXPECT_EQ(c.read(), c.expected) << c.what;
  }
  t.localScale = {1, 2, 3};
  // Flipping changes the sign and does not set it, so two flips cancel out.
  TE::FlipXScale(t);
  TE::FlipXScale(t);
  EXPECT_EQ(t.localScale, Vector3(1, 2, 3));
}

TEST_F(TransformExtensionsLibraryTest, RectangleForms) {
  // Uses the overloads that take a UiRect: the local setters write to its transform, the anchored
  // ones to its own two-dimensional anchoredPosition.
  auto& rect = Create("rect").AddComponent<UiRect>();
  TransformExtensions::SetXLocalPosition(rect, 7);
  TransformExtensions::SetZLocalPosition(rect, 2);
  EXPECT_EQ(rect.transform().localPosition, Vector3(7, 0, 2));
  TransformExtensions::SetXAnchoredPosition(rect, 3);
  TransformExtensions::SetYAnchoredPosition(rect, 4);
  EXPECT_EQ(rect.anchoredPosition, Vector2(3, 4));
}

TEST_F(TransformExtensionsLibraryTest, ResetPutsAChildOfAMovedParentAtTheWorldOrigin) {
  auto& parent = Create("parent");
  parent.transform().localPosition = {5, 0, -2};
  Transform& child = Create("child", &parent.transform()).transform();
  child.localPosition = {1, 1, 1};
  child.localRotation = Quat::Euler({0, 45, 0});
  child.localScale = {2, 2, 2};
  TransformExtensions::ResetTransform(child);
  EXPECT_EQ(child.position(), Vector3(0, 0, 0));
  // The position is reset in world space, so the local one has to cancel the parent's (5, 0, -2).
  // A reset of the local position would leave the child at the parent instead.
  EXPECT_EQ(child.localPosition, Vector3(-5, 0, 2));
  EXPECT_EQ(child.localRotation, Quat::Identity());
  EXPECT_EQ(child.localScale, Vector3(1));
}

TEST_F(TransformExtensionsLibraryTest, LerpPositionAndDistance) {
  Transform& t = Create("t").transform();
  Transform& target = Create("target").transform();
  target.SetPosition({4, 0, 0});
  target.SetEulerAngles({0, 90, 0});
  TransformExtensions::LerpPosition(t, target, 0.25f);
  EXPECT_EQ(t.position(), Vector3(1, 0, 0));
  // The target is turned by 90 degrees, yet LerpPosition must leave the rotation alone.
  EXPECT_EQ(t.rotation(), Quat::Identity());
  TransformExtensions::LerpPosition(t, Vector3(1, 8, 0), 2);
  EXPECT_EQ(t.position(), Vector3(1, 8, 0));
  // A factor below 0 is limited to 0 and leaves the object where it is, just as 2 was limited to 1
  // above.
  TransformExtensions::LerpPosition(t, Vector3(9, 9, 9), -1);
  EXPECT_EQ(t.position(), Vector3(1, 8, 0));
  // From (1, 8, 0) to (4, 4, 0) the steps are 3 and 4, so the distance is 5.
  EXPECT_FLOAT_EQ(TransformExtensions::DistanceTo(t, {4, 4, 0}), 5);
}

TEST_F(TransformExtensionsLibraryTest, FindChildByRecursionPrefersTheShallowestThenTheFirstSubtree) {
  // The tree is root with children first, second and target; first holds middle, which holds
  // another target and an other; second holds an other too. The repeated names at different depths
  // tell the search orders apart.
  Transform& root = Create("root").transform();
  Transform& first = Create("first", &root).transform();
  Transform& deep = Create("middle", &first).transform();
  Transform& deepTarget = Create("target", &deep).transform();
  Transform& second = Create("second", &root).transform();
  Transform& secondTarget = Create("other", &second).transform();
  Transform& direct = Create("target", &root).transform();
  Transform& firstOther = Create("other", &deep).transform();

  // A node's own children are tested before any subtree is entered, so the direct child wins
  // although it was created after the deeper one.
  EXPECT_EQ(TransformExtensions::FindChildByRecursion(root, "target"), &direct);
  // A search level by level would return the other under second, at depth 2; this one enters first
  // completely and finds the one at depth 3.
  EXPECT_EQ(TransformExtensions::FindChildByRecursion(root, "other"), &firstOther)
      << "the first child's whole subtree comes before the second child";
  // The name may be a path. Root has no child middle, so the path matches one level down, starting
  // from first.
  EXPECT_EQ(TransformExtensions::FindChildByRecursion(root, "middle/target"), &deepTarget);
  EXPECT_EQ(TransformExtensions::FindChildByRecursion(second, "other"), &secondTarget);
  EXPECT_EQ(TransformExtensions::FindChildByRecursion(root, "missing"), nullptr);
  EXPECT_EQ(TransformExtensions::FindChildByRecursion(nullptr, "target"), nullptr);
  // Destroying first also takes its subtree along, so this comes after the searches that need it.
  // A handle to a destroyed object must act like null.
  Handle<Transform> gone(first);
  DestroyImmediate(first.object());
  EXPECT_EQ(TransformExtensions::FindChildByRecursion(gone, "target"), nullptr);
}

TEST_F(TransformExtensionsLibraryTest, GetOrAddComponentAddsOnlyOnce) {
  struct Marker : Behaviour {};
  Transform& t = Create("t").transform();
  Marker& added = TransformExtensions::GetOrAddComponent<Marker>(t);
  // Comparing addresses shows that the second call returned the existing component, and the count
  // below that no extra one was attached.
  EXPECT_EQ(&TransformExtensions::GetOrAddComponent<Marker>(t), &added);
  EXPECT_EQ(t.object().GetComponents<Marker>().size(), 1u);
}

}  // namespace
}  // namespace hop
