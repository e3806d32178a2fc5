// Plays the window manager to the desktop window: after a moment it minimises
// the window (unmapped, WM_STATE iconic, as a window manager does) for a few
// seconds, restores it, lets it run a moment and closes it (WM_DELETE_WINDOW).
// A long tone plays on the window's sound device meanwhile (OpenAL Soft's null
// output, so no sound card is needed). Prints, as JSON, what the game's clock
// and the tone did around each change and whether the sound device was
// closed when the window was.
//   hop_minimised_window SECONDS_MINIMISED
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopPlatform.h"
#include "tests/programs/WindowManager.h"
#ifdef HOP_OPENAL
#include <AL/al.h>
#include <AL/alc.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
  using namespace hop;
  if (argc != 2) {
    std::fprintf(stderr, "usage: hop_minimised_window SECONDS_MINIMISED\n");
    return 2;
  }
  WindowManager windowManager(std::atof(argv[1]));
  // Sound that needs no sound card.
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  Engine& engine = Engine::Get();
  const auto start = Clock::now();
  nlohmann::json report = {{"changes", nlohmann::json::array()}};
  long long frames = 0;
  bool afterChange = false;
  bool notX11 = false;
#ifdef HOP_OPENAL
  ALuint tone = 0, toneBuffer = 0;
#endif
  const auto toneOffset = [&]() -> nlohmann::json {
#ifdef HOP_OPENAL
    if (!tone) return nullptr;
    ALint offset = 0;
    alGetSourcei(tone, AL_SAMPLE_OFFSET, &offset);
    return offset;
#else
    return nullptr;
#endif
  };

  App app;
  app.name = "Minimised window";
  app.start = [&] {
#ifdef HOP_OPENAL
    if (ALCcontext* context = alcGetCurrentContext()) {
      ALCdevice* device = alcGetContextsDevice(context);
      report["device_pause"] = alcIsExtensionPresent(device, "ALC_SOFT_pause_device") == ALC_TRUE;
      constexpr int kRate = 22050;
      std::vector<ALshort> samples(static_cast<std::size_t>(kRate) * 30, 1000);
      alGenBuffers(1, &toneBuffer);
      alBufferData(toneBuffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * 2),
                   kRate);
      alGenSources(1, &tone);
      alSourcei(tone, AL_BUFFER, static_cast<ALint>(toneBuffer));
      alSourcePlay(tone);
      report["tone_rate"] = kRate;
    }
#endif
    // Each pause and resume, with the game time, the wall time and the tone's
    // place when it came, and the frames run since the last change.
    engine.onPauseChanged.Subscribe([&](bool paused) {
      report["changes"].push_back({{"paused", paused},
                                   {"game", engine.time()},
                                   {"wall", Since(start)},
                                   {"frames_since_last", frames},
                                   {"tone", toneOffset()}});
      frames = 0;
      afterChange = true;
    });
  };
  app.afterFrame = [&] {
    ++frames;
    if (frames == 10 && !windowManager.Start(glfwGetCurrentContext())) {
      notX11 = true;
      glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_TRUE);
    }
    // The first frame after each change: where the game's clock stands.
    if (afterChange) {
      afterChange = false;
      report["changes"].back()["next_frame_game"] = engine.time();
      report["changes"].back()["next_frame_wall"] = Since(start);
    }
  };
  app.stop = [&] {
    report["game_end"] = engine.time();
    report["wall_end"] = Since(start);
#ifdef HOP_OPENAL
    if (tone) {
      alDeleteSources(1, &tone);
      alDeleteBuffers(1, &toneBuffer);
    }
#endif
  };
  app.desktop.width = 360;
  app.desktop.height = 640;
  // A window that is never restored or closed ends the program as a failure.
  std::thread([seconds = std::atof(argv[1])] {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds + 60));
    std::fprintf(stderr, "hop_minimised_window: the window never closed\n");
    std::_Exit(4);
  }).detach();
  const RunResult run = DesktopPlatform::Run(app);
  windowManager.Join();
  // No window here, or not one this program can play the window manager to.
  if (run.status == RunStatus::NoWindow || notX11) return 3;
  report["frames"] = run.frames;
#ifdef HOP_OPENAL
  // The sound device went with the window.
  report["sound_closed"] = alcGetCurrentContext() == nullptr;
#endif
  std::printf("%s\n", report.dump(1).c_str());
  return 0;
}
