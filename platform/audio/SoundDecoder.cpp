#include "platform/audio/SoundDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/Resources.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace hop {

namespace {

constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw SoundError("sound file " + where + ": " + what);
}

void CheckFormat(int channels, int rate, const std::string& where) {
  if (channels < 1 || channels > 2) Fail(where, std::to_string(channels) + " channels (1 or 2 are read)");
  if (rate < kMinRate || rate > kMaxRate) Fail(where, "sample rate " + std::to_string(rate) + " Hz");
}

std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

SoundClip DecodeWav(std::span<const unsigned char> b, const std::string& where) {
  if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) Fail(where, "not a WAVE file");
  SoundClip clip;
  int bits = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = Le32(b.data() + at + 4);
    const std::size_t body = at + 8;
    if (size > b.size() - body) Fail(where, "a chunk runs past the end of the file");
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      if (size < 16) Fail(where, "format chunk too short");
      if (Le16(b.data() + body) != 1) Fail(where, "not PCM samples");
      clip.channels = Le16(b.data() + body + 2);
      clip.sampleRate = static_cast<int>(Le32(b.data() + body + 4));
      bits = Le16(b.data() + body + 14);
      CheckFormat(clip.channels, clip.sampleRate, where);
      if (bits != 8 && bits != 16) Fail(where, std::to_string(bits) + "-bit samples (8 or 16 are read)");
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!haveFormat) Fail(where, "samples before the format chunk");
      const std::size_t count = bits == 16 ? size / 2 : size;
      if (static_cast<double>(count) / clip.channels / clip.sampleRate > kMaxClipSeconds)
        Fail(where, "longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " s");
      clip.samples.resize(count - count % static_cast<std::size_t>(clip.channels));
      for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = bits == 16 ? static_cast<std::int16_t>(Le16(b.data() + body + 2 * i))
                                     : static_cast<std::int16_t>((b[body + i] - 128) * 256);
      if (clip.samples.empty()) Fail(where, "no samples");
      return clip;
    }
    at = body + size + (size & 1);
  }
  Fail(where, haveFormat ? "no samples" : "no format chunk");
}

std::string VorbisProblem(int error) {
  switch (error) {
    case VORBIS_unexpected_eof:
      return "cut short";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page:
      return "not an Ogg Vorbis file";
    case VORBIS_outofmem:
      return "out of memory";
    default:
      return "broken Ogg Vorbis data (error " + std::to_string(error) + ")";
  }
}

// The first `count` packets of an Ogg stream, put together from its pages
// (each page: "OggS", a 27-byte header, a table of segment sizes, the
// segments; a packet ends at a segment shorter than 255 bytes).
std::vector<std::vector<unsigned char>> FirstPackets(std::span<const unsigned char> b, std::size_t count,
                                                     const std::string& where) {
  std::vector<std::vector<unsigned char>> packets(1);
  std::size_t at = 0;
  while (packets.size() <= count) {
    if (at + 27 > b.size() || std::memcmp(b.data() + at, "OggS", 4) != 0) Fail(where, "cut short");
    const std::size_t segments = b[at + 26];
    std::size_t body = at + 27 + segments;
    if (body > b.size()) Fail(where, "cut short");
    for (std::size_t s = 0; s < segments && packets.size() <= count; ++s) {
      const std::size_t size = b[at + 27 + s];
      if (body + size > b.size()) Fail(where, "cut short");
      packets.back().insert(packets.back().end(), b.begin() + body, b.begin() + body + size);
      body += size;
      if (size < 255) packets.emplace_back();
    }
    at = body;
  }
  packets.resize(count);
  return packets;
}

// The comment header (the stream's second packet) read as the decoder reads
// it: a vendor text and a list of texts, each with its length. The decoder
// trusts the lengths and fails badly when they claim more than there is, so
// such a header is refused here. Returns the memory its texts take decoded.
std::size_t CheckComments(std::span<const unsigned char> b, const std::string& where) {
  const std::vector<unsigned char> header = FirstPackets(b, 2, where)[1];
  std::size_t at = 7;  // packet type 3, "vorbis"
  const auto text = [&]() -> std::size_t {
    if (at + 4 > header.size()) Fail(where, "broken comment header");
    const std::uint32_t length = Le32(header.data() + at);
    at += 4;
    if (length > header.size() - at) Fail(where, "broken comment header");
    at += length;
    return length + 1;
  };
  if (header.size() < 7 || header[0] != 3 || std::memcmp(header.data() + 1, "vorbis", 6) != 0)
    Fail(where, "no comment header");
  std::size_t memory = text();
  if (at + 4 > header.size()) Fail(where, "broken comment header");
  const std::uint32_t comments = Le32(header.data() + at);
  at += 4;
  if (comments > (header.size() - at) / 4) Fail(where, "broken comment header");
  memory += comments * sizeof(char*);
  for (std::uint32_t i = 0; i < comments; ++i) memory += text();
  return memory;
}

// The decoder's whole working memory comes from `arena`, which the caller
// keeps as long as the decoder: the decoder itself allocates nothing, so a
// broken file cannot leave anything behind, whatever path it fails by.
constexpr std::size_t kFirstArenaBytes = 256 * 1024;
constexpr std::size_t kMaxArenaBytes = 16 * 1024 * 1024;

// Decodes up to out.size() interleaved samples as 16-bit ones; the frames
// decoded. The decoder gives floats, clamped here: a broken stream's
// samples may be far out of range, or not numbers at all.
int ReadVorbis(stb_vorbis* v, int channels, std::span<std::int16_t> out) {
  float buffer[4096];
  const int room = static_cast<int>(std::min<std::size_t>(out.size(), std::size(buffer)));
  const int frames = stb_vorbis_get_samples_float_interleaved(v, channels, buffer, room - room % channels);
  for (int i = 0; i < frames * channels; ++i) {
    const float f = buffer[i];
    out[static_cast<std::size_t>(i)] = !(f > -1.0f)  ? std::int16_t{-32767}
                                       : !(f < 1.0f) ? std::int16_t{32767}
                                                     : static_cast<std::int16_t>(f * 32767.0f);
  }
  return frames;
}

// Opens Ogg Vorbis bytes; SoundError when they are not.
stb_vorbis* OpenVorbis(std::span<const unsigned char> b, std::vector<char>& arena, const std::string& where) {
  if (b.size() > kMaxSoundFileBytes)
    Fail(where, "larger than " + std::to_string(kMaxSoundFileBytes) + " bytes");
  // The comments always fit, so the decoder never runs out of memory on them.
  const std::size_t comments = CheckComments(b, where);
  int error = 0;
  stb_vorbis* v = nullptr;
  for (std::size_t size = kFirstArenaBytes + comments * 2; !v && size <= kMaxArenaBytes + comments * 2;
       size *= 4) {
    arena.assign(size, 0);
    const stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    v = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, &alloc);
    if (!v && error != VORBIS_outofmem) break;
  }
  if (!v) Fail(where, VorbisProblem(error));
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  try {
    CheckFormat(info.channels, static_cast<int>(info.sample_rate), where);
  } catch (...) {
    stb_vorbis_close(v);
    throw;
  }
  return v;
}

SoundClip DecodeVorbis(std::span<const unsigned char> b, const std::string& where) {
  std::vector<char> arena;
  stb_vorbis* v = OpenVorbis(b, arena, where);
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  SoundClip clip;
  clip.channels = info.channels;
  clip.sampleRate = static_cast<int>(info.sample_rate);
  const std::size_t limit =
      static_cast<std::size_t>(kMaxClipSeconds * clip.sampleRate) * static_cast<std::size_t>(clip.channels);
  std::vector<std::int16_t> chunk(4096);
  for (;;) {
    const int frames = ReadVorbis(v, clip.channels, chunk);
    if (frames <= 0) break;
    clip.samples.insert(clip.samples.end(), chunk.begin(), chunk.begin() + frames * clip.channels);
    if (clip.samples.size() > limit) {
      stb_vorbis_close(v);
      Fail(where, "longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " s");
    }
  }
  const int error = stb_vorbis_get_error(v);
  stb_vorbis_close(v);
  if (clip.samples.empty())
    Fail(where, error != VORBIS__no_error ? VorbisProblem(error) : std::string("no samples"));
  return clip;
}

}  // namespace

SoundClip DecodeSound(std::span<const unsigned char> bytes, const std::string& where) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeVorbis(bytes, where);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, where);
  Fail(where, bytes.empty() ? "empty" : "neither Ogg Vorbis nor WAV");
}

std::vector<unsigned char> ReadSoundFile(const std::string& path) {
  // Read as every content file is: a regular file within the size cap, so a
  // FIFO or device in its place is refused rather than waited on.
  try {
    return Resources::ReadFileBytes(path, kMaxSoundFileBytes);
  } catch (const ContentError& e) {
    const std::string what = e.what();
    const std::string prefix = path + ": ";
    Fail(path, "cannot be opened (" + (what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what) + ")");
  }
}

SoundClip LoadSoundFile(const std::string& path) { return DecodeSound(ReadSoundFile(path), path); }

VorbisStream::VorbisStream(std::shared_ptr<const std::vector<unsigned char>> bytes, const std::string& where)
    : bytes_(std::move(bytes)) {
  if (!bytes_) Fail(where, "empty");
  vorbis_ = OpenVorbis(*bytes_, arena_, where);
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
  channels_ = info.channels;
  sampleRate_ = static_cast<int>(info.sample_rate);
}

VorbisStream::~VorbisStream() {
  if (vorbis_) stb_vorbis_close(vorbis_);
}

std::size_t VorbisStream::Read(std::span<std::int16_t> out) {
  std::size_t written = 0;
  bool rewound = false;
  while (written + static_cast<std::size_t>(channels_) <= out.size()) {
    const int frames = ReadVorbis(vorbis_, channels_, out.subspan(written));
    if (frames > 0) {
      written += static_cast<std::size_t>(frames * channels_);
      rewound = false;
      continue;
    }
    // At the end the loop starts again; a stream that gives nothing right
    // after a rewind cannot be decoded.
    if (rewound || !stb_vorbis_seek_start(vorbis_)) break;
    rewound = true;
  }
  return written;
}

}  // namespace hop
