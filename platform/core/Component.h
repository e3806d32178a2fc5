// A component: a piece of behaviour or data a scene object holds and owns.
// It runs (gets its hooks called) only while it is enabled and its object is
// active in the hierarchy. Its template members that reach the object are
// defined in SceneObject.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"
#include "platform/maths/Math.h"

namespace hop {

class SceneObject;
class Transform;
class Scene;
class Collider;

class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  SceneObject& object() const;
  Transform& transform() const;
  // Keeps its frame and after-frame steps while the engine holds game time
  // (Engine::HoldTime): the interface's router and whatever answers the
  // player during a pause. Every other component stands still then.
  bool runsWhileTimeHeld = false;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Destroyed (or on an object destroyed) and going at the frame's end; the
  // lookups on its object no longer find it.
  bool destroyPending() const { return destroyPending_; }
  // Enabled and on an object active in the hierarchy, and created; neither
  // it nor its object (or one above) is waiting to be destroyed.
  bool IsRunning() const;
  // Enabled, on an object active in the hierarchy of a loaded scene.
  bool IsActiveAndEnabled() const;

  template <class T>
  Handle<T> GetComponent() const;

  // Hooks the engine calls; all optional.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnStarted() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnTriggerBegan(Collider& /*other*/) {}
  virtual void OnDestroyed() {}
  virtual void OnQuit() {}

  // Operations that may be called by name (delayed calls). A component type
  // answers the names it knows and passes the rest to its base; true when
  // the name was known.
  virtual bool RunNamedCall(std::string_view /*name*/) { return false; }
  // Calls the named operation on this component after `seconds` of game
  // time, even if its object is inactive by then. Only destruction cancels it.
  void CallLater(std::string name, float seconds);

  // Timed sequences hosted on this component.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  // The order components were created in, across the whole run.
  std::uint64_t serial() const { return serial_; }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // enabled hook delivered and not yet disabled
  bool started_ = false;
  bool destroyPending_ = false;
  bool steps_ = true;         // has per-frame hooks (see SceneObject::AddComponent)
  bool listed_ = false;       // in the engine's list of stepping components
  std::uint64_t serial_ = 0;  // creation order
};

// Components games write derive from Behaviour; it is a component with hooks.
class Behaviour : public Component {};

}  // namespace hop
