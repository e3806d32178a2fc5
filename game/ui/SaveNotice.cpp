/*
 * Polls the settings store each frame and switches the notice when the state differs.
 */
#include "game/ui/SaveNotice.h"

#include "platform/storage/Settings.h"

namespace hop {

void SaveNotice::OnFrame() {
  if (!notice) return;
  const bool show = !Settings::saved();
  if (notice->activeSelf() != show) notice->SetActive(show);
}

}  // namespace hop
