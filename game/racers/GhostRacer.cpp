/*
 * Samples a live racer into a pose, and replays a stored list of such poses on a pale double. Show
 * stores the list and places its first pose; from then on OnAfterFrame looks up the pose for the
 * director's race clock and Place writes it to the root and the body. No playback position is
 * kept, so the pose depends on the clock alone.
 */
#include "game/racers/GhostRacer.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameDirector.h"
#include "game/racers/Character.h"
#include "game/racers/CharacterPose.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/ui/Label3D.h"

namespace hop {

GhostPose GhostPose::Of(const PlayerManager& racer) {
  GhostPose pose;
  const Transform& drawn = racer.model ? racer.model->transform() : racer.transform();
  pose.position = drawn.position();
  const Vector3 forward = drawn.rotation() * Vector3(0, 0, 1);
  // With x passed first, +z gives 0 and +x gives 90, the yaw that Place turns back into a
  // rotation.
  pose.heading = glm::degrees(std::atan2(forward.x, forward.z));
  const PlayerAnimator* driver = racer.playerAnimator.Raw();
  const float hop = driver ? driver->GetJumpAnimationNormalizedTime() : 0.0f;
  // Drops whole hops, so 3.25 becomes 0.25. A flip overrides this with a clamp, so a finished one
  // stays at 1 instead of wrapping to 0.
  pose.phase = hop - std::floor(hop);
  const auto machine = racer.model ? racer.model->animator : Handle<AnimationStateMachine>();
  const AnimationStateInfo state = machine ? machine->CurrentStateInfo(0) : AnimationStateInfo{};
  // The order decides ties: a racer still marked as falling while "Lose" plays is recorded as
  // Slump. With no match the move stays Wait.
  if (state.IsName(AnimationName("Victory")))
    pose.move = Move::Cheer;
  else if (state.IsName(AnimationName("Lose")))
    pose.move = Move::Slump;
  else if (racer.falling)
    pose.move = Move::Fall;
  else if (racer.jumping)
    pose.move = Move::Flip, pose.phase = std::clamp(hop, 0.0f, 1.0f);
  else if (racer.IsMoving)
    pose.move = Move::Hop;
  return pose;
}

Color GhostRacer::GhostColor(Color racer) {
  return {racer.r + (1 - racer.r) * kPale, racer.g + (1 - racer.g) * kPale, racer.b + (1 - racer.b) * kPale,
          kAlpha};
}

void GhostRacer::Show(std::vector<GhostPose> poses, const std::string& name, Color color, float poseSeconds) {
  poses_ = std::move(poses);
  name_ = name;
  color_ = GhostColor(color);
  // PoseAt divides by this, so zero or less falls back to the default step.
  poseSeconds_ = poseSeconds > 0 ? poseSeconds : kPoseSeconds;
  object().SetActive(!poses_.empty());
  if (label) {
    // A result panel takes every name off; the next run puts this one back.
    label->object().SetActive(true);
    label->text = name_;
    label->color = Color{1, 1, 1, 0.75f};
  }
  if (!poses_.empty()) Place(poses_.front(), 0);
}

void GhostRacer::Hide() {
  poses_.clear();
  object().SetActive(false);
}

double GhostRacer::duration() const {
  // Poses mark the ends of steps: 61 of them at 1/60 s last one second.
  return poses_.empty() ? 0.0 : static_cast<double>(poses_.size() - 1) * poseSeconds_;
}

const GhostPose& GhostRacer::PoseAt(double seconds) const {
  // The small nudge keeps a time that rounds to just under a step, such as 2.9995 steps, on step
  // 3. The list must not be empty, or at() throws.
  const double step = std::floor(std::max(seconds, 0.0) / poseSeconds_ + 1e-3);
  const auto last = static_cast<double>(poses_.size() - 1);
  return poses_.at(static_cast<std::size_t>(std::min(step, last)));
}

void GhostRacer::OnAfterFrame() {
  if (poses_.empty()) return;
  const double seconds = GameDirector::instance ? GameDirector::instance->RaceSeconds() : 0.0;
  Place(PoseAt(seconds), seconds);
}

void GhostRacer::Place(const GhostPose& pose, double seconds) {
  Transform& t = transform();
  t.SetPosition(pose.position);
  t.SetRotation(Quat::Euler({0, pose.heading, 0}));
  if (!body) return;
  // The body moves as a racer's does (CharacterPose), from the pose alone.
  Vector3 scale(1), euler(0), offset(0);
  // Stays 0 until the run ends, so Cheer and Slump animate only on the held last pose; 0.25 s
  // after it a slump leans 17.5 degrees.
  const auto since = static_cast<float>(std::max(seconds - duration(), 0.0));
  switch (pose.move) {
    case GhostPose::Move::Hop:
      scale = CharacterPose::HopScale(pose.phase);
      break;
    case GhostPose::Move::Flip:
      euler.x = 360 * pose.phase;
      offset.y = 0.5f * std::sin(kPi * pose.phase);
      break;
    case GhostPose::Move::Cheer:
      offset.y = 0.35f * std::abs(std::sin(since * 7));
      euler.y = since * 240;
      break;
    case GhostPose::Move::Slump:
      euler.x = 35 * std::min(since / 0.5f, 1.0f);
      break;
    case GhostPose::Move::Wait:
    case GhostPose::Move::Fall:
      break;
  }
  // Shifts the body so it turns about its middle: halfway through a flip this gives y = 0.5 + 0.5,
  // plus the 0.5 lift.
  const Vector3 middle = Vector3(0, 0.5f, 0) * scale;
  const Quaternion turn = Quat::Euler(euler);
  body->localRotation = turn;
  body->localScale = scale;
  body->localPosition = offset + middle - turn * middle;
}

}  // namespace hop
