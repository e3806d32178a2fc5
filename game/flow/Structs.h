// Declarations shared across the game.
#pragma once
#include <cstdint>
#include <string>

namespace hop {

struct Structs {
  // The single global game state, polled by every per-frame behaviour.
  enum class GameState : std::int32_t { Menu = 0, Game = 1, GameOver = 2, EndPhase = 3 };
  enum class AtlasTypes { UI = 0 };
  static inline std::int32_t trysWS = 5;
};

using GameState = Structs::GameState;

inline std::string ToString(GameState state) {
  switch (state) {
    case GameState::Menu:
      return "Menu";
    case GameState::Game:
      return "Game";
    case GameState::GameOver:
      return "GameOver";
    case GameState::EndPhase:
      return "EndPhase";
  }
  return "GameState(" + std::to_string(static_cast<int>(state)) + ")";
}

}  // namespace hop
