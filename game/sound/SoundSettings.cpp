/*
 * Keeps the on/off switches in the settings store and passes them on to audio and haptics. Apply
 * pushes the stored state out without raising an event; Set stores a change, applies it and then
 * announces it. KeyOf ties each switch to its stored key and its label.
 */
#include "game/sound/SoundSettings.h"

#include "game/common/EventsManager.h"
#include "game/common/Strings.h"
#include "platform/audio/Audio.h"
#include "platform/core/Errors.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Screen.h"
#include "platform/storage/Settings.h"

namespace hop {

namespace {
void ApplyOne(SoundSettings::Switch which, bool on) {
  switch (which) {
    case SoundSettings::Switch::Sound:
      Audio::SetSoundOn(on);
      break;
    case SoundSettings::Switch::Music:
      Audio::SetMusicOn(on);
      break;
    case SoundSettings::Switch::Haptics:
      Haptics::SetEnabled(on);
      break;
    case SoundSettings::Switch::Motion:
      break;  // read where the effects play
    case SoundSettings::Switch::Ghost:
      break;
  }
}
}  // namespace

const char* SoundSettings::KeyOf(Switch which) {
  switch (which) {
    case Switch::Sound:
      return kSoundKey;
    case Switch::Music:
      return kMusicKey;
    case Switch::Haptics:
      return kHapticsKey;
    case Switch::Motion:
      return kMotionKey;
    case Switch::Ghost:
      return kGhostKey;
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  throw ArgumentOutOfRangeError("SoundSettings::Switch");
}

std::string SoundSettings::LabelOf(Switch which) {
  // Sound, for example, looks up "switch.sound".
  std::string key = "switch.";
  for (const char* c = KeyOf(which); *c; ++c) key += *c;
  return Strings::Get(key);
}

const char* SoundSettings::NameOf(Switch which) {
  switch (which) {
    case Switch::Sound:
      return "SOUND";
    case Switch::Music:
      return "MUSIC";
    case Switch::Haptics:
      return "BUZZ";
    case Switch::Motion:
      return "MOTION";
    case Switch::Ghost:
      return "GHOST";
  }
  throw ArgumentOutOfRangeError("SoundSettings::Switch");
}

bool SoundSettings::IsOn(Switch which) {
  // Only motion can default to off: with reduced motion preferred both sides are false, giving 0.
  // The default is not written back.
  const bool fallback = which != Switch::Motion || !Screen::prefersReducedMotion();
  return Settings::GetFloat(KeyOf(which), fallback ? 1.0f : 0.0f) != 0;
}

void SoundSettings::Apply() {
  for (Switch which : kAll) ApplyOne(which, IsOn(which));
}

void SoundSettings::Set(Switch which, bool on) {
  // Compares with the effective value, so choosing the current default stores nothing.
  if (on == IsOn(which)) return;
  Settings::SetFloat(KeyOf(which), on ? 1.0f : 0.0f);
  ApplyOne(which, on);
  // Raised last, so a listener that calls IsOn reads the new value.
  EventsManager::CastChangeSound();
}

}  // namespace hop
