#include "game/ui/ScreenReport.h"

#include <algorithm>
#include <string>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/look/ColorPalette.h"
#include "game/racers/Character.h"
#include "game/racers/PlayerManager.h"
#include "game/ui/FingerSwipeAnim.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelGameOver.h"
#include "game/ui/PanelTransitions.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleLook.h"
#include "platform/render/Shader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

nlohmann::json RectJson(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
int Byte(float c) { return static_cast<int>(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f); }
nlohmann::json Rgb(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b)}; }

std::string PathOf(const SceneObject& o) {
  std::string path = o.name;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->object().name + "/" + path;
  return path;
}

void Collect(const SceneObject& o, bool isCanvasRoot, float canvasScale, nlohmann::json& out) {
  if (!o.activeInHierarchy()) return;
  if (!isCanvasRoot && o.GetComponent<Canvas>()) return;
  const auto rect = o.GetComponent<UiRect>();
  // Shrunk to nothing (as the countdown text is), an element draws nothing,
  // though its children may.
  if (rect && rect->screenRect().width > 0 && rect->screenRect().height > 0) {
    const float alpha = FadingGroup::AlphaAt(o);
    for (const auto& component : o.components()) {
      const auto* graphic = dynamic_cast<const Graphic*>(component.get());
      if (!graphic || !graphic->IsRunning() || graphic->color.a * alpha <= 0) continue;
      nlohmann::json e = {{"path", PathOf(o)},
                          {"rect", RectJson(rect->screenRect())},
                          {"alpha", graphic->color.a * alpha},
                          {"color", Rgb(graphic->color)}};
      if (const auto* text = dynamic_cast<const Text*>(graphic)) {
        if (text->text.empty()) continue;
        e["kind"] = "text";
        e["text"] = text->text;
        e["pixels"] = text->fontSize * canvasScale * o.transform().lossyScale().y;
      } else {
        e["kind"] = "image";
      }
      out.push_back(e);
    }
    if (const auto field = o.GetComponent<TextField>(); field && field->IsRunning() && alpha > 0)
      out.push_back({{"path", PathOf(o)},
                     {"rect", RectJson(rect->screenRect())},
                     {"alpha", alpha},
                     {"kind", "field"},
                     {"text", field->text()}});
  }
  for (const Transform* child : o.transform().children()) Collect(child->object(), false, canvasScale, out);
}

const char* ShapeName(ParticleShape shape) {
  switch (shape) {
    case ParticleShape::Puff:
      return "puff";
    case ParticleShape::Spark:
      return "spark";
    case ParticleShape::Confetti:
      return "confetti";
    case ParticleShape::Streak:
      return "streak";
  }
  return "";
}

// An effect's particles and those of its child effects, as `camera` draws
// them: each one's shape, centre and radius in pixels, opacity and colour.
nlohmann::json EffectJson(const ParticleEffect& effect, const Camera& camera) {
  nlohmann::json particles = nlohmann::json::array();
  bool playing = false;
  effect.object().ForEachInChildren<ParticleEffect>(true, [&](const ParticleEffect& fx) {
    playing = playing || fx.isPlaying();
    for (const Particle& p : fx.particles()) {
      const ParticleLook::OnScreen shown = ParticleLook::Project(camera, fx, p);
      if (!shown.inFront) continue;
      particles.push_back({{"shape", ShapeName(fx.shape)},
                           {"centre", {shown.centre.x, shown.centre.y}},
                           {"radius", shown.radius},
                           {"opacity", shown.opacity},
                           {"life", ParticleLook::Life(p)},
                           {"color", Rgb(p.color)}});
    }
  });
  return {{"playing", playing}, {"particles", particles}};
}

}  // namespace

nlohmann::json DescribeScreen() {
  Engine& engine = Engine::Get();
  nlohmann::json report;
  report["width"] = Screen::width();
  report["height"] = Screen::height();
  report["time"] = engine.time();
  report["state"] = GameManager::instance ? ToString(GameManager::instance->gameState) : "none";
  // The palette's colours as applied, by their global names.
  nlohmann::json palette = nlohmann::json::object();
  for (const ColorPalette::Role& role : ColorPalette::kRoles)
    if (Shader::Globals().Has(role.property))
      palette[role.property] = Rgb(Shader::GetGlobalColor(role.property));
  report["palette"] = palette;
  nlohmann::json elements = nlohmann::json::array();
  auto canvases = engine.FindAll<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
  for (const auto& canvas : canvases) Collect(canvas->object(), true, canvas->scaleFactor(), elements);
  report["elements"] = elements;
  nlohmann::json panels = nlohmann::json::array();
  for (auto& panel : engine.FindAll<PanelTransitions>())
    if (panel->isShowing) panels.push_back(panel->object().name);
  report["panels"] = panels;
  if (MenuDirector::instance && MenuDirector::instance->panelLoading) {
    // How much of the loading veil covers the screen: 0 once it has cleared.
    const PanelTransitions& loading = *MenuDirector::instance->panelLoading;
    report["veil"] = loading.object().activeInHierarchy() ? FadingGroup::AlphaAt(loading.object()) : 0.0f;
  }
  if (MenuDirector::instance && MenuDirector::instance->panelGame) {
    const PanelGame& game = *MenuDirector::instance->panelGame;
    const ScrollBar& bar = *game.scrollbarProgress;
    report["progress"] = {{"size", bar.size()},
                          {"track", RectJson(bar.GetComponent<UiRect>()->screenRect())}};
    if (bar.handleRect) report["progress"]["fill"] = RectJson(bar.handleRect->screenRect());
    if (const auto& finish = MenuDirector::instance->panelGameOver; finish && finish->confetiFX) {
      const ParticleEffect& confetti = *finish->confetiFX;
      nlohmann::json colours = nlohmann::json::array();
      for (const Particle& p : confetti.particles()) colours.push_back(Rgb(p.color));
      report["confetti"] = {{"particles", confetti.particleCount()},
                            {"panel", RectJson(finish->GetComponent<UiRect>()->screenRect())},
                            {"showing", finish->isShowing && finish->object().activeInHierarchy()},
                            {"colors", colours}};
    }
    // The main racer's feet and its hop and trampoline effects on the picture.
    const auto camera = Camera::main();
    if (GameDirector::instance && !GameDirector::instance->players.empty() && camera)
      if (const auto& me = GameDirector::instance->players.front(); me && me->model) {
        const Vector3 feet = camera->WorldToScreenPoint(me->model->transform().position());
        report["racer"] = {{"feet", {feet.x, feet.y}},
                           {"hop", EffectJson(*me->ballVFX, *camera)},
                           {"trampoline", EffectJson(*me->trampolineVFX, *camera)}};
      }
    const FingerSwipeAnim& hand = *game.finger;
    report["hand"] = {{"shown", hand.icon->object().activeInHierarchy()},
                      {"rect", RectJson(hand.icon->GetComponent<UiRect>()->screenRect())}};
  }
  return report;
}

}  // namespace hop
