// A scene object: a name, a tag, a layer, an own active flag and a
// transform; it holds components, which it owns. Objects and components are
// destroyed through the engine (Destroy at the end of the frame,
// DestroyImmediate now).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace hop {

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
