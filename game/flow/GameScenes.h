// The game's scenes ("0-Splash", "1-Game") as registered builders.
#pragma once
#include <string>

namespace hop {

class PlayerManager;
class Scene;
class Transform;

// Registers the scene builders and templates with the engine (idempotent).
void RegisterGameContent();

// Why the game scene could not be built, naming the file and the field; empty
// while the content is sound. Content the game cannot run without is the
// tuning, the racer's state machine, the palette list (with at least one
// palette that loads) and the level list (with at least one level that can be
// raced). A broken optional file (one palette, one level) is only left out.
const std::string& ContentFailure();
// Records `problem` as the content failure, logs it and builds the error
// screen into `scene` in place of the game.
void FailContent(Scene& scene, const std::string& problem);

// One racer as the game scene holds it: its controller, animation driver,
// trigger volume, name label and effects (the model comes at its set-up).
PlayerManager& BuildRacer(Transform& parent, int index);

}  // namespace hop
