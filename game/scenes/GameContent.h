// The game's scenes ("0-Splash", "1-Game") and its racer template
// ("Characters/Character000") as registered builders, one file each:
// SplashBuilder.cpp, GameBuilder.cpp, RacerBuilder.cpp. The panels and the
// levels the game scene holds are built by MenuPanelsBuilder,
// RacePanelsBuilder and LevelBuilder.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace hop {

class AnimationGraph;
class GhostRacer;
class ParticleEffect;
class PlayerManager;
class Scene;
class SceneObject;
class Transform;

// Registers the scene builders and templates with the engine (idempotent).
void RegisterGameContent();

// The start of every run, on every backend (which has chosen its storage by
// then): seeds the shared random source, registers the content and loads
// "0-Splash".
void StartGame(std::uint64_t seed);

// "0-Splash": the game manager and the panel that fades out over the menu.
void BuildSplash(Scene& scene);

// "1-Game": the managers, every level, the racers, the camera and the panels.
void BuildGame(Scene& scene);

// "Characters/Character000": the racer's visual model.
void BuildCharacter(SceneObject& root);
// The racer's state machine ("Animations/Character000"), loaded once;
// ContentError when it is broken.
const std::shared_ptr<const AnimationGraph>& CharacterGraph();
// The trampoline's own animation ("Animations/Trampoline": idle until "jump",
// then a bounce), loaded once; ContentError when it is broken.
const std::shared_ptr<const AnimationGraph>& TrampolineGraph();

// Content the game cannot run without is the tuning, the racer's and the
// trampoline's state machines, the palette list (with at least one palette that loads) and the
// level list (with at least one level that can be raced): when one is broken,
// the game scene holds only the error screen (FailContent). A broken optional
// file (one palette, one level) is only left out, with its error.
// Records `problem` as the content failure, logs it and builds the error
// screen into `scene` in place of the game.
void FailContent(Scene& scene, const std::string& problem);

// One racer as the game scene holds it: its controller, animation driver,
// trigger volume, name label and effects (the model comes at its set-up).
PlayerManager& BuildRacer(Transform& parent, int index);

// The ghost racer, hidden until a race shows a run on it.
GhostRacer& BuildGhost(Transform& parent);

// A short effect played where something happened, as a child of `parent`.
ParticleEffect& AddEffect(SceneObject& parent, const std::string& name, int burst, float lifetime);

}  // namespace hop
