/*
 * Gathers what the current frame shows into one JSON object. DescribeScreen writes the screen
 * size, time and state first, then the palette, the drawn elements and the open panels, and last
 * the parts that hang on the menu, the finish panel or a racer. Those last parts are left out when
 * their objects do not exist, so a reader must test for the key. The helpers above it turn
 * rectangles, colours, object paths and particles into the JSON it puts together.
 */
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
#include "game/ui/RacerView.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/InterfaceDrawList.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleLook.h"
#include "platform/render/Shader.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

nlohmann::json RectJson(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
// Adding a half before the cast rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1
// gives 255.5, cut to 255. The clamp comes first, so 1.5 also gives 255 and a negative channel 0.
int Byte(float c) { return static_cast<int>(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f); }
// Alpha is dropped here; Elements and EffectJson report opacity in a field of its own.
nlohmann::json Rgb(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b)}; }

// Climbs to the root and puts each parent's name in front, as in "Canvas/Card/Title". Two siblings
// with the same name give the same path.
std::string PathOf(const SceneObject& o) {
  std::string path = o.name;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->object().name + "/" + path;
  return path;
}

// There is no default case, so a compiler can warn about a kind added without a name here; such an
// item would report an empty kind.
const char* KindName(InterfaceItem::Kind kind) {
  switch (kind) {
    case InterfaceItem::Kind::Label:
      return "label";
    case InterfaceItem::Kind::Image:
      return "image";
    case InterfaceItem::Kind::Text:
      return "text";
    case InterfaceItem::Kind::Field:
      return "field";
    case InterfaceItem::Kind::Confetti:
      return "confetti";
  }
  return "";
}

// Every item of the interface draw list, in drawing order: what the picture
// shows, as the renderer draws it.
nlohmann::json Elements() {
  InterfaceDrawList list;
  list.Collect(Screen::height());
  nlohmann::json out = nlohmann::json::array();
  for (const InterfaceItem& item : list.items()) {
    // An item with no object behind it still gets an entry, with an empty path, so the entries
    // keep step with the draw list.
    nlohmann::json e = {{"path", item.object ? PathOf(*item.object) : ""},
                        {"kind", KindName(item.kind)},
                        {"rect", RectJson(item.rect)},
                        {"alpha", item.alpha},
                        {"color", Rgb(item.color)},
                        {"quads", item.quads}};
    // Only these kinds carry words; for the others the keys are missing, not empty.
    if (item.kind == InterfaceItem::Kind::Label || item.kind == InterfaceItem::Kind::Text ||
        item.kind == InterfaceItem::Kind::Field) {
      e["text"] = item.text;
      e["pixels"] = item.pixels;
    }
    if (item.kind == InterfaceItem::Kind::Field) e["greyed"] = item.greyed;
    out.push_back(e);
  }
  // Then the racers drawn in 3D over the interface, where they are drawn.
  for (const auto& view : Engine::Get().FindAll<RacerView>())
    if (view->camera && view->camera->inset)
      out.push_back({{"path", PathOf(view->object())},
                     {"kind", "view"},
                     {"rect", RectJson(*view->camera->inset)},
                     {"alpha", 1},
                     {"color", Rgb(Color{1, 1, 1, 1})},
                     {"quads", 0}});
  // The racer views stand after the interface items, with fixed alpha, colour and quads. A view
  // without a camera, or whose camera has no inset, is left out.
  return out;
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
  // Made an array up front, so an effect without particles gives [] and not null.
  nlohmann::json particles = nlohmann::json::array();
  bool playing = false;
  // The effect and its children share one list and one flag: a single one still playing makes the
  // whole count as playing.
  effect.object().ForEachInChildren<ParticleEffect>(true, [&](const ParticleEffect& fx) {
    playing = playing || fx.isPlaying();
    for (const Particle& p : fx.particles()) {
      const ParticleLook::OnScreen shown = ParticleLook::Project(camera, fx, p);
      // A particle not in front of the camera has no place in the picture, so the list can be
      // shorter than the effect's own.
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
  // A role whose property has not been set globally is left out, so a missing key means the colour
  // was not applied.
  for (const ColorPalette::Role& role : ColorPalette::kRoles)
    if (Shader::Globals().Has(role.property))
      palette[role.property] = Rgb(Shader::GetGlobalColor(role.property));
  report["palette"] = palette;
  report["elements"] = Elements();
  nlohmann::json panels = nlohmann::json::array();
  for (auto& panel : engine.FindAll<PanelTransitions>())
    if (panel->isShowing) panels.push_back(panel->object().name);
  report["panels"] = panels;
  if (MenuDirector::instance && MenuDirector::instance->panelLoading) {
    // How much of the loading veil covers the screen: 0 once it has cleared.
    const PanelTransitions& loading = *MenuDirector::instance->panelLoading;
    // An inactive panel draws nothing, so it counts as 0 whatever alpha it would report.
    report["veil"] = loading.object().activeInHierarchy() ? FadingGroup::AlphaAt(loading.object()) : 0.0f;
  }
  // Progress, confetti, racer and hand all sit inside this test: without a game panel none of them
  // is reported.
  if (MenuDirector::instance && MenuDirector::instance->panelGame) {
    const PanelGame& game = *MenuDirector::instance->panelGame;
    const ScrollBar& bar = *game.scrollbarProgress;
    report["progress"] = {{"size", bar.size()},
                          {"track", RectJson(bar.GetComponent<UiRect>()->screenRect())}};
    if (bar.handleRect) report["progress"]["fill"] = RectJson(bar.handleRect->screenRect());
    if (const auto& finish = MenuDirector::instance->panelGameOver; finish && finish->confetiFX) {
      const ParticleEffect& confetti = *finish->confetiFX;
      nlohmann::json colours = nlohmann::json::array();
      // Takes only this effect's own particles, where EffectJson also visits child effects.
      for (const Particle& p : confetti.particles()) colours.push_back(Rgb(p.color));
      // "showing" needs both the panel's own flag and an active object, since either alone can be
      // true while nothing is drawn.
      report["confetti"] = {{"particles", confetti.particleCount()},
                            {"panel", RectJson(finish->GetComponent<UiRect>()->screenRect())},
                            {"showing", finish->isShowing && finish->object().activeInHierarchy()},
                            {"colors", colours}};
    }
    // The main racer's feet and its hop and trampoline effects on the picture.
    const auto camera = Camera::main();
    // The empty test must come before front(), which is undefined on an empty list. The first
    // player is taken as the main racer.
    if (GameDirector::instance && !GameDirector::instance->players.empty() && camera)
      if (const auto& me = GameDirector::instance->players.front(); me && me->model) {
        // The feet are the origin of the model, projected to the screen; the depth in z is not
        // reported.
        const Vector3 feet = camera->WorldToScreenPoint(me->model->transform().position());
        report["racer"] = {{"feet", {feet.x, feet.y}},
                           {"hop", EffectJson(*me->ballVFX, *camera)},
                           {"trampoline", EffectJson(*me->trampolineVFX, *camera)}};
      }
    const FingerSwipeAnim& hand = *game.finger;
    // The rectangle is written even while the hand is hidden, so read it together with "shown".
    report["hand"] = {{"shown", hand.icon->object().activeInHierarchy()},
                      {"rect", RectJson(hand.icon->GetComponent<UiRect>()->screenRect())}};
  }
  return report;
}

}  // namespace hop
