// The course each seed of the picture tests races: the moments those tests
// look at (a racer in the air, at a trampoline, at an obstacle) were chosen
// on these races, so the pictures name the course rather than leave it to
// the draw.
#pragma once
#include <string>

namespace hop {

// None for a seed not listed, whose race is drawn as a new player's is.
inline std::string PictureCourse(int seed) {
  switch (seed) {
    case 1:
      return "Hopscotch";
    case 3:
      return "Level01";
    case 2:
    case 9:
      return "Level02";
    case 12:
      return "Level03";
    case 4:
    case 5:
    case 7:
      return "Level05";
    default:
      return "";
  }
}

// The command-line option that races it.
inline std::string PictureCourseOption(int seed) {
  const std::string course = PictureCourse(seed);
  return course.empty() ? "" : " --course " + course;
}

}  // namespace hop
