/*
 * Runs all tweens from one list of shared states. A starter fills in a state, Start lists it, and
 * the handle it returns shares that state, so changes made through the handle reach the running
 * tween. Once a frame Advance walks the list: Step counts the time, reads the start value when the
 * delay is over and has Apply write the eased value to the target. Ended tweens leave the list
 * after the walk, while handles keep their states readable.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/maths/Portable.h"
#include "platform/ui/FadingGroup.h"

namespace hop {
namespace {

// The tweens that may still run, in the order they were started, so a later
// tween of the same value wins.
std::vector<std::shared_ptr<TweenState>>& List() {
  static std::vector<std::shared_ptr<TweenState>> list;
  return list;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) { return Finite(Vector3(q.x, q.y, q.z)) && std::isfinite(q.w); }

// Each kind reads the same property that Apply writes. Reading it this late lets a delayed tween
// set off from wherever the target is by then.
void ReadStart(TweenState& s) {
  switch (s.kind) {
    case TweenKind::Move:
      s.from = s.transform->position();
      break;
    case TweenKind::LocalMove:
      s.from = s.transform->localPosition;
      break;
    case TweenKind::Rotate:
      s.fromRotation = s.transform->rotation();
      break;
    case TweenKind::LocalRotate:
      s.fromRotation = s.transform->localRotation;
      break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
      s.from = s.transform->localScale;
      break;
    case TweenKind::Fade:
      s.fromAlpha = s.group->alpha;
      break;
  }
}

// Offset of a punch at played fraction t: `vibrato` swings, shrinking
// linearly to nothing at the end.
float PunchWave(const TweenState& s, float t) {
  // With 10 swings, t = 0.025 is the first outward peak, 0.975 of the punch; t = 0.075 is the
  // first opposite peak, 0.925 times the elasticity.
  const float wave = Portable::Sin(2 * std::numbers::pi_v<float> * static_cast<float>(s.vibrato) * t);
  return (1 - t) * (wave < 0 ? wave * s.elasticity : wave);
}

// Puts the target where the tween is at played fraction t (exactly at its
// end value when t is 1).
void Apply(TweenState& s, float t) {
  const float e = t >= 1 ? 1 : ApplyEase(s.ease, t);
  switch (s.kind) {
    case TweenKind::Move:
      s.transform->SetPosition(s.from + (s.to - s.from) * e);
      break;
    case TweenKind::LocalMove:
      s.transform->localPosition = s.from + (s.to - s.from) * e;
      break;
    case TweenKind::Rotate:
      // The end rotation is assigned directly, so the tween finishes on exactly the value asked
      // for and not on an interpolated one.
      s.transform->SetRotation(t >= 1 ? s.toRotation : Quat::Slerp(s.fromRotation, s.toRotation, e));
      break;
    case TweenKind::LocalRotate:
      s.transform->localRotation = t >= 1 ? s.toRotation : Quat::Slerp(s.fromRotation, s.toRotation, e);
      break;
    case TweenKind::Scale:
      s.transform->localScale = s.from + (s.to - s.from) * e;
      break;
    case TweenKind::PunchScale:
      // For a punch `to` holds the offset to swing by, not an end value, and the ease `e` goes
      // unused.
      s.transform->localScale = t >= 1 ? s.from : s.from + s.to * PunchWave(s, t);
      break;
    case TweenKind::Fade:
      s.group->alpha = s.fromAlpha + (s.toAlpha - s.fromAlpha) * e;
      break;
  }
}

// Moves one active tween on by dt; true when it reached its end.
bool Step(TweenState& s, float dt) {
  // This test must come first: `transform` and `group` are plain pointers to the target and dangle
  // once it is destroyed. Clearing the completion also releases whatever it captured.
  if (!s.target) {
    s.status = TweenStatus::Lost;
    s.onComplete = nullptr;
    return false;
  }
  // Time past the delay counts towards the movement: with delay 0.5 and duration 1, an elapsed
  // time of 0.6 gives t = 0.1.
  s.elapsed += dt;
  if (s.elapsed < s.delay) return false;
  if (s.status == TweenStatus::Waiting) {
    ReadStart(s);
    s.status = TweenStatus::Running;
  }
  // A duration of 0 jumps straight to the end and avoids dividing by zero; a long frame is capped
  // at 1.
  const float t = s.duration > 0 ? std::min((s.elapsed - s.delay) / s.duration, 1.0f) : 1.0f;
  Apply(s, t);
  return t >= 1;
}

}  // namespace

Tween Tweens::Start(TweenKind kind, Component& target, float duration, bool finiteValues) {
  // The static's initialiser runs once, so the first tween ever started hooks Advance into the
  // frame and later ones do not add it again.
  static const bool staged = [] {
    Engine::Get().AddStageHook(FrameStage::Tweens, &Tweens::Advance);
    return true;
  }();
  (void)staged;
  auto s = std::make_shared<TweenState>();
  s->kind = kind;
  s->target = Handle<Component>(target);
  s->duration = std::max(duration, 0.0f);
  s->createdFrame = Engine::Get().frameCount();
  // Tests the duration as passed in, because the clamp above would turn minus infinity into an
  // acceptable 0.
  if (!finiteValues || !std::isfinite(duration)) {
    Log::Warning("tween refused on '" + target.name() + "': a value is not a finite number");
    // A refused tween is never listed, so Advance does not meet it. The caller still gets a real
    // handle, on which the starters can set their fields.
    s->status = TweenStatus::Refused;
    return Tween(std::move(s));
  }
  List().push_back(s);
  return Tween(std::move(s));
}

Tween Tweens::StartTowards(TweenKind kind, Transform& target, const Vector3& to, float duration) {
  // Start has already listed the state when the fields below are filled in. Advance leaves a tween
  // alone in the frame it was created, so it does not see a half-filled one.
  Tween t = Start(kind, target, duration, Finite(to));
  t.state_->transform = &target;
  t.state_->to = to;
  return t;
}

Tween Tweens::StartTurning(TweenKind kind, Transform& target, const Quaternion& to, float duration) {
  Tween t = Start(kind, target, duration, Finite(to));
  t.state_->transform = &target;
  t.state_->toRotation = to;
  return t;
}

Tween Tweens::Move(Transform& target, const Vector3& to, float duration) {
  return StartTowards(TweenKind::Move, target, to, duration);
}

Tween Tweens::LocalMove(Transform& target, const Vector3& to, float duration) {
  return StartTowards(TweenKind::LocalMove, target, to, duration);
}

Tween Tweens::Rotate(Transform& target, const Quaternion& to, float duration) {
  return StartTurning(TweenKind::Rotate, target, to, duration);
}

Tween Tweens::Rotate(Transform& target, const Vector3& toEuler, float duration) {
  return Rotate(target, Quat::Euler(toEuler), duration);
}

Tween Tweens::LocalRotate(Transform& target, const Quaternion& to, float duration) {
  return StartTurning(TweenKind::LocalRotate, target, to, duration);
}

Tween Tweens::LocalRotate(Transform& target, const Vector3& toEuler, float duration) {
  return LocalRotate(target, Quat::Euler(toEuler), duration);
}

Tween Tweens::Scale(Transform& target, const Vector3& to, float duration) {
  return StartTowards(TweenKind::Scale, target, to, duration);
}

Tween Tweens::Scale(Transform& target, float to, float duration) {
  return Scale(target, Vector3(to, to, to), duration);
}

Tween Tweens::PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato,
                         float elasticity) {
  Tween t = Start(TweenKind::PunchScale, target, duration, Finite(punch) && std::isfinite(elasticity));
  t.state_->transform = &target;
  t.state_->to = punch;
  t.state_->vibrato = vibrato;
  t.state_->elasticity = elasticity;
  return t;
}

Tween Tweens::Fade(FadingGroup& target, float to, float duration) {
  Tween t = Start(TweenKind::Fade, target, duration, std::isfinite(to));
  t.state_->group = &target;
  t.state_->toAlpha = to;
  return t;
}

int Tweens::KillAll(const Component& target) {
  int killed = 0;
  for (auto& s : List()) {
    // Compares the component itself, so killing the tweens of an object's transform leaves those
    // of its fading group running.
    if (s->IsActive() && s->target.Raw() == &target) {
      Tween(s).Kill();
      ++killed;
    }
  }
  return killed;
}

std::size_t Tweens::ActiveCount() {
  std::size_t count = 0;
  // The target is tested too, since a tween whose target was destroyed still counts as active
  // until Step marks it Lost.
  for (auto& s : List()) count += s->IsActive() && s->target;
  return count;
}

void Tweens::Advance(float dt) {
  auto& list = List();
  const long long frame = Engine::Get().frameCount();
  // Completions may start tweens (appended, first advanced next frame) and
  // kill others, so the list is walked by index and pruned afterwards.
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Holds its own reference: a completion that starts a tween can make the vector reallocate,
    // which would leave a reference into it dangling.
    std::shared_ptr<TweenState> s = list[i];
    // Step has to be the last test, because it advances the tween and must not run for ended or
    // newly created ones.
    if (!s->IsActive() || s->createdFrame == frame || !Step(*s, dt)) continue;
    // Set before the callback runs, so code in the completion already sees this tween as complete
    // and no longer active.
    s->status = TweenStatus::Completed;
    if (auto done = std::move(s->onComplete)) {
      // A moved-from std::function has no specified content, so it is emptied explicitly.
      s->onComplete = nullptr;
      Engine::Get().SafeCall(s->target.Raw(), "tween completion", done);
    }
  }
  std::erase_if(list, [](const std::shared_ptr<TweenState>& s) { return !s->IsActive(); });
}

}  // namespace hop
