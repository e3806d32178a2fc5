/*
 * Marks the owning object as a survivor when the component is created.
 */
#include "game/flow/DontDestroyOnLoad.h"

#include "platform/core/Engine.h"

namespace hop {

void DontDestroyOnLoad::OnCreated() { Engine::Get().MarkSurvivor(object()); }

}  // namespace hop
