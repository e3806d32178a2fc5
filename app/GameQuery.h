// What the running game shows, read the same way by the headless report and
// by the page's test hook (Module.hopQuery).
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/input/Screen.h"

namespace hop {

namespace GameQuery {

// The game state's name ("Menu", "Game", ...), or "none" before the game
// manager exists.
nlohmann::json State();
// The names of the loaded scenes.
nlohmann::json Scenes();
// The error lines in the engine's log.
nlohmann::json Errors();
// The names of the panels showing.
nlohmann::json Panels();
// The main player's world position and its right-hand side, or null.
nlohmann::json Player();
// The menu's sound, music and haptics switches: {"sound", "music", "haptics"}.
nlohmann::json Switches();
// During a race, racer `racer` (a number; 0 is the main player) drops below
// the course, as a missed floor ends. The answer: its name, the state it was
// dropped in (only "Game" drops it) and the racer that fell before, if one
// did; null when there is no such racer.
nlohmann::json Drop(const std::string& racer);

// The game as the headless report shows it: state, scenes, errors, panels,
// the sounds and haptic pulses asked for, the content failure (when there is
// one), the profile as saved in the settings store (with its nickname) and
// whether the game's own got there.
nlohmann::json Report();

// Answers one query: "state", "scenes", "errors", "panels", "player",
// "time", "frames", "paused" (the engine's, while out of sight), "pause"
// (the race's: paused, reason, canPause, timeHeld), "switches", "haptics" (the pulses asked for,
// by hook), "screen" (the screen report, as beside a desktop screenshot),
// "speedDrag", "drop:N" (see Drop), "button:NAME" (the first running,
// interactable button whose name holds NAME), "rect:NAME" (the first
// interface element on screen whose name holds NAME) or "text:NAME" (the
// first running text element of that object name, with its "text"); a
// rectangle is given to `place` to turn it into the caller's coordinates, or
// null when there is none.
nlohmann::json Answer(const std::string& query, const std::function<nlohmann::json(Rect screenRect)>& place);

}  // namespace GameQuery

}  // namespace hop
