// The way from a result panel into the next race: the loading panel covers
// the screen, and once its show has ended the palette changes, the result
// panel hides, a new race is set up and the loading panel hides again.
#pragma once

namespace hop {

class PanelTransitions;

void StartNextRace(PanelTransitions& resultPanel);

}  // namespace hop
