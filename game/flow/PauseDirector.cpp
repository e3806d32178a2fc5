#include "game/flow/PauseDirector.h"

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/input/TouchManager.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelResult.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Keyboard.h"
#include "platform/storage/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiRect.h"

namespace hop {

const char* ToString(PauseDirector::Reason reason) {
  switch (reason) {
    case PauseDirector::Reason::Button:
      return "button";
    case PauseDirector::Reason::Key:
      return "key";
    case PauseDirector::Reason::Hidden:
      return "hidden";
    case PauseDirector::Reason::FocusLost:
      return "focus";
    case PauseDirector::Reason::Host:
      return "host";
  }
  return "unknown";
}

namespace {

// The race's panel, when the menu director has one.
PanelGame* RacePanel() {
  if (!MenuDirector::instance || !MenuDirector::instance->panelGame) return nullptr;
  return MenuDirector::instance->panelGame.Raw();
}

}  // namespace

void PauseDirector::OnCreated() {
  if (instance) return;
  instance = Handle<PauseDirector>(this);
  // The keys and the overlay answer while the game's time is held.
  runsWhileTimeHeld = true;
  Engine& engine = Engine::Get();
  // Out of sight (a hidden page, a minimised window) no frame runs; the race
  // is paused for the player by then, so it waits for them when they are back.
  hiddenListener_ = engine.onPauseChanged.Subscribe([](bool paused) {
    if (paused) Pause(Reason::Hidden);
  });
  focusListener_ = engine.onFocusChanged.Subscribe([](bool focused) {
    if (!focused) Pause(Reason::FocusLost);
  });
  if (buttonPause) buttonPause->onClick.Subscribe([] { Pause(Reason::Button); });
  if (buttonResume) buttonResume->onClick.Subscribe([] { Resume(); });
  if (buttonMenu) buttonMenu->onClick.Subscribe([] { LeaveToMenu(); });
  if (overlay) overlay->SetActive(false);
}

void PauseDirector::OnDestroyed() {
  if (instance != this) return;
  Engine& engine = Engine::Get();
  engine.onPauseChanged.Unsubscribe(hiddenListener_);
  engine.onFocusChanged.Unsubscribe(focusListener_);
  if (reason_) engine.HoldTime(false);
  instance = {};
}

bool PauseDirector::CanPause() {
  if (!instance || instance->leaving_ || !GameManager::instance) return false;
  const PanelGame* panel = RacePanel();
  if (!panel || !panel->object().activeInHierarchy() || !panel->isShowing) return false;
  // Not while the loading veil is over the race: it would stand still over
  // the overlay and take its taps.
  const Handle<PanelTransitions>& veil = MenuDirector::instance->panelLoading;
  if (veil && veil->object().activeInHierarchy()) return false;
  const GameState state = GameManager::instance->gameState;
  return state == GameState::Game || (state == GameState::Menu && panel->countingDown());
}

bool PauseDirector::IsPaused() { return instance && instance->reason_.has_value(); }

std::optional<PauseDirector::Reason> PauseDirector::reason() {
  return instance ? instance->reason_ : std::nullopt;
}

bool PauseDirector::Pause(Reason why) {
  if (IsPaused() || !CanPause()) return false;
  instance->reason_ = why;
  Engine::Get().HoldTime(true);
  instance->Show(true);
  Analytics::Record("race_paused", {{"reason", ToString(why)}});
  Log::Info(std::string("race paused (") + ToString(why) + ")");
  onChanged.Notify(true);
  return true;
}

void PauseDirector::Resume() {
  if (!IsPaused()) return;
  instance->reason_.reset();
  instance->Show(false);
  // A finger lifted during the pause was never heard to end.
  TouchManager::CancelLifted();
  Engine::Get().HoldTime(false);
  Log::Info("race resumed");
  onChanged.Notify(false);
}

void PauseDirector::LeaveToMenu() {
  if (!IsPaused() || !MenuDirector::instance) return;
  instance->leaving_ = true;
  Resume();
  if (PanelGame* panel = RacePanel()) panel->StopCountdown();
  if (GameDirector::instance) GameDirector::instance->GiveUp();
  const Handle<PanelTransitions> loading = MenuDirector::instance->panelLoading;
  loading->Show(0, [loading] {
    MenuDirector::instance->Setup();
    if (instance) instance->leaving_ = false;
    loading->Hide(PanelResult::kVeilHold);
  });
}

void PauseDirector::Show(bool paused) {
  if (overlay) overlay->SetActive(paused);
  if (hapticsSwitch) hapticsSwitch->SetActive(Haptics::CanVibrate());
  std::vector<UiRect*> shown;
  for (const Handle<UiRect>& rect : switches)
    if (rect && rect->object().activeSelf()) shown.push_back(rect.Raw());
  for (std::size_t i = 0; i < shown.size(); ++i)
    shown[i]->anchoredPosition.x =
        (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2) * kSwitchSpacing;
  if (paused) KeyboardFocus::Clear();
}

void PauseDirector::OnFrame() {
  if (instance != this) return;
  // The keyboard's finger runs and steers the race; it has no business on
  // the menu, over the overlay or in a name being typed.
  const bool inRace = CanPause();
  Keyboard::AllowFinger(inRace && !reason_ && !TextInput::keyboardOpen());
  if (buttonPause) buttonPause->object().SetActive(inRace && !reason_);
  if (TextInput::keyboardOpen()) return;
  if (Keyboard::Pressed(Keyboard::Key::Escape) || Keyboard::Pressed(Keyboard::Key::P)) {
    if (reason_)
      Resume();
    else
      Pause(Reason::Key);
  } else if (reason_ && Keyboard::Pressed(Keyboard::Key::Enter) && !KeyboardFocus::HasFocus()) {
    Resume();
  }
}

}  // namespace hop
