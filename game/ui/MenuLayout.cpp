/*
 * Builds the menu, the drag-tuning window and the loading veil in code, and wires their controls
 * to the components that handle them. A Builder makes each element by creating a scene object,
 * laying out its rectangle and then adding components. BuildMenuPanels runs the three build steps
 * in order, passing one MenuPanels through the first two, because the tuning window hooks itself
 * to the gear button the menu step created. The finished menu and loading panels are also handed
 * to the director, through which other code reaches them.
 */
#include "game/ui/MenuLayout.h"

#include <string>

#include "game/input/DebugMenu.h"
#include "game/ui/ContainerFixRatio.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelTransitions.h"
#include "platform/core/Engine.h"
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

using Transition = PanelTransitions::TypeTransitions;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.12f, 0.12f, 0.16f, 1};
constexpr Color kPlay{0.98f, 0.76f, 0.18f, 1};
constexpr Color kField{1, 1, 1, 0.85f};
// Opaque, so once fully faded in the veil hides the race being set up behind it.
constexpr Color kVeil{0.08f, 0.08f, 0.12f, 1};
constexpr Color kWindow{0.1f, 0.1f, 0.14f, 0.92f};
constexpr Color kFaint{1, 1, 1, 0.25f};

// Lays out the element's rectangle; components that read the layout at
// creation (safe-area containers) are added after this.
struct Layout {
  // Anchors are fractions of the parent, 0 to 1. When min and max are equal on an axis the span is
  // zero, and size alone gives the extent there.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 size{0, 0};      // reference units beyond the anchored span
  Vector2 position{0, 0};  // pivot from the anchors, reference units
  Vector2 pivot{0.5f, 0.5f};
};

// Covers the whole parent: the anchors span it fully and size adds nothing.
constexpr Layout Fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}; }
// A box of fixed size whose centre lies at `position` from a single anchor point. At({1, 0.5},
// {72, 72}, {-70, 0}) ends 70 - 36 = 34 units short of the parent's right edge.
constexpr Layout At(Vector2 anchor, Vector2 size, Vector2 position = {0, 0}) {
  return {anchor, anchor, size, position, {0.5f, 0.5f}};
}

class Builder {
 public:
  explicit Builder(Scene& scene) : scene_(scene) {}

  // The base of the other element helpers. It sets the whole rectangle before returning, so
  // callers can add components that read the layout. A null parent is passed on as no parent
  // transform.
  SceneObject& Element(const std::string& name, SceneObject* parent, const Layout& layout) {
    SceneObject& o = scene_.CreateObject(name, parent ? &parent->transform() : nullptr);
    UiRect& rect = o.AddComponent<UiRect>();
    rect.anchorMin = layout.anchorMin;
    rect.anchorMax = layout.anchorMax;
    rect.sizeDelta = layout.size;
    rect.anchoredPosition = layout.position;
    rect.pivot = layout.pivot;
    return o;
  }

  Text& Label(const std::string& name, SceneObject& parent, const Layout& layout, std::string text,
              float fontSize, Color color = kWhite) {
    Text& label = Element(name, &parent, layout).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.catchesTouches = false;  // a label never hides the control beneath it
    return label;
  }

  Image& Picture(SceneObject& o, const std::string& sprite, Color color) {
    Image& image = o.AddComponent<Image>();
    image.sprite = Sprite{sprite, {}};
    image.color = color;
    return image;
  }

  // The caption fills the button, but labels catch no touches, so a tap on the text still reaches
  // the button. The caller subscribes to onClick.
  Button& MakeButton(const std::string& name, SceneObject& parent, const Layout& layout,
                     const std::string& sprite, Color color, const std::string& caption, float fontSize,
                     Color captionColor) {
    SceneObject& o = Element(name, &parent, layout);
    Picture(o, sprite, color);
    Button& button = o.AddComponent<Button>();
    Label("Text", o, Fill(), caption, fontSize, captionColor);
    return button;
  }

  // A bar along the top or bottom edge, moved clear of the unsafe band.
  SceneObject& SafeBar(const std::string& name, SceneObject& parent, const Layout& layout, AnchorType edge) {
    SceneObject& bar = Element(name, &parent, layout);
    // Must come after Element: added earlier, it would capture the rectangle's anchors before the
    // layout was applied.
    ContainerFixRatio& fix = bar.AddComponent<ContainerFixRatio>();
    fix.anchorType = edge;
    fix.anchorChange = AnchorChange::Both;
    return bar;
  }

  // P must provide the PanelTransitions fields set here. The fade group goes on the same object as
  // the panel, and the punch target is that object's own transform, so both effects act on the
  // whole panel with its children.
  template <class P>
  P& Panel(SceneObject& o, Transition show, Transition hide, float fadeTime) {
    FadingGroup& fade = o.AddComponent<FadingGroup>();
    P& panel = o.AddComponent<P>();
    panel.panelFade = Handle<FadingGroup>(fade);
    panel.panelPunch = Handle<Transform>(o.transform());
    panel.typeShow = show;
    panel.typeHide = hide;
    panel.FadeTime = fadeTime;
    return panel;
  }

 private:
  // Held by reference, so the scene must outlive the builder.
  Scene& scene_;
};

// The two controls of one tuned value, returned so that the caller can hand them to the DebugMenu
// and subscribe to their events.
struct TuningRow {
  Handle<Slider> slider;
  Handle<TextField> field;
};

// Builds one titled row with a slider from 0 to maxValue and a number field beside it. Nothing is
// wired here. The row is centred on anchorY, a fraction of the window's height, and is 220 units
// high.
TuningRow BuildTuningRow(Builder& b, SceneObject& window, const std::string& name, float anchorY,
                         float maxValue) {
  SceneObject& row = b.Element(name, &window, {{0, anchorY}, {1, anchorY}, {0, 220}, {0, 0}, {0.5f, 0.5f}});
  // Hangs from the row's top edge: 70 high with its centre 35 down, it fills the top 70 units,
  // clear of the controls below.
  b.Label("Title", row, {{0, 1}, {1, 1}, {-80, 70}, {0, -35}, {0.5f, 0.5f}}, name, 44);

  // In a row 900 wide the slider spans 585 - 60 = 525 units, shifted right by 30, so it runs from
  // 60 to 585. The field then runs from 615 to 870, leaving a gap of 30 between them.
  SceneObject& sliderObject =
      b.Element("Slider", &row, {{0, 0.3f}, {0.65f, 0.3f}, {-60, 90}, {30, 0}, {0.5f, 0.5f}});
  b.Picture(sliderObject, "UI/SliderTrack", kFaint);
  Slider& slider = sliderObject.AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = maxValue;

  SceneObject& fieldObject =
      b.Element("InputField", &row, {{0.65f, 0.3f}, {1, 0.3f}, {-60, 100}, {0, 0}, {0.5f, 0.5f}});
  b.Picture(fieldObject, "UI/Field", kField);
  TextField& field = fieldObject.AddComponent<TextField>();
  return {Handle<Slider>(slider), Handle<TextField>(field)};
}

// Builds the full-screen menu panel and fills in the panel's handles. The debug and play buttons
// go into `out`, since PanelMenu has no fields for them.
Handle<PanelMenu> BuildMenu(Builder& b, SceneObject& root, MenuPanels& out) {
  SceneObject& o = b.Element("PanelMenu", &root, Fill());
  PanelMenu& menu = b.Panel<PanelMenu>(o, Transition::Fade, Transition::Fade, 0.3f);

  SceneObject& top =
      b.SafeBar("TopBar", o, {{0, 0.9f}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, AnchorType::Top);
  b.Picture(b.Element("CoinIcon", &top, At({0, 0.5f}, {96, 96}, {100, 0})), "UI/Coin", kWhite);
  // The pivot on the left edge keeps the number's start at 170 however wide the box is. The coin
  // icon, centred at 100 and 96 wide, ends at 148, so 22 units stay free between them.
  menu.textCoins = &b.Label("Coins", top, {{0, 0.5f}, {0, 0.5f}, {420, 96}, {170, 0}, {0, 0.5f}}, "0", 72);
  // Small and faint in the corner: for whoever tunes the steering, out of a player's way.
  out.buttonDebug =
      &b.MakeButton("ButtonDebug", top, At({1, 0.5f}, {72, 72}, {-70, 0}), "UI/Gear", kFaint, "", 24, kWhite);

  SceneObject& level = b.Element("LevelMenu", &o, At({0.5f, 0.64f}, {700, 320}));
  menu.levelMenu = &level;
  menu.textLevel = &b.Label("Level", level, Fill(), "Level \n1", 110);

  SceneObject& name = b.Element("InputName", &o, At({0.5f, 0.46f}, {820, 130}));
  b.Picture(name, "UI/Field", kField);
  TextField& field = name.AddComponent<TextField>();
  field.characterLimit = 0;
  menu.inputName = &field;
  // The event passes the new text, but ChangeName takes no argument and reads the field itself,
  // hence the lambda.
  field.onEndEdit.Subscribe([panel = Handle<PanelMenu>(menu)](const std::string&) { panel->ChangeName(); });

  SceneObject& bottom =
      b.SafeBar("BottomBar", o, {{0, 0}, {1, 0.16f}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, AnchorType::Bottom);
  Button& play = b.MakeButton("ButtonPlay", bottom, At({0.5f, 0.5f}, {640, 180}), "UI/ButtonPlay", kPlay,
                              "PLAY", 88, kInk);
  play.onClick.Subscribe(menu, &PanelMenu::Play);
  out.buttonPlay = &play;
  return Handle<PanelMenu>(menu);
}

Handle<PanelTransitions> BuildLoading(Builder& b, Scene& scene, const Canvas& canvas) {
  // A canvas of its own above every other, so the veil also covers panels
  // built after these.
  SceneObject& root = scene.CreateObject("LoadingCanvas");
  Canvas& top = root.AddComponent<Canvas>();
  // The same reference resolution and match setting keep a unit here the same size as on the main
  // canvas.
  top.referenceResolution = canvas.referenceResolution;
  top.matchWidthOrHeight = canvas.matchWidthOrHeight;
  top.sortOrder = canvas.sortOrder + 100;
  root.AddComponent<UiRect>();

  SceneObject& o = b.Element("PanelLoading", &root, Fill());
  // Catches every touch while the veil is up: nothing beneath can be tapped.
  b.Picture(o, "", kVeil);
  PanelTransitions& loading = b.Panel<PanelTransitions>(o, Transition::Fade, Transition::Fade, 0.25f);
  b.Label("Text", o, At({0.5f, 0.5f}, {800, 160}), "Loading...", 72);
  // Starts hidden; the menu's play button and the result panels show it when a race is set up.
  o.SetActive(false);
  return Handle<PanelTransitions>(loading);
}

// Needs out.buttonDebug, so it must run after BuildMenu. The tuning component sits on the holder
// and only the window beneath it is switched off.
void BuildDebugMenu(Builder& b, SceneObject& root, MenuPanels& out) {
  // The tuning component stays active, so the stored values replace the
  // asset's at start even if the panel is never opened.
  SceneObject& holder = b.Element("DebugMenu", &root, Fill());
  SceneObject& o =
      b.Element("PanelDebug", &holder, {{0.06f, 0.3f}, {0.94f, 0.78f}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
  b.Picture(o, "", kWindow);
  PanelTransitions& panel = b.Panel<PanelTransitions>(o, Transition::Fade, Transition::Fade, 0.2f);
  b.Label("Title", o, {{0, 1}, {1, 1}, {-200, 110}, {0, -70}, {0.5f, 0.5f}}, "Drag tuning", 56);
  out.buttonCloseDebug = &b.MakeButton("ButtonClose", o, At({1, 1}, {110, 110}, {-75, -70}), "UI/Close",
                                       kFaint, "X", 56, kWhite);

  // On a parent 1920 high the window is 0.48 * 1920 = 922 high, which puts the row centres about
  // 350 apart, enough for rows of 220.
  const TuningRow speed = BuildTuningRow(b, o, "speedDrag", 0.62f, 2000);
  const TuningRow force = BuildTuningRow(b, o, "maxDragForce", 0.24f, 200);
  DebugMenu& tuning = holder.AddComponent<DebugMenu>();
  tuning.speedDragSlider = speed.slider;
  tuning.speedDragInputField = speed.field;
  tuning.maxDragForceSlider = force.slider;
  tuning.maxDragForceInputField = force.field;
  // A typed number applies when the edit ends: applying every keystroke
  // would rewrite "3." as "3" under the player's finger.
  using FromText = void (DebugMenu::*)(const std::string&);
  using FromSlider = void (DebugMenu::*)(float);
  // Each handler is overloaded for a number and for text; the casts pick the one matching the
  // event. Subscribing comes after the four handles are set, so no handler runs without its
  // controls.
  speed.slider->onValueChanged.Subscribe(tuning, static_cast<FromSlider>(&DebugMenu::OnSpeedDragChange));
  speed.field->onEndEdit.Subscribe(tuning, static_cast<FromText>(&DebugMenu::OnSpeedDragChange));
  force.slider->onValueChanged.Subscribe(tuning, static_cast<FromSlider>(&DebugMenu::OnMaxDragForceChange));
  force.field->onEndEdit.Subscribe(tuning, static_cast<FromText>(&DebugMenu::OnMaxDragForceChange));

  const Handle<PanelTransitions> window(panel);
  // The gear button toggles the window. The window starts inactive, so the first tap shows it
  // whatever isShowing holds.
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
  Builder b(scene);
  MenuPanels out;
  SceneObject& root = canvas.object();
  out.panelMenu = BuildMenu(b, root, out);
  BuildDebugMenu(b, root, out);
  out.panelLoading = BuildLoading(b, scene, canvas);
  director.panelMenu = out.panelMenu;
  director.panelLoading = out.panelLoading;
  return out;
}

}  // namespace hop
