// A racer that is seen and never met: it plays back a run as a list of poses
// (where the racer stood, which way it faced and how its body moved, one per
// step of the run), see-through and paler than any racer, with its name
// above it. It has no collider, takes no touch, draws no random number and
// is no entry of the race's racers, so a race with a ghost plays exactly as
// the same race without one. Its clock is the race's: pose 0 stands at the
// start signal, and the run's last pose holds after its end.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/maths/Math.h"

namespace hop {

class Label3D;
class PlayerManager;

struct GhostPose {
  enum class Move : std::uint8_t { Wait = 0, Hop = 1, Flip = 2, Fall = 3, Cheer = 4, Slump = 5 };
  Vector3 position{0, 0, 0};  // the model's place in the world
  float heading = 0;          // degrees about the vertical; 0 faces +z
  float phase = 0;            // how far into its hop (or trampoline flip), 0 to 1
  Move move = Move::Wait;

  // A racer's pose as it is drawn now.
  static GhostPose Of(const PlayerManager& racer);
  bool operator==(const GhostPose&) const = default;
};

// A run for a ghost to show: whose it is, its poses and its time.
struct GhostRun {
  std::string name;
  std::vector<GhostPose> poses;  // from the start signal on
  float poseSeconds = 1.0f / 60.0f;
  std::optional<double> finishSeconds;  // to the exit; none for a run that never got there
  bool challenge = false;               // a friend's, raced for the win
};

class GhostRacer : public Behaviour {
 public:
  // How the ghost reads as one: this see-through, its colour this far
  // towards white.
  static constexpr float kAlpha = 0.38f;
  static constexpr float kPale = 0.6f;
  // Seconds between poses when the run was sampled at its own step.
  static constexpr float kPoseSeconds = 1.0f / 60.0f;

  // Shows a run in the colour of the racer that ran it.
  void Show(const GhostRun& run, Color color) { Show(run.poses, run.name, color, run.poseSeconds); }

  Handle<Transform> body;  // the drawn model, posed
  Handle<Label3D> label;   // the name over it

  // Shows a run: its poses, `poseSeconds` apart from the start signal on, in
  // the colour of the racer that ran it, named.
  void Show(std::vector<GhostPose> poses, const std::string& name, Color color,
            float poseSeconds = kPoseSeconds);
  // Takes the ghost off the course until the next Show.
  void Hide();
  bool shown() const { return !poses_.empty(); }
  const std::string& name() const { return name_; }
  // The pale, see-through colour the ghost is drawn in.
  Color color() const { return color_; }
  // The run's pose at `seconds` after the start signal (the first before
  // it, the last after the run's end).
  const GhostPose& PoseAt(double seconds) const;
  // Seconds the run lasts.
  double duration() const;
  // The paler, see-through form of a racer's colour.
  static Color GhostColor(Color racer);

  // Poses the ghost by the race's clock, after every racer has moved.
  void OnAfterFrame() override;

 private:
  void Place(const GhostPose& pose, double seconds);

  std::vector<GhostPose> poses_;
  std::string name_;
  Color color_{1, 1, 1, kAlpha};
  float poseSeconds_ = kPoseSeconds;
};

}  // namespace hop
