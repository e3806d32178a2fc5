/*
 * Switches the coin's object on and off, keeping its value.
 */
#include "game/racers/Collectable.h"

namespace hop {

void Collectable::Setup() { object().SetActive(true); }

void Collectable::DoDestroy() { object().SetActive(false); }

}  // namespace hop
