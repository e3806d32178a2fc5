/*
 * Projects the boxes of mesh renderers through the main camera and gives their places on the
 * screen as JSON. SceneOnScreen goes through all renderers for its objects list, keeping those of
 * a known kind that are wholly on the screen, then adds the main racer, the opponents and the
 * ghost, whose rectangles may pass the screen's edges or be null. RacerWhollyInView applies the
 * same two helpers to the main racer's model alone.
 */
#include "app/SceneOnScreen.h"

#include <algorithm>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/racers/Character.h"
#include "game/racers/GhostRacer.h"
#include "game/racers/LandingMark.h"
#include "game/racers/Obstacle.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace hop {
namespace {

// The screen rectangle around a box's eight corners; null when any corner is
// behind the camera.
nlohmann::json ScreenRect(const Camera& camera, const Bounds& box) {
  // Starts inside out, so the first corner sets all four edges.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of corner picks max or min on one axis: 5 is binary 101, giving max x, min y and
    // max z.
    const Vector3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                    (corner & 4) ? box.max.z : box.min.z);
    const Vector3 s = camera.WorldToScreenPoint(p);
    // One corner at or before the near plane voids the whole box, since a point there has no
    // usable projection to stretch the rectangle to.
    if (s.z <= camera.nearPlane) return nullptr;
    x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
  }
  return {{"x", x0}, {"y", y0}, {"width", x1 - x0}, {"height", y1 - y0}};
}

bool OnScreen(const nlohmann::json& rect) {
  if (rect.is_null()) return false;
  const float x = rect["x"], y = rect["y"], w = rect["width"], h = rect["height"];
  // Touching an edge still counts as inside; x 1900 with width 40 on a screen 1920 wide does not,
  // as it ends at 1940.
  return x >= 0 && y >= 0 && x + w <= static_cast<float>(Screen::width()) &&
         y + h <= static_cast<float>(Screen::height());
}

}  // namespace

bool RacerWhollyInView() {
  const auto camera = Camera::main();
  const auto director = GameDirector::instance;
  if (!camera || !director || director->players.empty() || !director->players[0] ||
      !director->players[0]->model)
    return false;
  // Stays false for a model with no mesh renderers, which would otherwise pass with nothing
  // checked.
  bool any = false;
  for (const auto& renderer : director->players[0]->model->object().GetComponentsInChildren<MeshRenderer>()) {
    if (!OnScreen(ScreenRect(*camera, renderer->bounds()))) return false;
    any = true;
  }
  return any;
}

nlohmann::json SceneOnScreen() {
  nlohmann::json out = nlohmann::json::object();
  const auto camera = Camera::main();
  // Without a camera the answer is an empty object, with no "objects" key.
  if (!camera) return out;
  nlohmann::json objects = nlohmann::json::array();
  for (const auto& renderer : Engine::Get().FindAll<MeshRenderer>()) {
    const std::string& mesh = renderer->mesh.name;
    const SceneObject& o = renderer->object();
    std::string kind;
    // The tests are not exclusive and a later match wins: a Coin mesh tagged Obstacle is an
    // obstacle, and a LandingMark outranks the tags.
    if (mesh == "Coin" || mesh == "CoinBig") kind = "coin";
    if (o.CompareTag("Trampoline")) kind = "trampoline";
    if (o.CompareTag("Exit")) kind = "exit";
    if (o.CompareTag("Obstacle")) kind = "obstacle";
    if (o.CompareTag("Lip")) kind = "lip";
    const auto mark = o.GetComponent<LandingMark>();
    if (mark) kind = "landingMark";
    // A mark whose renderer is disabled is left out; for other kinds the enabled flag is not
    // looked at.
    if (kind.empty() || (mark && !renderer->enabled())) continue;
    const nlohmann::json rect = ScreenRect(*camera, renderer->bounds());
    if (!OnScreen(rect)) continue;
    nlohmann::json entry = {{"kind", kind}, {"rect", rect}};
    // What state it shows: how far into its bounce a trampoline is, whether
    // an obstacle has fired.
    if (kind == "trampoline")
      if (const auto machine = o.GetComponent<AnimationStateMachine>()) {
        const AnimationStateInfo state = machine->CurrentStateInfo(0);
        // Null whenever the current state is not Bounce, so 0 can still mean a bounce just begun.
        entry["bounce"] =
            state.IsName(AnimationName("Bounce")) ? nlohmann::json(state.normalizedTime) : nullptr;
      }
    if (kind == "obstacle")
      if (const auto obstacle = o.GetComponent<Obstacle>()) entry["fired"] = obstacle->alreadyFired;
    if (mark) entry["open"] = mark->open;
    objects.push_back(entry);
  }
  out["objects"] = objects;
  const auto director = GameDirector::instance;
  if (director && !director->players.empty() && director->players[0] && director->players[0]->model) {
    const PlayerManager& racer = *director->players[0];
    for (const auto& renderer : racer.model->object().GetComponentsInChildren<MeshRenderer>())
      out["racer"] = ScreenRect(*camera, renderer->bounds());
    const Vector3 foot = racer.transform().position();
    const Vector3 s = camera->WorldToScreenPoint(foot);
    out["ground"] = {{"x", s.x}, {"y", s.y}};
    // A second point 2.5 units along world x shows how the floor's direction and scale come out at
    // the racer's foot.
    const Vector3 side = camera->WorldToScreenPoint(foot + Vector3(2.5f, 0, 0));
    out["groundBeside"] = {{"x", side.x}, {"y", side.y}};
    out["worldZ"] = foot.z;
    nlohmann::json others = nlohmann::json::array();
    // Index 0 is the main racer, reported above.
    for (std::size_t i = 1; i < director->players.size(); ++i)
      if (director->players[i] && director->players[i]->model)
        for (const auto& r : director->players[i]->model->object().GetComponentsInChildren<MeshRenderer>())
          others.push_back(ScreenRect(*camera, r->bounds()));
    out["opponents"] = others;
    // The ghost racer, where it is drawn: its name and its box on the picture.
    if (director->ghost && director->ghost->object().activeInHierarchy() && director->ghost->body)
      if (const auto r = director->ghost->body->object().GetComponent<MeshRenderer>())
        out["ghost"] = {{"name", director->ghost->name()}, {"rect", ScreenRect(*camera, r->bounds())}};
    out["modelHeight"] = racer.model->transform().localPosition.y;
    out["onFloor"] = !racer.falling && !racer.jumping;
    out["state"] = static_cast<int>(GameManager::instance->gameState);
  }
  return out;
}

}  // namespace hop
