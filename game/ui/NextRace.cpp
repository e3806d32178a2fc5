/*
 * Hangs the change of race on the end of the loading panel's show, so the palette, panel and race
 * are swapped behind the veil.
 */
#include "game/ui/NextRace.h"

#include "game/flow/GameDirector.h"
#include "game/look/ColorManager.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelTransitions.h"

namespace hop {

void StartNextRace(PanelTransitions& resultPanel) {
  Handle<PanelTransitions> loading = MenuDirector::instance->panelLoading;
  loading->Show(0, [result = Handle<PanelTransitions>(resultPanel), loading] {
    ColorManager::Instance()->ChangeRandomPalette();
    result->Hide(0);
    GameDirector::instance->Setup();
    loading->Hide(0);
  });
}

}  // namespace hop
