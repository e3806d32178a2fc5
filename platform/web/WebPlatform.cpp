#include "platform/web/WebPlatform.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/WarmUp.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/render/RenderScale.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebTouches.h"

namespace hop {
namespace {

// The JavaScript bodies below are not C++: keep the formatter out of them.
// clang-format off

// The page's "seed" parameter; 0 when there is none.
EM_JS(double, hop_page_seed, (), {
  var seed = Number(new URLSearchParams(location.search).get("seed"));
  return Number.isFinite(seed) && seed > 0 ? Math.floor(seed) : 0;
});

// The page's parameter `name` copied to buffer as UTF-8; -1 when it has none,
// else the bytes it needs (without the terminating zero).
EM_JS(int, hop_page_parameter, (const char* name, char* buffer, int size), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return -1;
  stringToUTF8(value, buffer, size);
  return lengthBytesUTF8(value);
});

EM_JS(int, hop_in_browser, (), {
  return (typeof window !== "undefined" && typeof document !== "undefined") ? 1 : 0;
});

// The canvas's box in CSS pixels (left, top, width, height), the device
// pixel ratio, and whether the page hides the game (hidden, or covered by the
// page's "turn your phone" card #turn), into out[0..5].
EM_JS(void, hop_canvas_box, (const char* selector, double* out), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var box = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: innerWidth, height: innerHeight };
  var card = document.getElementById("turn");
  var covered = !!card && getComputedStyle(card).display !== "none";
  HEAPF64[(out >> 3) + 0] = box.left;
  HEAPF64[(out >> 3) + 1] = box.top;
  HEAPF64[(out >> 3) + 2] = box.width;
  HEAPF64[(out >> 3) + 3] = box.height;
  HEAPF64[(out >> 3) + 4] = window.devicePixelRatio || 1;
  HEAPF64[(out >> 3) + 5] = (document.visibilityState === "hidden" || covered) ? 1 : 0;
});

// The safe-area insets in CSS pixels (top, right, bottom, left), read from a
// hidden probe padded by env(safe-area-inset-*).
EM_JS(void, hop_safe_insets, (double* out), {
  var probe = Module.hopSafeProbe;
  if (!probe) {
    probe = Module.hopSafeProbe = document.createElement("div");
    probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
      "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) " +
      "env(safe-area-inset-left,0px)";
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  HEAPF64[(out >> 3) + 0] = parseFloat(style.paddingTop) || 0;
  HEAPF64[(out >> 3) + 1] = parseFloat(style.paddingRight) || 0;
  HEAPF64[(out >> 3) + 2] = parseFloat(style.paddingBottom) || 0;
  HEAPF64[(out >> 3) + 3] = parseFloat(style.paddingLeft) || 0;
});

// ScreenOrientation's number: the screen orientation API, else the older
// window.orientation angle, else the window's shape.
EM_JS(int, hop_orientation, (), {
  var type = (screen.orientation && screen.orientation.type) || "";
  if (type === "portrait-primary") return 1;
  if (type === "portrait-secondary") return 2;
  if (type === "landscape-primary") return 3;
  if (type === "landscape-secondary") return 4;
  if (typeof window.orientation === "number") {
    var angle = window.orientation;
    return angle === 0 ? 1 : angle === 180 ? 2 : angle === 90 ? 3 : 4;
  }
  return innerWidth > innerHeight ? 3 : 1;
});

// The hidden field that brings up the phone's keyboard. What is typed into it
// is queued in Module.hopKeys as [kind, text] (1 characters, 2 backspace,
// 3 submit) and the field is kept empty.
EM_JS(void, hop_keyboard_install, (), {
  var field = document.createElement("input");
  field.type = "text";
  field.id = "hop-keyboard";
  field.setAttribute("autocomplete", "off");
  field.setAttribute("autocorrect", "off");
  field.setAttribute("autocapitalize", "off");
  field.setAttribute("spellcheck", "false");
  field.setAttribute("aria-hidden", "true");
  // 16 px keeps phones from zooming into the focused field.
  field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;" +
    "font-size:16px;pointer-events:none";
  document.body.appendChild(field);
  Module.hopKeys = [];
  Module.hopKeyboard = field;
  Module.hopKeyboardClosing = false;
  var queue = function(kind, text) { Module.hopKeys.push([kind, text || ""]); };
  field.addEventListener("keydown", function(e) {
    if (e.key === "Enter") { queue(3); e.preventDefault(); }
    else if (e.key === "Backspace") { queue(2); e.preventDefault(); }
  });
  field.addEventListener("beforeinput", function(e) {
    if (e.inputType === "insertText" || e.inputType === "insertReplacementText") {
      if (e.data) queue(1, e.data);
      e.preventDefault();
    } else if (e.inputType === "deleteContentBackward") {
      queue(2);
      e.preventDefault();
    } else if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") {
      queue(3);
      e.preventDefault();
    }
  });
  // Text that got in anyway (composed text, pasted text) is typed as a whole.
  field.addEventListener("input", function() {
    if (field.value) { queue(1, field.value); field.value = ""; }
  });
  // The player closed the keyboard: the edit ends as with enter.
  field.addEventListener("blur", function() {
    if (!Module.hopKeyboardClosing) queue(3);
    Module.hopKeyboardClosing = false;
  });
});

// The next queued key: its kind (0 when none), its text copied to buffer.
EM_JS(int, hop_keyboard_take, (char* buffer, int size), {
  if (!Module.hopKeys || Module.hopKeys.length === 0) return 0;
  var key = Module.hopKeys.shift();
  stringToUTF8(key[1], buffer, size);
  return key[0];
});

EM_JS(void, hop_keyboard_show, (int open), {
  var field = Module.hopKeyboard;
  if (!field) return;
  if (open && document.activeElement !== field) {
    field.value = "";
    field.focus({ preventScroll: true });
  } else if (!open && document.activeElement === field) {
    Module.hopKeyboardClosing = true;
    field.blur();
  }
});

EM_JS(int, hop_keyboard_focused, (), {
  return Module.hopKeyboard && document.activeElement === Module.hopKeyboard ? 1 : 0;
});

// Module.hopQuery(text) for tests: hands the text to the program and parses
// its JSON answer.
EM_JS(void, hop_query_install, (), {
  Module.hopQuery = function(text) {
    Module.hopQueryText = String(text);
    Module["_hop_web_query"]();
    return JSON.parse(Module.hopQueryAnswer);
  };
});

EM_JS(int, hop_query_text_length, (), { return lengthBytesUTF8(Module.hopQueryText || ""); });
EM_JS(void, hop_query_text, (char* buffer, int size), { stringToUTF8(Module.hopQueryText || "", buffer, size); });
EM_JS(void, hop_query_answer, (const char* json), { Module.hopQueryAnswer = UTF8ToString(json); });

// The page's loading screen goes once the game draws its own splash.
EM_JS(void, hop_page_ready, (), {
  if (Module.hopPageReady) Module.hopPageReady();
  var note = document.getElementById("loading");
  if (note) note.remove();
});

// A moment of start-up on the page's timeline (performance.mark), where a
// profile and the page's tests see it: "hop NAME".
EM_JS(void, hop_mark, (const char* name), {
  if (typeof performance !== "undefined" && performance.mark) performance.mark("hop " + UTF8ToString(name));
});

// Frame facts for tests: Module.hopFrames counts drawn frames, and
// Module.hopPixelRatio is the ratio the canvas renders at.
EM_JS(void, hop_frame_facts, (double ratio), {
  Module.hopFrames = (Module.hopFrames || 0) + 1;
  Module.hopPixelRatio = ratio;
});
// clang-format on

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
  bool hidden = false;
  bool started = false;  // the renderer made (or tried) for the first frame that draws
  bool drawn = false;
  bool quickFrames = false;  // frames as soon as the last one ends, not at the display's rate
  int heldFrames = 0;        // frames run while the first scenes load
  WebTouches touches;
  double lastTime = 0;
  bool keyboardShown = false;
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

// The game pauses while the page is hidden or covered, and goes on where it
// was: the time it spent away is not game time.
void SetHidden(bool hidden) {
  State& s = *gState;
  if (hidden == s.hidden) return;
  s.hidden = hidden;
  Engine::Get().SetPaused(hidden);
  Log::Info(hidden ? "WebPlatform: page hidden, game paused" : "WebPlatform: page shown, game resumed");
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
  const double ratio = std::min<double>(s.scale.ratio(), s.box.ratio);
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
// is hidden or covered they keep their last values.
void UpdateScreen() {
  State& s = *gState;
  double box[6];
  hop_canvas_box(s.canvas.c_str(), box);
  SetHidden(box[5] != 0);
  if (s.hidden && s.width > 0) return;
  s.box = {box[0], box[1], std::max(box[2], 1.0), std::max(box[3], 1.0), box[4] > 0 ? box[4] : 1.0};
  const int width = std::max(1, static_cast<int>(std::lround(s.box.cssWidth * s.box.ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(s.box.cssHeight * s.box.ratio)));
  s.scale.SetMaxRatio(std::min<float>(kMaxPixelRatio, static_cast<float>(s.box.ratio)));
  UpdateBuffer();
  if (width != s.width || height != s.height) {
    s.width = width;
    s.height = height;
    Screen::SetSize(width, height);
    Screen::SetDpi(static_cast<float>(96 * s.box.ratio));
    double insets[4];  // top, right, bottom, left
    hop_safe_insets(insets);
    const float r = static_cast<float>(s.box.ratio);
    const float top = static_cast<float>(insets[0]) * r, right = static_cast<float>(insets[1]) * r;
    const float bottom = static_cast<float>(insets[2]) * r, left = static_cast<float>(insets[3]) * r;
    Screen::SetSafeArea(
        {left, bottom, std::max(0.0f, width - left - right), std::max(0.0f, height - top - bottom)});
  }
  Screen::SetOrientation(static_cast<ScreenOrientation>(hop_orientation()));
}

void TakeKeys() {
  char buffer[256];
  while (const int kind = hop_keyboard_take(buffer, sizeof buffer)) {
    if (kind == 1)
      TextInput::Type(buffer);
    else if (kind == 2)
      TextInput::Backspace();
    else
      TextInput::Submit();
  }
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
    hop_mark("warmed up");
  }
  std::vector<std::string> scenes = Engine::Get().LoadedSceneNames();
  if (scenes == s.scenes) return;
  for (const std::string& name : scenes)
    if (std::find(s.scenes.begin(), s.scenes.end(), name) == s.scenes.end())
      hop_mark(("scene " + name + " loaded").c_str());
  for (const std::string& name : s.scenes)
    if (std::find(scenes.begin(), scenes.end(), name) == scenes.end())
      hop_mark(("scene " + name + " unloaded").c_str());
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
  hop_mark("renderer");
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
  // Hidden: nothing runs and nothing is drawn; the canvas keeps its picture.
  if (s.hidden) {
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
  TakeKeys();
  if (s.app.beforeFrame) s.app.beforeFrame();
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
  Engine::Get().PlayFrame(static_cast<float>(frameMs / 1000.0));
  if (s.app.afterFrame) s.app.afterFrame();
  // Work left from start-up, in a slice the frame can spare.
  WarmUp::Run(kWarmUpMs);
  if (draw) hop_frame_facts(static_cast<double>(s.bufferWidth) / s.box.cssWidth);
  // The game's first picture is up: the page's own stand-in goes.
  if (draw && !s.drawn) {
    s.drawn = true;
    hop_mark("first frame");
    hop_page_ready();
  }
  MarkStartUp();
  // Frames that draw nothing wait for no display refresh: the loading under
  // the splash goes on at once. It takes a few frames; should it take many
  // more, it goes on at the display's rate rather than keep the page's
  // thread busy.
  if (!s.drawn && WarmUp::held()) ++s.heldFrames;
  PaceFrames(!s.drawn && WarmUp::held() && s.heldFrames <= kQuickFrames);
  // The keyboard follows the field being edited.
  const bool open = TextInput::keyboardOpen();
  if (open != s.keyboardShown || (open && !hop_keyboard_focused())) {
    hop_keyboard_show(open);
    s.keyboardShown = open;
  }
}

// Inside a touch handler a focus may open the phone's keyboard: a lift over
// a text field focuses the hidden input at once.
void FocusIfOverTextField(Vector2 point) {
  const UiInput::Hit hit = UiInput::HitTest(point);
  if (hit.control && dynamic_cast<TextField*>(hit.control.Raw())) hop_keyboard_show(1);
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
  emscripten_set_webglcontextlost_callback(target, nullptr, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(target, nullptr, EM_FALSE, OnContextRestored);
  hop_keyboard_install();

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
  if (!hop_in_browser()) {
    result.status = RunStatus::NoWindow;
    return result;
  }
  hop_mark("main");
  Settings::Use(std::make_unique<LocalStorageSettings>());
  Analytics::Use(std::make_unique<LocalStorageAnalytics>());
  // Sound through Web Audio, resumed by the player's first gesture (and
  // every one after, should the browser suspend it); vibration on phones.
  WebAudio::ResumeOnGesture();
  Haptics::Use(std::make_unique<WebHaptics>());
  gState = std::make_unique<State>();
  State& s = *gState;
  s.app = app;
  if (s.app.web.query) hop_query_install();
  // The canvas first, so the scenes start on the page's real screen size.
  Open(s.app.web.canvas);
  if (s.app.start) s.app.start();
  hop_mark("started");

  s.lastTime = emscripten_get_now();
  // The browser calls Frame at its display rate; the simulated endless loop
  // unwinds main and keeps the program alive in the page.
  emscripten_set_main_loop(Frame, 0, EM_TRUE);
  __builtin_unreachable();
}

std::optional<std::uint64_t> WebPlatform::PageSeed() {
  if (!hop_in_browser()) return std::nullopt;
  const double seed = hop_page_seed();
  if (seed > 0) return static_cast<std::uint64_t>(seed);
  return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
         static_cast<std::uint64_t>(emscripten_random() * 4294967296.0);
}

std::optional<std::string> WebPlatform::PageParameter(const std::string& name) {
  if (!hop_in_browser()) return std::nullopt;
  std::string value(64, '\0');
  int length = hop_page_parameter(name.c_str(), value.data(), static_cast<int>(value.size()));
  if (length < 0) return std::nullopt;
  if (static_cast<std::size_t>(length) >= value.size()) {
    value.assign(static_cast<std::size_t>(length) + 1, '\0');
    length = hop_page_parameter(name.c_str(), value.data(), static_cast<int>(value.size()));
  }
  value.resize(static_cast<std::size_t>(length));
  return value;
}

}  // namespace hop
