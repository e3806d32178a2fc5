#include "game/flow/ContentFailure.h"
#include "game/flow/DontDestroyOnLoad.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/flow/SplashDirector.h"
#include "game/input/TouchManager.h"
#include "game/look/CameraFollow.h"
#include "game/look/ColorManager.h"
#include "game/look/ColorPalette.h"
#include "game/racers/Character.h"
#include "game/racers/GhostRacer.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/scenes/ContentErrorBuilder.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LevelBuilder.h"
#include "game/scenes/MenuPanelsBuilder.h"
#include "game/scenes/RacePanelsBuilder.h"
#include "game/scenes/SaveNoticeBuilder.h"
#include "game/ui/DeviceManager.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelTransitions.h"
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
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace hop {
namespace {

constexpr int kRacers = 4;

void BuildCameraRig(Transform& parent, PlayerManager& mainPlayer) {
  SceneObject& rig = parent.object().scene().CreateObject("Race camera", &parent);
  SceneObject& cameraObject = rig.scene().CreateObject("Camera", &rig.transform());
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.isMain = true;
  camera.fieldOfView = 55;
  // The racers on the interface have cameras of their own.
  camera.cullingMask = ~(1u << Layers::kPreview);
  auto& follow = rig.AddComponent<CameraFollow>();
  follow.cameraObj = Handle<Transform>(cameraObject.transform());
  follow.target = Handle<Transform>(mainPlayer.transform());
  auto speedLines = [&](const char* name, float yaw) {
    auto& fx = AddEffect(cameraObject, name, 0, 0.4f);
    fx.loop = true;
    fx.emissionRate = 40;
    fx.transform().localPosition = {0, 0, 4};
    fx.transform().SetLocalEulerAngles({0, 180 + yaw, 0});
    fx.shape = ParticleShape::Streak;
    fx.startSize = fx.endSize = 0.25f;
    fx.startColor = {1, 1, 1, 0.75f};
    return Handle<ParticleEffect>(fx);
  };
  follow.animeSpeedLines = speedLines("Speed lines", 0);
  follow.animeSpeedLinesRight = speedLines("Speed lines right", 25);
  follow.animeSpeedLinesLeft = speedLines("Speed lines left", -25);
}

// Every palette listed in Palettes.json that loads; a broken one is left out
// with its error. ContentError when the list is broken or no palette loads.
std::vector<std::shared_ptr<ColorPalette>> LoadPalettes() {
  std::vector<std::shared_ptr<ColorPalette>> palettes;
  const Json list = Resources::LoadJson("Palettes");
  const JsonFields fields(list, Resources::PathOf("Palettes"));
  const std::size_t count = fields.Count("palettes");
  for (std::size_t i = 0; i < count; ++i) {
    const Json& name = list.at("palettes").at(i);
    try {
      if (!name.is_string())
        throw ContentError(fields.where() + ": field 'palettes' entry " + std::to_string(i) +
                           " must be a name");
      palettes.push_back(ColorPalette::Load(name.get<std::string>()));
    } catch (const std::exception& e) {
      Log::Error(std::string("Palette left out: ") + e.what());
    }
  }
  if (palettes.empty()) throw ContentError(fields.where() + ": field 'palettes': no palette could be loaded");
  return palettes;
}

// The tuning fell back to its defaults when its file is broken: no game.
void CheckTuning() {
  GameParameters::Instance();
  if (!GameParameters::LoadError().empty()) throw ContentError(GameParameters::LoadError());
}

}  // namespace

void FailContent(Scene& scene, const std::string& problem) {
  Log::Error("The game cannot start: " + problem);
  SetContentFailure(problem);
  BuildContentErrorScreen(scene, problem);
}

void BuildGame(Scene& scene) {
  // Opened alone, without the splash scene, the game scene brings its own
  // game manager (the splash scene's one otherwise); its menu director then
  // sets up the menu itself.
  if (!GameManager::instance) {
    SceneObject& manager = scene.CreateObject("GameManager");
    manager.AddComponent<GameManager>();
    manager.AddComponent<DontDestroyOnLoad>();
  }

  // Content the game cannot run without, checked before anything is built.
  SetContentFailure("");
  std::vector<std::shared_ptr<ColorPalette>> palettes;
  std::vector<std::string> levelNames;
  std::vector<std::pair<std::int32_t, std::int32_t>> tierStarts;
  try {
    CheckTuning();
    CharacterGraph();
    TrampolineGraph();
    palettes = LoadPalettes();
    levelNames = LevelBuilder::LevelNames();
    tierStarts = LevelBuilder::TierStarts();
  } catch (const std::exception& e) {
    // Any failure of a reader, not only the content errors it reports.
    FailContent(scene, e.what());
    return;
  }

  // The race: every level, the racers and the camera under one root. The
  // levels come first: without one that can be raced there is no game.
  SceneObject& race = scene.CreateObject("Game scene");
  SceneObject& levels = scene.CreateObject("Levels", &race.transform());
  std::vector<LevelManager*> built;
  for (const auto& name : levelNames)
    if (LevelManager* level = LevelBuilder::Build(name, levels.transform(), kRacers)) built.push_back(level);
  if (built.empty()) {
    Engine::Get().DestroyImmediate(race);
    FailContent(scene, Resources::PathOf("Levels") + ": field 'levels': no level listed there can be raced" +
                           (levelNames.empty() ? " (the list is empty)" : " (see the errors above)"));
    return;
  }

  SceneObject& managers = scene.CreateObject("Managers");
  managers.AddComponent<TouchManager>();
  managers.AddComponent<PlayerDirector>();
  managers.AddComponent<ColorManager>().palettes = std::move(palettes);

  SceneObject& directorObject = scene.CreateObject("GameDirector");
  auto& director = directorObject.AddComponent<GameDirector>();
  director.gameScene = Handle<SceneObject>(race);
  for (LevelManager* level : built) director.listLevels.emplace_back(level);
  director.tierStarts = std::move(tierStarts);
  SceneObject& racers = scene.CreateObject("Racers", &race.transform());
  for (int i = 0; i < kRacers; ++i) director.players.emplace_back(&BuildRacer(racers.transform(), i));
  // Beside the racers, never among them.
  director.ghost = &BuildGhost(race.transform());
  BuildCameraRig(race.transform(), *director.players[0]);

  // The interface: screen metrics first (the safe-area containers read
  // them), the touch router, one canvas for every panel. The menu director
  // comes after the directors above, which its set-up reads.
  scene.CreateObject("DeviceManager").AddComponent<DeviceManager>();
  SceneObject& router = scene.CreateObject("UiInput");
  router.AddComponent<UiInput>();
  router.AddComponent<KeyboardFocus>();
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<Canvas>();
  // The whole reference area fits on the screen: a portrait phone is matched
  // by its width, a landscape window by its height.
  canvas.expand = true;
  canvasObject.AddComponent<UiRect>();
  auto& menu = scene.CreateObject("MenuDirector").AddComponent<MenuDirector>();
  BuildRacePanels(scene, canvas, menu);
  BuildMenuPanels(scene, canvas, menu);
  BuildSaveNotice(scene, canvasObject);
}

}  // namespace hop
