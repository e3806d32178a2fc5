// A particle effect: while it plays it emits particles at a rate (and a burst
// at the start of each cycle) from its object's position, in a cone around
// its forward axis; each particle flies with its start speed under gravity
// until its lifetime is over. Particles live in world space, so they stay
// where they were emitted when the effect moves. The simulation runs on the
// CPU in the effect's frame step and draws through the backends; headless it
// keeps the same state and draws nothing. Random draws come from the effect's
// own source, never the shared one: effects shown, added or tuned leave the
// race as it was, and the same run gives the same particles everywhere.
//
// A cycle lasts `duration` seconds. A looping effect starts a new cycle at
// the end of each one. Otherwise it stops emitting after one cycle and stops
// playing once `duration` plus `lifetime` has passed, when its last particle
// is gone.
//
// How the particles look is the effect's too: a shape, a size that goes from
// `startSize` to `endSize` over each particle's life, and a colour (the
// effect's start colour, or global shader colours taken in turn).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/maths/Random.h"

namespace hop {

struct Particle {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 0;
  Color color{1, 1, 1, 1};
  // Its place in the order the effect emitted its particles: what makes its
  // look its own (its turn, spin and tumble) without drawing on the random
  // source, so a look never changes the game.
  std::uint32_t serial = 0;
};

// What a drawing backend draws a particle as.
enum class ParticleShape {
  Puff,      // a round soft blob facing the camera: dust, smoke
  Spark,     // a five-pointed star facing the camera, turning: a burst, a sparkle
  Confetti,  // a small rectangle tumbling as it falls
  Streak,    // a thin line along the particle's motion: speed lines
};

enum class StopMode { KeepParticles, ClearParticles };

class ParticleEffect : public Component {
 public:
  static inline const Vector3 kGravity{0, -9.81f, 0};

  float duration = 5;  // seconds of one cycle (the main duration)
  bool loop = true;
  bool playOnEnable = true;  // starts playing whenever its object becomes active
  float lifetime = 5;        // seconds each particle lives
  float startSpeed = 5;      // units per second
  float gravityScale = 0;    // times kGravity
  float emissionRate = 10;   // particles per second while emitting
  int burstCount = 0;        // particles at the start of each cycle
  float spreadAngle = 25;    // degrees of the emission cone around forward
  int maxParticles = 1000;
  Color startColor{1, 1, 1, 1};
  ParticleShape shape = ParticleShape::Puff;
  // Side of a particle at its birth and at the end of its life, in world
  // units (in the element's reference units for an effect on an interface
  // element).
  float startSize = 0.12f;
  float endSize = 0.12f;
  // Names of global shader colours (a palette's) that the particles take in
  // turn as they are emitted, with the start colour's alpha; when empty, or
  // for a name never set, the start colour itself.
  std::vector<std::string> colorProperties;

  // Starts playing from the beginning of a cycle if it is not playing; with
  // children, the effects on the descendants too.
  void Play(bool withChildren = true);
  // Stops emitting and playing; kept particles live out their lifetime.
  void Stop(bool withChildren = true, StopMode mode = StopMode::KeepParticles);
  // Removes every particle; playing goes on.
  void Clear(bool withChildren = true);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Not playing and no particles left.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t particleCount() const { return particles_.size(); }

  // Advances the simulation by `dt` seconds (the frame step does this).
  void Simulate(float dt);

  void OnEnabled() override;
  void OnFrame() override;

 private:
  template <class F>
  void ForEachEffect(bool withChildren, F&& apply);
  void Emit(int count);
  Color ColorOf(std::uint32_t serial) const;
  void EmitOver(float seconds);

  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float playedFor_ = 0;                           // seconds since Play, for the end of a non-looping effect
  float emitDebt_ = 0;                            // fraction of a particle owed by the emission rate
  std::uint32_t emitted_ = 0;                     // particles emitted so far, for their serials
  Random::Stream scatter_{Random::StreamSeed()};  // where each particle flies
  std::vector<Particle> particles_;
};

}  // namespace hop
