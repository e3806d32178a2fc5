// A small notice on the game's canvas, "progress not saved", shown while the
// settings store could not write the latest profile (a full or read-only
// disk). It catches no touches and blocks nothing; it goes away once a later
// save succeeds.
#pragma once
#include <string>

#include "platform/core/Object.h"

namespace hop {

class Scene;

class SaveNotice : public Behaviour {
 public:
  static constexpr const char* kText = "progress not saved";
  // The pill with the text; shown and hidden as the store's state changes.
  Handle<SceneObject> notice;

  void OnFrame() override;

  // Builds the notice on `canvas`, hidden, drawn above the panels built before it.
  static SaveNotice& Build(Scene& scene, SceneObject& canvas);
};

}  // namespace hop
