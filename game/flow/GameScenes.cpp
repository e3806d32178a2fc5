/*
 * Assembles the splash and game scenes in code, object by object, and registers the builders under
 * the names by which the engine is asked for them. The splash scene makes the one GameManager that
 * the game scene also relies on. The game scene is built in dependency order: managers, race
 * director, levels, racers, camera, then the interface. The builders connect components through
 * handles and fill the director's lists, where a racer's position in the list is also its index,
 * with 0 for the main player whom the camera follows.
 */
#include "game/flow/GameScenes.h"

#include "game/flow/DontDestroyOnLoad.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/flow/SplashDirector.h"
#include "game/input/TouchManager.h"
#include "game/look/CameraFollow.h"
#include "game/look/ColorManager.h"
#include "game/look/ColorPalette.h"
#include "game/racers/Character.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/ui/DeviceManager.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/MenuLayout.h"
#include "game/ui/PanelTransitions.h"
#include "game/ui/RacePanelsLayout.h"
#include "game/ui/UiLayout.h"
#include "platform/anim/AnimationGraph.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace hop {
namespace {

// One main player and three opponents. The same number goes to LevelLoader::Build and to the racer
// loop, so that levels are built for as many racers as there are.
constexpr int kRacers = 4;

// The title art: a lagoon sky over a striped floor, the name in chunky
// letters with a drop shadow, and a ball hopping along a dotted arc.
void BuildSplashArt(Scene& scene, SceneObject& panel) {
  using namespace UiLayout;
  constexpr Color kSky{0.17f, 0.71f, 0.84f, 1};        // #2BB6D6
  constexpr Color kFloor{0.37f, 0.83f, 0.78f, 1};      // #5FD3C6
  constexpr Color kFloorDark{0.12f, 0.54f, 0.54f, 1};  // #1F8A8A
  constexpr Color kShadow{0.05f, 0.29f, 0.34f, 1};     // #0E4A57
  constexpr Color kCoral{1, 0.42f, 0.42f, 1};
  AddPicture(panel, "", kSky);
  AddImage(scene, panel, "Floor", Band(0, 0.3f), "", kFloor);
  for (int i = 0; i < 3; ++i) {
    // The stripes start at 0.05, 0.13 and 0.21; the last ends at 0.235, below the floor's upper
    // edge at 0.3.
    const float y = 0.05f + 0.08f * i;
    AddImage(scene, panel, "Stripe", Band(y, y + 0.025f), "", kFloorDark);
  }
  for (const auto& [word, y] : {std::pair{"HOP", 0.7f}, std::pair{"RACE", 0.58f}}) {
    // The shadow is the same word in the same box, moved 12 right and 14 down, and is added first
    // so that the white letters lie over it.
    AddText(scene, panel, std::string("Shadow") + word, Centred({0.5f, y}, {1000, 260}, {12, -14}), word, 230,
            kShadow);
    AddText(scene, panel, std::string("Title") + word, Centred({0.5f, y}, {1000, 260}), word, 230, kWhite);
  }
  // The hop: dots rising and falling from left to right, the ball landing.
  for (int i = 0; i < 7; ++i) {
    // Dividing by 6.0f takes t from 0 to exactly 1 over the seven dots; an integer division would
    // give 0 for all but the last.
    const float t = i / 6.0f;
    // The lift is a parabola that is 0 at both ends and 1 in the middle. Dot 3 has t = 0.5, so it
    // sits at x 0.46 and height 0.46, while the first and last dots are at height 0.36.
    const float x = 0.18f + 0.56f * t, lift = 4 * t * (1 - t);
    AddImage(scene, panel, "HopDot", Centred({x, 0.36f + 0.1f * lift}, {34, 34}), "", kWhite);
  }
  AddImage(scene, panel, "BallShadow", Centred({0.82f, 0.31f}, {150, 30}), "", kShadow);
  // Placed just past the last dot, which is at x 0.74, so the ball reads as the end of the arc.
  AddImage(scene, panel, "Ball", Centred({0.82f, 0.37f}, {130, 130}), "", kGold);
  AddImage(scene, panel, "BallSpot", Centred({0.82f, 0.37f}, {50, 50}, {-24, 24}), "", kCoral);
}

void BuildSplash(Scene& scene) {
  // The game manager comes first: the splash director uses it at creation.
  SceneObject& manager = scene.CreateObject("GameManager");
  manager.AddComponent<GameManager>();
  // Carries the manager over the change to the game scene, which creates no GameManager of its
  // own.
  manager.AddComponent<DontDestroyOnLoad>();

  // A full-screen panel with the title art, on a canvas above every other:
  // it is drawn from the first frame and fades out once the menu is ready
  // under it. Its backdrop catches touches, so nothing beneath is tapped.
  SceneObject& root = scene.CreateObject("SplashCanvas");
  root.AddComponent<Canvas>().sortOrder = 1000;
  root.AddComponent<UiRect>();
  SceneObject& panel = UiLayout::AddElement(scene, &root, "PanelSplash", UiLayout::kFill);
  BuildSplashArt(scene, panel);
  auto& fade = panel.AddComponent<FadingGroup>();
  auto& splash = panel.AddComponent<PanelTransitions>();
  splash.panelFade = Handle<FadingGroup>(fade);
  // The panel starts out on screen, so it has no show transition and isShowing is set by hand
  // below; only hiding is animated, over half a second.
  splash.typeShow = PanelTransitions::TypeTransitions::None;
  splash.typeHide = PanelTransitions::TypeTransitions::Fade;
  splash.FadeTime = 0.5f;
  splash.isShowing = true;

  SceneObject& director = scene.CreateObject("SplashDirector");
  director.AddComponent<SplashDirector>().panelSplash = Handle<PanelTransitions>(splash);
}

// A short effect played where something happened.
ParticleEffect& AddEffect(SceneObject& parent, const std::string& name, int burst, float lifetime) {
  // The effect is a child of `parent`, so it moves with it, and it stays idle until something
  // plays it. With no emission rate, its particles come from the burst alone. For a continuous
  // effect, callers pass a burst of 0 and then set loop and emissionRate on the returned
  // reference.
  SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  auto& fx = o.AddComponent<ParticleEffect>();
  fx.loop = false;
  fx.playOnEnable = false;
  fx.duration = 0.3f;
  fx.burstCount = burst;
  fx.emissionRate = 0;
  fx.lifetime = lifetime;
  return fx;
}

// The racer's visual model: it rises and falls with the hops, and its own
// trigger volume meets the trampolines.
void BuildCharacter(SceneObject& root) {
  // Loaded when the first character is built and shared by all later ones, so further racers do
  // not load the graph again.
  static const auto graph = AnimationGraph::Load("Animations/Character000");
  root.layer = Layers::kPlayer;
  auto& animator = root.AddComponent<AnimationStateMachine>(graph);
  // With radius 0.45 around height 0.5, the sphere spans 0.05 to 0.95 and stays just inside the
  // body's height of 0 to 1.
  auto& volume = root.AddComponent<SphereCollider>();
  volume.isTrigger = true;
  volume.radius = 0.45f;
  volume.center = {0, 0.5f, 0};
  SceneObject& body = root.scene().CreateObject("Body", &root.transform());
  auto& look = body.AddComponent<MeshRenderer>();
  look.mesh.name = "Character000";
  // Two opposite corners are enough to give bounds of 0.8 by 1 by 0.8. They must be set before
  // RecalculateBounds, which works from them.
  look.mesh.vertices = {{-0.4f, 0, -0.4f}, {0.4f, 1.0f, 0.4f}};
  look.mesh.RecalculateBounds();
  auto& character = root.AddComponent<Character>();
  character.animator = Handle<AnimationStateMachine>(animator);
  character.ballFallingVFX = Handle<ParticleEffect>(AddEffect(root, "FallingVFX", 0, 0.6f));
  // Turns the one-shot effect into a steady trail of 20 particles a second; playOnEnable stays
  // false, so it still has to be started.
  character.ballFallingVFX->loop = true;
  character.ballFallingVFX->emissionRate = 20;
}

}  // namespace

// The index changes only the object's name: 0 gives "Player" and 2 gives "Opponent 2". Main player
// and opponents get the same components here.
PlayerManager& BuildRacer(Transform& parent, int index) {
  SceneObject& o = parent.object().scene().CreateObject(
      index == 0 ? "Player" : "Opponent " + std::to_string(index), &parent);
  o.layer = Layers::kPlayer;
  o.AddComponent<KinematicBody>();
  auto& volume = o.AddComponent<CapsuleCollider>();
  volume.isTrigger = true;
  volume.radius = 0.4f;
  volume.height = 1.2f;
  // Half the height of 1.2, which puts the capsule's lower end at the racer's origin, so the
  // object's position is where it stands.
  volume.center = {0, 0.6f, 0};
  auto& animator = o.AddComponent<PlayerAnimator>();
  SceneObject& label = o.scene().CreateObject("Name", &o.transform());
  // Well above the capsule's top at 1.2, leaving room for the model under the name.
  label.transform().localPosition = {0, 2.2f, 0};
  auto& text = label.AddComponent<Label3D>();
  auto& racer = o.AddComponent<PlayerManager>();
  racer.playerAnimator = Handle<PlayerAnimator>(animator);
  racer.nameText = Handle<Label3D>(text);
  racer.collectableFX = Handle<ParticleEffect>(AddEffect(o, "CollectableFX", 12, 0.4f));
  racer.ballVFX = Handle<ParticleEffect>(AddEffect(o, "BallVFX", 6, 0.3f));
  racer.trampolineVFX = Handle<ParticleEffect>(AddEffect(o, "TrampolineVFX", 24, 0.6f));
  return racer;
}

namespace {

void BuildCameraRig(Transform& parent, PlayerManager& mainPlayer) {
  // Two nested objects: CameraFollow sits on the outer rig and also holds the inner camera's
  // transform, so the camera can be moved within the rig separately.
  SceneObject& rig = parent.object().scene().CreateObject("Race camera", &parent);
  SceneObject& cameraObject = rig.scene().CreateObject("Camera", &rig.transform());
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.isMain = true;
  camera.fieldOfView = 55;
  auto& follow = rig.AddComponent<CameraFollow>();
  follow.cameraObj = Handle<Transform>(cameraObject.transform());
  follow.target = Handle<Transform>(mainPlayer.transform());
  // The effects are children of the camera, so they stay fixed in view. Each sits 4 units along
  // the camera's z axis and is turned by 180 degrees to point back at it; a yaw of 25 gives 205
  // degrees and -25 gives 155.
  auto speedLines = [&](const char* name, float yaw) {
    auto& fx = AddEffect(cameraObject, name, 0, 0.4f);
    fx.loop = true;
    fx.emissionRate = 40;
    fx.transform().localPosition = {0, 0, 4};
    fx.transform().SetLocalEulerAngles({0, 180 + yaw, 0});
    return Handle<ParticleEffect>(fx);
  };
  follow.animeSpeedLines = speedLines("Speed lines", 0);
  follow.animeSpeedLinesRight = speedLines("Speed lines right", 25);
  follow.animeSpeedLinesLeft = speedLines("Speed lines left", -25);
}

// A palette that does not load is skipped, so the result keeps the file's order but may be shorter
// than its list, or empty.
std::vector<std::shared_ptr<ColorPalette>> LoadPalettes() {
  std::vector<std::shared_ptr<ColorPalette>> palettes;
  const Json list = Resources::LoadJson("Palettes");
  for (const std::string& name :
       JsonFields(list, Resources::PathOf("Palettes")).Read<std::vector<std::string>>("palettes"))
    if (auto palette = ColorPalette::Load(name)) palettes.push_back(palette);
  return palettes;
}

void BuildGame(Scene& scene) {
  SceneObject& managers = scene.CreateObject("Managers");
  managers.AddComponent<TouchManager>();
  managers.AddComponent<PlayerDirector>();
  managers.AddComponent<ColorManager>().palettes = LoadPalettes();

  SceneObject& directorObject = scene.CreateObject("GameDirector");
  auto& director = directorObject.AddComponent<GameDirector>();

  // The race: every level, the racers and the camera under one root.
  SceneObject& race = scene.CreateObject("Game scene");
  director.gameScene = Handle<SceneObject>(race);
  // A level that cannot be built is left out and the following ones move up: if the second of
  // three fails, the third gets index 1. Level indices therefore count the levels that were built,
  // not the names in the list.
  SceneObject& levels = scene.CreateObject("Levels", &race.transform());
  for (const auto& name : LevelLoader::LevelNames())
    if (LevelManager* level = LevelLoader::Build(name, levels.transform(), kRacers))
      director.listLevels.emplace_back(level);
  SceneObject& racers = scene.CreateObject("Racers", &race.transform());
  for (int i = 0; i < kRacers; ++i) director.players.emplace_back(&BuildRacer(racers.transform(), i));
  // Needs the racers to exist already, since it takes entry 0 as the camera's target.
  BuildCameraRig(race.transform(), *director.players[0]);

  // The interface: screen metrics first (the safe-area containers read
  // them), the touch router, one canvas for every panel. The menu director
  // comes after the directors above, which its set-up reads.
  scene.CreateObject("DeviceManager").AddComponent<DeviceManager>();
  scene.CreateObject("UiInput").AddComponent<UiInput>();
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<Canvas>();
  canvasObject.AddComponent<UiRect>();
  // Created ahead of the panels because both layout functions below are handed it; the race
  // director later reaches its panels through MenuDirector::instance.
  auto& menu = scene.CreateObject("MenuDirector").AddComponent<MenuDirector>();
  BuildRacePanels(scene, canvas, menu);
  BuildMenuPanels(scene, canvas, menu);
}

}  // namespace

// Only hands over the functions. Nothing is built or loaded until the engine calls one, so this
// must run before a scene or template is requested by name.
void RegisterGameContent() {
  Engine& engine = Engine::Get();
  engine.RegisterScene("0-Splash", BuildSplash);
  engine.RegisterScene("1-Game", BuildGame);
  engine.RegisterTemplate("Characters/Character000", BuildCharacter);
}

}  // namespace hop
