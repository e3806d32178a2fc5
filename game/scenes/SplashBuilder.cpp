#include "game/flow/DontDestroyOnLoad.h"
#include "game/flow/GameManager.h"
#include "game/flow/SplashDirector.h"
#include "game/scenes/GameContent.h"
#include "game/ui/PanelTransitions.h"
#include "platform/core/Engine.h"
#include "platform/ui/FadingGroup.h"

namespace hop {

void BuildSplash(Scene& scene) {
  // The game manager comes first: the splash director uses it at creation.
  SceneObject& manager = scene.CreateObject("GameManager");
  manager.AddComponent<GameManager>();
  manager.AddComponent<DontDestroyOnLoad>();

  // A full-screen panel that fades out once the menu is ready under it.
  SceneObject& panel = scene.CreateObject("PanelSplash");
  auto& fade = panel.AddComponent<FadingGroup>();
  auto& splash = panel.AddComponent<PanelTransitions>();
  splash.panelFade = Handle<FadingGroup>(fade);
  splash.typeShow = PanelTransitions::TypeTransitions::None;
  splash.typeHide = PanelTransitions::TypeTransitions::Fade;
  splash.FadeTime = 0.5f;
  splash.isShowing = true;

  SceneObject& director = scene.CreateObject("SplashDirector");
  director.AddComponent<SplashDirector>().panelSplash = Handle<PanelTransitions>(splash);
}

}  // namespace hop
