// Sound files: the committed sounds decode, a broken or missing file is a
// clear error naming it (never a crash), and a failed sound leaves its cue
// silent while the rest play.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hop {
namespace {

namespace fs = std::filesystem;

const std::string kSounds = std::string(HOP_SOURCE_DIR) + "/content/Sounds/";

std::vector<unsigned char> Bytes(const std::string& path) { return ReadSoundFile(path); }

std::string ErrorOf(std::span<const unsigned char> bytes) {
  try {
    DecodeSound(bytes, "test.ogg");
  } catch (const SoundError& e) {
    return e.what();
  }
  return "";
}

TEST(SoundDecoderTest, TheCommittedSoundsDecode) {
  for (const char* name : {"Hop", "Coin", "Trampoline", "Fall", "Lose", "Finish_1", "Finish_4", "Panel_In",
                           "Panel_Out", "Button_Tap"}) {
    const SoundClip clip = LoadSoundFile(kSounds + name + ".ogg");
    EXPECT_EQ(clip.channels, 1) << name;
    EXPECT_EQ(clip.sampleRate, 22050) << name;
    EXPECT_GT(clip.seconds(), 0.04) << name;
    EXPECT_LT(clip.seconds(), 3) << name;
    int peak = 0;
    for (const std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << name << " is audible";
  }
}

TEST(SoundDecoderTest, TheMusicStreamsAndLoops) {
  auto bytes = std::make_shared<const std::vector<unsigned char>>(Bytes(kSounds + "Music.ogg"));
  VorbisStream stream(bytes, "Music.ogg");
  EXPECT_EQ(stream.channels(), 1);
  EXPECT_EQ(stream.sampleRate(), 22050);
  // Twenty seconds out of a sixteen-second loop: it goes round without a gap.
  std::vector<std::int16_t> out(static_cast<std::size_t>(20 * stream.sampleRate()));
  EXPECT_EQ(stream.Read(out), out.size());
}

TEST(SoundDecoderTest, BrokenFilesAreClearErrorsNamingTheFile) {
  const std::vector<unsigned char> good = Bytes(kSounds + "Coin.ogg");
  std::vector<unsigned char> cut(good.begin(), good.begin() + 200);
  std::vector<unsigned char> scrambled = good;
  for (std::size_t i = 100; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5a;
  const std::string notSound = "just some text, not a sound";
  std::vector<unsigned char> wav = {'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A',
                                    'V', 'E', 'f', 'm', 't', ' ', 200, 0, 0,   0};
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"text", {notSound.begin(), notSound.end()}, "neither Ogg Vorbis nor WAV"},
      {"cut", cut, "sound file test.ogg: "},
      {"WAV chunk past the end", wav, "runs past the end"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.bytes);
    EXPECT_NE(error.find("test.ogg"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
  // Scrambled data decodes into noise or fails; either way it comes back.
  try {
    DecodeSound(scrambled, "test.ogg");
  } catch (const SoundError&) {
  }
}

TEST(SoundDecoderTest, FilesThatOnceBrokeTheDecoderAreRefusedCleanly) {
  // Found by fuzzing: a comment header claiming more comments than it holds
  // (the decoder read a list it had failed to make), and a codebook whose
  // error path lost memory (seen by the sanitizer build), and samples far out
  // of range (their conversion overflowed), and a codebook too large to count.
  for (const char* name :
       {"comment-list.ogg", "sparse-codebook.ogg", "loud-samples.ogg", "huge-codebook.ogg"}) {
    const std::string path = std::string(HOP_SOURCE_DIR) + "/tests/platform/audio/broken/" + name;
    try {
      const SoundClip clip = LoadSoundFile(path);
      EXPECT_GT(clip.samples.size(), 0u) << name;
    } catch (const SoundError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  std::vector<unsigned char> bytes =
      Bytes(std::string(HOP_SOURCE_DIR) + "/tests/platform/audio/broken/comment-list.ogg");
  EXPECT_NE(ErrorOf(bytes).find("broken comment header"), std::string::npos) << ErrorOf(bytes);
}

TEST(SoundDecoderTest, AWavFileDecodes) {
  // 16-bit mono, 8000 Hz, four samples.
  std::vector<unsigned char> wav = {'R', 'I', 'F',  'F',  44, 0, 0, 0,    'W',  'A',  'V',  'E',  'f',
                                    'm', 't', ' ',  16,   0,  0, 0, 1,    0,    1,    0,    0x40, 0x1f,
                                    0,   0,   0x80, 0x3e, 0,  0, 2, 0,    16,   0,    'd',  'a',  't',
                                    'a', 8,   0,    0,    0,  0, 0, 0xff, 0x7f, 0x01, 0x80, 0x10, 0};
  const SoundClip clip = DecodeSound(wav, "four.wav");
  EXPECT_EQ(clip.sampleRate, 8000);
  EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{0, 32767, -32767, 16}));
}

TEST(SoundDecoderTest, AMissingOrBrokenSoundLogsItsFileAndItsCueStaysSilent) {
  Log::Clear();
  Log::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("hop-sound-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "Broken.ogg") << "OggS but nothing more";
  auto device = std::make_unique<RecordingAudio>();
  RecordingAudio& played = *device;
  Audio::Use(std::move(device));
  Audio::SetSoundOn(true);

  EXPECT_FALSE(Audio::LoadSound("TestMissing", (dir / "Missing.ogg").string()));
  EXPECT_FALSE(Audio::LoadSound("TestBroken", (dir / "Broken.ogg").string()));
  EXPECT_TRUE(Audio::LoadSound("TestCoin", kSounds + "Coin.ogg"));
  const auto errors = Log::LinesOf(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find((dir / "Missing.ogg").string() + ": cannot be opened"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find((dir / "Broken.ogg").string()), std::string::npos) << errors[1];

  Audio::Play("TestMissing");
  Audio::Play("TestBroken");
  Audio::Play("TestCoin", 2.0f, 1.5f);
  ASSERT_EQ(played.played.size(), 1u);
  EXPECT_EQ(played.played[0].name, "TestCoin");
  EXPECT_EQ(played.played[0].volume, 1.0f) << "volume is kept within 0..1";
  EXPECT_EQ(played.played[0].pitch, 1.5f);
  Audio::SetSoundOn(false);
  Audio::Play("TestCoin");
  Audio::SetSoundOn(true);
  EXPECT_EQ(played.played.size(), 1u) << "sound off plays nothing";

  Audio::Use(nullptr);
  fs::remove_all(dir);
  Log::Clear();
}

}  // namespace
}  // namespace hop
