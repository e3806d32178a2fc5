// The player's best run of this session on each course, kept as the poses of its racer so
// the next race there can show it on the ghost. A race's poses are sampled
// as it is raced (RunSampler), at the ghost's own step from the start signal
// on whatever the frame rate; a finished run faster than the one kept
// replaces it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/racers/GhostRacer.h"

namespace hop {

class PlayerManager;

class RunSampler {
 public:
  // Starts a new run's poses.
  void Begin();
  // The racer's pose for every step of the run up to `raceSeconds`.
  void Sample(const PlayerManager& racer, double raceSeconds);
  const std::vector<GhostPose>& poses() const { return poses_; }
  std::vector<GhostPose> Take() { return std::move(poses_); }

 private:
  std::vector<GhostPose> poses_;
};

namespace GhostRuns {
// The best run kept for a course; none when it has none.
std::shared_ptr<const GhostRun> For(const std::string& course);
// Keeps a finished run when the course has none yet or a slower one;
// whether it was kept.
bool Offer(const std::string& course, GhostRun run);
// Forgets every run (tests, a profile reset).
void Clear();
}  // namespace GhostRuns

}  // namespace hop
