// The player's profile (nickname, coins, level), kept for the whole run and
// stored between launches as one compact JSON record under "PLAYER".
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Object.h"

namespace hop {

class PlayerDirector : public Behaviour {
 public:
  static inline Handle<PlayerDirector> instance;

  static constexpr const char* kRecordKey = "PLAYER";
  // Where a record that cannot be read is kept, so a damaged profile is not
  // lost when the default one replaces it.
  static constexpr const char* kUnreadableKey = "PLAYER.unreadable";

  std::string nickname = "You";
  std::int32_t coins = 0;
  std::int32_t level = 1;

  // The stored members, in record order.
  template <class V>
  void Fields(V& v) {
    v("nickname", nickname);
    v("coins", coins);
    v("level", level);
  }

  void OnCreated() override;
  // Writes the whole profile as the stored record.
  void SavePlayer();
  // Reads the stored record, or creates (and saves) the default profile.
  void LoadPlayer();

 private:
  void CreateDefault();
};

}  // namespace hop
