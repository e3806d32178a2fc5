#include "game/scenes/GameContent.h"

#include "platform/core/Engine.h"

namespace hop {

void RegisterGameContent() {
  Engine& engine = Engine::Get();
  engine.RegisterScene("0-Splash", BuildSplash);
  engine.RegisterScene("1-Game", BuildGame);
  engine.RegisterTemplate("Characters/Character000", BuildCharacter);
}

}  // namespace hop
