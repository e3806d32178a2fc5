#include "game/scenes/SaveNoticeBuilder.h"

#include "game/scenes/UiBuilder.h"
#include "game/ui/SaveNotice.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hop {

namespace {
constexpr Color kPill{0.86f, 0.2f, 0.24f, 0.92f};
}  // namespace

SaveNotice& BuildSaveNotice(Scene& scene, SceneObject& canvas) {
  using namespace UiBuilder;
  // Between the menu's name field and its switches (the goals stand under
  // the switches), clear of the result panels' cards and buttons.
  SceneObject& pill = AddElement(scene, &canvas, "SaveNotice", Centred({0.5f, 0.3625f}, {560, 76}));
  AddPicture(pill, "UI/Field", kPill).catchesTouches = false;
  Localized(AddText(scene, pill, "Text", kFill, "", 40, kWhite), "save.failed");
  pill.SetActive(false);
  SaveNotice& component = scene.CreateObject("SaveNoticeDriver").AddComponent<SaveNotice>();
  component.notice = Handle<SceneObject>(pill);
  return component;
}

}  // namespace hop
