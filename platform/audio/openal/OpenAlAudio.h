// Sound output through OpenAL: on the desktop OpenAL Soft (libopenal), in
// the browser emscripten's own OpenAL over Web Audio (-lopenal). A fixed set
// of voices plays the short sounds (a new sound takes a free voice, or the
// one that started longest ago), and one more voice streams the music from
// its Ogg Vorbis bytes through a small ring of buffers refilled each frame.
//
// Limits: no positional sound (volumes come from the game); a machine
// without a sound device gets no OpenAlAudio at all (Open returns null and
// says why), so the game keeps its silent recorder.
#pragma once
#include <AL/alc.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace hop {

class OpenAlAudio : public AudioDevice {
 public:
  static constexpr int kVoices = 12;
  static constexpr int kMusicBuffers = 4;
  static constexpr double kMusicBufferSeconds = 0.25;

  // The default output device, or null (with a warning naming the reason)
  // when none opens.
  static std::unique_ptr<OpenAlAudio> Open();
  // On Linux, tells OpenAL Soft the outputs QuietDrivers finds on this
  // machine, if any. It sets an environment variable: call it before any
  // thread starts (a window's GL driver starts some) and before OpenAL's first
  // use, when it reads its settings.
  static void LeaveOutUnplayableOutputs();

  // Looks up an environment variable (null when unset).
  using Environment = std::function<const char*(const char*)>;
  // OpenAL Soft's output list (its ALSOFT_DRIVERS) for a Linux machine, ""
  // for "leave OpenAL its own choice". On a machine with no sound card the
  // kernel's outputs (ALSA, OSS and sndio over ALSA) cannot play and fail
  // with lines of noise on stderr; they are left out then, and so is the
  // silent output, so only sound servers (PulseAudio, PipeWire's, JACK) are
  // tried. Any sign that something could play is left alone: a card (a PCM
  // device in /dev/snd, /dev/dsp), ALSA configured beyond its defaults (its
  // plugins reach servers and Bluetooth), a sndio server, an OpenAL output
  // list of the player's own. Files are looked up under `root` ("" for the
  // machine itself), variables through `environment`. Native builds only.
  static std::string QuietDrivers(const std::string& root, const Environment& environment);
  ~OpenAlAudio() override;

  void AddSound(const std::string& name, const SoundClip& clip) override;
  void Play(const std::string& name, float volume, float pitch) override;
  void PlayMusic(const std::string& name, std::shared_ptr<const std::vector<unsigned char>> ogg,
                 float volume) override;
  void StopMusic() override;
  void SetPaused(bool paused) override;
  void Update() override;

  // What the device is (for the log).
  const std::string& deviceName() const { return deviceName_; }
  // Voices playing now, music not counted (tests).
  int VoicesPlaying() const;
  // Whether the music plays, and how many pieces of it were decoded after the first ones (tests).
  bool MusicPlaying() const;
  long long musicRefills() const { return musicRefills_; }

 private:
  OpenAlAudio(ALCdevice* device, ALCcontext* context);
  // Decodes the next piece of music into `buffer`; false when nothing came.
  bool FillMusic(unsigned buffer);

  ALCdevice* device_;
  ALCcontext* context_;
  std::string deviceName_;
  std::map<std::string, unsigned> buffers_;
  std::array<unsigned, kVoices> voices_{};
  std::array<unsigned long long, kVoices> voiceStarted_{};
  unsigned long long plays_ = 0;
  unsigned musicSource_ = 0;
  std::array<unsigned, kMusicBuffers> musicBuffers_{};
  std::unique_ptr<VorbisStream> music_;
  std::vector<std::int16_t> musicChunk_;
  long long musicRefills_ = 0;
  bool paused_ = false;
  // The pause extension (whole device) where the implementation has it.
  void (*pauseDevice_)(ALCdevice*) = nullptr;
  void (*resumeDevice_)(ALCdevice*) = nullptr;
};

}  // namespace hop
