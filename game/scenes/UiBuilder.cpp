#include "game/scenes/UiBuilder.h"

#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace hop::UiBuilder {

SceneObject& AddElement(Scene& scene, SceneObject* parent, const std::string& name, const Box& box) {
  SceneObject& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  UiRect& rect = o.AddComponent<UiRect>();
  rect.anchorMin = box.min;
  rect.anchorMax = box.max;
  rect.sizeDelta = box.size;
  rect.anchoredPosition = box.offset;
  rect.pivot = box.pivot;
  return o;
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
  AddText(scene, o, "Text", kFill, caption, fontSize, captionColor);
  return button;
}

SceneObject& AddEdgeBar(Scene& scene, SceneObject& parent, const std::string& name, const Box& box,
                        AnchorType edge) {
  SceneObject& bar = AddElement(scene, &parent, name, box);
  // The container reads its settings when it is created, which in a live
  // scene is as soon as it is added to an active object.
  bar.SetActive(false);
  ContainerFixRatio& fix = bar.AddComponent<ContainerFixRatio>();
  fix.anchorType = edge;
  fix.anchorChange = AnchorChange::Both;
  bar.SetActive(true);
  return bar;
}

}  // namespace hop::UiBuilder
