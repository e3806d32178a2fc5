/*
 * Checks how a camera derives its aspect, projection and view, how points pass between world and
 * screen, and which camera counts as the main one. The tests share a portrait screen of 1080 by
 * 1920 and one camera with default settings, which each test adjusts before reading the results.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The engine is reset before the camera is made (the base fixture's member
// comes first), so the camera lives for the whole test.
class CameraTest : public EngineFixture {
 protected:
  void SetUp() override { Screen::SetSize(1080, 1920); }
  Camera& camera = engine.ActiveScene().CreateObject("camera").AddComponent<Camera>();
};

TEST_F(CameraTest, AspectFollowsTargetTextureOrScreenUnlessSet) {
  EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);
  RenderTexture rt(400, 200);
  camera.targetTexture = rt;
  // The texture now decides: 400 / 200 = 2 instead of the screen's 0.5625. An aspect set by hand
  // overrides both until it is reset.
  EXPECT_FLOAT_EQ(camera.aspect(), 2);
  EXPECT_EQ(camera.pixelWidth(), 400);
  camera.SetAspect(1.5f);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.5f);
  camera.ResetAspect();
  EXPECT_FLOAT_EQ(camera.aspect(), 2);
}

TEST_F(CameraTest, OrthographicProjectionCoversHalfHeightTimesAspect) {
  camera.orthographic = true;
  camera.orthographicHalfHeight = 5;
  camera.SetAspect(2);
  const Matrix4 p = camera.projectionMatrix();
  // Half height 5 times aspect 2 gives half width 10, so this is the top right corner of the near
  // plane. It must land on 1, 1 and depth -1; an orthographic projection leaves w at 1, so no
  // divide is needed.
  const Vector4 corner = p * Vector4(10, 5, -camera.nearPlane, 1);
  EXPECT_NEAR(corner.x, 1, 1e-5f);
  EXPECT_NEAR(corner.y, 1, 1e-5f);
  EXPECT_NEAR(corner.z, -1, 1e-5f);
}

TEST_F(CameraTest, ViewMatrixPutsWhatIsInFrontAlongMinusZ) {
  camera.transform().SetPosition({0, 10, 0});
  camera.transform().SetEulerAngles({90, 0, 0});  // looking straight down
  const Vector4 floorPoint = camera.viewMatrix() * Vector4(0, 0, 0, 1);
  ExpectNear(Vector3(floorPoint), {0, 0, -10});
  // Scale must stay out of the view matrix, or the floor point would no longer be 10 units away.
  camera.transform().localScale = {3, 3, 3};
  ExpectNear(Vector3(camera.viewMatrix() * Vector4(0, 0, 0, 1)), {0, 0, -10});
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  camera.transform().SetPosition({1, 2, -10});
  struct Case {
    bool orthographic;
    Vector3 world;
  };
  for (const Case& c : {Case{false, {1, 2, 0}}, Case{false, {3, 0, 5}}, Case{true, {-2, 4, 1}}}) {
    camera.orthographic = c.orthographic;
    // The z of the screen point carries the depth, without which the way back could not tell
    // points on one view ray apart.
    const Vector3 screen = camera.WorldToScreenPoint(c.world);
    ExpectNear(camera.ScreenToWorldPoint(screen), c.world);
  }
  camera.orthographic = false;
  // Straight ahead of the camera, so it falls on the screen's centre, 1080 / 2 and 1920 / 2, with
  // depth 0 - (-10) = 10.
  ExpectNear(camera.WorldToScreenPoint({1, 2, 0}), {540, 960, 10});
}

TEST_F(CameraTest, MainIsTheFirstRunningMarkedCamera) {
  // The fixture's camera runs but is not marked, so it does not count.
  EXPECT_FALSE(Camera::main());
  auto& other = Engine::Get().ActiveScene().CreateObject("other").AddComponent<Camera>();
  other.isMain = true;
  EXPECT_EQ(Camera::main().Raw(), &other);
  // The mark stays set; being inactive is enough to drop the camera.
  other.object().SetActive(false);
  EXPECT_FALSE(Camera::main());
}

}  // namespace
}  // namespace hop
