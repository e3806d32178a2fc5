// Base of every panel: shows and hides the panel with the transition chosen
// for each (none, a fade, a punch or a scale), activates and deactivates the
// panel's object at the right moments, and keeps the tweens of the current
// transition so that a new transition kills them where they stand, without
// completing them. Deferred steps are delayed calls by name, which run even
// while the panel is inactive and are never cancelled.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace hop {

class FadingGroup;

class PanelTransitions : public Behaviour {
 public:
  enum class TypeTransitions : std::int32_t { None = 0, Fade = 1, Punch = 2, Scale = 3 };

  Handle<FadingGroup> panelFade;               // alpha of all the panel's content
  Handle<FadingGroup> backgroundFadeForPunch;  // optional; faded in by a punch show
  Handle<Transform> panelPunch;                // punched by a punch show, shrunk by a punch hide
  TypeTransitions typeShow = TypeTransitions::None;
  TypeTransitions typeHide = TypeTransitions::None;
  float FadeTime = 0.3f;  // seconds
  bool DesactiveWhenHide = true;
  // The cues played as the panel appears and as it goes (content/Sounds/<name>.ogg).
  std::string SoundEventIn = "Panel_In";
  std::string SoundEventOut = "Panel_Out";
  bool isShowing = false;

  // Hide(false, delay).
  virtual void Hide(float delay);
  // `obligue` forces an immediate fade hide.
  virtual void Hide(bool obligue, float delay);
  // Shows the panel after `delay` seconds; `callback` (may be empty) runs
  // when the show transition ends.
  virtual void Show(float delay, std::function<void()> callback = {});
  // Shows now or after `delay`, and hides again `timeToHide` seconds later.
  virtual void ShowWithHide(float timeToHide, float delay);

  // Reached by the delayed calls "ActiveInTime" and "DesactiveInTime".
  void ActiveInTime();
  void DesactiveInTime();

  bool RunNamedCall(std::string_view name) override;

 private:
  // Kills the current transition's tweens and starts a new list.
  void StartTransition();
  Tween& Keep(Tween tween);
  // No list until the first transition.
  std::optional<std::vector<Tween>> listTweens;
};

}  // namespace hop
