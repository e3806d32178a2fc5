/*
 * Plays short clips on a fixed set of OpenAL sources and streams one piece of music through a ring
 * of queued buffers. AddSound uploads a clip once under its name, and Play later attaches that
 * buffer to a voice. PlayMusic fills the ring and Update keeps it filled, both through FillMusic,
 * so music runs dry unless Update is called regularly. The paused flag gates Play, Update and the
 * start of new music. LeaveOutUnplayableOutputs acts through an environment variable and so has to
 * run before Open.
 */
#include "platform/audio/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#ifndef __EMSCRIPTEN__
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#endif

#include "platform/core/Log.h"

namespace hop {

namespace {

ALenum FormatOf(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// A paused source counts as playing, so its voice is not handed out as free.
bool Playing(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

#ifndef __EMSCRIPTEN__
// A folder that is missing or unreadable sets `error` and gives false instead of throwing. The
// empty default prefix matches any entry.
bool HasEntries(const std::filesystem::path& folder, const std::string& prefix = "") {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string().rfind(prefix, 0) == 0) return true;
  return false;
}

// Whether an OpenAL Soft configuration file names its outputs ("drivers = ...",
// not commented out, not empty).
bool NamesDrivers(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key, value;
    // A commented line such as "# drivers = pulse" yields the key "# drivers", which fails the
    // comparison below.
    if (!std::getline(words >> std::ws, key, '=')) continue;
    // For a key made only of blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole key is erased.
    key.erase(key.find_last_not_of(" \t\r") + 1);
    words >> value;
    if (key == "drivers" && !value.empty() && value[0] != '#') return true;
  }
  return false;
}

#endif

}  // namespace

#ifndef __EMSCRIPTEN__
std::string OpenAlAudio::QuietDrivers(const std::string& root, const Environment& environment) {
  namespace fs = std::filesystem;
  // An empty variable counts as unset here; only ALSOFT_DRIVERS below is tested for mere presence,
  // so even an empty value of it is respected.
  const auto set = [&](const char* name) {
    const char* value = environment(name);
    return value && *value;
  };
  // Plain string joining, because the `/` operator of fs::path would drop `root` when given an
  // absolute path.
  const auto under = [&](const std::string& path) { return fs::path(root + path); };
  const auto exists = [&](const std::string& path) {
    std::error_code error;
    return fs::exists(under(path), error);
  };
  if (environment("ALSOFT_DRIVERS")) return "";
  // A card the kernel plays on.
  if (HasEntries(under("/dev/snd"), "pcmC") || exists("/dev/dsp")) return "";
  const std::string home = set("HOME") ? environment("HOME") : "";
  const std::string config = set("XDG_CONFIG_HOME") ? environment("XDG_CONFIG_HOME") : home + "/.config";
  // ALSA set up to play somewhere of its own.
  if (set("ALSA_CONFIG_PATH") || exists("/etc/asound.conf") || HasEntries(under("/etc/alsa/conf.d")) ||
      HasEntries(under("/usr/share/alsa/alsa.conf.d")))
    return "";
  if (exists(home + "/.asoundrc") || exists(config + "/alsa/asoundrc")) return "";
  // A sndio server.
  if (set("AUDIODEVICE") || exists("/tmp/sndio")) return "";
  // The player's own choice of outputs.
  std::vector<std::string> files = {"/etc/openal/alsoft.conf", home + "/.alsoftrc", config + "/alsoft.conf"};
  std::istringstream systemDirs(set("XDG_CONFIG_DIRS") ? environment("XDG_CONFIG_DIRS") : "/etc/xdg");
  for (std::string dir; std::getline(systemDirs, dir, ':');)
    if (!dir.empty()) files.push_back(dir + "/alsoft.conf");
  if (set("ALSOFT_CONF")) files.push_back(environment("ALSOFT_CONF"));
  for (const std::string& file : files)
    if (NamesDrivers(under(file))) return "";
  // A leading "-" excludes an output, and the trailing comma lets OpenAL Soft go on to the outputs
  // not listed.
  return "-alsa,-oss,-sndio,-null,-wave,";
}
#endif

void OpenAlAudio::LeaveOutUnplayableOutputs() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  const std::string drivers = QuietDrivers("", [](const char* name) { return std::getenv(name); });
  if (drivers.empty()) return;
  ::setenv("ALSOFT_DRIVERS", drivers.c_str(), 0);
  Log::Info("audio: no sound card here; only sound servers are tried");
#endif
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Warning("audio: no sound device opens; the game plays silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // The context must be current before the constructor runs, since its al* calls act on the
  // current context.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    Log::Warning("audio: the sound device gives no context; the game plays silent");
    return nullptr;
  }
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context));
}

OpenAlAudio::OpenAlAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
  if (const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
  alGenSources(kVoices, voices_.data());
  alGenSources(1, &musicSource_);
  alGenBuffers(kMusicBuffers, musicBuffers_.data());
  if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
    pauseDevice_ = reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
    resumeDevice_ = reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
  }
  // OpenAL keeps the first error until it is asked, so this one check covers the al* calls above.
  if (alGetError() != AL_NO_ERROR) Log::Warning("audio: OpenAL reported an error while setting up");
  Log::Info("audio: playing on " + (deviceName_.empty() ? std::string("the default device") : deviceName_));
}

// Order matters: a buffer still attached to a source cannot be deleted, so sources let go of their
// buffers first. The context is then released before it is destroyed, and the device closes last.
OpenAlAudio::~OpenAlAudio() {
  alSourceStopv(kVoices, voices_.data());
  alSourceStop(musicSource_);
  alSourcei(musicSource_, AL_BUFFER, 0);
  for (ALuint v : voices_) alSourcei(v, AL_BUFFER, 0);
  alDeleteSources(kVoices, voices_.data());
  alDeleteSources(1, &musicSource_);
  alDeleteBuffers(kMusicBuffers, musicBuffers_.data());
  for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenAlAudio::AddSound(const std::string& name, const SoundClip& clip) {
  // The first clip under a name wins; a later one with the same name is ignored.
  if (buffers_.count(name) || clip.samples.empty()) return;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, FormatOf(clip.channels), clip.samples.data(),
               static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Warning("audio: the sound \"" + name + "\" does not fit the device; it stays silent");
    return;
  }
  buffers_.emplace(name, buffer);
}

void OpenAlAudio::Play(const std::string& name, float volume, float pitch) {
  const auto it = buffers_.find(name);
  if (it == buffers_.end() || paused_) return;
  // A free voice, else the one that started longest ago.
  int pick = 0;
  // With all voices busy and starts 13, 14, 3, 4 ... 12, pick moves from voice 0 to voice 2 (start
  // 3) and stays there. A free voice found on the way overrides the candidate so far.
  for (int i = 0; i < kVoices; ++i) {
    if (!Playing(voices_[i])) {
      pick = i;
      break;
    }
    if (voiceStarted_[i] < voiceStarted_[pick]) pick = i;
  }
  const ALuint voice = voices_[pick];
  // OpenAL refuses a new AL_BUFFER on a source that is playing or paused, so a voice taken over is
  // stopped first.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(it->second));
  alSourcef(voice, AL_GAIN, volume);
  alSourcef(voice, AL_PITCH, pitch);
  alSourcePlay(voice);
  voiceStarted_[pick] = ++plays_;
}

bool OpenAlAudio::FillMusic(unsigned buffer) {
  const std::size_t n = music_->Read(musicChunk_);
  // On false the buffer has not been queued.
  if (n == 0) return false;
  alBufferData(buffer, FormatOf(music_->channels()), musicChunk_.data(),
               static_cast<ALsizei>(n * sizeof(std::int16_t)), music_->sampleRate());
  alSourceQueueBuffers(musicSource_, 1, &buffer);
  return true;
}

void OpenAlAudio::PlayMusic(const std::string& name, std::shared_ptr<const std::vector<unsigned char>> ogg,
                            float volume) {
  // Also takes the ring's buffers off the queue, so they can be filled again below.
  StopMusic();
  try {
    music_ = std::make_unique<VorbisStream>(std::move(ogg), name);
  } catch (const SoundError& e) {
    Log::Warning(std::string("audio: ") + e.what());
    return;
  }
  // The cast drops a partial frame before the channels are multiplied in, keeping the chunk a
  // whole number of frames: stereo at 22050 Hz gives 5512.5, cut to 5512 frames, or 11024 samples.
  musicChunk_.assign(static_cast<std::size_t>(kMusicBufferSeconds * music_->sampleRate()) *
                         static_cast<std::size_t>(music_->channels()),
                     0);
  for (ALuint buffer : musicBuffers_)
    if (!FillMusic(buffer)) break;
  alSourcef(musicSource_, AL_GAIN, volume);
  // Music requested during a pause stays queued; the first Update after the pause starts it.
  if (!paused_) alSourcePlay(musicSource_);
}

void OpenAlAudio::StopMusic() {
  alSourceStop(musicSource_);
  alSourcei(musicSource_, AL_BUFFER, 0);  // unqueues every buffer
  music_.reset();
}

void OpenAlAudio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (pauseDevice_ && resumeDevice_) {
    (paused ? pauseDevice_ : resumeDevice_)(device_);
    return;
  }
  // Without the device pause every voice pauses and goes on.
  std::vector<ALuint> all(voices_.begin(), voices_.end());
  all.push_back(musicSource_);
  // Only sources that were playing get paused and only paused ones resume, so a finished sound is
  // not replayed.
  for (ALuint source : all) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(source);
    if (!paused && state == AL_PAUSED) alSourcePlay(source);
  }
}

void OpenAlAudio::Update() {
  if (!music_ || paused_) return;
  ALint processed = 0;
  alGetSourcei(musicSource_, AL_BUFFERS_PROCESSED, &processed);
  // Played buffers are refilled and go to the back of the queue. This comes before the restart
  // below, which would otherwise replay pieces already heard.
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(musicSource_, 1, &buffer);
    if (!FillMusic(buffer)) break;
    ++musicRefills_;
  }
  // A stream that ran dry (a long frame) starts again from what is queued.
  ALint state = AL_STOPPED, queued = 0;
  alGetSourcei(musicSource_, AL_SOURCE_STATE, &state);
  alGetSourcei(musicSource_, AL_BUFFERS_QUEUED, &queued);
  if (state != AL_PLAYING && queued > 0) alSourcePlay(musicSource_);
}

bool OpenAlAudio::MusicPlaying() const {
  ALint state = AL_STOPPED;
  alGetSourcei(musicSource_, AL_SOURCE_STATE, &state);
  // Unlike VoicesPlaying, a source in the paused state does not count here.
  return music_ && state == AL_PLAYING;
}

int OpenAlAudio::VoicesPlaying() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](ALuint v) { return Playing(v); }));
}

}  // namespace hop
