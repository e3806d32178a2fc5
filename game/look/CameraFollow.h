// The race camera rig: hangs two markers under the followed racer (a
// rotator and, under it, the camera's target point) and pulls the camera a
// little toward the target point every frame. The end-of-race framing is a
// matter of tweening the markers. It also holds the speed-line effects on
// the camera that racers play during trampoline jumps.
#pragma once
#include "platform/core/Object.h"
#include "platform/maths/Math.h"

namespace hop {

class ParticleEffect;
class PlayerManager;

class CameraFollow : public Behaviour {
 public:
  static inline Handle<CameraFollow> instance;

  static constexpr const char* kRotatorName = "Camera rotator";
  static constexpr const char* kTargetPositionName = "Camera target position";
  static constexpr float kGameOverDuration = 1.5f;

  // Authored references and framing.
  Handle<Transform> cameraObj;
  Handle<Transform> target;
  Vector3 offsetGameClose{0, 4, -6};
  Vector3 rotationGameClose{20, 0, 0};
  // Through a trampoline jump the target point stands farther back and
  // higher, so the racer's whole flight stays in the picture.
  Vector3 offsetGameJump{0, 6.5f, -10};
  // Under the half turn of the rotator this stands in front of the racer,
  // facing it: the finish shows the racer's face in its victory pose.
  Vector3 offsetGameOver{0, 1.8f, -4.5f};
  Vector3 rotationGameOver{0, 180, 0};
  // Fraction of the remaining way covered per second.
  float speed = 8;
  Handle<ParticleEffect> animeSpeedLines;
  Handle<ParticleEffect> animeSpeedLinesRight;
  Handle<ParticleEffect> animeSpeedLinesLeft;

  // Prepares the rig for a race and puts the camera on its target at once.
  void Setup();
  // Swings the markers to the end-of-race framing.
  void SetGameOver();
  // Puts the camera on its target point at once: the race's set-up does so
  // once its racers stand on their spawns, so no glide from the last race's
  // finish shows.
  void SnapToTarget();
  void Hide();
  void StopFollowing();

  Transform& cameraTargetPos() const { return *cameraTargetPos_; }
  Transform& cameraTargetRotator() const { return *cameraTargetRotator_; }

  void OnCreated() override;
  void OnAfterFrame() override;

 private:
  // The followed racer's own component, when it is one.
  const PlayerManager* FollowedRacer() const;

  Handle<Transform> cameraTargetPos_;
  Handle<Transform> cameraTargetRotator_;
};

}  // namespace hop
