// Pauses the race for the player and carries it on from where it stood.
//
// A race pauses by its pause button, by Escape or P, when the page is hidden
// or the window minimised (the engine's pause), and when the desktop window
// loses the focus. While paused the engine holds the game's time (nothing of
// the race, its timers, tweens or music moves) and the overlay shows
// "Paused" with the sound switches and a way back to the menu; a tap
// anywhere off its controls, Escape, P or Enter carries the race on. Only a
// race that is on pauses: once the loading veil has gone until the race is
// over (the countdown too), never the menu or a result panel.
//
// Whoever else wants to know (a hosting page) subscribes to onChanged, and
// may pause and resume through the same calls.
#pragma once
#include <optional>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/Object.h"

namespace hop {

class Button;
class UiRect;

class PauseDirector : public Behaviour {
 public:
  enum class Reason { Button, Key, Hidden, FocusLost, Host };

  static inline Handle<PauseDirector> instance;
  // Told true when the race pauses and false when it carries on.
  static inline ListenerList<bool> onChanged;

  // The in-race pause button, shown while a race can pause.
  Handle<Button> buttonPause;
  // The overlay (authored inactive), the whole-screen catcher that carries
  // on, and the way back to the menu.
  Handle<SceneObject> overlay;
  Handle<Button> buttonResume;
  Handle<Button> buttonMenu;
  // The overlay's switches in a row (laid out centred, those shown), and
  // among them the vibration switch, shown only where the device can vibrate.
  std::vector<Handle<UiRect>> switches;
  Handle<SceneObject> hapticsSwitch;
  static constexpr float kSwitchSpacing = 330;

  // Pauses a race that is on and not paused yet; true when it paused now.
  static bool Pause(Reason reason);
  // Carries a paused race on; nothing when it is not paused.
  static void Resume();
  static bool IsPaused();
  // Why the race is paused, while it is.
  static std::optional<Reason> reason();
  // Whether a race is on that may pause.
  static bool CanPause();
  // Gives the paused race up and goes back to the menu under the loading veil.
  static void LeaveToMenu();

  void OnCreated() override;
  void OnDestroyed() override;
  // The keys (runs while time is held) and the pause button's presence.
  void OnFrame() override;

 private:
  void Show(bool paused);
  std::optional<Reason> reason_;
  bool leaving_ = false;
  ListenerList<bool>::Id hiddenListener_ = 0, focusListener_ = 0;
};

const char* ToString(PauseDirector::Reason reason);

}  // namespace hop
