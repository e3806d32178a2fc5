/*
 * Turns the game's state into named events for a sink supplied by the owner. Pauses arrive through
 * two subscriptions and are merged into one paused or resumed event. The rest comes from
 * snapshots: LookAtGame reads the state without changing it, and Watch compares a snapshot with
 * what was last told and sends only the changes.
 */
#include "game/flow/HostEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/PauseDirector.h"
#include "game/racers/PlayerManager.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelMenu.h"
#include "platform/core/Engine.h"

namespace hop {

HostEvents::HostEvents(Sink sink) : sink_(std::move(sink)) {
  Engine::Get().onPauseChanged.Subscribe(*this, &HostEvents::OnEnginePaused);
  PauseDirector::onChanged.Subscribe(*this, &HostEvents::OnRacePaused);
}

// Both subscriptions name this object, so they must end with it; otherwise the next pause would
// call into a destroyed object.
HostEvents::~HostEvents() {
  Engine::Get().onPauseChanged.Unsubscribe(*this, &HostEvents::OnEnginePaused);
  PauseDirector::onChanged.Unsubscribe(*this, &HostEvents::OnRacePaused);
}

void HostEvents::OnEnginePaused(bool paused) {
  enginePaused_ = paused;
  Tell();
}

void HostEvents::OnRacePaused(bool paused) {
  racePaused_ = paused;
  Tell();
}

// Once for each stop and each going on, whichever pause came first or went last.
void HostEvents::Tell() {
  // If the engine pauses, then the race, and the engine then resumes, racePaused_ still holds this
  // true: nothing is sent until the race goes on as well.
  const bool paused = enginePaused_ || racePaused_;
  if (paused == told_) return;
  told_ = paused;
  sink_(paused ? "paused" : "resumed", nlohmann::json::object());
}

HostEvents::Look HostEvents::LookAtGame() {
  Look look;
  // Before the game manager exists the default Look is returned.
  if (!GameManager::instance) return look;
  look.state = GameManager::instance->gameState;
  const std::vector<std::string> scenes = Engine::Get().LoadedSceneNames();
  const bool splash = std::find(scenes.begin(), scenes.end(), "0-Splash") != scenes.end();
  // The menu state alone is not enough: it also has to be visible, with the splash scene gone.
  look.atMenu = look.state == GameState::Menu && !splash && MenuDirector::instance &&
                MenuDirector::instance->panelMenu &&
                MenuDirector::instance->panelMenu->object().activeInHierarchy();
  const GameDirector* director = GameDirector::instance.Raw();
  // The players are checked first because the main player is entry 0 of that list.
  if (look.state != GameState::Game && director && !director->players.empty() && director->players.front()) {
    const auto& arrived = director->listPositionPlayer();
    const PlayerManager& me = director->playerManagerMe();
    // PlaceOf also ranks racers still on the course, so the arrival check is what makes a place
    // mean a finish. A lost race leaves it empty.
    if (std::any_of(arrived.begin(), arrived.end(), [&](const auto& racer) { return racer.Raw() == &me; }))
      look.place = director->PlaceOf(me);
  }
  return look;
}

void HostEvents::Watch(const Look& now) {
  // Sent once; later returns to the menu find ready_ already set.
  if (!ready_ && now.atMenu) {
    ready_ = true;
    sink_("ready", nlohmann::json::object());
  }
  const bool racing = now.state == GameState::Game;
  // Everything below runs only when the race state flips, so repeated snapshots of the same state
  // send nothing.
  if (racing == racing_) return;
  racing_ = racing;
  if (racing) {
    sink_("gameplay-start", nlohmann::json::object());
    return;
  }
  sink_("gameplay-stop", nlohmann::json::object());
  // A race left for the menu (no ending) has no result to tell.
  if (now.state == GameState::Menu) return;
  // Always follows gameplay-stop. Arriving second gives finished true and place 2; a loss gives
  // finished false and a null place.
  sink_("race-end", {{"finished", now.place.has_value()},
                     {"place", now.place ? nlohmann::json(*now.place) : nlohmann::json(nullptr)}});
}

}  // namespace hop
