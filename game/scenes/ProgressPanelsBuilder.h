// The interface of what the player builds up: the banner of what a race
// earned on the finish panel, and the menu's records and goals.
#pragma once
#include "platform/core/Handle.h"

namespace hop {

class Button;
class PanelRecords;
class PanelWardrobe;
class Scene;
class SceneObject;

struct ProgressPanels {
  Handle<PanelRecords> panelRecords;
  Handle<Button> buttonRecords;  // on the menu's top bar: opens the records panel
  Handle<Button> buttonCloseRecords;
  Handle<PanelWardrobe> panelWardrobe;
  Handle<Button> buttonWardrobe;  // on the left under the coins: opens the wardrobe
  Handle<Button> buttonCloseWardrobe;
  Handle<Button> buttonDaily;  // under the records button: starts the day's daily race
};

// The menu's records and wardrobe buttons (in `topBar` and under it in
// `menu`) and the panels they open (in `column`, over the menu).
ProgressPanels BuildMenuProgress(Scene& scene, SceneObject& column, SceneObject& menu, SceneObject& topBar);

// The reward banner under the finish panel's card (in `window`, the panel's
// punched part).
void BuildRewardBanner(Scene& scene, SceneObject& window);

}  // namespace hop
