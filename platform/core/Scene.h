// A scene: a named set of root objects the engine loads, activates and
// unloads as a whole, and the progress of its asynchronous load or unload.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace hop {

class Scene {
 public:
  const std::string& name() const { return name_; }
  bool isLoaded() const { return active_; }
  // Creates an empty object at the origin, as a root of this scene.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  std::vector<SceneObject*> RootObjects() const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

 private:
  friend class Engine;
  std::string name_;
  bool active_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
};

// Progress of an asynchronous scene load or unload.
struct SceneOperation {
  std::string scene;
  float progress = 0;
  bool isDone = false;
  // While false, a load stops at 0.9 and its scene is not activated.
  bool allowActivation = true;
  bool unload = false;
  int framesRun = 0;
};

}  // namespace hop
