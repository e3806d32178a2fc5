// The menu's panels as user interface: the main menu, the loading panel and
// the drag tuning menu, with their widgets, bindings and transitions, laid
// out for a portrait phone (reference 1080 x 1920) whose top and bottom bars
// keep clear of a notch and the system bars.
#pragma once
#include "game/scenes/ProgressPanelsBuilder.h"
#include "platform/core/Handle.h"

namespace hop {

class Button;
class Canvas;
class DebugMenu;
class MenuDirector;
class PanelMenu;
class PanelTransitions;
class RacerView;
class Scene;
class SceneObject;

struct MenuPanels {
  Handle<PanelMenu> panelMenu;
  Handle<PanelTransitions> panelLoading;
  Handle<DebugMenu> debugMenu;
  // The tuning panel the debug button opens and closes.
  Handle<PanelTransitions> panelDebug;
  Handle<Button> buttonPlay;
  Handle<Button> buttonDebug;
  Handle<Button> buttonCloseDebug;
  ProgressPanels progress;
  Handle<RacerView> menuRacer;  // the menu's racer, over the game's name
};

// Builds the panels under `canvas` (the loading panel on a canvas of its own
// above every other) and sets the director's panelMenu and panelLoading.
// The scene's DeviceManager must be created before these panels, as the
// safe-area containers read it when they are created.
MenuPanels BuildMenuPanels(Scene& scene, Canvas& canvas, MenuDirector& director);

}  // namespace hop
