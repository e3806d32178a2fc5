// The desktop window minimised as a player does it, through the window
// system's own events (hop_minimised_window plays the window manager): no game time
// passes and the sound holds while it is down, the game goes on where it was
// when it comes back, and the sound device closes with the window.
#if defined(HOP_DESKTOP) && defined(HOP_MINIMISED_WINDOW)
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/pictures/WindowPictures.h"

namespace hop {
namespace {

constexpr double kMinimisedSeconds = 3;

TEST(DesktopMinimiseTest, TheGameHoldsWhileMinimisedAndGoesOnWhereItWas) {
  DISPLAY_OR_SKIP(prefix);
  const std::string command = WindowPictures::WithDisplay(
      "'" HOP_MINIMISED_WINDOW "' " + std::to_string(kMinimisedSeconds) + " 2>/dev/null", prefix);
  std::string out;
  int status = -1;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    status = ::pclose(pipe);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no window opens here";
  ASSERT_EQ(status, 0) << out;
  const nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << out;
  SCOPED_TRACE(report.dump(1));
  const nlohmann::json& changes = report["changes"];
  ASSERT_EQ(changes.size(), 2u) << "one pause and one resume";
  const nlohmann::json &down = changes[0], &up = changes[1];
  EXPECT_TRUE(down["paused"].get<bool>());
  EXPECT_FALSE(up["paused"].get<bool>());
  EXPECT_GT(down["game"].get<double>(), 0.2) << "the game ran before it was minimised";
  const double wallDown = up["wall"].get<double>() - down["wall"].get<double>();
  EXPECT_GT(wallDown, kMinimisedSeconds - 0.5);
  EXPECT_EQ(up["frames_since_last"].get<long long>(), 0) << "no frame runs while minimised";
  // From the last frame before to the first frame after: one ordinary frame at most.
  EXPECT_LT(up["next_frame_game"].get<double>() - down["game"].get<double>(), 0.1);
  // Afterwards the game keeps the wall clock's pace again.
  const double gameAfter = report["game_end"].get<double>() - up["game"].get<double>();
  const double wallAfter = report["wall_end"].get<double>() - up["wall"].get<double>();
  EXPECT_GT(gameAfter, 0.5 * wallAfter);
  EXPECT_LT(gameAfter, wallAfter + 0.05);

  if (!report.contains("sound_closed")) return;  // a build without sound
  EXPECT_TRUE(report["sound_closed"].get<bool>()) << "the sound device closes with the window";
  if (!report.value("device_pause", false) || down["tone"].is_null()) return;
  // The tone holds its place while the window is down.
  const double toneDown =
      (up["tone"].get<double>() - down["tone"].get<double>()) / report["tone_rate"].get<double>();
  EXPECT_LT(toneDown, 0.1);
  EXPECT_GT(down["tone"].get<double>(), 0) << "the tone played before";
}

}  // namespace
}  // namespace hop
#endif
