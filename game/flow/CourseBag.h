// The draw of a tier's next course: a shuffle bag whose state is two plain
// values the profile keeps, so a restart goes on with the same bag. No
// course comes again until every other course of its tier has been raced,
// and never twice in a row, not even across a refill.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace hop {

struct CourseBag {
  // Index in `tier` (names of the tier's courses, not empty) of the course
  // to race next. `raced` holds the courses handed out in the current cycle
  // of every tier, `last` the course raced last; both are updated. Names in
  // `raced` that no course of `known` bears any more are dropped.
  static std::size_t Draw(const std::vector<std::string>& tier, const std::vector<std::string>& known,
                          std::vector<std::string>& raced, std::string& last);
};

}  // namespace hop
