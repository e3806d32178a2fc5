// Owns the game's panels and sets up the main menu once per run. Every
// other part of the game reaches a panel through MenuDirector::instance.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class PanelGame;
class PanelGameOver;
class PanelLose;
class PanelMenu;
class PanelTopGame;
class PanelTransitions;

class MenuDirector : public Behaviour {
 public:
  // The first menu director created; later ones stay inert.
  static inline Handle<MenuDirector> instance;

  // Authored panels.
  Handle<PanelMenu> panelMenu;
  Handle<PanelGame> panelGame;          // progress bar, level texts, tutorial hand
  Handle<PanelTopGame> panelTopGame;    // coin counter
  Handle<PanelGameOver> panelGameOver;  // finish panel
  Handle<PanelLose> panelLose;          // loss panel; authored inactive, the menu leaves it alone
  // Covers the screen while a race is set up.
  Handle<PanelTransitions> panelLoading;

  void OnCreated() override;
  // Sets up the menu: called by the start-up sequence, or at creation when
  // the game scene was opened on its own.
  void Setup();
};

}  // namespace hop
