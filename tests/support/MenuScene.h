// A game scene with the menu's panels built by BuildMenuPanels on a phone
// screen (optionally with a notch), the input router, the screen metrics
// manager and the game manager, and helpers that tap buttons through the
// router. Derived fixtures add to the scene before it is built.
#pragma once
#include <memory>
#include <string>

#include "game/flow/DevMode.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/PlayerDirector.h"
#include "game/scenes/MenuPanelsBuilder.h"
#include "game/ui/DeviceManager.h"
#include "game/ui/MenuDirector.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "tests/support/EngineFixture.h"

namespace hop {

struct PhoneScreen {
  int width = 1080, height = 1920;
  int notchTop = 0, notchBottom = 0;
};

class MenuScene : public EngineFixture {
 protected:
  // Developer mode on: these tests reach the tuning gear.
  MenuScene() {
    DevMode::SetEnabled(true);
    Input::Reset();
    TextInput::Reset();
    UseSettings();
  }
  ~MenuScene() override {
    DevMode::SetEnabled(false);
    Input::Reset();
    TextInput::Reset();
    GameParameters::Unload();  // other tests read the asset as authored
  }

  // A fresh store, or one holding the record a previous launch left.
  void UseSettings(std::optional<std::string> record = std::nullopt) {
    auto store = std::make_unique<MemorySettings>();
    store->record = std::move(record);
    settings = store.get();
    Settings::Use(std::move(store));
  }
  // Ends this run and starts another on the same stored record.
  void Relaunch() {
    const std::optional<std::string> record = settings->record;
    engine.Reset();
    GameParameters::Unload();
    UseSettings(record);
  }

  // Builds and activates the scene: what AddFlow and AddBeforeMenu add, the
  // menu director and the menu's panels.
  void Build(PhoneScreen screen = {}, bool loadFromInit = true) {
    Screen::SetSize(screen.width, screen.height);
    Screen::SetSafeArea({0, static_cast<float>(screen.notchBottom), static_cast<float>(screen.width),
                         static_cast<float>(screen.height - screen.notchTop - screen.notchBottom)});
    Screen::SetOrientation(ScreenOrientation::Portrait);
    engine.RegisterScene("MenuScene", [this, loadFromInit](Scene& scene) {
      SceneObject& flow = scene.CreateObject("Flow");
      flow.AddComponent<GameManager>().loadFromInit = loadFromInit;
      flow.AddComponent<PlayerDirector>();
      scene.CreateObject("Device").AddComponent<DeviceManager>();
      scene.CreateObject("Input").AddComponent<UiInput>();
      SceneObject& canvasObject = scene.CreateObject("Canvas");
      canvas = &canvasObject.AddComponent<Canvas>();
      canvasObject.AddComponent<UiRect>();
      AddBeforeMenu(scene, *canvas);
      director = &scene.CreateObject("MenuDirector").AddComponent<MenuDirector>();
      panels = BuildMenuPanels(scene, *canvas, *director);
    });
    engine.LoadSceneNow("MenuScene");
  }
  virtual void AddBeforeMenu(Scene& /*scene*/, Canvas& /*canvas*/) {}

  static Vector2 Centre(const Component& element) {
    const Rect r = element.GetComponent<UiRect>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void Frame() { engine.Frame(kFrame); }
  void Tap(const Component& element) {
    Input::FingerDown(0, Centre(element));
    Frame();
    Input::FingerUp(0);
    Frame();
  }

  MemorySettings* settings = nullptr;
  Canvas* canvas = nullptr;
  MenuDirector* director = nullptr;
  MenuPanels panels;
};

}  // namespace hop
