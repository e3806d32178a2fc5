/*
 * Moves an effect's particles through time and decides when new ones appear. Playing opens a cycle
 * with its burst; each simulation step then ages and moves the living particles before it emits
 * for the stretches of cycle the step covers. Emission goes through one method, which keeps the
 * particle limit and hands out serials. Playing outlasts emitting in an effect that does not
 * repeat, so its last particles can finish.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/maths/Random.h"
#include "platform/render/Shader.h"

namespace hop {

template <class F>
void ParticleEffect::ForEachEffect(bool withChildren, F&& apply) {
  apply(*this);
  if (!withChildren) return;
  // Without a list: a racer stops its falling effect every frame it stands.
  object().ForEachInChildren<ParticleEffect>(true, [&](ParticleEffect& effect) {
    // This effect had its turn first, so the walk must not apply to it twice.
    if (&effect != this) apply(effect);
  });
}

void ParticleEffect::Play(bool withChildren) {
  ForEachEffect(withChildren, [](ParticleEffect& effect) {
    // This also holds after emission has ended: a one-cycle effect cannot restart until its
    // lifetime tail is over or Stop is called.
    if (effect.playing_) return;
    effect.playing_ = effect.emitting_ = true;
    effect.time_ = effect.playedFor_ = effect.emitDebt_ = 0;
    effect.Emit(effect.burstCount);
  });
}

void ParticleEffect::Stop(bool withChildren, StopMode mode) {
  ForEachEffect(withChildren, [mode](ParticleEffect& effect) {
    effect.playing_ = effect.emitting_ = false;
    if (mode == StopMode::ClearParticles) effect.particles_.clear();
  });
}

void ParticleEffect::Clear(bool withChildren) {
  ForEachEffect(withChildren, [](ParticleEffect& effect) { effect.particles_.clear(); });
}

void ParticleEffect::Emit(int count) {
  // Signed, so a limit lowered below the current count gives no room instead of a huge one.
  // Particles that do not fit are dropped, not owed.
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  if (count <= 0) return;
  const Vector3 origin = transform().position();
  const Quaternion rotation = transform().rotation();
  for (int i = 0; i < count; ++i) {
    // A direction inside the cone around forward.
    const float tilt = glm::radians(scatter_.Range(0.0f, spreadAngle));
    const float turn = glm::radians(scatter_.Range(0.0f, 360.0f));
    const Vector3 local(std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt));
    particles_.push_back({origin, rotation * local * startSpeed, 0, lifetime, ColorOf(emitted_), emitted_});
    // Play and Clear leave the counter alone, so serials run on and a replay gets new variations.
    ++emitted_;
  }
}

Color ParticleEffect::ColorOf(std::uint32_t serial) const {
  if (colorProperties.empty()) return startColor;
  // With three names, serials 0 to 3 take the first, second, third and first again.
  const std::string& name = colorProperties[serial % colorProperties.size()];
  if (!Shader::Globals().Has(name)) return startColor;
  Color c = Shader::GetGlobalColor(name);
  c.a = startColor.a;
  return c;
}

void ParticleEffect::EmitOver(float seconds) {
  if (emissionRate <= 0 || seconds <= 0) return;
  // At 10 per second and steps of 0.016 s the debt grows by 0.16: the seventh step reaches 1.12,
  // emits one and keeps 0.12.
  emitDebt_ += emissionRate * seconds;
  const float whole = std::floor(emitDebt_);
  emitDebt_ -= whole;
  Emit(static_cast<int>(whole));
}

void ParticleEffect::Simulate(float dt) {
  const Vector3 gravity = kGravity * gravityScale;
  std::erase_if(particles_, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Placed after the ageing and moving, so particles kept by Stop still live out their time.
  if (!playing_) return;

  // A cycle of no length cannot repeat: it plays once.
  const bool repeats = loop && duration > 0;
  playedFor_ += dt;
  float remaining = dt;
  // One step may cross cycle ends. With duration 1, time 0.9 and a step of 0.25, it emits for 0.1
  // s, starts a new cycle with its burst, then emits for the other 0.15 s.
  while (emitting_ && remaining > 0) {
    const float left = std::max(0.0f, duration - time_);
    if (left > remaining) {
      EmitOver(remaining);
      time_ += remaining;
      break;
    }
    EmitOver(left);
    remaining -= left;
    if (repeats) {
      time_ = 0;
      Emit(burstCount);
    } else {
      time_ = std::max(duration, 0.0f);
      emitting_ = false;
    }
  }
  if (!repeats && playedFor_ >= std::max(duration, 0.0f) + lifetime) playing_ = false;
}

void ParticleEffect::OnEnabled() {
  if (playOnEnable) Play(false);
}

void ParticleEffect::OnFrame() { Simulate(Time::deltaTime()); }

}  // namespace hop
