#include "game/flow/GameScenes.h"

#include "game/flow/DontDestroyOnLoad.h"
#include "game/flow/GameManager.h"
#include "game/ui/MenuDirector.h"
#include "platform/core/Engine.h"

namespace hop {
namespace {

void BuildSplash(Scene& scene) {
  SceneObject& manager = scene.CreateObject("GameManager");
  manager.AddComponent<GameManager>();
  manager.AddComponent<DontDestroyOnLoad>();
}

void BuildGame(Scene& scene) {
  SceneObject& menu = scene.CreateObject("MenuDirector");
  menu.AddComponent<MenuDirector>();
}

}  // namespace

void RegisterGameContent() {
  Engine& engine = Engine::Get();
  engine.RegisterScene("0-Splash", BuildSplash);
  engine.RegisterScene("1-Game", BuildGame);
}

}  // namespace hop
