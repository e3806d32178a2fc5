// Desktop platform on GLFW: window, GLES 3 context through EGL, mouse and
// keyboard input, the frame loop and the screenshot mode. Linux first; the
// EGL context needs Mesa (llvmpipe under Xvfb). See DesktopPlatform.h.
#include "platform/desktop/DesktopPlatform.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameStep.h"
#include "platform/core/Log.h"
#include "platform/core/WarmUp.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/storage/FileStorage.h"
#include "platform/text/Unicode.h"
#include "platform/ui/TextInput.h"
#ifdef HOP_OPENAL
#include "platform/audio/openal/OpenAlAudio.h"
#endif

namespace hop {

namespace {

constexpr int kMouseFinger = 0;
constexpr float kFixedFrame = 1.0f / 60.0f;
// Time each frame gives to the work start-up left for later, in ms.
constexpr double kWarmUpMs = 10;
// How long a minimised window sleeps between looks at its events, in s.
constexpr double kPausedWait = 0.25;

// Window coordinates (top-left origin, screen units) to screen pixels
// (bottom-left origin, framebuffer pixels).
Vector2 ToScreen(GLFWwindow* window, double x, double y) {
  int w = 0, h = 0, fw = 0, fh = 0;
  glfwGetWindowSize(window, &w, &h);
  glfwGetFramebufferSize(window, &fw, &fh);
  // The two sizes differ on scaled displays: with an 800x600 window on a 1600x1200 framebuffer,
  // the point (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window of zero size keeps a
  // scale of 1, which avoids a division by zero.
  const double sx = w > 0 ? static_cast<double>(fw) / w : 1, sy = h > 0 ? static_cast<double>(fh) / h : 1;
  return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
}

// Whether the left button's press was seen; the callbacks share it, so hovering and a release
// without a press report nothing.
bool mouseDown = false;

void OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(window, &x, &y);
  if (action == GLFW_PRESS) {
    mouseDown = true;
    Input::FingerDown(kMouseFinger, ToScreen(window, x, y));
  } else if (action == GLFW_RELEASE && mouseDown) {
    mouseDown = false;
    // FingerUp carries no position and a lifted finger ignores moves, so the release point has to
    // be sent first.
    Input::FingerMove(kMouseFinger, ToScreen(window, x, y));
    Input::FingerUp(kMouseFinger);
  }
}

void OnCursor(GLFWwindow* window, double x, double y) {
  if (mouseDown) Input::FingerMove(kMouseFinger, ToScreen(window, x, y));
}

void OnCharacter(GLFWwindow* /*window*/, unsigned int codepoint) {
  std::string text;
  Unicode::AppendUtf8(text, static_cast<char32_t>(codepoint));
  TextInput::Type(text);
}

// The keys the game plays with; others are none of its business.
Keyboard::Key GameKey(int key) {
  switch (key) {
    case GLFW_KEY_SPACE:
      return Keyboard::Key::Space;
    case GLFW_KEY_UP:
      return Keyboard::Key::Up;
    case GLFW_KEY_DOWN:
      return Keyboard::Key::Down;
    case GLFW_KEY_LEFT:
      return Keyboard::Key::Left;
    case GLFW_KEY_RIGHT:
      return Keyboard::Key::Right;
    case GLFW_KEY_ESCAPE:
      return Keyboard::Key::Escape;
    case GLFW_KEY_P:
      return Keyboard::Key::P;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
      return Keyboard::Key::Enter;
    case GLFW_KEY_TAB:
      return Keyboard::Key::Tab;
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT:
      return Keyboard::Key::Shift;
    default:
      return Keyboard::Key::Count;
  }
}

void OnKey(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/) {
  // While a text field is edited the keys are its own, not the game's.
  if (TextInput::keyboardOpen()) {
    if (action == GLFW_RELEASE) return;
    if (key == GLFW_KEY_BACKSPACE) TextInput::Backspace();
    if ((key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) && action == GLFW_PRESS) TextInput::Submit();
    return;
  }
  if (action == GLFW_PRESS) Keyboard::KeyDown(GameKey(key));
  if (action == GLFW_RELEASE) Keyboard::KeyUp(GameKey(key));
}

// A window switched away from hears no key-ups: nothing stays held, and the
// game is told (a race pauses).
void OnFocus(GLFWwindow* /*window*/, int focused) {
  if (focused != GLFW_TRUE) Keyboard::ReleaseAll();
  Engine::Get().SetFocused(focused == GLFW_TRUE);
}

void OnFramebufferSize(GLFWwindow* /*window*/, int width, int height) { Screen::SetSize(width, height); }

// The game pauses while its window is minimised, as a page does while it is
// hidden: no game time passes and the sound holds, until the window is back.
void OnIconify(GLFWwindow* /*window*/, int iconified) {
  const bool paused = iconified == GLFW_TRUE;
  if (paused == Engine::Get().paused()) return;
  Engine::Get().SetPaused(paused);
  Log::Info(paused ? "desktop: window minimised, game paused" : "desktop: window restored, game resumed");
}

void OnGlfwError(int code, const char* what) { std::fprintf(stderr, "GLFW error %d: %s\n", code, what); }

// The back buffer as a PNG file.
bool WriteScreenshot(const std::string& path, int width, int height) {
  // Four bytes a pixel and rows without padding, so pixel i starts at byte i * 4; the alpha read
  // back is dropped and set to 1.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  // Both GL and textures keep row 0 at the bottom.
  Texture image(width, height, TextureFormat::RGB24);
  std::vector<Color> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = {bytes[i * 4] / 255.0f, bytes[i * 4 + 1] / 255.0f, bytes[i * 4 + 2] / 255.0f, 1};
  image.SetPixels(pixels);
  const std::vector<std::uint8_t> png = image.EncodeToPNG();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace

RunResult DesktopPlatform::Run(const App& app) {
  const App::Desktop& options = app.desktop;
  RunResult result;
#ifdef HOP_OPENAL
  // Before the window's driver starts its threads.
  OpenAlAudio::LeaveOutUnplayableOutputs();
#endif
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    std::fprintf(stderr, "desktop: no window system (is DISPLAY set?)\n");
    result.status = RunStatus::NoWindow;
    return result;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_RESIZABLE, options.screenshot.empty() ? GLFW_TRUE : GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(options.width, options.height, app.name.c_str(), nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "desktop: cannot open a window with an OpenGL ES 3.0 context\n");
    glfwTerminate();
    result.status = RunStatus::NoWindow;
    return result;
  }
  glfwMakeContextCurrent(window);
  // A screenshot run goes as fast as it can; play follows the display.
  glfwSwapInterval(options.screenshot.empty() ? 1 : 0);

  std::unique_ptr<GlRenderer> renderer;
  try {
    renderer = app.drawStyle ? std::make_unique<GlRenderer>(app.drawStyle()) : std::make_unique<GlRenderer>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "desktop: %s\n", e.what());
    glfwDestroyWindow(window);
    glfwTerminate();
    result.status = RunStatus::NoWindow;
    return result;
  }
  renderer->SetDrawModels(!app.desktop.boxes);
  renderer->SetDrawParticles(app.desktop.particles);
  GlRenderer::Install(renderer.get());

  int width = 0, height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  Screen::SetSize(width, height);
  glfwSetFramebufferSizeCallback(window, OnFramebufferSize);
  glfwSetMouseButtonCallback(window, OnMouseButton);
  glfwSetCursorPosCallback(window, OnCursor);
  glfwSetCharCallback(window, OnCharacter);
  glfwSetKeyCallback(window, OnKey);
  glfwSetWindowIconifyCallback(window, OnIconify);
  // A picture run plays by itself: where the focus goes is no concern of it.
  if (options.screenshot.empty()) glfwSetWindowFocusCallback(window, OnFocus);

  UseDataFolder(app.dataFolder);
#ifdef HOP_OPENAL
  // Sound where the machine has a device; without one the game stays silent
  // (the recorder).
  if (auto speakers = OpenAlAudio::Open()) Audio::Use(std::move(speakers));
#endif
  if (app.start) app.start();

  Engine& engine = Engine::Get();
  const double startTime = engine.time();
  const bool screenshot = !options.screenshot.empty();
  // The frames a picture is taken after, their files and their places in
  // shotsAt (-1: the one screenshot).
  struct Shot {
    long long frame;
    std::string file;
    int index;
  };
  std::vector<Shot> shots;
  if (screenshot && options.shotsAt.empty())
    shots.push_back({std::llround(options.seconds / kFixedFrame), options.screenshot, -1});
  for (std::size_t i = 0; i < options.shotsAt.size(); ++i) {
    std::string file = options.screenshot;
    const std::size_t dot = file.rfind('.');
    file.insert(dot == std::string::npos ? file.size() : dot, "-" + std::to_string(i));
    shots.push_back({std::llround(options.shotsAt[i] / kFixedFrame), file, static_cast<int>(i)});
  }
  std::size_t nextShot = 0;
  auto last = std::chrono::steady_clock::now();
  while (!glfwWindowShouldClose(window)) {
    // A minimised window draws nothing and waits for its events (its
    // restoring, its closing) instead of spinning.
    const bool wasPaused = engine.paused();
    if (wasPaused) {
      glfwWaitEventsTimeout(kPausedWait);
    } else {
      glfwPollEvents();
    }
    const auto now = std::chrono::steady_clock::now();
    float elapsed = std::chrono::duration<float>(now - last).count();
    last = now;
    if (engine.paused()) continue;
    // The time spent minimised is not game time: the game goes on where it
    // stopped, with an ordinary frame.
    if (wasPaused) elapsed = kFixedFrame;
    // Work left from start-up, a slice a frame. Pictures of fixed frames take
    // one step a frame, not a slice of wall-clock time: what is made when (the
    // glyphs' places in their atlas, and so their edges' last bits) is then
    // the same however busy the machine is.
    StepFrame(app, screenshot ? kFixedFrame : elapsed, screenshot ? 0 : kWarmUpMs);
    ++result.frames;
    while (screenshot && nextShot < shots.size() && result.frames >= shots[nextShot].frame) {
      const Shot& shot = shots[nextShot++];
      if (!WriteScreenshot(shot.file, Screen::width(), Screen::height())) {
        std::fprintf(stderr, "desktop: cannot write the screenshot to %s\n", shot.file.c_str());
        result.status = RunStatus::ScreenshotFailed;
      } else if (options.onShot) {
        options.onShot(shot.file, shot.index);
      }
    }
    if (screenshot && (nextShot >= shots.size() || result.status != RunStatus::Ran)) break;
    glfwSwapBuffers(window);
  }

  result.gameSeconds = engine.time() - startTime;
  if (app.stop) app.stop();
  engine.Quit();
  // The sound device closes with the window, not when the process ends.
  Audio::Use(nullptr);
  // A window closed while minimised leaves the engine running, as it found it.
  engine.SetPaused(false);
  GlRenderer::Install(nullptr);
  renderer.reset();
  glfwDestroyWindow(window);
  glfwTerminate();
  return result;
}

}  // namespace hop
