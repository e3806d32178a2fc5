/*
 * Keeps the loaded sounds and music, the on/off switches and the current output device in one
 * shared state. Loading stores the data here, sounds also going to the device at once, so Use can
 * fill a later device from the same store. Whatever may change the music ends in RefreshMusic,
 * which compares what is wanted with what is loaded and allowed.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hop {

namespace {

constexpr float kMusicVolume = 0.45f;

struct State {
  std::unique_ptr<AudioDevice> device = std::make_unique<RecordingAudio>();
  std::map<std::string, SoundClip> sounds;
  std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> music;
  std::string wantedMusic;
  bool musicPlaying = false;
  bool soundOn = true;
  bool musicOn = true;
  bool hooked = false;
};

// Built on the first call, so it is ready whichever function is used first.
State& S() {
  static State state;
  return state;
}

// The device follows the engine's pause and is refilled every frame.
void HookEngine() {
  State& s = S();
  // The hooks are added once and look up S().device each time they run, so they reach a device
  // installed later. The hold callback ignores its argument and reads both flags: ending a pause
  // while time is still held keeps the sound paused.
  if (s.hooked) return;
  s.hooked = true;
  Engine& engine = Engine::Get();
  // Sound holds while the app is out of sight and while the game holds its time.
  const auto hold = [](bool) { S().device->SetPaused(Engine::Get().paused() || Engine::Get().timeHeld()); };
  engine.onPauseChanged.Subscribe(hold);
  engine.onTimeHeldChanged.Subscribe(hold);
  engine.AddStageHook(FrameStage::Render, [](float) { S().device->Update(); });
}

// Calling this while the track plays asks the device to start it again, so SetMusic and SetMusicOn
// return early when nothing changes.
void RefreshMusic() {
  State& s = S();
  const auto it = s.music.find(s.wantedMusic);
  const bool play = s.musicOn && it != s.music.end();
  if (play) {
    s.device->PlayMusic(it->first, it->second, kMusicVolume);
  } else if (s.musicPlaying) {
    s.device->StopMusic();
  }
  s.musicPlaying = play;
}

}  // namespace

void RecordingAudio::Play(const std::string& name, float volume, float pitch) {
  ++counts_[name];
  played.push_back({name, Time::time(), volume, pitch});
  if (played.size() > kMaxKept) played.pop_front();
}

namespace Audio {

void Use(std::unique_ptr<AudioDevice> device) {
  State& s = S();
  HookEngine();
  s.device = device ? std::move(device) : std::make_unique<RecordingAudio>();
  for (const auto& [name, clip] : s.sounds) s.device->AddSound(name, clip);
  // The new device has started nothing yet, so the flag is cleared before RefreshMusic starts the
  // track on it.
  s.musicPlaying = false;
  RefreshMusic();
  // The pause events tell only of changes, so a device installed during a pause must be told here.
  if (Engine::Get().paused() || Engine::Get().timeHeld()) s.device->SetPaused(true);
}

AudioDevice& Device() { return *S().device; }

bool LoadSound(const std::string& name, const std::string& path) {
  State& s = S();
  HookEngine();
  if (s.sounds.count(name)) return true;
  try {
    SoundClip clip = LoadSoundFile(path);
    // Must come before the move below, which takes the samples out of clip.
    s.device->AddSound(name, clip);
    s.sounds.emplace(name, std::move(clip));
    return true;
  } catch (const SoundError& e) {
    Log::Error(std::string(e.what()) + " (the sound \"" + name + "\" stays silent)");
    return false;
  }
}

bool HasSound(const std::string& name) { return S().sounds.count(name) > 0; }

bool LoadMusic(const std::string& name, const std::string& path) {
  State& s = S();
  if (s.music.count(name)) return true;
  try {
    auto bytes = std::make_shared<const std::vector<unsigned char>>(ReadSoundFile(path));
    VorbisStream check(bytes, path);  // refuses what is not Ogg Vorbis now, not when it plays
    s.music.emplace(name, std::move(bytes));
    // A track may be asked for before it is loaded; it then starts here.
    if (name == s.wantedMusic) RefreshMusic();
    return true;
  } catch (const SoundError& e) {
    Log::Error(std::string(e.what()) + " (no music)");
    return false;
  }
}

void UnloadAll() {
  State& s = S();
  s.sounds.clear();
  s.music.clear();
  s.wantedMusic.clear();
  // With the store empty no track is found, so this stops the one playing.
  RefreshMusic();
}

void Play(const std::string& name, float volume, float pitch) {
  State& s = S();
  if (!s.soundOn || !s.sounds.count(name)) return;
  s.device->Play(name, std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, 0.25f, 4.0f));
}

void SetMusic(const std::string& name) {
  State& s = S();
  // The same name goes on only when music is on but not playing, which tries the start again.
  if (name == s.wantedMusic && (s.musicPlaying || !s.musicOn)) return;
  s.wantedMusic = name;
  RefreshMusic();
}

void SetSoundOn(bool on) { S().soundOn = on; }
bool soundOn() { return S().soundOn; }

void SetMusicOn(bool on) {
  State& s = S();
  if (on == s.musicOn) return;
  s.musicOn = on;
  RefreshMusic();
}
bool musicOn() { return S().musicOn; }

}  // namespace Audio

}  // namespace hop
