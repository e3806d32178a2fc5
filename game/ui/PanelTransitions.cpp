/*
 * Runs a panel's show and hide as a switch over the chosen transition type, built from tweens and
 * named delayed calls. Show and Hide both pass through StartTransition, which drops the previous
 * tweens, and register new ones through Keep so that the next transition can kill them. Delayed
 * calls come back through RunNamedCall, which maps the name to a method. isShowing records the
 * latest request, so it turns true before a delayed panel is active.
 */
#include "game/ui/PanelTransitions.h"

#include <utility>

#include "game/sound/GameSounds.h"
#include "platform/core/Errors.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FadingGroup.h"

namespace hop {

namespace {
ArgumentOutOfRangeError UnknownTransition(PanelTransitions::TypeTransitions type) {
  return ArgumentOutOfRangeError("TypeTransitions " + std::to_string(static_cast<std::int32_t>(type)));
}
}  // namespace

void PanelTransitions::StartTransition() {
  if (listTweens)
    for (Tween& tween : *listTweens) tween.Kill();
  listTweens.emplace();
  transform().localScale = {1, 1, 1};
}

// StartTransition must have run first, since the list is used unchecked. The returned reference
// holds until the next Keep, which may move the vector's elements.
Tween& PanelTransitions::Keep(Tween tween) { return listTweens->emplace_back(std::move(tween)); }

void PanelTransitions::Hide(float delay) { Hide(false, delay); }

void PanelTransitions::Hide(bool obligue, float delay) {
  // Only a panel the player sees going away sounds.
  if (isShowing && object().activeInHierarchy()) GameSounds::Panel(SoundEventOut);
  StartTransition();
  switch (typeHide) {
    case TypeTransitions::None:
      // The delay plays no part here: the panel goes at once.
      object().SetActive(false);
      break;
    case TypeTransitions::Fade:
      if (obligue) {
        // The panel turns invisible at once; a delay holds back just the deactivation.
        panelFade->alpha = 0;
        if (DesactiveWhenHide) {
          if (delay > 0)
            CallLater("DesactiveInTime", delay);
          else
            object().SetActive(false);
        }
      } else {
        Keep(Tweens::Fade(*panelFade, 0, FadeTime)).SetDelay(delay);
        // The extra 0.1 s lets the fade finish first: with FadeTime 0.3 and no delay, the object
        // goes inactive after 0.4 s.
        if (DesactiveWhenHide) CallLater("DesactiveInTime", FadeTime + delay + 0.1f);
      }
      break;
    case TypeTransitions::Punch: {
      if (panelFade) Keep(Tweens::Fade(*panelFade, 0, FadeTime)).SetDelay(delay);
      // The shrink starts at once, whatever the delay, and always ends with
      // the panel inactive.
      Keep(Tweens::Scale(*panelPunch, 0.3f, FadeTime * 0.5f))
          .SetEase(Ease::InBack)
          .OnComplete([panel = Handle<SceneObject>(object())] { panel->SetActive(false); });
      break;
    }
    case TypeTransitions::Scale:
      break;
    default:
      throw UnknownTransition(typeHide);
  }
  isShowing = false;
}

void PanelTransitions::Show(float delay, std::function<void()> callback) {
  // With a delay, activation and the cue wait for the named call, while the tweens below are set
  // up now and carry the same delay themselves.
  if (delay > 0) {
    CallLater("ActiveInTime", delay);
  } else {
    object().SetActive(true);
    GameSounds::Panel(SoundEventIn);
  }
  isShowing = true;
  StartTransition();
  switch (typeShow) {
    case TypeTransitions::None:
      panelFade->alpha = 1;
      if (callback) callback();
      break;
    case TypeTransitions::Fade: {
      panelFade->alpha = 0;
      Tween fade = Keep(Tweens::Fade(*panelFade, 1, FadeTime)).SetDelay(delay);
      if (callback) fade.OnComplete(std::move(callback));
      break;
    }
    case TypeTransitions::Punch: {
      panelFade->alpha = 1;
      if (backgroundFadeForPunch) {
        backgroundFadeForPunch->alpha = 0;
        Keep(Tweens::Fade(*backgroundFadeForPunch, 1, FadeTime)).SetDelay(delay);
      }
      // A punch hide leaves this transform shrunk towards 0.3, so its full size is restored before
      // the punch.
      panelPunch->localScale = {1, 1, 1};
      Tween punch = Keep(Tweens::PunchScale(*panelPunch, {0.1f, 0.1f, 0.1f}, FadeTime, 4, 1)).SetDelay(delay);
      if (callback) punch.OnComplete(std::move(callback));
      break;
    }
    case TypeTransitions::Scale:  // activation only; the callback never runs
      break;
    default:
      throw UnknownTransition(typeShow);
  }
}

void PanelTransitions::ShowWithHide(float timeToHide, float delay) {
  Show(delay, {});
  // Counted from this call, not from the panel's appearance: timeToHide 2 with delay 0.5 leaves it
  // up for about 1.5 s.
  CallLater("Hide", timeToHide);
}

void PanelTransitions::ActiveInTime() {
  // Scheduled by a delayed show only: the panel appears now.
  object().SetActive(true);
  GameSounds::Panel(SoundEventIn);
}

void PanelTransitions::DesactiveInTime() { object().SetActive(false); }

bool PanelTransitions::RunNamedCall(std::string_view name) {
  if (name == "ActiveInTime") {
    ActiveInTime();
  } else if (name == "DesactiveInTime") {
    DesactiveInTime();
  } else if (name == "Hide") {
    Hide(0);
  } else {
    return Behaviour::RunNamedCall(name);
  }
  return true;
}

}  // namespace hop
