#include "game/scenes/MenuPanelsBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/common/Strings.h"
#include "game/flow/DevMode.h"
#include "game/flow/PlayerDirector.h"
#include "game/input/DebugMenu.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/ContainerFixRatio.h"
#include "game/ui/IdleHop.h"
#include "game/ui/LinkNotice.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelRecords.h"
#include "game/ui/PanelTransitions.h"
#include "game/ui/PanelWardrobe.h"
#include "game/ui/RacerView.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

using namespace UiBuilder;

constexpr Color kField{1, 1, 1, 0.85f};
constexpr Color kGearTint{1, 1, 1, 0.9f};
constexpr Color kNoticePill{0.14f, 0.16f, 0.26f, 0.88f};  // a link notice under white text
constexpr Color kVeil{0.08f, 0.08f, 0.12f, 1};
// Opaque: the menu beneath must not show through the tuning rows.
constexpr Color kWindow{0.1f, 0.1f, 0.14f, 1};

struct TuningRow {
  Handle<Slider> slider;
  Handle<TextField> field;
};

// `name` is both the object's name and the visible title. The two widgets are not linked here;
// BuildDebugMenu ties them to the tuning component.
TuningRow BuildTuningRow(Scene& scene, SceneObject& window, const std::string& name, float anchorY,
                         float maxValue) {
  SceneObject& row = AddElement(scene, &window, name, {{0, anchorY}, {1, anchorY}, {0, 220}, {0, 0}});
  AddText(scene, row, "Title", {{0, 1}, {1, 1}, {-80, 70}, {0, -35}, {0.5f, 0.5f}}, name, 44);

  // The slider takes the left 65 percent of the row and the field the rest, both low enough to
  // leave room for the title.
  SceneObject& sliderObject =
      AddElement(scene, &row, "Slider", {{0, 0.3f}, {0.65f, 0.3f}, {-60, 90}, {30, 0}});
  AddPicture(sliderObject, "UI/SliderTrack", kFaint);
  Slider& slider = sliderObject.AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = maxValue;
  AddSliderVisuals(scene, slider, kGold);

  SceneObject& fieldObject =
      AddElement(scene, &row, "InputField", {{0.65f, 0.3f}, {1, 0.3f}, {-60, 100}, {0, 0}});
  AddPicture(fieldObject, "UI/Field", kField);
  TextField& field = fieldObject.AddComponent<TextField>();
  return {Handle<Slider>(slider), Handle<TextField>(field)};
}

// The game's name and its racer, so the menu says which game this is: the
// splash's racer hopping on the spot over the name, in chunky white letters
// on a dark edge.
Handle<RacerView> BuildMenuTitle(Scene& scene, SceneObject& menu) {
  constexpr Color kShadow{kInk.r, kInk.g, kInk.b, 0.3f};
  SceneObject& stage = AddElement(scene, &menu, "RacerStage", Centred({0.5f, 0.735f}, {300, 36}));
  Image& shadow = AddImage(scene, stage, "RacerShadow", Centred({0.5f, 0.5f}, {210, 36}), "UI/Dot", kShadow);
  // Pivoted at its feet, standing on its shadow's top edge.
  // The racer itself is drawn in 3D, in what the player wears.
  SceneObject& racer =
      AddElement(scene, &stage, "Racer", {{0.5f, 1}, {0.5f, 1}, {270, 270}, {0, 0}, {0.5f, 0}});
  RacerView& view = RacerView::Build(scene, racer, Vector3(0, -3000, 0));
  view.wearsProfile = true;
  view.restYaw = -20;
  IdleHop& hop = stage.AddComponent<IdleHop>();
  hop.racer = Handle<Transform>(racer.transform());
  hop.shadow = Handle<Transform>(shadow.transform());
  // Two layers: the dark one (letters and a thick outline, dropped a little
  // as a shadow) drawn whole before the white letters, so neighbouring
  // letters' outlines never cut into each other's faces.
  Text& edge =
      AddText(scene, menu, "Title", Centred({0.5f, 0.685f}, {1000, 170}, {0, -8}), "HOP RACE", 150, kInk);
  edge.outlineWidth = 0.1f;
  edge.outlineColor = kInk;
  AddText(scene, edge.object(), "Face", {{0, 0}, {1, 1}, {0, 0}, {0, 10}}, "HOP RACE", 150, kWhite);
  return Handle<RacerView>(view);
}

Handle<PanelMenu> BuildMenu(Scene& scene, SceneObject& root, MenuPanels& out) {
  SceneObject& o = AddElement(scene, &root, "PanelMenu", kFill);
  PanelMenu& menu = MakePanel<PanelMenu>(o, Transition::Fade, Transition::Fade, 0.3f);

  SceneObject& top = AddEdgeBar(scene, o, "TopBar", Band(0.9f, 1), AnchorType::Top);
  AddPicture(AddElement(scene, &top, "CoinIcon", Centred({0, 0.5f}, {96, 96}, {100, 0})), "UI/Coin", kWhite);
  menu.textCoins = &Outlined(
      AddText(scene, top, "Coins", {{0, 0.5f}, {0, 0.5f}, {420, 96}, {170, 0}, {0, 0.5f}}, "0", 72));
  menu.textCoins->alignment = TextAlignment::Left;  // beside its icon
  // Small in the corner, for whoever tunes the steering: plainly there (white
  // in a dark outline, as the coins beside it) but smaller than the coins and
  // a little see-through, so it reads as secondary. Only in developer mode,
  // so a player never opens the tuning panel.
  out.buttonDebug = &AddButton(scene, top, "ButtonDebug", Centred({1, 0.5f}, {80, 80}, {-74, 0}), "UI/Gear",
                               kGearTint, "", 24, kWhite);
  out.buttonDebug->object().SetActive(DevMode::enabled());

  out.menuRacer = BuildMenuTitle(scene, o);
  out.progress = BuildMenuProgress(scene, root, o, top);

  SceneObject& level = AddElement(scene, &o, "LevelMenu", Centred({0.5f, 0.555f}, {700, 230}));
  menu.levelMenu = &level;
  menu.textLevel = &Outlined(AddText(scene, level, "Level", kFill, "", 110));
  LocalizedText::On(*menu.textLevel, "menu.level").values = [] {
    return std::vector<std::string>{
        std::to_string(PlayerDirector::instance ? PlayerDirector::instance->level : 1)};
  };

  SceneObject& name = AddElement(scene, &o, "InputName", Centred({0.5f, 0.43f}, {820, 130}));
  AddPicture(name, "UI/Field", kField);
  TextField& field = name.AddComponent<TextField>();
  field.characterLimit = 0;
  LocalizedText::On(field, "menu.name");
  menu.inputName = &field;
  field.onEndEdit.Subscribe([panel = Handle<PanelMenu>(menu)](const std::string&) { panel->ChangeName(); });

  // The sound, music, haptics, motion and ghost switches, in a row above the play
  // button; no haptics switch where nothing can vibrate (an iPhone's browser,
  // the desktop).
  SceneObject& switches = AddElement(scene, &o, "Switches", Centred({0.5f, 0.29f}, {1000, 150}));
  std::vector<SoundSettings::Switch> kinds = {SoundSettings::Switch::Sound, SoundSettings::Switch::Music};
  if (Haptics::CanVibrate()) kinds.push_back(SoundSettings::Switch::Haptics);
  kinds.push_back(SoundSettings::Switch::Motion);
  kinds.push_back(SoundSettings::Switch::Ghost);
  const float spacing = std::min(330.0f, 1000.0f / static_cast<float>(kinds.size()));
  const float width = std::min(280.0f, spacing - 30);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(kinds.size() - 1) / 2) * spacing;
    AddSoundSwitch(scene, switches, kinds[i], Centred({0.5f, 0.5f}, {width, 150}, {x, 0}));
  }

  // The goals between the switches and the play button: what to play for next.
  menu.textGoals = &Outlined(AddText(scene, o, "Goals", Centred({0.5f, 0.195f}, {1000, 150}), "", 40));

  // A challenge link's invitation, or why it cannot be raced, between the
  // switches and the name field.
  SceneObject& pill = AddElement(scene, &o, "LinkNotice", Centred({0.5f, 0.363f}, {1000, 84}));
  AddPicture(pill, "UI/Field", kNoticePill).catchesTouches = false;
  LinkNotice& notice = o.AddComponent<LinkNotice>();
  notice.notice = Handle<SceneObject>(pill);
  notice.text = &AddText(scene, pill, "Text", kFill, "", 44, kWhite);
  pill.SetActive(false);
  menu.linkNotice = &notice;

  SceneObject& bottom = AddEdgeBar(scene, o, "BottomBar", Band(0, 0.16f), AnchorType::Bottom);
  Button& play = AddButton(scene, bottom, "ButtonPlay", Centred({0.5f, 0.5f}, {640, 180}), "UI/ButtonPlay",
                           kGold, "", 88, kInk);
  Localized(play, "menu.play");
  play.onClick.Subscribe(menu, &PanelMenu::Play);
  // The language, by its own name; a tap goes on to the next.
  Button& language = AddButton(scene, bottom, "ButtonLanguage", Centred({0.5f, 0.5f}, {190, 110}, {-425, 0}),
                               "UI/ButtonNext", kGold, "", 40, kInk);
  Localized(language, "language.name");
  language.onClick.Subscribe([] { Strings::Next(); });
  out.buttonPlay = &play;
  return Handle<PanelMenu>(menu);
}

Handle<PanelTransitions> BuildLoading(Scene& scene, const Canvas& canvas) {
  // A canvas of its own above every other, so the veil also covers panels
  // built after these.
  SceneObject& root = scene.CreateObject("LoadingCanvas");
  Canvas& top = root.AddComponent<Canvas>();
  top.referenceResolution = canvas.referenceResolution;
  top.matchWidthOrHeight = canvas.matchWidthOrHeight;
  top.expand = canvas.expand;
  top.sortOrder = canvas.sortOrder + 100;
  root.AddComponent<UiRect>();

  SceneObject& o = AddElement(scene, &root, "PanelLoading", kFill);
  // Catches every touch while the veil is up: nothing beneath can be tapped.
  AddPicture(o, "", kVeil);
  PanelTransitions& loading = MakePanel<PanelTransitions>(o, Transition::Fade, Transition::Fade, 0.25f);
  // The game's racer over the word, as on the splash: the veil between races
  // is the game's own too.
  AddImage(scene, o, "Racer", Centred({0.5f, 0.5f}, {240, 240}, {0, 210}), "UI/Racer");
  Localized(AddText(scene, o, "Text", Centred({0.5f, 0.5f}, {800, 160}), "", 72), "loading");
  o.SetActive(false);
  return Handle<PanelTransitions>(loading);
}

void BuildDebugMenu(Scene& scene, SceneObject& root, MenuPanels& out) {
  // The tuning component stays active, so the stored values replace the
  // asset's at start even if the panel is never opened.
  SceneObject& holder = AddElement(scene, &root, "DebugMenu", kFill);
  // Over the level and the name field, clear of the switches below: none of
  // them shows cut off at its edge.
  SceneObject& o = AddElement(scene, &holder, "PanelDebug", {{0.06f, 0.37f}, {0.94f, 0.85f}, {0, 0}, {0, 0}});
  AddPicture(o, "UI/Card", kWindow);  // a rounded card, as the finish panel's
  PanelTransitions& panel = MakePanel<PanelTransitions>(o, Transition::Fade, Transition::Fade, 0.2f);
  AddText(scene, o, "Title", {{0, 1}, {1, 1}, {-200, 110}, {0, -70}, {0.5f, 0.5f}}, "Drag tuning", 56);
  // Gold in a dark outline, as the interface's other buttons are bright: it
  // stands out from the dark panel at a glance.
  out.buttonCloseDebug = &AddButton(scene, o, "ButtonClose", Centred({1, 1}, {110, 110}, {-75, -70}),
                                    "UI/Close", kGold, "", 56, kInk);

  const TuningRow speed = BuildTuningRow(scene, o, "speedDrag", 0.62f, kSpeedDragSliderMax);
  const TuningRow force = BuildTuningRow(scene, o, "maxDragForce", 0.24f, kMaxDragForceSliderMax);
  DebugMenu& tuning = holder.AddComponent<DebugMenu>();
  tuning.speedDragSlider = speed.slider;
  tuning.speedDragInputField = speed.field;
  tuning.maxDragForceSlider = force.slider;
  tuning.maxDragForceInputField = force.field;
  // A typed number applies when the edit ends: applying every keystroke
  // would rewrite "3." as "3" under the player's finger.
  using FromText = void (DebugMenu::*)(const std::string&);
  using FromSlider = void (DebugMenu::*)(float);
  speed.slider->onValueChanged.Subscribe(tuning, static_cast<FromSlider>(&DebugMenu::OnSpeedDragChange));
  speed.field->onEndEdit.Subscribe(tuning, static_cast<FromText>(&DebugMenu::OnSpeedDragChange));
  force.slider->onValueChanged.Subscribe(tuning, static_cast<FromSlider>(&DebugMenu::OnMaxDragForceChange));
  force.field->onEndEdit.Subscribe(tuning, static_cast<FromText>(&DebugMenu::OnMaxDragForceChange));

  const Handle<PanelTransitions> window(panel);
  out.buttonDebug->onClick.Subscribe([window] {
    if (window->object().activeSelf() && window->isShowing)
      window->Hide(0);
    else
      window->Show(0);
  });
  out.buttonCloseDebug->onClick.Subscribe([window] { window->Hide(0); });
  o.SetActive(false);
  out.debugMenu = &tuning;
  out.panelDebug = window;
}

}  // namespace

MenuPanels BuildMenuPanels(Scene& scene, Canvas& canvas, MenuDirector& director) {
  MenuPanels out;
  SceneObject& root = PanelColumn(scene, canvas);
  out.panelMenu = BuildMenu(scene, root, out);
  BuildDebugMenu(scene, root, out);
  out.panelLoading = BuildLoading(scene, canvas);
  // The menu's racer is drawn over the interface: not while a panel covers it.
  out.menuRacer->covers = {Handle<SceneObject>(&out.progress.panelWardrobe->object()),
                           Handle<SceneObject>(&out.progress.panelRecords->object()),
                           Handle<SceneObject>(&out.panelDebug->object()),
                           Handle<SceneObject>(&out.panelLoading->object())};
  director.panelMenu = out.panelMenu;
  director.panelLoading = out.panelLoading;
  return out;
}

}  // namespace hop
