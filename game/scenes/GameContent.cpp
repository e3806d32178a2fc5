/*
 * Ties scene and template names to their builder functions and starts a run from them.
 */
#include "game/scenes/GameContent.h"

#include "platform/core/Engine.h"
#include "platform/maths/Random.h"

namespace hop {

void RegisterGameContent() {
  Engine& engine = Engine::Get();
  engine.RegisterScene("0-Splash", BuildSplash);
  engine.RegisterScene("1-Game", BuildGame);
  engine.RegisterTemplate("Characters/Character000", BuildCharacter);
}

void StartGame(std::uint64_t seed) {
  Random::Seed(seed);
  // Comes before the load, which finds the scene by its name.
  RegisterGameContent();
  Engine::Get().LoadSceneNow("0-Splash");
}

}  // namespace hop
