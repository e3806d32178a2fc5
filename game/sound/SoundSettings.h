// The player's switches: sound, music, haptics, motion and the ghost
// racer, each on or off.
// They are kept in the settings store ("sound", "music", "haptics",
// "motion", "ghost": 1 on, 0 off), applied to the platform's audio and haptics, and
// every change raises EventsManager::OnChangeSound so whatever shows them
// can follow. A missing switch is on, but for motion on a device whose
// player asked for less motion: then the camera's speed lines and the
// finish's confetti stay off until the player turns them on.
#pragma once
#include <cstdint>
#include <string>

namespace hop {

class SoundSettings {
 public:
  enum class Switch : std::int32_t { Sound = 0, Music = 1, Haptics = 2, Motion = 3, Ghost = 4 };
  static constexpr Switch kAll[] = {Switch::Sound, Switch::Music, Switch::Haptics, Switch::Motion,
                                    Switch::Ghost};
  static constexpr const char* kSoundKey = "sound";
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kHapticsKey = "haptics";
  static constexpr const char* kMotionKey = "motion";
  static constexpr const char* kGhostKey = "ghost";

  // Reads every switch from the settings store and applies it.
  static void Apply();
  static bool IsOn(Switch which);
  // Stores the switch, applies it and raises OnChangeSound (only when it changes).
  static void Set(Switch which, bool on);
  static void Toggle(Switch which) { Set(which, !IsOn(which)); }
  static const char* KeyOf(Switch which);
  // "SOUND", "MUSIC", "BUZZ", "MOTION", "GHOST": the switch's name (its button is
  // "Switch" + the name).
  static const char* NameOf(Switch which);
  // What the menu's switch says, in the player's language.
  static std::string LabelOf(Switch which);
};

}  // namespace hop
