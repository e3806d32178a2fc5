#include "game/flow/GameManager.h"

#include "game/sound/GameSounds.h"
#include "game/sound/SoundSettings.h"
#include "platform/core/Engine.h"

namespace hop {

void GameManager::OnCreated() {
  // The first game manager stays published; a later one removes its object.
  if (instance) {
    Engine::Get().Destroy(object());
    return;
  }
  instance = Handle<GameManager>(this);
  // Start-up: the player's sound switches, the sounds and the music.
  SoundSettings::Apply();
  GameSounds::Load();
}

}  // namespace hop
