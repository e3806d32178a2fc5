#include "game/flow/SplashDirector.h"

#include "game/flow/ContentFailure.h"
#include "game/flow/GameManager.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelTransitions.h"
#include "platform/core/Engine.h"
#include "platform/core/WarmUp.h"

namespace hop {

void SplashDirector::OnCreated() {
  // A second splash director stays inert.
  if (instance) return;
  instance = Handle<SplashDirector>(this);
  // Until the menu is set up under the splash, the frames go to loading it;
  // the work start-up left for later waits.
  WarmUp::SetHeld(true);
  GameManager::instance->StartSequence(LoadGame());
}

Sequence SplashDirector::LoadGame() {
  // Everything this routine needs is copied out first: the splash scene
  // (and this component) is unloaded at the end.
  Handle<PanelTransitions> splash = panelSplash;
  Engine& engine = Engine::Get();
  co_await NextFrame();
  GameManager::instance->loadFromInit = true;
  auto load = engine.LoadSceneAsync("1-Game");
  if (!load) {
    WarmUp::SetHeld(false);
    co_return;
  }
  load->allowActivation = false;
  while (!load->isDone && load->progress < 0.9f) co_await NextFrame();
  load->allowActivation = true;
  // Broken content builds an error screen instead of the menu: uncover it.
  while (!MenuDirector::instance) {
    if (!ContentFailure().empty()) {
      WarmUp::SetHeld(false);
      splash->Hide(0);
      co_return;
    }
    co_await NextFrame();
  }
  MenuDirector::instance->Setup();
  WarmUp::SetHeld(false);
  co_await Seconds(1.0f);
  splash->Hide(0);
  co_await Seconds(0.7f);
  engine.UnloadSceneAsync("0-Splash");
}

}  // namespace hop
