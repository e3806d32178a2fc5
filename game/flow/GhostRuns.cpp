/*
 * Samples a racer's poses at a fixed step and keeps the fastest finished run of each course in a
 * map that lives as long as the process.
 */
#include "game/flow/GhostRuns.h"

#include <cmath>
#include <map>

namespace hop {

void RunSampler::Begin() { poses_.clear(); }

void RunSampler::Sample(const PlayerManager& racer, double raceSeconds) {
  // A long frame stands for every step it covers; a step is never sampled twice.
  const double steps = std::floor(std::max(raceSeconds, 0.0) / GhostRacer::kPoseSeconds + 1e-3);
  // Poses are indexed by step, from 0. With one pose held and steps at 3, the loop below adds
  // three copies of the current pose, for steps 1 to 3.
  if (static_cast<double>(poses_.size()) > steps) return;
  const GhostPose pose = GhostPose::Of(racer);
  while (static_cast<double>(poses_.size()) <= steps) poses_.push_back(pose);
}

namespace GhostRuns {
namespace {
std::map<std::string, std::shared_ptr<const GhostRun>>& Kept() {
  static std::map<std::string, std::shared_ptr<const GhostRun>> kept;
  return kept;
}
}  // namespace

std::shared_ptr<const GhostRun> For(const std::string& course) {
  const auto found = Kept().find(course);
  return found == Kept().end() ? nullptr : found->second;
}

bool Offer(const std::string& course, GhostRun run) {
  if (!run.finishSeconds || run.poses.empty()) return false;
  const auto kept = For(course);
  // An equal time does not replace the kept run. Replacing swaps only the map's pointer, so a race
  // still holding the old run is unaffected.
  if (kept && kept->finishSeconds && *kept->finishSeconds <= *run.finishSeconds) return false;
  Kept()[course] = std::make_shared<const GhostRun>(std::move(run));
  return true;
}

void Clear() { Kept().clear(); }
}  // namespace GhostRuns

}  // namespace hop
