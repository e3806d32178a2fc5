// Small helpers the panel layouts are written with: rectangles by anchors,
// texts, images, buttons, edge bars that keep clear of a notch, and panels
// that fade as a whole. Sizes and offsets are in canvas reference units
// (1080 x 1920 for a portrait phone).
#pragma once
#include <string>

#include "game/sound/SoundSettings.h"
#include "game/ui/ContainerFixRatio.h"
#include "game/ui/PanelTransitions.h"
#include "platform/core/Engine.h"
#include "platform/ui/FadingGroup.h"

namespace hop {

class Button;
class SoundSwitch;
class Canvas;
class Slider;
class Image;
class Text;

namespace UiBuilder {

using Transition = PanelTransitions::TypeTransitions;

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kInk{0.12f, 0.12f, 0.16f, 1};
inline constexpr Color kGold{0.98f, 0.76f, 0.18f, 1};
inline constexpr Color kFaint{1, 1, 1, 0.25f};

// Ranges of the drag-gain sliders (in-race panel and tuning menu): wide
// enough for any authored gain, since a slider clamps the value it is set to.
inline constexpr float kSpeedDragSliderMax = 2000;
inline constexpr float kMaxDragForceSliderMax = 200;

// A rectangle spanning its parent's anchors from `min` to `max`, grown by
// `size` and moved by `offset`, around `pivot`.
struct Box {
  Vector2 min{0.5f, 0.5f};
  Vector2 max{0.5f, 0.5f};
  Vector2 size{0, 0};
  Vector2 offset{0, 0};
  Vector2 pivot{0.5f, 0.5f};
};
inline constexpr Box kFill{{0, 0}, {1, 1}};
// A fixed-size box centred on one anchor point.
constexpr Box Centred(Vector2 anchor, Vector2 size, Vector2 offset = {0, 0}) {
  return {anchor, anchor, size, offset};
}
// A band across the parent's whole width between two heights.
constexpr Box Band(float fromY, float toY) { return {{0, fromY}, {1, toY}}; }

SceneObject& AddElement(Scene& scene, SceneObject* parent, const std::string& name, const Box& box);
// Gives a text that lies over the 3D scene a dark outline, so it reads on any colour beneath.
Text& Outlined(Text& text);
// The portrait-shaped column on `canvas` that every panel is laid out in,
// made by the first caller.
SceneObject& PanelColumn(Scene& scene, Canvas& canvas);
// A text that never hides the control beneath it.
Text& AddText(Scene& scene, SceneObject& parent, const std::string& name, const Box& box, std::string text,
              float fontSize, Color color = kWhite);
// A picture on an element (it catches touches, as an image does by default).
Image& AddPicture(SceneObject& element, const std::string& sprite, Color color);
Image& AddImage(Scene& scene, SceneObject& parent, const std::string& name, const Box& box,
                const std::string& sprite, Color color = kWhite, bool catchesTouches = false);
Button& AddButton(Scene& scene, SceneObject& parent, const std::string& name, const Box& box,
                  const std::string& sprite, Color color, const std::string& caption, float fontSize,
                  Color captionColor);
// One of the sound, music and vibration switches, as the menu and the pause
// overlay show them (the same settings behind both).
SoundSwitch& AddSoundSwitch(Scene& scene, SceneObject& parent, SoundSettings::Switch which, const Box& box);
// A slider's fill (from the left end to its value) and round handle, drawn
// over its track.
void AddSliderVisuals(Scene& scene, Slider& slider, Color color);
// A bar along the top or bottom edge, moved clear of the unsafe band there.
SceneObject& AddEdgeBar(Scene& scene, SceneObject& parent, const std::string& name, const Box& box,
                        AnchorType edge);

// Makes `element` a panel that fades (and punches) as a whole.
template <class P>
P& MakePanel(SceneObject& element, Transition show, Transition hide, float fadeTime) {
  FadingGroup& fade = element.AddComponent<FadingGroup>();
  P& panel = element.AddComponent<P>();
  panel.panelFade = Handle<FadingGroup>(fade);
  panel.panelPunch = Handle<Transform>(element.transform());
  panel.typeShow = show;
  panel.typeHide = hide;
  panel.FadeTime = fadeTime;
  return panel;
}
// A panel filling its parent.
template <class P>
P& AddPanel(Scene& scene, SceneObject& parent, const std::string& name, Transition show, Transition hide,
            float fadeTime) {
  return MakePanel<P>(AddElement(scene, &parent, name, kFill), show, hide, fadeTime);
}

}  // namespace UiBuilder
}  // namespace hop
