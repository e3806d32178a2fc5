// The utility library's operations on scene pieces: the main camera's screen
// to plane mapping, rigid-body resets, render texture copies and tween stops.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/common/BrivantUtils.h"
#include "platform/physics/KinematicBody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

using U = BrivantUtils;

class BrivantUtilsScene : public EngineFixture {
 protected:
  SceneObject& Create(const char* name) { return engine.ActiveScene().CreateObject(name); }
};

TEST_F(BrivantUtilsScene, GetWorldPosCrossesThePlaneZeroAlongThePixelsLine) {
  // A 200 x 100 target; a 90 degree vertical field of view reaches
  // tan(45) = 1 unit up and aspect 2 = 2 units sideways per unit of depth.
  RenderTexture target(200, 100);
  Camera& camera = Create("camera").AddComponent<Camera>();
  camera.targetTexture = target;
  camera.isMain = true;
  camera.fieldOfView = 90;
  struct Case {
    const char* what;
    Vector3 position;
    Quaternion rotation;
    bool orthographic;
    Vector2 pixel;
    Vector3 expected;
  };
  const Quaternion ahead = Quat::Identity();
  const Quaternion down45 = Quat::LookRotation({0, -1, 1});
  const Case cases[] = {
      {"centre, looking ahead", {0, 0, -10}, ahead, false, {100, 50}, {0, 0, 0}},
      {"top edge", {0, 0, -10}, ahead, false, {100, 100}, {0, 10, 0}},
      {"right edge", {0, 0, -10}, ahead, false, {200, 50}, {20, 0, 0}},
      {"upper right quarter", {0, 0, -10}, ahead, false, {150, 75}, {10, 5, 0}},
      {"camera beyond the plane", {1, 2, 4}, Quat::LookRotation({0, 0, -1}), false, {100, 50}, {1, 2, 0}},
      {"centre, looking down at 45 degrees", {0, 10, -10}, down45, false, {100, 50}, {0, 0, 0}},
      // The top edge's line is 45 degrees above the view: level, so it meets z = 0 at the camera's height.
      {"top edge, looking down at 45 degrees", {0, 10, -10}, down45, false, {100, 100}, {0, 10, 0}},
      // Orthographic: half height 5, so the upper right quarter is 5 right and 2.5 up.
      {"orthographic", {3, 4, -5}, ahead, true, {150, 75}, {8, 6.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera.transform().SetPosition(c.position);
    camera.transform().SetRotation(c.rotation);
    camera.orthographic = c.orthographic;
    EXPECT_NEAR(glm::distance(U::GetWorldPos(c.pixel), c.expected), 0, 1e-3f);
  }
}

TEST_F(BrivantUtilsScene, GetWorldPosWithoutAMainCameraFails) {
  Create("camera").AddComponent<Camera>();  // not the main one
  EXPECT_THROW(U::GetWorldPos({10, 10}), NullReferenceError);
}

TEST_F(BrivantUtilsScene, RigidBodyResetsStopTheBodyAndClearItsRotation) {
  struct Case {
    const char* what;
    std::optional<Vector3> resetTo;  // none: Reset where it stands
    Vector3 expectedPosition;
  };
  const Vector3 start{1, 2, 3};
  const Case cases[] = {
      {"ResetToPos", Vector3(-4, 5, 6), {-4, 5, 6}},
      {"Reset", std::nullopt, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KinematicBody& body = Create("body").AddComponent<KinematicBody>();
    body.isKinematic = false;  // drifts by its velocities at each physics step
    body.SetPosition(start);
    body.SetRotation(Quat::Euler({10, 20, 30}));
    body.velocity = {3, 0, 0};
    body.angularVelocity = {0, 2, 0};
    body.MoveRotation(Quat::Euler({0, 90, 0}));
    if (c.resetTo)
      U::ResetToPos(body, *c.resetTo);
    else
      U::Reset(body);
    EXPECT_EQ(body.velocity, Vector3(0));
    EXPECT_EQ(body.angularVelocity, Vector3(0));
    EXPECT_NEAR(glm::distance(body.position(), c.expectedPosition), 0, 1e-3f);
    EXPECT_NEAR(Quat::Angle(body.rotation(), Quat::Identity()), 0, 1e-3f);
    // Physics steps neither move it nor apply the turn asked for before.
    Run(0.2f);
    EXPECT_NEAR(glm::distance(body.position(), c.expectedPosition), 0, 1e-3f);
    EXPECT_NEAR(Quat::Angle(body.rotation(), Quat::Identity()), 0, 1e-3f);
    engine.DestroyImmediate(body.object());
  }
}

TEST_F(BrivantUtilsScene, ToTexture2DCopiesColoursWithoutAlphaAndRestoresTheActiveTarget) {
  RenderTexture source(3, 2);
  // Colours of whole bytes, so the copy can be compared exactly.
  auto colourAt = [](int x, int y) {
    return Color{(40.0f * x + 10) / 255, (100.0f * y + 5) / 255, 200.0f / 255, 51.0f / 255};
  };
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) source.pixels().SetPixel(x, y, colourAt(x, y));
  RenderTexture other(1, 1);
  for (RenderTexture* previous : {&other, static_cast<RenderTexture*>(nullptr)}) {
    RenderTexture::SetActive(previous);
    const Texture copy = U::ToTexture2D(source);
    EXPECT_EQ(RenderTexture::active(), Handle<RenderTexture>(previous));
    ASSERT_EQ(copy.Width(), 3);
    ASSERT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.Format(), TextureFormat::RGB24);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        Color opaque = colourAt(x, y);
        opaque.a = 1;
        EXPECT_EQ(copy.GetPixel(x, y), opaque) << x << ", " << y;
      }
  }
  // A copy, not a view: later drawing into the target leaves it as it was.
  const Texture copy = U::ToTexture2D(source);
  source.pixels().SetPixel(0, 0, {1, 1, 1, 1});
  EXPECT_EQ(copy.GetPixel(0, 0), (Color{10.0f / 255, 5.0f / 255, 200.0f / 255, 1}));
}

TEST_F(BrivantUtilsScene, StopTweenerStopsWhereItIsWithoutCompleting) {
  Transform& box = Create("box").transform();
  bool completed = false;
  Tween tween = Tweens::Move(box, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Run(0.5f);
  const float stopped = box.position().x;
  ASSERT_GT(stopped, 1);
  ASSERT_LT(stopped, 9);
  U::StopTweener(tween);
  Run(1);
  EXPECT_FLOAT_EQ(box.position().x, stopped);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(completed);
  // No tween given: nothing happens.
  EXPECT_NO_THROW(U::StopTweener(Tween()));
}

}  // namespace
}  // namespace hop
