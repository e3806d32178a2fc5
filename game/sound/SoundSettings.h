// The player's three switches: sound, music and haptics, each on or off.
// They are kept in the settings store ("sound", "music", "haptics": 1 on,
// 0 off; on when missing), applied to the platform's audio and haptics, and
// every change raises EventsManager::OnChangeSound so whatever shows them
// can follow.
#pragma once
#include <cstdint>
#include <string>

namespace hop {

class SoundSettings {
 public:
  enum class Switch : std::int32_t { Sound = 0, Music = 1, Haptics = 2 };
  static constexpr const char* kSoundKey = "sound";
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kHapticsKey = "haptics";

  // Reads every switch from the settings store and applies it.
  static void Apply();
  static bool IsOn(Switch which);
  // Stores the switch, applies it and raises OnChangeSound (only when it changes).
  static void Set(Switch which, bool on);
  static void Toggle(Switch which) { Set(which, !IsOn(which)); }
  static const char* KeyOf(Switch which);
  // "SOUND", "MUSIC", "BUZZ": what the menu's switch says.
  static const char* LabelOf(Switch which);
};

}  // namespace hop
