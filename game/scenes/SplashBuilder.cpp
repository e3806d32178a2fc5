#include "game/flow/DontDestroyOnLoad.h"
#include "game/flow/GameManager.h"
#include "game/flow/SplashDirector.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/PanelTransitions.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace hop {
namespace {

// The title art: a lagoon sky over a striped floor, the name in chunky
// letters with a drop shadow, and a ball hopping along a dotted arc. The
// page (web/index.html) shows the same while the browser build downloads.
void BuildSplashArt(Scene& scene, SceneObject& panel) {
  using namespace UiBuilder;
  constexpr Color kSky{0.17f, 0.71f, 0.84f, 1};        // #2BB6D6
  constexpr Color kFloor{0.37f, 0.83f, 0.78f, 1};      // #5FD3C6
  constexpr Color kFloorDark{0.12f, 0.54f, 0.54f, 1};  // #1F8A8A
  constexpr Color kShadow{0.05f, 0.29f, 0.34f, 1};     // #0E4A57
  constexpr Color kCoral{1, 0.42f, 0.42f, 1};
  AddPicture(panel, "", kSky);
  AddImage(scene, panel, "Floor", Band(0, 0.3f), "", kFloor);
  for (int i = 0; i < 3; ++i) {
    const float y = 0.05f + 0.08f * i;
    AddImage(scene, panel, "Stripe", Band(y, y + 0.025f), "", kFloorDark);
  }
  for (const auto& [word, y] : {std::pair{"HOP", 0.7f}, std::pair{"RACE", 0.58f}}) {
    AddText(scene, panel, std::string("Shadow") + word, Centred({0.5f, y}, {1000, 260}, {12, -14}), word, 230,
            kShadow);
    AddText(scene, panel, std::string("Title") + word, Centred({0.5f, y}, {1000, 260}), word, 230, kWhite);
  }
  // The hop: dots rising and falling from left to right, the ball landing.
  for (int i = 0; i < 7; ++i) {
    const float t = i / 6.0f;
    const float x = 0.18f + 0.56f * t, lift = 4 * t * (1 - t);
    AddImage(scene, panel, "HopDot", Centred({x, 0.36f + 0.1f * lift}, {34, 34}), "", kWhite);
  }
  AddImage(scene, panel, "BallShadow", Centred({0.82f, 0.31f}, {150, 30}), "", kShadow);
  AddImage(scene, panel, "Ball", Centred({0.82f, 0.37f}, {130, 130}), "", kGold);
  AddImage(scene, panel, "BallSpot", Centred({0.82f, 0.37f}, {50, 50}, {-24, 24}), "", kCoral);
}

}  // namespace

void BuildSplash(Scene& scene) {
  // The game manager comes first: the splash director uses it at creation.
  SceneObject& manager = scene.CreateObject("GameManager");
  manager.AddComponent<GameManager>();
  manager.AddComponent<DontDestroyOnLoad>();

  // A full-screen panel with the title art, on a canvas above every other:
  // it is drawn from the first frame and fades out once the menu is ready
  // under it. Its backdrop catches touches, so nothing beneath is tapped.
  SceneObject& root = scene.CreateObject("SplashCanvas");
  root.AddComponent<Canvas>().sortOrder = 1000;
  root.AddComponent<UiRect>();
  SceneObject& panel = UiBuilder::AddElement(scene, &root, "PanelSplash", UiBuilder::kFill);
  BuildSplashArt(scene, panel);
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
