// Director of the splash scene: loads the game scene behind the splash
// panel, sets up the menu, uncovers the screen and unloads the splash scene.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class PanelTransitions;

class SplashDirector : public Behaviour {
 public:
  static inline Handle<SplashDirector> instance;

  Handle<PanelTransitions> panelSplash;

  void OnCreated() override;
  // The start-up sequence (run on the game manager).
  Sequence LoadGame();
};

}  // namespace hop
