// Sound files: short sounds decoded once into 16-bit samples, and looping
// music decoded as it plays. Ogg Vorbis (stb_vorbis) and WAV (8- or 16-bit
// PCM) are read. Every failure is a SoundError whose message names the file
// and what is wrong with it; nothing here crashes on a broken file.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct stb_vorbis;

namespace hop {

struct SoundError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Interleaved 16-bit samples.
struct SoundClip {
  int channels = 1;
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
};

// A short sound longer than this is refused: it belongs in a music stream.
inline constexpr double kMaxClipSeconds = 30;
// Sound files larger than this are not read at all.
inline constexpr std::size_t kMaxSoundFileBytes = 8 * 1024 * 1024;

// Decodes the bytes of an Ogg Vorbis or WAV file; `where` names it in errors.
SoundClip DecodeSound(std::span<const unsigned char> bytes, const std::string& where);
// The whole file's bytes; SoundError naming the file when it is missing,
// unreadable or too large.
std::vector<unsigned char> ReadSoundFile(const std::string& path);
// ReadSoundFile, then DecodeSound.
SoundClip LoadSoundFile(const std::string& path);

// An Ogg Vorbis stream that loops: Read fills a buffer from the encoded
// bytes, going back to the start at the end, so long music never sits
// decoded in memory.
class VorbisStream {
 public:
  // SoundError (naming `where`) when the bytes are not Ogg Vorbis.
  VorbisStream(std::shared_ptr<const std::vector<unsigned char>> bytes, const std::string& where);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Fills `out` with interleaved samples (a whole number of frames); returns
  // the samples written, fewer only when the stream cannot be decoded.
  std::size_t Read(std::span<std::int16_t> out);

 private:
  std::shared_ptr<const std::vector<unsigned char>> bytes_;
  std::vector<char> arena_;  // the decoder's working memory
  stb_vorbis* vorbis_ = nullptr;
  int channels_ = 0;
  int sampleRate_ = 0;
};

}  // namespace hop
