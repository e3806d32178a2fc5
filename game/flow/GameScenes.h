// The game's scenes ("0-Splash", "1-Game") as registered builders.
#pragma once

namespace hop {

// Registers the scene builders and templates with the engine (idempotent).
void RegisterGameContent();

}  // namespace hop
