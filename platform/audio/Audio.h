// The audio service: short sounds by name, mixed over several voices, and
// one looping music track, played through the backend of the target
// (OpenAL on the desktop and in the browser; the recorder headless and in
// tests). Sounds are decoded once when loaded and kept here, so a backend
// installed later gets them all.
//
// A sound that is missing or cannot be read is an error naming the file;
// its cue then plays nothing and the game goes on. Sound and music can each
// be switched off: while off, nothing of that kind reaches the backend.
// While the engine is paused (the page or window is hidden) or holds the
// game's time (the player paused) the backend is paused too, and goes on
// where it stopped.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundDecoder.h"

namespace hop {

// What a target's audio output does. Calls come from the main thread.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A decoded sound the device keeps under `name` for later Play calls.
  virtual void AddSound(const std::string& name, const SoundClip& clip) = 0;
  // Plays a sound once on a free voice; volume 0..1, pitch as a rate factor
  // (2 = an octave up). With every voice busy the oldest one is taken.
  virtual void Play(const std::string& name, float volume, float pitch) = 0;
  // Starts (or restarts) the looping music from its Ogg Vorbis bytes.
  virtual void PlayMusic(const std::string& name, std::shared_ptr<const std::vector<unsigned char>> ogg,
                         float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetPaused(bool paused) = 0;
  // Once per frame: refills the music stream.
  virtual void Update() {}
};

// One request that reached the recorder.
struct PlayedSound {
  std::string name;
  double time = 0;  // game time
  float volume = 1;
  float pitch = 1;
};

// Plays nothing and keeps what it was asked: the last kMaxKept sounds with
// their game time, volume and pitch (every one is counted by name), and the
// music's state. A whole session's requests are never kept: the memory stays
// the same however long the game runs. The headless game reports from it;
// tests read it.
class RecordingAudio : public AudioDevice {
 public:
  static constexpr std::size_t kMaxKept = 4096;  // more than a race asks
  std::deque<PlayedSound> played;                // oldest first
  std::map<std::string, double> sounds;          // name -> seconds, as added
  std::string music;                             // the music playing, "" when none
  int musicStarts = 0;
  bool paused = false;

  void AddSound(const std::string& name, const SoundClip& clip) override { sounds[name] = clip.seconds(); }
  void Play(const std::string& name, float volume, float pitch) override;
  void PlayMusic(const std::string& name, std::shared_ptr<const std::vector<unsigned char>>, float) override {
    music = name;
    ++musicStarts;
  }
  void StopMusic() override { music.clear(); }
  void SetPaused(bool p) override { paused = p; }
  // Sound name -> times played.
  const std::map<std::string, int>& Counts() const { return counts_; }

 private:
  std::map<std::string, int> counts_;
};

namespace Audio {
// Switches to a backend (the recorder until one is installed) and hands it
// every sound loaded so far and the music if it plays.
void Use(std::unique_ptr<AudioDevice> device);
AudioDevice& Device();

// Decodes a sound file and keeps it under `name` (once: a name already
// loaded is not read again). On failure the error log names the file and
// false comes back.
bool LoadSound(const std::string& name, const std::string& path);
bool HasSound(const std::string& name);
// Reads a music file (Ogg Vorbis) and keeps its bytes under `name`.
bool LoadMusic(const std::string& name, const std::string& path);
// Forgets every sound and the music (tests).
void UnloadAll();

// Plays a loaded sound, when sound is on; anything else does nothing.
void Play(const std::string& name, float volume = 1, float pitch = 1);
// The music that should play while music is on ("" for none).
void SetMusic(const std::string& name);

void SetSoundOn(bool on);
bool soundOn();
void SetMusicOn(bool on);
bool musicOn();
}  // namespace Audio

}  // namespace hop
