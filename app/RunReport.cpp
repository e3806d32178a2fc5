/*
 * Turns JSON values into text and puts them in files or on standard output. WriteReport checks
 * each step and tells its caller the outcome, while WritePictureReports works out file names from
 * the picture's name, the given path and the shot number.
 */
#include "app/RunReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "game/ui/ScreenReport.h"
#include "platform/text/Unicode.h"
#ifdef HOP_DESKTOP
#include "app/SceneOnScreen.h"
#endif

namespace hop {

std::string DumpJson(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteReport(const std::string& where, const std::string& text) {
  const bool toOutput = where == "-";
  std::FILE* out = toOutput ? stdout : std::fopen(where.c_str(), "wb");
  if (!out) {
    const std::string why = std::strerror(errno);
    std::fprintf(stderr, "cannot write the report to %s: %s\n", Unicode::ToValidUtf8(where).c_str(),
                 why.c_str());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // The flush stands first in the test so that it runs even after a short write.
  ok = std::fflush(out) == 0 && ok;
  // Taken now, before fclose can change errno.
  int error = ok ? 0 : errno;
  // fclose also runs after a failure, to release the file; standard output stays open.
  if (!toOutput && std::fclose(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    std::fprintf(stderr, "cannot write the report to %s: %s\n",
                 toOutput ? "standard output" : Unicode::ToValidUtf8(where).c_str(), std::strerror(error));
  }
  return ok;
}

void WritePictureReports(const std::string& png, int shot, const std::string& sceneOnScreen) {
  const std::size_t dot = png.rfind('.');
  std::ofstream(png.substr(0, dot) + ".json", std::ios::binary) << DumpJson(DescribeScreen(), 1);
#ifdef HOP_DESKTOP
  if (sceneOnScreen.empty()) return;
  std::string file = sceneOnScreen;
  // For shot 2, scene.json becomes scene-2.json; a negative shot keeps the name.
  if (shot >= 0) {
    const std::size_t dot = file.rfind('.');
    file.insert(dot == std::string::npos ? file.size() : dot, "-" + std::to_string(shot));
  }
  std::ofstream(file) << SceneOnScreen().dump(1) << "\n";
#else
  (void)shot;
  (void)sceneOnScreen;
#endif
}

}  // namespace hop
