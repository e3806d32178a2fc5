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
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/TextInput.h"

namespace hop {

namespace {

constexpr int kMouseFinger = 0;
constexpr float kFixedFrame = 1.0f / 60.0f;

// Window coordinates (top-left origin, screen units) to screen pixels
// (bottom-left origin, framebuffer pixels).
Vector2 ToScreen(GLFWwindow* window, double x, double y) {
  int w = 0, h = 0, fw = 0, fh = 0;
  glfwGetWindowSize(window, &w, &h);
  glfwGetFramebufferSize(window, &fw, &fh);
  const double sx = w > 0 ? static_cast<double>(fw) / w : 1, sy = h > 0 ? static_cast<double>(fh) / h : 1;
  return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
}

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
    Input::FingerMove(kMouseFinger, ToScreen(window, x, y));
    Input::FingerUp(kMouseFinger);
  }
}

void OnCursor(GLFWwindow* window, double x, double y) {
  if (mouseDown) Input::FingerMove(kMouseFinger, ToScreen(window, x, y));
}

void OnCharacter(GLFWwindow* /*window*/, unsigned int codepoint) {
  char utf8[4];
  int n = 0;
  if (codepoint < 0x80) {
    utf8[n++] = static_cast<char>(codepoint);
  } else if (codepoint < 0x800) {
    utf8[n++] = static_cast<char>(0xC0 | (codepoint >> 6));
    utf8[n++] = static_cast<char>(0x80 | (codepoint & 0x3F));
  } else if (codepoint < 0x10000) {
    utf8[n++] = static_cast<char>(0xE0 | (codepoint >> 12));
    utf8[n++] = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | (codepoint & 0x3F));
  } else {
    utf8[n++] = static_cast<char>(0xF0 | (codepoint >> 18));
    utf8[n++] = static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | (codepoint & 0x3F));
  }
  TextInput::Type(std::string_view(utf8, static_cast<std::size_t>(n)));
}

void OnKey(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/) {
  if (action == GLFW_RELEASE) return;
  if (key == GLFW_KEY_BACKSPACE) TextInput::Backspace();
  if ((key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) && action == GLFW_PRESS) TextInput::Submit();
}

void OnFramebufferSize(GLFWwindow* /*window*/, int width, int height) { Screen::SetSize(width, height); }

void OnGlfwError(int code, const char* what) { std::fprintf(stderr, "GLFW error %d: %s\n", code, what); }

// The back buffer as a PNG file.
bool WriteScreenshot(const std::string& path, int width, int height) {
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

int DesktopPlatform::Run(const DesktopOptions& options, std::unique_ptr<DrawStyle> style) {
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    std::fprintf(stderr, "desktop: no window system (is DISPLAY set?)\n");
    return 3;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_RESIZABLE, options.screenshot.empty() ? GLFW_TRUE : GLFW_FALSE);
  GLFWwindow* window =
      glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "desktop: cannot open a window with an OpenGL ES 3.0 context\n");
    glfwTerminate();
    return 3;
  }
  glfwMakeContextCurrent(window);
  // A screenshot run goes as fast as it can; play follows the display.
  glfwSwapInterval(options.screenshot.empty() ? 1 : 0);

  std::unique_ptr<GlRenderer> renderer;
  try {
    renderer = std::make_unique<GlRenderer>(std::move(style));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "desktop: %s\n", e.what());
    glfwDestroyWindow(window);
    glfwTerminate();
    return 3;
  }
  GlRenderer::Install(renderer.get());

  int width = 0, height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  Screen::SetSize(width, height);
  glfwSetFramebufferSizeCallback(window, OnFramebufferSize);
  glfwSetMouseButtonCallback(window, OnMouseButton);
  glfwSetCursorPosCallback(window, OnCursor);
  glfwSetCharCallback(window, OnCharacter);
  glfwSetKeyCallback(window, OnKey);

  Engine& engine = Engine::Get();
  int result = 0;
  const bool screenshot = !options.screenshot.empty();
  // The frames a picture is taken after, and their files.
  std::vector<std::pair<long long, std::string>> shots;
  if (screenshot && options.shotsAt.empty())
    shots.emplace_back(std::llround(options.seconds / kFixedFrame), options.screenshot);
  for (std::size_t i = 0; i < options.shotsAt.size(); ++i) {
    std::string file = options.screenshot;
    const std::size_t dot = file.rfind('.');
    file.insert(dot == std::string::npos ? file.size() : dot, "-" + std::to_string(i));
    shots.emplace_back(std::llround(options.shotsAt[i] / kFixedFrame), file);
  }
  std::size_t nextShot = 0;
  long long frame = 0;
  auto last = std::chrono::steady_clock::now();
  while (!glfwWindowShouldClose(window)) {
    glfwPollEvents();
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = std::chrono::duration<float>(now - last).count();
    last = now;
    if (options.beforeFrame) options.beforeFrame();
    engine.Frame(screenshot ? kFixedFrame : elapsed);
    if (options.afterFrame) options.afterFrame();
    ++frame;
    while (screenshot && nextShot < shots.size() && frame >= shots[nextShot].first) {
      const std::string& file = shots[nextShot++].second;
      if (!WriteScreenshot(file, Screen::width(), Screen::height())) {
        std::fprintf(stderr, "desktop: cannot write the screenshot to %s\n", file.c_str());
        result = 1;
      } else if (options.onShot) {
        options.onShot(file);
      }
    }
    if (screenshot && (nextShot >= shots.size() || result != 0)) break;
    glfwSwapBuffers(window);
  }

  engine.Quit();
  GlRenderer::Install(nullptr);
  renderer.reset();
  glfwDestroyWindow(window);
  glfwTerminate();
  return result;
}

}  // namespace hop
