// The player's switches: sound, music, haptics and the ghost racer, each on
// or off. They are kept in the settings store ("sound", "music", "haptics",
// "ghost": 1 on, 0 off; on when missing), the first three applied to the
// platform's audio and haptics (a race reads the ghost's as it is set up),
// and every change raises EventsManager::OnChangeSound so whatever shows
// them can follow.
#pragma once
#include <cstdint>
#include <string>

namespace hop {

class SoundSettings {
 public:
  enum class Switch : std::int32_t { Sound = 0, Music = 1, Haptics = 2, Ghost = 3 };
  static constexpr Switch kAll[] = {Switch::Sound, Switch::Music, Switch::Haptics, Switch::Ghost};
  static constexpr const char* kSoundKey = "sound";
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kHapticsKey = "haptics";
  static constexpr const char* kGhostKey = "ghost";

  // Reads every switch from the settings store and applies it.
  static void Apply();
  static bool IsOn(Switch which);
  // Stores the switch, applies it and raises OnChangeSound (only when it changes).
  static void Set(Switch which, bool on);
  static void Toggle(Switch which) { Set(which, !IsOn(which)); }
  static const char* KeyOf(Switch which);
  // "SOUND", "MUSIC", "BUZZ", "GHOST": what the menu's switch says.
  static const char* LabelOf(Switch which);
};

}  // namespace hop
