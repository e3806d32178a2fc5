// The game's scenes ("0-Splash", "1-Game") as registered builders.
#pragma once

namespace hop {

class PlayerManager;
class Transform;

// Registers the scene builders and templates with the engine (idempotent).
void RegisterGameContent();

// One racer as the game scene holds it: its controller, animation driver,
// trigger volume, name label and effects (the model comes at its set-up).
PlayerManager& BuildRacer(Transform& parent, int index);

}  // namespace hop
