// The game in a browser page: localStorage for the profile, the web
// platform's loop, canvas and touches, the GL renderer, and Module.hopQuery for browser tests
// ("state", "player", "scenes", "errors", "time", "frames", "paused",
// "audio", "switches", "haptics", "button:NAME", "rect:NAME", "text:NAME",
// "screen", "speedDrag", "drop:N"); index.html?seed=N replays the same random
// draws; index.html?dev=1 is developer mode.
#include "app/BrowserGame.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/flow/DevMode.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/look/SceneLook.h"
#include "game/racers/PlayerManager.h"
#include "game/scenes/GameContent.h"
#include "game/sound/SoundSettings.h"
#include "game/ui/ScreenReport.h"
#include "platform/audio/Audio.h"
#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/maths/Random.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebPlatform.h"

namespace hop {
namespace {

// The page's "seed" parameter (index.html?seed=N), so a test can replay the
// same levels and palettes; 0 when there is none.
// clang-format off
EM_JS(double, hop_page_seed, (), {
  var seed = Number(new URLSearchParams(location.search).get("seed"));
  return Number.isFinite(seed) && seed > 0 ? Math.floor(seed) : 0;
});
// The page's "dev" parameter (index.html?dev=1): developer mode.
EM_JS(int, hop_page_dev, (), {
  return new URLSearchParams(location.search).get("dev") === "1" ? 1 : 0;
});
// clang-format on

nlohmann::json Query(const std::string& text) {
  Engine& engine = Engine::Get();
  if (text == "state") return GameManager::instance ? ToString(GameManager::instance->gameState) : "none";
  if (text == "scenes") return engine.LoadedSceneNames();
  if (text == "errors") return Log::LinesOf(LogLevel::Error);
  if (text == "time") return engine.time();
  if (text == "frames") return engine.frameCount();
  if (text == "paused") return engine.paused();
  if (text == "audio") return WebAudio::State();
  if (text == "switches")
    return {{"sound", SoundSettings::IsOn(SoundSettings::Switch::Sound)},
            {"music", SoundSettings::IsOn(SoundSettings::Switch::Music)},
            {"haptics", SoundSettings::IsOn(SoundSettings::Switch::Haptics)}};
  if (text == "haptics") return Haptics::Device().Counts();
  if (text == "player") {
    // The main player's position in the world and its right-hand side.
    if (!GameDirector::instance || GameDirector::instance->players.empty()) return nullptr;
    const Transform& t = GameDirector::instance->players[0]->transform();
    const Vector3 p = t.position(), r = t.right();
    return {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"right", {{"x", r.x}, {"y", r.y}, {"z", r.z}}}};
  }
  // What is on screen, as written beside a desktop screenshot (rectangles in
  // the screen's device pixels from the bottom-left).
  if (text == "screen") return DescribeScreen();
  if (text == "speedDrag") return GameParameters::Instance().speedDrag;
  if (text.starts_with("drop:")) {
    // During a race, racer N (0 is the main player) drops below the course,
    // as a missed floor ends. The answer: its name, the state it was
    // dropped in (only "Game" drops it) and the racer that fell before, if
    // one did.
    if (!GameDirector::instance) return nullptr;
    const GameDirector& director = *GameDirector::instance;
    const std::size_t n = static_cast<std::size_t>(std::max(0, std::atoi(text.c_str() + 5)));
    if (n >= director.players.size()) return nullptr;
    PlayerManager& racer = *director.players[n];
    const GameState state = GameManager::instance->gameState;
    if (state == GameState::Game) {
      const Vector3 p = racer.transform().position();
      racer.transform().SetPosition({p.x, GameParameters::Instance().gameOverHeight - 1, p.z});
    }
    const auto name = [](const PlayerManager* r) {
      return r && r->nameText ? nlohmann::json(r->nameText->text) : nlohmann::json(nullptr);
    };
    return {{"name", name(&racer)},
            {"state", ToString(state)},
            {"fallen", name(director.fallenPlayer ? director.fallenPlayer.Raw() : nullptr)}};
  }
  if (text.starts_with("button:")) {
    // The first running, interactable button whose name holds the text, as
    // a rectangle in the page.
    const std::string name = text.substr(7);
    for (auto& button : engine.FindAll<Button>()) {
      if (!button->IsRunning() || !button->interactable) continue;
      if (button->object().name.find(name) == std::string::npos) continue;
      if (const auto rect = button->GetComponent<UiRect>()) return WebPlatform::ToPage(rect->screenRect());
    }
    return nullptr;
  }
  if (text.starts_with("rect:")) {
    // The first user-interface element on screen whose name holds the text.
    const std::string name = text.substr(5);
    for (auto& rect : engine.FindAll<UiRect>())
      if (rect->object().activeInHierarchy() && rect->object().name.find(name) != std::string::npos)
        return WebPlatform::ToPage(rect->screenRect());
    return nullptr;
  }
  if (text.starts_with("text:")) {
    // The first running text element of that object name, as a rectangle
    // in the page, with what it says.
    const std::string name = text.substr(5);
    for (auto& label : engine.FindAll<Text>()) {
      if (!label->IsRunning() || label->object().name != name) continue;
      if (const auto rect = label->GetComponent<UiRect>()) {
        nlohmann::json out = WebPlatform::ToPage(rect->screenRect());
        out["text"] = label->text;
        return out;
      }
    }
    return nullptr;
  }
  return {{"error", "unknown query: " + text}};
}

std::unique_ptr<GlRenderer> gRenderer;

void DropRenderer() {
  GlRenderer::Install(nullptr);
  gRenderer.reset();
}

void MakeRenderer() {
  DropRenderer();
  try {
    gRenderer = std::make_unique<GlRenderer>(std::make_unique<SceneLook>());
    GlRenderer::Install(gRenderer.get());
  } catch (const std::exception& e) {
    Log::Warning(std::string("browser: no drawing: ") + e.what());
  }
}

}  // namespace

void RunBrowserGame() {
  WebPlatform::UseLocalStorage();
  // Sound through Web Audio, resumed by the player's first gesture (and
  // every one after, should the browser suspend it); vibration on phones.
  if (auto speakers = OpenAlAudio::Open()) Audio::Use(std::move(speakers));
  WebAudio::ResumeOnGesture();
  Haptics::Use(std::make_unique<WebHaptics>());
  const double pageSeed = hop_page_seed();
  Random::Seed(pageSeed > 0 ? static_cast<std::uint64_t>(pageSeed)
                            : static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
                                  static_cast<std::uint64_t>(emscripten_random() * 4294967296.0));
  DevMode::SetEnabled(hop_page_dev() != 0);
  RegisterGameContent();
  WebPlatform::SetQuery(Query);
  // The canvas first, so the scenes start on the page's real screen size.
  WebPlatform::Open("#canvas");
  // Drawn with the GL renderer when the page has WebGL 2; the game plays on
  // without drawing otherwise. It lives as long as the page, and is made
  // anew when the browser gives back a lost context.
  if (WebPlatform::HasGraphics()) MakeRenderer();
  WebPlatform::OnGraphicsLost([] { DropRenderer(); }, [] { MakeRenderer(); });
  Engine::Get().LoadSceneNow("0-Splash");
  WebPlatform::Run([] {
    int width = 0, height = 0;
    WebPlatform::FramebufferSize(width, height);
    if (gRenderer) gRenderer->SetFramebufferSize(width, height);
  });
}

}  // namespace hop
