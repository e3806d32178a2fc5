#include "game/ui/SaveNotice.h"

#include "game/ui/UiLayout.h"
#include "platform/core/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hop {

namespace {
constexpr Color kPill{0.86f, 0.2f, 0.24f, 0.92f};
}  // namespace

void SaveNotice::OnFrame() {
  if (!notice) return;
  const bool show = !Settings::saved();
  if (notice->activeSelf() != show) notice->SetActive(show);
}

SaveNotice& SaveNotice::Build(Scene& scene, SceneObject& canvas) {
  using namespace UiLayout;
  // Between the top bars and the middle of the screen, where neither the menu
  // nor a race puts anything.
  SceneObject& pill = AddElement(scene, &canvas, "SaveNotice", Centred({0.5f, 0.82f}, {560, 76}));
  AddPicture(pill, "UI/Field", kPill).catchesTouches = false;
  AddText(scene, pill, "Text", kFill, kText, 40, kWhite);
  pill.SetActive(false);
  SaveNotice& component = scene.CreateObject("SaveNoticeDriver").AddComponent<SaveNotice>();
  component.notice = Handle<SceneObject>(pill);
  return component;
}

}  // namespace hop
