// A small race scene built in code for the racer tests: a game manager, a
// race director, a camera rig with its speed lines, floors, side walls,
// trampolines and racers with a model template whose state machine loops a
// "Jump" state of half a second (two hops per second).
#pragma once
#include <gtest/gtest.h>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/look/CameraFollow.h"
#include "game/racers/Character.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/racers/Trampoline.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Label3D.h"

namespace hop::testing {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kHopSeconds = 0.5f;
inline constexpr int kFloorLayer = 8;
inline constexpr int kWallLayer = 11;

inline std::shared_ptr<const AnimationGraph> RacerGraph() {
  static const auto graph = AnimationGraph::FromJson(Json::parse(R"({
    "parameters": [{"name": "walking", "type": "bool"}, {"name": "speed", "type": "float", "default": 1},
                   {"name": "restart", "type": "trigger"}, {"name": "victory", "type": "trigger"},
                   {"name": "lose", "type": "trigger"}],
    "layers": [{"defaultState": "Jump",
                "states": [{"name": "Jump", "tag": "Jump", "length": 0.5, "loop": true,
                            "speedParameter": "speed"}],
                "transitions": []}]})"),
                                                     "racer test graph");
  return graph;
}

inline std::shared_ptr<const AnimationGraph> TrampolineGraph() {
  static const auto graph = AnimationGraph::FromJson(Json::parse(R"({
    "parameters": [{"name": "jump", "type": "trigger"}],
    "layers": [{"defaultState": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true}],
                "transitions": []}]})"),
                                                     "trampoline test graph");
  return graph;
}

inline ParticleEffect& AddEffect(Transform& parent, const std::string& name) {
  SceneObject& o = Engine::Get().ActiveScene().CreateObject(name, &parent);
  auto& effect = o.AddComponent<ParticleEffect>();
  effect.playOnEnable = false;
  effect.loop = false;
  return effect;
}

class RacerScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Reset();
    Log::Clear();
    Log::SetEcho(false);
    GameParameters::Unload();
    // The hop lists are class-wide; racers of earlier tests are gone.
    PlayerAnimator::OnNewJump.Clear();
    PlayerAnimator::OnFinishingJump.Clear();
    // Steady speeds make distances easy to reason about.
    GameParameters& p = GameParameters::Instance();
    p.moveForwardCurve = Curve({{0, 1, 0, 0}, {1, 1, 0, 0}});
    p.speedForward = 4;  // two units per hop
    p.jumpAnimationSpeedMultiplier = 1;
    p.jumpHeight = 1;
    p.gravity = -30;
    p.startingFallSpeed = -2;
    p.gameOverHeight = -10;
    p.distanceToWorldLimits = 0.5f;
    p.factorBrakeExternalForce = 1;
    p.trampolineJumpDuration = 1;
    p.rotateCameraOnTrampolineJumps = false;
    p.moveAutomaticallyForward = false;
    p.maxDragForce = 1000;
    engine.RegisterTemplate("Characters/Character000", [](SceneObject& root) {
      auto& machine = root.AddComponent<AnimationStateMachine>(RacerGraph());
      auto& character = root.AddComponent<Character>();
      character.animator = Handle<AnimationStateMachine>(&machine);
      character.ballFallingVFX = Handle<ParticleEffect>(&AddEffect(root.transform(), "Falling"));
      auto& body = root.AddComponent<SphereCollider>();
      body.isTrigger = true;
      body.radius = 0.4f;
    });

    manager = &engine.ActiveScene().CreateObject("GameManager").AddComponent<GameManager>();
    // The director's own frame step follows a level; these tests have none.
    director = &engine.ActiveScene().CreateObject("GameDirector").AddComponent<GameDirector>();
    director->SetEnabled(false);
    SceneObject& cameraObject = engine.ActiveScene().CreateObject("Camera");
    camera = &cameraObject.AddComponent<CameraFollow>();
    camera->animeSpeedLines = Handle<ParticleEffect>(&AddEffect(cameraObject.transform(), "Lines"));
    camera->animeSpeedLinesRight = Handle<ParticleEffect>(&AddEffect(cameraObject.transform(), "LinesRight"));
    camera->animeSpeedLinesLeft = Handle<ParticleEffect>(&AddEffect(cameraObject.transform(), "LinesLeft"));
  }
  void TearDown() override {
    engine.Reset();
    GameParameters::Unload();
  }

  GameParameters& parameters() { return GameParameters::Instance(); }

  // A box whose top face is at `top`, spanning [zFrom, zTo] and 20 units wide.
  SceneObject& AddFloor(float zFrom, float zTo, float top = 0) {
    SceneObject& o = engine.ActiveScene().CreateObject("Floor");
    o.layer = kFloorLayer;
    o.transform().SetPosition(Vector3(0, top - 0.5f, (zFrom + zTo) / 2));
    o.AddComponent<BoxCollider>().size = Vector3(20, 1, zTo - zFrom);
    return o;
  }

  // A tall side wall whose face nearest to the origin is `distance` away on
  // world x, on the right (+1) or the left (-1).
  SceneObject& AddWall(float side, float distance) {
    SceneObject& o = engine.ActiveScene().CreateObject("Wall");
    o.layer = kWallLayer;
    o.transform().SetPosition(Vector3(side * (distance + 0.5f), 0, 0));
    o.AddComponent<BoxCollider>().size = Vector3(1, 20, 20);
    return o;
  }

  // A racer as its scene object is authored: driver, label and effects.
  PlayerManager& AddRacer(const std::string& name = "Racer") {
    SceneObject& o = engine.ActiveScene().CreateObject(name);
    o.AddComponent<KinematicBody>();
    auto& racer = o.AddComponent<PlayerManager>();
    racer.playerAnimator = Handle<PlayerAnimator>(&o.AddComponent<PlayerAnimator>());
    SceneObject& label = engine.ActiveScene().CreateObject("Name", &o.transform());
    racer.nameText = Handle<Label3D>(&label.AddComponent<Label3D>());
    racer.collectableFX = Handle<ParticleEffect>(&AddEffect(o.transform(), "CoinFX"));
    racer.ballVFX = Handle<ParticleEffect>(&AddEffect(o.transform(), "BallFX"));
    racer.trampolineVFX = Handle<ParticleEffect>(&AddEffect(o.transform(), "TrampolineFX"));
    return racer;
  }

  // The main player, set up at `start` and with the race running.
  PlayerManager& StartRace(const Vector3& start = Vector3(0, 0, 0)) {
    PlayerManager& racer = AddRacer();
    racer.Setup(start, "Ada", true);
    manager->gameState = GameState::Game;
    return racer;
  }

  // A trampoline at `at` whose destination is `to`, turned by `yaw` degrees.
  Trampoline& AddTrampoline(const Vector3& at, const Vector3& to, float yaw = 0) {
    SceneObject& o = engine.ActiveScene().CreateObject("Trampoline");
    o.tag = "Trampoline";
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = Vector3(2, 1, 1);
    auto& trampoline = o.AddComponent<Trampoline>();
    trampoline.animator =
        Handle<AnimationStateMachine>(&o.AddComponent<AnimationStateMachine>(TrampolineGraph()));
    SceneObject& destination = engine.ActiveScene().CreateObject("Destination");
    destination.transform().SetPosition(to);
    destination.transform().SetEulerAngles(Vector3(0, yaw, 0));
    trampoline.jumpDestination = Handle<Transform>(&destination.transform());
    return trampoline;
  }

  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Frame(kFrame);
  }

  // Frames until the racer's trampoline jump has ended (at most two seconds).
  void RunUntilLanded(const PlayerManager& racer) {
    for (int frames = 0; racer.jumping && frames < 120; ++frames) engine.Frame(kFrame);
  }

  Engine& engine = Engine::Get();
  GameManager* manager = nullptr;
  GameDirector* director = nullptr;
  CameraFollow* camera = nullptr;
};

}  // namespace hop::testing
