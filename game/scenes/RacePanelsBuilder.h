// The race's panels as user interface: the in-race panel (progress bar,
// level texts, tutorial hand, debug slider, pause button), the coin counter,
// the finish panel, the loss panel and the pause overlay, with their widgets, bindings and transitions,
// laid out for a portrait phone (reference 1080 x 1920). The bars along the
// top and bottom edges keep clear of a notch and the system bars.
#pragma once
#include "platform/core/Handle.h"

namespace hop {

class Button;
class Canvas;
class MenuDirector;
class PanelGame;
class PanelGameOver;
class PanelLose;
class PanelTopGame;
class PauseDirector;
class Scene;

struct RacePanels {
  Handle<PanelGame> panelGame;
  Handle<PanelTopGame> panelTopGame;
  Handle<PanelGameOver> panelGameOver;
  Handle<PanelLose> panelLose;
  Handle<Button> buttonNextGameOver;
  Handle<Button> buttonNextLose;
  Handle<PauseDirector> pause;
};

// Builds the four panels under `canvas`, authored inactive, and sets the
// director's panelGame, panelTopGame, panelGameOver and panelLose. The
// scene's DeviceManager must be created before these panels, as the
// safe-area containers read it when they are created.
RacePanels BuildRacePanels(Scene& scene, Canvas& canvas, MenuDirector& director);

}  // namespace hop
