// The OpenAL backend on OpenAL Soft's null output (no sound card is needed):
// sounds take voices and the oldest gives way when all are busy, the music
// streams on as frames go by, and a pause holds everything.
#ifdef HOP_OPENAL
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/SoundDecoder.h"
#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/core/Log.h"

namespace hop {
namespace {

class OpenAlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // OpenAL Soft's output that writes nowhere, so the test needs no sound card.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    audio = OpenAlAudio::Open();
    if (!audio) GTEST_SKIP() << "OpenAL Soft has no null output here";
  }
  std::unique_ptr<OpenAlAudio> audio;
};

SoundClip Tone(double seconds) {
  SoundClip clip;
  clip.sampleRate = 22050;
  clip.samples.assign(static_cast<std::size_t>(seconds * clip.sampleRate), 1000);
  return clip;
}

TEST_F(OpenAlAudioTest, SoundsTakeVoicesAndTheOldestGivesWay) {
  audio->AddSound("long", Tone(5));
  audio->Play("unknown", 1, 1);
  EXPECT_EQ(audio->VoicesPlaying(), 0);
  for (int i = 0; i < OpenAlAudio::kVoices + 3; ++i) audio->Play("long", 0.5f, 1 + i * 0.01f);
  EXPECT_EQ(audio->VoicesPlaying(), OpenAlAudio::kVoices);
}

TEST_F(OpenAlAudioTest, MusicStreamsAndPausesWithTheGame) {
  const std::string path = std::string(HOP_SOURCE_DIR) + "/content/Sounds/Music.ogg";
  audio->PlayMusic("Music", std::make_shared<const std::vector<unsigned char>>(ReadSoundFile(path)), 0.5f);
  audio->AddSound("long", Tone(5));
  audio->Play("long", 1, 1);
  // More than the queued second of music plays by, refilled frame by frame.
  for (int i = 0; i < 40; ++i) {
    audio->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  EXPECT_GT(audio->musicRefills(), 0);
  EXPECT_TRUE(audio->MusicPlaying());
  audio->SetPaused(true);
  audio->Play("long", 1, 1);
  EXPECT_EQ(audio->VoicesPlaying(), 1) << "a paused device starts nothing";
  audio->SetPaused(false);
  audio->StopMusic();
  audio->Update();
  EXPECT_FALSE(audio->MusicPlaying());
  EXPECT_EQ(Log::LinesOf(LogLevel::Warning).size(), 0u);
}

}  // namespace
}  // namespace hop
#endif
