// Builds levels from their data files (content/Levels/<name>.json), the way
// a level designer authors them: floors, side walls, coins and coin lines,
// checkpoints, obstacles, trampolines with their destinations, the exit,
// spawn points and the guide-point graph of the AI opponents.
//
// A level that cannot be raced (no exit, fewer spawn points than racers, a
// guide point naming an unknown id, a malformed field) is refused with one
// error naming the level and the field; it is then left out of the draw.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace hop {

class LevelManager;

struct LevelBuilder {
  // The names listed in content/Levels.json, in order.
  static std::vector<std::string> LevelNames();
  // The tiers listed there: each tier and the player level it is raced
  // from, in the list's order; none when the list names no tiers.
  static std::vector<std::pair<std::int32_t, std::int32_t>> TierStarts();
  // Builds one level under `parent`; null (and an error in the log) when
  // its file is missing or cannot be raced by `racers` racers.
  static LevelManager* Build(const std::string& name, Transform& parent, std::size_t racers);
  // The same from the file's text, when given (else from the file).
  static LevelManager* Build(const std::string& name, const std::optional<std::string>& text,
                             Transform& parent, std::size_t racers);
};

}  // namespace hop
