// The player's profile (nickname, coins, level), kept for the whole run and
// stored between launches as one compact JSON record under "PLAYER".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/PlayerProgress.h"
#include "game/flow/WardrobeItems.h"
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
  // A nickname keeps at most this many characters (code points).
  static constexpr std::size_t kMaxNicknameLength = 24;

  std::string nickname = "You";
  std::int32_t coins = 0;
  std::int32_t level = 1;
  static constexpr std::size_t kMaxRacedCourses = 1000;
  // The course draw's shuffle bag (see CourseBag): the courses raced in the
  // current cycle of each tier, and the one raced last.
  std::vector<std::string> racedCourses;
  std::string lastCourse;
  // Wardrobe, course records, daily streak and goals: records of their own
  // beside "PLAYER", whose layout stays as older saves have it.
  PlayerProgress progress;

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
  // Writes the whole profile as the stored record, and the progress records.
  void SavePlayer();
  // Reads the stored record, or creates (and saves) the default profile.
  void LoadPlayer();
  // Adds to the coins and the level, stopping at the bounds above.
  void AddCoins(std::int64_t amount);
  void AddLevels(std::int64_t amount);
  // Buys a wardrobe item and wears it: only with enough coins and stars, and
  // never twice; a purchase is saved and reported ("Purchase").
  BuyResult Buy(const std::string& id);
  // Wears an owned item in place of the one of its kind; false if not owned.
  bool Equip(const std::string& id);
  // Brings the numbers (and the course bag) within their bounds, and the
  // nickname to a clean one.
  void ClampNumbers();
  // `name` without control characters (nor bytes that are not UTF-8), cut
  // after kMaxNicknameLength characters.
  static std::string CleanNickname(const std::string& name);

 private:
  void CreateDefault();
  // Reads the progress records; each one missing is at its default, each
  // damaged one is kept aside and reset alone.
  void LoadProgress();
  void SaveProgress();
  // Keeps a damaged record under the first free unreadable key.
  static std::string KeepAside(const std::string& record, const std::string& unreadableKey = kUnreadableKey);
};

}  // namespace hop
