// Holds the global game state and hosts the timed sequences of other
// components (start-up, the race start, every AI opponent), so they keep
// running whatever becomes of the component that asked for them.
#pragma once
#include "game/flow/Structs.h"
#include "platform/core/Object.h"

namespace hop {

class GameManager : public Behaviour {
 public:
  static inline Handle<GameManager> instance;

  GameState gameState = GameState::Menu;
  bool loadFromInit = false;

  void OnCreated() override;
};

}  // namespace hop
