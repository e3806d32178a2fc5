// What a page hosting the game (a web-game portal's frame) hears of it: the
// game is ready (its menu is up), a race starts and stops, the race ended
// (finished in a place, or lost), and the game paused or went on. The host
// wires its portal's calls to these; the game carries no portal's code.
//
// The events are found by watching the game once per frame (Watch), so the
// game's own flow knows nothing of hosts; each goes to the sink with its
// name and a JSON detail:
//   "ready" {}                      the menu is up for the first time
//   "gameplay-start" {}             a race begins (state Game)
//   "gameplay-stop" {}              the race is over (state leaves Game)
//   "race-end" {"finished", "place"} with it: place 1.. when the main player
//                                   reached the exit, null when the race was lost
//   "paused" {} / "resumed" {}      the game stopped (the engine held: a
//                                   hidden page, the host's pause; or the race
//                                   paused for the player) or went on
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/flow/Structs.h"

namespace hop {

class HostEvents {
 public:
  using Sink = std::function<void(const std::string& name, const nlohmann::json& detail)>;

  // What one frame shows of the game.
  struct Look {
    bool atMenu = false;  // the menu is set up and the splash gone
    GameState state = GameState::Menu;
    // At the end of a race: the main player's place, absent when the race
    // was lost.
    std::optional<int> place;
  };

  explicit HostEvents(Sink sink);
  ~HostEvents();
  HostEvents(const HostEvents&) = delete;
  // (Watching the engine's pause and the race's.)
  HostEvents& operator=(const HostEvents&) = delete;

  // The game as it stands now (Look), read from its managers.
  static Look LookAtGame();
  // Compares with the last frame and raises what changed.
  void Watch(const Look& now);
  // The running game, once per frame.
  void Watch() { Watch(LookAtGame()); }

 private:
  void OnEnginePaused(bool paused);
  void OnRacePaused(bool paused);
  void Tell();

  Sink sink_;
  bool enginePaused_ = false, racePaused_ = false, told_ = false;
  bool ready_ = false;
  bool racing_ = false;
};

}  // namespace hop
