// A small notice on the game's canvas, "progress not saved", shown while the
// settings store could not write the latest profile (a full or read-only
// disk). It catches no touches and blocks nothing; it goes away once a later
// save succeeds. Built by BuildSaveNotice (game/scenes/SaveNoticeBuilder).
#pragma once

#include "platform/core/Object.h"

namespace hop {

class SaveNotice : public Behaviour {
 public:
  // The pill with the text; shown and hidden as the store's state changes.
  Handle<SceneObject> notice;

  void OnFrame() override;
};

}  // namespace hop
