#include "game/flow/DontDestroyOnLoad.h"
#include "game/flow/GameManager.h"
#include "game/flow/SplashDirector.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/PanelTransitions.h"
#include "game/ui/PortraitColumn.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace hop {
namespace {

// The title art: a lagoon sky over a striped floor, the name in chunky
// letters with a drop shadow, and the game's round racer landing at the end
// of a hop whose trail of round dots grows towards it. The page
// (web/index.html) shows the same while the browser build downloads.
void BuildSplashArt(Scene& scene, Canvas& canvas, SceneObject& panel) {
  using namespace UiBuilder;
  // The lagoon palette's sky, floor and dark edge (content/Palettes/Lagoon.json).
  constexpr Color kSky{0.17f, 0.71f, 0.84f, 1};        // #2BB6D6
  constexpr Color kFloor{0.37f, 0.83f, 0.78f, 1};      // #5FD3C6
  constexpr Color kFloorDark{0.12f, 0.54f, 0.54f, 1};  // #1F8A8A
  constexpr Color kShadow{0.05f, 0.29f, 0.34f, 1};     // #0E4A57
  AddPicture(panel, "", kSky);
  AddImage(scene, panel, "Floor", Band(0, 0.3f), "", kFloor);
  for (int i = 0; i < 3; ++i) {
    const float y = 0.05f + 0.08f * i;
    AddImage(scene, panel, "Stripe", Band(y, y + 0.025f), "", kFloorDark);
  }
  // The name, the hop and the racer stand in a portrait column, as the menu
  // does: in a landscape window they keep their shape in the middle.
  SceneObject& art = AddElement(scene, &panel, "Art", kFill);
  art.SetActive(false);  // fitted when it is created
  PortraitColumn& fit = art.AddComponent<PortraitColumn>();
  fit.column = art.GetComponent<UiRect>();
  fit.canvas = Handle<Canvas>(canvas);
  art.SetActive(true);
  for (const auto& [word, y] : {std::pair{"HOP", 0.7f}, std::pair{"RACE", 0.58f}}) {
    AddText(scene, art, std::string("Shadow") + word, Centred({0.5f, y}, {1000, 230}, {12, -14}), word, 230,
            kShadow);
    AddText(scene, art, std::string("Title") + word, Centred({0.5f, y}, {1000, 230}), word, 230, kWhite);
  }
  // The hop: round dots rising and falling from left to right, each a little
  // larger than the last, the racer landing where they end.
  constexpr int kHopDots = 8;
  for (int i = 0; i < kHopDots; ++i) {
    const float t = i / static_cast<float>(kHopDots - 1);
    const float x = 0.1f + 0.5f * t, lift = 4 * t * (1 - t), size = 28 + 24 * t;
    AddImage(scene, art, "HopDot", Centred({x, 0.34f + 0.13f * lift}, {size, size}), "UI/Dot", kWhite);
  }
  AddImage(scene, art, "RacerShadow", Centred({0.78f, 0.305f}, {250, 52}), "UI/Dot",
           {kShadow.r, kShadow.g, kShadow.b, 0.45f});
  AddImage(scene, art, "Racer", Centred({0.78f, 0.305f}, {300, 300}, {0, 134}), "UI/Racer", kWhite);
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
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortOrder = 1000;
  canvas.expand = true;  // as the game's own canvas: the reference area fits on the screen
  root.AddComponent<UiRect>();
  SceneObject& panel = UiBuilder::AddElement(scene, &root, "PanelSplash", UiBuilder::kFill);
  BuildSplashArt(scene, canvas, panel);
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
