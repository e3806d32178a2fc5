// The recording sound and haptic devices count every request but keep only
// the latest ones, so a whole session's requests never pile up in memory.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"

namespace hop {
namespace {

TEST(RecordingDevicesTest, EveryRequestIsCountedAndOnlyTheLatestAreKept) {
  constexpr int kRequests = 20000;
  RecordingAudio audio;
  HapticDevice haptics;
  for (int i = 0; i < kRequests; ++i) {
    audio.Play(i % 2 ? "Hop" : "Coin", 1, 1 + static_cast<float>(i) / kRequests);
    haptics.Vibrate(i % 2 ? "JumpHaptic" : "PickUpHaptic", {i});
  }
  EXPECT_EQ(audio.Counts().at("Hop") + audio.Counts().at("Coin"), kRequests);
  EXPECT_EQ(haptics.Counts().at("JumpHaptic") + haptics.Counts().at("PickUpHaptic"), kRequests);
  ASSERT_EQ(audio.played.size(), RecordingAudio::kMaxKept);
  ASSERT_EQ(haptics.pulses().size(), HapticDevice::kMaxKept);
  // The newest last, in order.
  EXPECT_EQ(audio.played.back().name, "Hop");
  EXPECT_FLOAT_EQ(audio.played.back().pitch, 1 + static_cast<float>(kRequests - 1) / kRequests);
  EXPECT_EQ(haptics.pulses().back().patternMs, std::vector<int>{kRequests - 1});
  EXPECT_EQ(haptics.pulses().front().patternMs,
            std::vector<int>{kRequests - static_cast<int>(HapticDevice::kMaxKept)});
}

}  // namespace
}  // namespace hop
