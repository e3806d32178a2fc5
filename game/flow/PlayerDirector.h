// The player's profile (nickname, coins, level), kept for the whole run and
// stored between launches as one compact JSON record under "PLAYER".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace hop {

class PlayerDirector : public Behaviour {
 public:
  static inline Handle<PlayerDirector> instance;

  static constexpr const char* kRecordKey = "PLAYER";
  // Where a record that cannot be read is kept, so a damaged profile is not
  // lost when the default one replaces it: the first one under this key,
  // later ones under "PLAYER.unreadable-2", "-3", ...
  static constexpr const char* kUnreadableKey = "PLAYER.unreadable";
  // The profile's numbers stay within 0 (level: 1) and this, on load and
  // when they grow, so they never wrap round.
  static constexpr std::int32_t kMaxNumber = 2'000'000'000;

  std::string nickname = "You";
  std::int32_t coins = 0;
  std::int32_t level = 1;
  static constexpr std::size_t kMaxRacedCourses = 1000;
  // The course draw's shuffle bag (see CourseBag): the courses raced in the
  // current cycle of each tier, and the one raced last.
  std::vector<std::string> racedCourses;
  std::string lastCourse;

  // The stored members, in record order.
  template <class V>
  void Fields(V& v) {
    v("nickname", nickname);
    v("coins", coins);
    v("level", level);
    v("racedCourses", racedCourses);
    v("lastCourse", lastCourse);
  }

  void OnCreated() override;
  // Writes the whole profile as the stored record.
  void SavePlayer();
  // Reads the stored record, or creates (and saves) the default profile.
  void LoadPlayer();
  // Adds to the coins and the level, stopping at the bounds above.
  void AddCoins(std::int64_t amount);
  void AddLevels(std::int64_t amount);
  // Brings the numbers (and the course bag) within their bounds.
  void ClampNumbers();

 private:
  void CreateDefault();
  // Keeps a damaged record under the first free unreadable key.
  static std::string KeepAside(const std::string& record);
};

}  // namespace hop
