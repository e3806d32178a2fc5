// Owns the game's panels and sets up the main menu once per run. Every
// other part of the game reaches a panel through MenuDirector::instance.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class PanelGame;
class PanelGameOver;
class PanelLoading;
class PanelLose;
class PanelTopGame;

class MenuDirector : public Behaviour {
 public:
  static inline Handle<MenuDirector> instance;

  // Authored panels.
  Handle<PanelGame> panelGame;
  Handle<PanelTopGame> panelTopGame;
  Handle<PanelGameOver> panelGameOver;
  Handle<PanelLose> panelLose;
  Handle<PanelLoading> panelLoading;

  void OnCreated() override;
  // Sets up the menu: called by the start-up sequence, or at creation when
  // the game scene was opened on its own.
  void Setup();
};

}  // namespace hop
