// Scene objects, their transforms and their components.
//
// A scene object has a name, a tag, a layer, an own active flag and a
// transform; it holds components, which it owns. A component runs (gets its
// hooks called) only while it is enabled and its object is active in the
// hierarchy. Objects and components are destroyed through the engine
// (Destroy at the end of the frame, DestroyImmediate now).
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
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
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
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

enum class Space { World, Self };

// Read-only x, y and z of a local vector, so `t.localScale.x` reads as on a
// plain vector; writes go through the whole value.
template <class T>
struct LocalParts {
  explicit LocalParts(const T&) {}
};
template <>
struct LocalParts<Vector3> {
  explicit LocalParts(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  const float& x;
  const float& y;
  const float& z;
};
template <class T>
struct LocalStore {
  T value_;
};

// One local value of a transform (position, rotation or scale). It reads as
// the value itself; every assignment tells the transform that its world pose,
// and those of everything below it, must be worked out again.
template <class T>
class LocalValue : private LocalStore<T>, public LocalParts<T> {
 public:
  LocalValue(Transform& owner, const T& value)
      : LocalStore<T>{value}, LocalParts<T>(this->value_), owner_(&owner) {}
  LocalValue(const LocalValue&) = delete;
  LocalValue& operator=(const LocalValue& other) { return *this = other.value_; }
  LocalValue& operator=(const T& value);
  LocalValue& operator+=(const T& offset) { return *this = this->value_ + offset; }
  LocalValue& operator-=(const T& offset) { return *this = this->value_ - offset; }

  // One component of a vector value.
  void SetAxis(int axis, float component) {
    T changed = this->value_;
    changed[axis] = component;
    *this = changed;
  }

  operator const T&() const { return this->value_; }
  const T& value() const { return this->value_; }
  friend bool operator==(const LocalValue& a, const T& b) { return a.value_ == b; }

 private:
  Transform* owner_;
};

class Transform : public Component {
 public:
  LocalValue<Vector3> localPosition{*this, Vector3(0, 0, 0)};
  LocalValue<Quaternion> localRotation{*this, Quaternion(1, 0, 0, 0)};
  LocalValue<Vector3> localScale{*this, Vector3(1, 1, 1)};

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const;

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  void SetForward(const Vector3& direction);

  const Matrix4& localToWorld() const { return World().matrix; }
  const Matrix4& worldToLocal() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;

  void Translate(const Vector3& offset, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorld the world pose stays, otherwise the local one.
  void SetParent(Transform* parent, bool keepWorld = true);
  std::size_t childCount() const { return children_.size(); }
  Transform& GetChild(std::size_t index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  // Child by name; a name with '/' is a path of child names. Null if none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  // The world pose, worked out once after each change of this transform or
  // an ancestor and kept until the next one.
  struct WorldValues {
    Matrix4 matrix{1};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
  };
  const WorldValues& World() const;
  // Changes every time the world pose may have changed; equal numbers mean
  // an equal pose.
  std::uint64_t worldVersion() const { return worldVersion_; }

  // Something that wants to hear when a transform's world pose changes
  // (the physics world, for its colliders). One watcher per transform.
  // A change of the transform's own local rotation alone is a turn about its
  // origin, told as such (its descendants are told they moved); once the
  // watcher has heard of a turn, any other change before the pose is next
  // worked out is told as a move.
  class Watcher {
   public:
    virtual void OnMoved(Transform& transform) = 0;
    virtual void OnTurned(Transform& transform) = 0;

   protected:
    ~Watcher() = default;
  };
  void SetWatcher(Watcher* watcher) { watcher_ = watcher; }
  // Changes whenever any transform gets a new parent.
  static std::uint64_t HierarchyVersion() { return hierarchyVersion_; }

 private:
  friend class SceneObject;
  friend class Engine;
  template <class T>
  friend class LocalValue;
  // This transform's world pose and those of its descendants are out of
  // date; `turned`: only its own local rotation changed.
  void MarkMoved(bool turned = false);
  // The world rotation worked out here and below is out of date.
  void ForgetRotation();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Watcher* watcher_ = nullptr;
  static inline std::uint64_t hierarchyVersion_ = 0;
  // Once a transform is out of date, so is everything below it.
  mutable bool dirty_ = true;
  // Out of date, and the watcher has heard only of a turn.
  bool turnedOnly_ = false;
  mutable bool inverseKnown_ = false;
  // The world rotation is known while the rest of the pose may not be.
  mutable bool rotationKnown_ = false;
  std::uint64_t worldVersion_ = 0;
  mutable WorldValues world_;
  mutable Matrix4 inverse_{1};
};

template <class T>
LocalValue<T>& LocalValue<T>::operator=(const T& value) {
  // The same bits leave the world pose as it is.
  if (std::memcmp(&this->value_, &value, sizeof(T)) == 0) return *this;
  this->value_ = value;
  owner_->MarkMoved(std::is_same_v<T, Quaternion>);
  return *this;
}

class SceneObject : public Tracked {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  // Destroy was called on this object or one above it; it goes at the end
  // of the frame, and its components get no more hooks until then.
  bool destroyPendingInHierarchy() const;
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    owned->steps_ = HasStepHooks<T>();
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  Handle<T> GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return Handle<T>(t);
    return {};
  }
  template <class T>
  std::vector<Handle<T>> GetComponents() const {
    std::vector<Handle<T>> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.emplace_back(t);
    return out;
  }
  // This object's and its descendants' components, depth first.
  template <class T>
  std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Handle<T>> out;
    CollectInChildren<T>(*this, includeInactive, out);
    return out;
  }
  // Calls visit(T&) for the same components, in the same order, without
  // making a list; `visit` must not add or remove components or objects.
  template <class T, class Visit>
  void ForEachInChildren(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy()) return;
    VisitInChildren<T>(*this, includeInactive, visit);
  }
  template <class T>
  Handle<T> GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? Handle<T>() : all.front();
  }
  template <class T>
  Handle<T> GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto h = t->object().GetComponent<T>()) return h;
    return {};
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  explicit SceneObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  static void CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<Handle<T>>& out) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    for (auto& c : o.components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.emplace_back(t);
    for (Transform* child : o.transform_->children())
      CollectInChildren<T>(child->object(), includeInactive, out);
  }

  template <class T, class Visit>
  static void VisitInChildren(const SceneObject& o, bool includeInactive, Visit& visit) {
    if (!includeInactive && !o.activeSelf_) return;
    for (auto& c : o.components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) visit(*t);
    for (Transform* child : o.transform_->children())
      VisitInChildren<T>(child->object(), includeInactive, visit);
  }

  // Whether T (or a base between it and Component) overrides a hook the
  // frame calls for every component; the others are never walked per frame.
  template <class T>
  static constexpr bool HasStepHooks() {
    using Hook = void (Component::*)();
    return !(std::is_same_v<decltype(&T::OnStarted), Hook> && std::is_same_v<decltype(&T::OnFrame), Hook> &&
             std::is_same_v<decltype(&T::OnAfterFrame), Hook> &&
             std::is_same_v<decltype(&T::OnFixedStep), Hook>);
  }

  // Flags this object as going; counted, so that while nothing is going a
  // component's check of its hierarchy costs nothing.
  void MarkDestroyPending() {
    if (destroyPending_) return;
    destroyPending_ = true;
    ++destroyPendingCount_;
  }

  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  // Objects alive with destroyPending_ set.
  static inline std::size_t destroyPendingCount_ = 0;
};

template <class T>
Handle<T> Component::GetComponent() const {
  return object().GetComponent<T>();
}

}  // namespace hop
