/*
 * Builds the rectangles, texts, pictures, buttons and bars that panel layouts are assembled from.
 * Every new element goes through AddElement, which copies a Box into a fresh UiRect; the other
 * helpers add components to the result and return the part a caller is likely to adjust.
 * Components that read their settings on creation are added while their object is inactive, filled
 * in, and then started by activating it.
 */
#include "game/scenes/UiBuilder.h"

#include <utility>

#include "game/ui/PortraitColumn.h"
#include "game/ui/SoundSwitch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace hop::UiBuilder {

SceneObject& AddElement(Scene& scene, SceneObject* parent, const std::string& name, const Box& box) {
  // A null parent puts the element at the root of the scene.
  SceneObject& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  UiRect& rect = o.AddComponent<UiRect>();
  rect.anchorMin = box.min;
  rect.anchorMax = box.max;
  // The size is added to the span between the anchors: with the equal anchors of Centred it is the
  // whole size, while kFill's zero size leaves exactly the parent's area.
  rect.sizeDelta = box.size;
  rect.anchoredPosition = box.offset;
  rect.pivot = box.pivot;
  return o;
}

SceneObject& PanelColumn(Scene& scene, Canvas& canvas) {
  // Later calls find the first column by this name, so the lookup and the name given below must
  // stay the same.
  if (Transform* found = canvas.transform().Find("PanelColumn")) return found->object();
  SceneObject& column = AddElement(scene, &canvas.object(), "PanelColumn", kFill);
  column.SetActive(false);  // fitted when it is created, before any bar reads its anchors
  PortraitColumn& fit = column.AddComponent<PortraitColumn>();
  fit.column = column.GetComponent<UiRect>();
  fit.canvas = Handle<Canvas>(canvas);
  column.SetActive(true);
  return column;
}

Text& AddText(Scene& scene, SceneObject& parent, const std::string& name, const Box& box, std::string text,
              float fontSize, Color color) {
  Text& label = AddElement(scene, &parent, name, box).AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.catchesTouches = false;
  return label;
}

Text& Outlined(Text& text) {
  text.outlineWidth = 0.07f;
  text.outlineColor = {0.1f, 0.08f, 0.16f, 0.75f};
  return text;
}

Image& AddPicture(SceneObject& element, const std::string& sprite, Color color) {
  Image& image = element.AddComponent<Image>();
  image.sprite = Sprite{sprite, {}};
  image.color = color;
  return image;
}

Image& AddImage(Scene& scene, SceneObject& parent, const std::string& name, const Box& box,
                const std::string& sprite, Color color, bool catchesTouches) {
  Image& image = AddPicture(AddElement(scene, &parent, name, box), sprite, color);
  image.catchesTouches = catchesTouches;
  return image;
}

Button& AddButton(Scene& scene, SceneObject& parent, const std::string& name, const Box& box,
                  const std::string& sprite, Color color, const std::string& caption, float fontSize,
                  Color captionColor) {
  SceneObject& o = AddElement(scene, &parent, name, box);
  AddPicture(o, sprite, color);
  Button& button = o.AddComponent<Button>();
  // The caption covers the whole button, but AddText stops it catching touches, so a tap reaches
  // the picture beneath.
  AddText(scene, o, "Text", kFill, caption, fontSize, captionColor);
  return button;
}

SoundSwitch& AddSoundSwitch(Scene& scene, SceneObject& parent, SoundSettings::Switch which, const Box& box) {
  Button& button = AddButton(scene, parent, std::string("Switch") + SoundSettings::LabelOf(which), box,
                             "UI/Switch", SoundSwitch::kOn, "", 52, kInk);
  // The switch reads its parts when it is created, which in a live scene is
  // as soon as it is added to an active object.
  button.object().SetActive(false);
  SoundSwitch& toggle = button.object().AddComponent<SoundSwitch>();
  toggle.which = which;
  toggle.button = &button;
  toggle.picture = button.GetComponent<Image>();
  // Looked up by the name AddButton gives its caption. Find's result is used unchecked, so the two
  // names must change together.
  toggle.caption = button.object().transform().Find("Text")->object().GetComponent<Text>();
  button.object().SetActive(true);
  return toggle;
}

void AddSliderVisuals(Scene& scene, Slider& slider, Color color) {
  SceneObject& track = slider.object();
  Image& fill = AddImage(scene, track, "Fill", kFill, "UI/SliderFill", color);
  // Equal anchors at the left edge, half way up, give a fixed 70 by 70 handle. It is added after
  // the fill so that it is drawn over it.
  Image& handle =
      AddImage(scene, track, "Handle", {{0, 0.5f}, {0, 0.5f}, {70, 70}}, "UI/SliderHandle", kWhite);
  slider.SetVisuals(fill.GetComponent<UiRect>().Raw(), handle.GetComponent<UiRect>().Raw());
}

SceneObject& AddEdgeBar(Scene& scene, SceneObject& parent, const std::string& name, const Box& box,
                        AnchorType edge) {
  SceneObject& bar = AddElement(scene, &parent, name, box);
  // The container reads its settings when it is created, which in a live
  // scene is as soon as it is added to an active object.
  bar.SetActive(false);
  ContainerFixRatio& fix = bar.AddComponent<ContainerFixRatio>();
  fix.anchorType = edge;
  // Set while the bar is still inactive, like the edge above; activating first would let the
  // container start with its defaults.
  fix.anchorChange = AnchorChange::Both;
  bar.SetActive(true);
  return bar;
}

}  // namespace hop::UiBuilder
