// Which sound outputs the desktop game leaves out on a Linux machine: the
// kernel's, only where nothing could play through them (no card, ALSA and
// OpenAL as they come), over small made-up file trees; and the game's start
// on this machine, without the sound library's noise when it has no card.
#ifdef HOP_OPENAL
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/openal/OpenAlAudio.h"
#include "tests/pictures/WindowPictures.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

constexpr const char* kQuiet = "-alsa,-oss,-sndio,-null,-wave,";

struct Machine {
  const char* name;
  std::map<std::string, std::string> files;  // path -> text
  std::map<std::string, std::string> environment;
  bool quiet;
};

const std::map<std::string, std::string> kHome = {{"HOME", "/home/p"}};

TEST(QuietDriversTest, LeavesOutTheKernelOutputsOnlyWhereNothingCouldPlayThroughThem) {
  const std::string stock = "[general]\n#drivers =\n## channels:\n#channels =\n";
  const std::vector<Machine> machines = {
      {"no card, stock settings", {{"/etc/openal/alsoft.conf", stock}}, kHome, true},
      {"sound modules but no card", {{"/dev/snd/seq", ""}, {"/dev/snd/timer", ""}}, kHome, true},
      {"an empty output list", {{"/home/p/.alsoftrc", "[general]\ndrivers =\n"}}, kHome, true},
      {"a card", {{"/dev/snd/pcmC0D0p", ""}, {"/dev/snd/controlC0", ""}}, kHome, false},
      {"an OSS device", {{"/dev/dsp", ""}}, kHome, false},
      {"the player's output list", {}, {{"HOME", "/home/p"}, {"ALSOFT_DRIVERS", "pulse"}}, false},
      {"an output list left empty on purpose", {}, {{"HOME", "/home/p"}, {"ALSOFT_DRIVERS", ""}}, false},
      {"outputs named in the system file",
       {{"/etc/openal/alsoft.conf", "[general]\n  drivers = alsa,\n"}},
       kHome,
       false},
      {"outputs named in the user's file", {{"/home/p/.config/alsoft.conf", "drivers=pulse"}}, kHome, false},
      {"outputs named in XDG_CONFIG_DIRS",
       {{"/opt/cfg/alsoft.conf", "drivers = jack"}},
       {{"HOME", "/home/p"}, {"XDG_CONFIG_DIRS", "/usr/cfg:/opt/cfg"}},
       false},
      {"the user's ALSA file", {{"/home/p/.asoundrc", "pcm.!default bluealsa\n"}}, kHome, false},
      {"the user's ALSA file under XDG", {{"/home/p/.config/alsa/asoundrc", ""}}, kHome, false},
      {"the system's ALSA file", {{"/etc/asound.conf", ""}}, kHome, false},
      {"an ALSA plugin's settings", {{"/etc/alsa/conf.d/99-pipewire-default.conf", ""}}, kHome, false},
      {"ALSA settings elsewhere", {}, {{"HOME", "/home/p"}, {"ALSA_CONFIG_PATH", "/opt/alsa.conf"}}, false},
      {"a sndio server", {{"/tmp/sndio/sock0", ""}}, kHome, false},
      {"a remote sndio server", {}, {{"HOME", "/home/p"}, {"AUDIODEVICE", "snd@host/0"}}, false},
  };
  const fs::path base = fs::temp_directory_path() / ("hop-quiet-" + std::to_string(::getpid()));
  int n = 0;
  for (const Machine& machine : machines) {
    SCOPED_TRACE(machine.name);
    const fs::path root = base / std::to_string(n++);
    fs::create_directories(root / "home/p");
    for (const auto& [path, text] : machine.files) {
      fs::create_directories((root / path.substr(1)).parent_path());
      std::ofstream(root / path.substr(1)) << text;
    }
    const auto environment = [&](const char* name) -> const char* {
      const auto it = machine.environment.find(name);
      return it == machine.environment.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(OpenAlAudio::QuietDrivers(root.string(), environment), machine.quiet ? kQuiet : "");
  }
  fs::remove_all(base);
}

#if defined(HOP_DESKTOP) && defined(HOP_BINARY)
// The real game's window on this machine, as a player starts it: on one
// without a sound card nothing of the sound libraries reaches stderr, only
// the game's own one-line warning.
TEST(QuietDriversTest, TheWindowStartsWithoutSoundNoiseWhereThereIsNoCard) {
  // As the game sees this machine with no output list set (another test here may have set one).
  const auto environment = [](const char* name) -> const char* {
    return std::string(name) == "ALSOFT_DRIVERS" ? nullptr : std::getenv(name);
  };
  if (OpenAlAudio::QuietDrivers("", environment).empty())
    GTEST_SKIP() << "this machine has a sound card or sound settings of its own";
  DISPLAY_OR_SKIP(prefix);
  const fs::path png = fs::temp_directory_path() / ("hop-quiet-" + std::to_string(::getpid()) + ".png");
  const std::string command =
      WindowPictures::WithDisplay("env -u ALSOFT_DRIVERS -u ALSOFT_LOGLEVEL '" HOP_BINARY "' --screenshot '" +
                                      png.string() + "' --seconds 0.1 2>&1 >/dev/null",
                                  prefix);
  std::string err;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe)) err += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << err;
  }
  fs::remove(png);
  fs::remove(fs::path(png).replace_extension(".json"));
  EXPECT_NE(err.find("audio: no sound device opens; the game plays silent"), std::string::npos) << err;
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  EXPECT_EQ(err.find("AL lib"), std::string::npos) << err;
}
#endif

}  // namespace
}  // namespace hop
#endif
