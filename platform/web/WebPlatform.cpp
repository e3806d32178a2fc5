#include "platform/web/WebPlatform.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameStep.h"
#include "platform/core/Log.h"
#include "platform/core/WarmUp.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/net/Share.h"
#include "platform/render/RenderScale.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebKeyboard.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebShare.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebTouches.h"

// The page's side of these, in JavaScript: platform/web/js/query.js.
// Module.hopQuery(text) for tests: hands the text to the program and parses
// its JSON answer.
extern "C" void hop_query_install();
extern "C" int hop_query_text_length();
extern "C" void hop_query_text(char* buffer, int size);
extern "C" void hop_query_answer(const char* json);
// The hosting page's side (platform/web/js/shell.js): events out, its pause in.
extern "C" void hop_shell_raise(const char* name, const char* detailJson);
extern "C" int hop_shell_host_paused();
extern "C" int hop_page_home_hint(const char* text);
extern "C" int hop_storage_persist();

namespace hop {
namespace {

struct Box {
  double left = 0, top = 0, cssWidth = 1, cssHeight = 1, ratio = 1;
};

// The most a canvas renders at: phones of ratio 3 draw at 2 (and lower when
// frames run long), which keeps the picture sharp at a fraction of the cost.
constexpr float kMaxPixelRatio = 2;
// Time each frame gives to the work start-up left for later, in ms.
constexpr double kWarmUpMs = 10;
// At most this many frames of the first scenes' loading follow each other at
// once (it needs about five).
constexpr int kQuickFrames = 60;

struct State {
  std::string canvas;
  App app;  // the hooks the page calls for as long as it lives
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  Box box;
  int width = 0, height = 0;              // the screen in device pixels
  int bufferWidth = 0, bufferHeight = 0;  // the canvas's drawing buffer
  RenderScale scale{{.minRatio = 1, .maxRatio = kMaxPixelRatio}};
  double fixedRatio = 0;    // ?scale=R draws at R always (pictures that compare); 0 adapts
  bool hidden = false;      // the page is hidden
  bool hostPaused = false;  // the hosting page asked for a pause (hop:pause)
  bool started = false;     // the renderer made (or tried) for the first frame that draws
  bool drawn = false;
  // The page's clock not yet handed to the game: frames are played in whole
  // 1/960 s, the rest carried to the next frame, so a race record keeps a
  // frame's time in a few bits (game/flow/RaceRecord.h).
  double clockCarryMs = 0;
  bool quickFrames = false;  // frames as soon as the last one ends, not at the display's rate
  int heldFrames = 0;        // frames run while the first scenes load
  WebTouches touches;
  double lastTime = 0;
  std::unique_ptr<GlRenderer> renderer;
  bool contextLost = false, contextRestored = false;
  std::vector<std::string> scenes;  // loaded at the end of the last frame, for the marks
  bool warmedUp = false;
};
std::unique_ptr<State> gState;

Vector2 ToScreen(double clientX, double clientY) {
  const Box& b = gState->box;
  const double sx = gState->width / b.cssWidth, sy = gState->height / b.cssHeight;
  return {static_cast<float>((clientX - b.left) * sx),
          static_cast<float>(gState->height - (clientY - b.top) * sy)};
}

// The game pauses while the page is hidden or its host asks, until neither
// holds, and goes on where it was: the time it spent away is not game time.
void ApplyPause() {
  State& s = *gState;
  Engine::Get().SetPaused(s.hidden || s.hostPaused);
}

void SetHidden(bool hidden) {
  State& s = *gState;
  if (hidden == s.hidden) return;
  s.hidden = hidden;
  ApplyPause();
  Log::Info(hidden ? "WebPlatform: page hidden" : "WebPlatform: page shown");
}

void SetHostPaused(bool paused) {
  State& s = *gState;
  if (paused == s.hostPaused) return;
  s.hostPaused = paused;
  if (paused && s.app.web.hostPause) s.app.web.hostPause(true);
  ApplyPause();
  if (!paused && s.app.web.hostPause) s.app.web.hostPause(false);
  Log::Info(paused ? "WebPlatform: the hosting page paused the game"
                   : "WebPlatform: the hosting page resumed it");
}

// The canvas's drawing buffer at the render scale's ratio (never above the
// device's own): the screen keeps its device pixels, the picture is
// stretched over them.
void UpdateBuffer() {
  State& s = *gState;
  // Until the game draws, the page's small backdrop stays: a drawing buffer
  // of the screen's size is made (its allocation waited for) only for the
  // first frame that draws.
  if (!s.started) return;
  const double ratio = std::min<double>(s.fixedRatio > 0 ? s.fixedRatio : s.scale.ratio(), s.box.ratio);
  const int width = std::max(1, static_cast<int>(std::lround(s.box.cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(s.box.cssHeight * ratio)));
  if (width == s.bufferWidth && height == s.bufferHeight) return;
  s.bufferWidth = width;
  s.bufferHeight = height;
  // Setting a canvas's size, even to the one it has, clears it and makes its
  // drawing buffer anew: the page may have sized it already.
  int current[2] = {0, 0};
  emscripten_get_canvas_element_size(s.canvas.c_str(), &current[0], &current[1]);
  if (current[0] != width || current[1] != height)
    emscripten_set_canvas_element_size(s.canvas.c_str(), width, height);
}

// The screen in device pixels, its safe area and orientation; while the page
// is hidden they keep their last values.
void UpdateScreen() {
  State& s = *gState;
  const WebPage::CanvasBox box = WebPage::Canvas(s.canvas);
  SetHidden(box.hidden);
  if (s.hidden && s.width > 0) return;
  s.box = {box.left, box.top, std::max(box.width, 1.0), std::max(box.height, 1.0),
           box.ratio > 0 ? box.ratio : 1.0};
  const int width = std::max(1, static_cast<int>(std::lround(s.box.cssWidth * s.box.ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(s.box.cssHeight * s.box.ratio)));
  s.scale.SetMaxRatio(std::min<float>(kMaxPixelRatio, static_cast<float>(s.box.ratio)));
  UpdateBuffer();
  if (width != s.width || height != s.height) {
    s.width = width;
    s.height = height;
    Screen::SetSize(width, height);
    Screen::SetDpi(static_cast<float>(96 * s.box.ratio));
    const WebPage::Insets insets = WebPage::SafeInsets();
    const float r = static_cast<float>(s.box.ratio);
    const float top = static_cast<float>(insets.top) * r, right = static_cast<float>(insets.right) * r;
    const float bottom = static_cast<float>(insets.bottom) * r, left = static_cast<float>(insets.left) * r;
    Screen::SetSafeArea(
        {left, bottom, std::max(0.0f, width - left - right), std::max(0.0f, height - top - bottom)});
  }
  Screen::SetOrientation(WebPage::Orientation());
}

void DropRenderer() {
  GlRenderer::Install(nullptr);
  gState->renderer.reset();
}

// The GL renderer with the app's draw style; none (and a warning) when it
// cannot be made.
void MakeRenderer() {
  State& s = *gState;
  DropRenderer();
  try {
    s.renderer =
        s.app.drawStyle ? std::make_unique<GlRenderer>(s.app.drawStyle()) : std::make_unique<GlRenderer>();
    // A phone's browser (and a software one) pays much for each pass into
    // a render target: the floor's shadows follow at a third of the frame
    // rate (20 times a second at 60 frames).
    s.renderer->SetProjectionInterval(3);
    GlRenderer::Install(s.renderer.get());
  } catch (const std::exception& e) {
    Log::Warning(std::string("WebPlatform: no drawing: ") + e.what());
  }
}

// Marks the scenes that came and went this frame, and the end of the warm-up.
void MarkStartUp() {
  State& s = *gState;
  if (!s.warmedUp && !WarmUp::Pending()) {
    s.warmedUp = true;
    WebPage::Mark("warmed up");
  }
  std::vector<std::string> scenes = Engine::Get().LoadedSceneNames();
  if (scenes == s.scenes) return;
  for (const std::string& name : scenes)
    if (std::find(s.scenes.begin(), s.scenes.end(), name) == s.scenes.end())
      WebPage::Mark("scene " + name + " loaded");
  for (const std::string& name : s.scenes)
    if (std::find(scenes.begin(), scenes.end(), name) == scenes.end())
      WebPage::Mark("scene " + name + " unloaded");
  s.scenes = std::move(scenes);
}

// Before the first frame that draws: the renderer, whose shaders the page
// waits for as they compile and link, so it is made once the first scenes
// are set up. It lives as long as the page, and is made anew when the
// browser gives back a lost context.
void StartDrawing() {
  State& s = *gState;
  s.started = true;
  UpdateBuffer();
  if (s.context && !s.contextLost && !s.renderer) MakeRenderer();
  WebPage::Mark("renderer");
  // Making the audio context takes a while, in one piece: it comes last in
  // the warm-up, and sounds played before it (while the splash covers the
  // screen) are not heard.
  WarmUp::Add("sound device", [] {
    if (auto speakers = OpenAlAudio::Open()) Audio::Use(std::move(speakers));
    return true;
  });
}

// Frames at the display's rate, or each as soon as the page's other work
// lets it (while nothing is drawn).
void PaceFrames(bool quick) {
  State& s = *gState;
  if (quick == s.quickFrames) return;
  s.quickFrames = quick;
  if (quick)
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  else
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void Frame() {
  State& s = *gState;
  const double now = emscripten_get_now();
  const double frameMs = now - s.lastTime;
  s.lastTime = now;
  UpdateScreen();
  SetHostPaused(hop_shell_host_paused() != 0);
  WebAudio::Frame();
  // Paused: nothing runs and nothing is drawn; the canvas keeps its picture.
  if (s.hidden || s.hostPaused) {
    PaceFrames(false);
    return;
  }
  if (s.contextRestored) {
    s.contextRestored = false;
    Log::Info("WebPlatform: WebGL context restored; drawing resources rebuilt");
    MakeRenderer();
  }
  // The time between frames is the frame's whole cost, drawing included;
  // the frames that put the first scenes on screen (while the warm-up is
  // held) are loading, and say nothing of what drawing costs.
  if (!WarmUp::held()) s.scale.Frame(frameMs);
  UpdateBuffer();
  Input::SetFrameTouches(s.touches.TakeFrame());
  WebKeyboard::TakeKeys();
  // While the first scenes load under the splash (the warm-up held), nothing
  // is drawn: the page's own title art, the same picture as the game's
  // splash, stays on the screen. The first drawn frame (in a browser that
  // composites in software, a long wait for the picture to be read back)
  // then falls inside the splash's own time, not before it. The renderer is
  // made in a frame of its own before it: each of the two long frames then
  // stays within the longest step of game time, so the splash's waits keep
  // to the clock.
  bool draw = !WarmUp::held();
  if (draw && !s.started) {
    StartDrawing();
    draw = false;
  }
  if (s.renderer) s.renderer->SetFramebufferSize(s.bufferWidth, s.bufferHeight);
  GlRenderer::Install(draw ? s.renderer.get() : nullptr);
  if (draw && s.context && !s.contextLost) {
    glViewport(0, 0, s.bufferWidth, s.bufferHeight);
    glClearColor(0.08f, 0.09f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Work left from start-up, in a slice the frame can spare.
  s.clockCarryMs = std::min(s.clockCarryMs + frameMs, 1000.0);
  const double units = std::floor(s.clockCarryMs * 0.96);
  s.clockCarryMs -= units / 0.96;
  StepFrame(s.app, static_cast<float>(units) / 960.0f, kWarmUpMs);
  if (draw) WebPage::FrameDrawn(static_cast<double>(s.bufferWidth) / s.box.cssWidth);
  // The game's first picture is up: the page's own stand-in goes.
  if (draw && !s.drawn) {
    s.drawn = true;
    WebPage::Mark("first frame");
    WebPage::Ready();
  }
  MarkStartUp();
  // Frames that draw nothing wait for no display refresh: the loading under
  // the splash goes on at once. It takes a few frames; should it take many
  // more, it goes on at the display's rate rather than keep the page's
  // thread busy.
  if (!s.drawn && WarmUp::held()) ++s.heldFrames;
  PaceFrames(!s.drawn && WarmUp::held() && s.heldFrames <= kQuickFrames);
  // The keyboard follows the field being edited.
  WebKeyboard::Follow();
}

// Inside a touch handler a focus may open the phone's keyboard: a lift over
// a text field focuses the hidden input at once.
void FocusIfOverTextField(Vector2 point) {
  const UiInput::Hit hit = UiInput::HitTest(point);
  if (hit.control && dynamic_cast<TextField*>(hit.control.Raw())) WebKeyboard::Show(true);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vector2 p = ToScreen(t.clientX, t.clientY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        gState->touches.Down(t.identifier, p);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        gState->touches.Move(t.identifier, p);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        gState->touches.Move(t.identifier, p);
        gState->touches.Up(t.identifier);
        FocusIfOverTextField(p);
        break;
      default:
        gState->touches.Up(t.identifier, true);
        break;
    }
  }
  // Handled: no page scroll or zoom, and no mouse events made up from it.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  const Vector2 p = ToScreen(e->clientX, e->clientY);
  WebTouches& touches = gState->touches;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button == 0) touches.Down(WebTouches::kMouse, p);
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      touches.Move(WebTouches::kMouse, p);
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button == 0 && touches.IsDown(WebTouches::kMouse)) {
        touches.Move(WebTouches::kMouse, p);
        touches.Up(WebTouches::kMouse);
      }
      break;
    default:  // left the canvas
      touches.Up(WebTouches::kMouse, true);
      break;
  }
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  SetHidden(e->hidden != 0);
  // Back from hidden: the next frame's time starts now.
  if (!e->hidden) gState->lastTime = emscripten_get_now();
  return EM_FALSE;
}

// A lost context is a normal event on phones (the system reclaims the GPU):
// the game plays on undrawn, and once the browser restores the context the
// drawing resources are made anew before the next frame.
// The game's keys, from anywhere on the page but the hidden field of a text
// being edited (its keys are the text's). The page's own use of them
// (scrolling on Space and the arrows, Tab leaving the canvas) is kept off.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (TextInput::keyboardOpen()) return EM_FALSE;
  const Keyboard::Key key = Keyboard::KeyOfCode(e->code);
  if (key == Keyboard::Key::Count) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN)
    Keyboard::KeyDown(key);
  else
    Keyboard::KeyUp(key);
  return EM_TRUE;
}

// A page that loses the focus hears no key-ups: nothing stays held.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  Keyboard::ReleaseAll();
  return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
  State& s = *gState;
  s.contextLost = true;
  s.contextRestored = false;
  Log::Warning("WebPlatform: WebGL context lost");
  DropRenderer();
  return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  State& s = *gState;
  s.contextLost = false;
  s.contextRestored = true;
  return EM_TRUE;
}

// A rectangle in screen pixels (origin bottom-left) as CSS pixels from the
// page's top-left.
nlohmann::json ToPage(Rect r) {
  if (!gState || gState->width == 0) return nullptr;
  const Box& b = gState->box;
  const double sx = b.cssWidth / gState->width, sy = b.cssHeight / gState->height;
  return {{"x", b.left + r.x * sx},
          {"y", b.top + (gState->height - r.yMax()) * sy},
          {"width", r.width * sx},
          {"height", r.height * sy}};
}

// The canvas, its WebGL 2 context, the input handlers and the screen.
void Open(const std::string& canvas) {
  State& s = *gState;
  s.canvas = canvas;

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_TRUE;
  // WebGL 2 has all the renderer uses; enabling every extension the browser
  // offers costs a round trip to the GPU process each.
  attributes.enableExtensionsByDefault = EM_FALSE;
  s.context = emscripten_webgl_create_context(canvas.c_str(), &attributes);
  if (s.context > 0) {
    emscripten_webgl_make_context_current(s.context);
  } else {
    s.context = 0;
    Log::Warning("WebPlatform: no WebGL 2 context on " + canvas + "; the game plays without drawing");
  }

  const char* target = s.canvas.c_str();
  emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(target, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseleave_callback(target, nullptr, EM_TRUE, OnMouse);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);
  emscripten_set_webglcontextlost_callback(target, nullptr, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(target, nullptr, EM_FALSE, OnContextRestored);
  WebKeyboard::Install();

  UpdateScreen();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void hop_web_query() {
  std::string text(static_cast<std::size_t>(hop_query_text_length()) + 1, '\0');
  hop_query_text(text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  nlohmann::json answer;
  if (text == "audio") {
    // The page's own audio context, which the game does not see.
    answer = WebAudio::State();
  } else if (gState && gState->app.web.query) {
    try {
      answer = gState->app.web.query(text, ToPage);
    } catch (const std::exception& e) {
      answer = {{"error", e.what()}};
    }
  }
  hop_query_answer(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

RunResult WebPlatform::Run(const App& app) {
  RunResult result;
  if (!WebPage::InBrowser()) {
    result.status = RunStatus::NoWindow;
    return result;
  }
  WebPage::Mark("main");
  Settings::Use(std::make_unique<LocalStorageSettings>());
  Analytics::Use(std::make_unique<LocalStorageAnalytics>());
  // Sound through Web Audio, resumed by the player's first gesture (and
  // every one after, should the browser suspend it); vibration on phones.
  WebAudio::ResumeOnGesture();
  Haptics::Use(std::make_unique<WebHaptics>());
  Share::Use(std::make_unique<WebShare>());
  gState = std::make_unique<State>();
  State& s = *gState;
  s.app = app;
  if (const auto scale = PageParameter("scale")) {
    const double ratio = std::strtod(scale->c_str(), nullptr);
    if (ratio >= 0.25 && ratio <= 4) s.fixedRatio = ratio;
  }
  if (s.app.web.query) hop_query_install();
  Screen::SetPrefersReducedMotion(WebPage::PrefersReducedMotion());
  // The canvas first, so the scenes start on the page's real screen size.
  Open(s.app.web.canvas);
  if (s.app.start) s.app.start();
  WebPage::Mark("started");

  s.lastTime = emscripten_get_now();
  // The browser calls Frame at its display rate; the simulated endless loop
  // unwinds main and keeps the program alive in the page.
  emscripten_set_main_loop(Frame, 0, EM_TRUE);
  __builtin_unreachable();
}

std::optional<std::uint64_t> WebPlatform::PageSeed() {
  if (!WebPage::InBrowser()) return std::nullopt;
  const double seed = WebPage::SeedParameter();
  if (seed > 0) return static_cast<std::uint64_t>(seed);
  return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
         static_cast<std::uint64_t>(emscripten_random() * 4294967296.0);
}

std::optional<std::string> WebPlatform::PageAddress() {
  if (!WebPage::InBrowser()) return std::nullopt;
  return WebPage::Address();
}

std::optional<std::string> WebPlatform::PageParameter(const std::string& name) {
  if (!WebPage::InBrowser()) return std::nullopt;
  return WebPage::Parameter(name);
}

std::optional<std::string> WebPlatform::PageLanguage() {
  if (!WebPage::InBrowser()) return std::nullopt;
  return WebPage::Language();
}

void WebPlatform::RaiseHostEvent(const std::string& name, const nlohmann::json& detail) {
  if (!WebPage::InBrowser()) return;
  hop_shell_raise(name.c_str(),
                  detail.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

bool WebPlatform::OfferHomeScreenHint(const std::string& text) {
  return WebPage::InBrowser() && hop_page_home_hint(text.c_str()) != 0;
}

bool WebPlatform::AskToKeepStorage() { return WebPage::InBrowser() && hop_storage_persist() != 0; }

}  // namespace hop
