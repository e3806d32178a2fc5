// Helpers of the tests that look at what the desktop window draws: running a
// drawing program where a display can be reached (a virtual one of its own
// when there is none), reading its PNG, cutting rectangles out of it
// and reading text from them with tesseract.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/input/Screen.h"
#include "platform/render/Texture.h"

// Skips the calling test in a build without the desktop window.
#ifdef HOP_DESKTOP
#define SKIP_WITHOUT_WINDOW()
#else
#define SKIP_WITHOUT_WINDOW() GTEST_SKIP() << "this build has no desktop window"
#endif

// Skips the calling test where the window cannot be drawn (no window in this
// build, or no display to reach); else declares `prefix`, the command prefix
// that reaches a display.
#define DISPLAY_OR_SKIP(prefix)                                                       \
  SKIP_WITHOUT_WINDOW();                                                              \
  bool prefix##Available = false;                                                     \
  const std::string prefix = ::hop::WindowPictures::DisplayPrefix(prefix##Available); \
  if (!prefix##Available) GTEST_SKIP() << "no DISPLAY and no Xvfb"

namespace hop::WindowPictures {

namespace fs = std::filesystem;

// A new, empty folder for one test's files under the temporary folder, named
// after `name` and this process (what an earlier run left there is removed).
inline fs::path FreshFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("hop-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The command prefix that reaches a display, or "" with `available` false
// when there is none to reach. Without a DISPLAY each command gets a virtual
// screen of its own (scripts/with_screen), whose server takes a free display
// number safely: tests running side by side never share one by chance.
inline std::string DisplayPrefix(bool& available) {
  const char* display = std::getenv("DISPLAY");
  available = true;
  if (display && *display) return "";
  if (std::system("command -v Xvfb >/dev/null 2>&1") == 0) return "'" HOP_SOURCE_DIR "/scripts/with_screen' ";
  available = false;
  return "";
}

// `command` (already quoted) as run with a display. The GL driver unloads
// itself at shutdown, leaving its own allocations unreachable; the leak
// checker would blame them on the game, so it is off for these children (the
// headless tests keep it on for the game's code).
inline std::string WithDisplay(const std::string& command, const std::string& prefix) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' " + prefix + command;
}

// Runs `command` (already quoted) with a display; false when it failed.
inline bool RunWithDisplay(const std::string& command, const std::string& prefix) {
  return std::system(WithDisplay(command, prefix).c_str()) == 0;
}

// A pixel's colour in 0-255 steps.
struct Rgb {
  int r = 0, g = 0, b = 0;
  auto operator<=>(const Rgb&) const = default;
};

// The colour of the pixel at (x, y), y up.
inline Rgb At(const Texture& image, int x, int y) {
  const Color c = image.GetPixel(x, y);
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// How far apart two colours are: the differences of r, g and b summed, in
// 0-255 steps (0 to 765).
inline int Distance(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
inline int Distance(const Color& a, const Color& b) {
  return static_cast<int>(
      std::lround((std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) * 255));
}

// A rectangle of whole pixels, y up, its ends excluded.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return std::max(0, x1 - x0); }
  int height() const { return std::max(0, y1 - y0); }
  int area() const { return width() * height(); }
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The rectangle of the first element of a screenshot's report whose path
// ends with `pathEnd` (pixels from the bottom-left); empty when none is drawn.
inline Rect ElementRect(const nlohmann::json& shot, const std::string& pathEnd) {
  for (const auto& e : shot["elements"])
    if (e["path"].get<std::string>().ends_with(pathEnd)) {
      const auto& r = e["rect"];
      return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
  return {0, 0, 0, 0};
}

// The share of the pixels in `r` (pixels from the bottom-left, clipped to the
// picture) for which `test` holds; 0 for an empty rectangle.
template <class Test>
double ShareOf(const Texture& image, const Rect& r, Test&& test) {
  const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
  const int x1 = std::min(image.Width(), static_cast<int>(r.xMax())),
            y1 = std::min(image.Height(), static_cast<int>(r.yMax()));
  int hits = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      ++all;
      hits += test(image.GetPixel(x, y)) ? 1 : 0;
    }
  return all ? static_cast<double>(hits) / all : 0.0;
}

// A rectangle of a screenshot's report ({x, y, width, height} in pixels from
// the bottom-left) as whole pixels inside the picture; empty for none.
inline PixelRect Clamp(const nlohmann::json& rect, const Texture& image) {
  if (rect.is_null()) return {};
  const float x = rect["x"], y = rect["y"], w = rect["width"], h = rect["height"];
  return {std::clamp(static_cast<int>(x), 0, image.Width()),
          std::clamp(static_cast<int>(y), 0, image.Height()),
          std::clamp(static_cast<int>(x + w), 0, image.Width()),
          std::clamp(static_cast<int>(y + h), 0, image.Height())};
}

inline bool Load(const fs::path& png, Texture& image) {
  std::ifstream in(png, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  return image.LoadImage(bytes) && image.Width() > 0;
}

// How much lighter one colour looks than another, as the ratio of their
// relative luminances (each plus a little stray light): 1 is no contrast,
// 3 what a shape needs to read against another, 4.5 a small text's least,
// 21 white on black.
inline double Contrast(const Color& a, const Color& b) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  auto luminance = [&](const Color& c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
  return std::max(la, lb) / std::min(la, lb);
}

inline bool HaveTesseract() { return std::system("command -v tesseract >/dev/null 2>&1") == 0; }

// The picture with its pixels near `ink` (within `near`, the difference of
// r, g and b summed in 0-255 steps) in black and all others in white: an
// outlined text in its fill alone, which tesseract reads where the outline
// would make hollow shapes of its letters.
inline Texture InkOnly(const Texture& image, const Color& ink, int near = 90) {
  Texture out(image.Width(), image.Height(), TextureFormat::RGB24);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Color c = image.GetPixel(x, y);
      const float off = (std::abs(c.r - ink.r) + std::abs(c.g - ink.g) + std::abs(c.b - ink.b)) * 255;
      const float v = off < static_cast<float>(near) ? 0.0f : 1.0f;
      out.SetPixel(x, y, {v, v, v, 1});
    }
  return out;
}

// What tesseract reads as one line in a rectangle of the picture (pixels,
// y up), cut `inset` of its width and height in from each side (so a
// button's own edges stay out), blown up twice and padded with its corner's
// colour; surrounding white space removed. `language` is a tesseract
// language ("nld" knows the diaeresis of "Zoë", which "eng" reads as an e).
// `brightInk` keeps only near-white pixels, as black on white: a white text
// with a dark outline otherwise reads as hollow shapes. `word` reads it as
// one word (tesseract's page mode 8), which suits a short token such as "#1"
// that the line mode misreads.
inline std::string Read(const Texture& image, Rect r, const fs::path& dir, const std::string& name,
                        Vector2 inset = {0, 0}, const std::string& language = "eng", bool brightInk = false,
                        bool word = false) {
  r = {r.x + r.width * inset.x, r.y + r.height * inset.y, r.width * (1 - 2 * inset.x),
       r.height * (1 - 2 * inset.y)};
  const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
  const int x1 = std::min(image.Width(), static_cast<int>(r.xMax())),
            y1 = std::min(image.Height(), static_cast<int>(r.yMax()));
  if (x1 <= x0 || y1 <= y0) return "";
  constexpr int kZoom = 2, kPad = 24;
  Texture crop((x1 - x0) * kZoom + 2 * kPad, (y1 - y0) * kZoom + 2 * kPad, TextureFormat::RGB24);
  const Color edge = image.GetPixel(x0, y0);
  for (int y = 0; y < crop.Height(); ++y)
    for (int x = 0; x < crop.Width(); ++x) {
      const int sx = x0 + (x - kPad) / kZoom, sy = y0 + (y - kPad) / kZoom;
      const bool in = x >= kPad && y >= kPad && sx < x1 && sy < y1;
      Color c = in ? image.GetPixel(sx, sy) : edge;
      if (brightInk) {
        const float ink = (c.r + c.g + c.b) / 3 > 0.85f ? 0.0f : 1.0f;
        c = {ink, ink, ink, 1};
      }
      crop.SetPixel(x, y, c);
    }
  const fs::path png = dir / (name + ".png");
  const std::vector<std::uint8_t> bytes = crop.EncodeToPNG();
  std::ofstream(png, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const std::string command = "tesseract '" + png.string() + "' stdout --psm " + (word ? "8" : "7") + " -l " +
                              language + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  const auto first = out.find_first_not_of(" \t\r\n\f");
  if (first == std::string::npos) return "";
  return out.substr(first, out.find_last_not_of(" \t\r\n\f") - first + 1);
}

}  // namespace hop::WindowPictures
