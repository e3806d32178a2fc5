// A scene object's place in the hierarchy and in the world: its parent and
// children, and its local position, rotation and scale.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LocalValue.h"
#include "platform/maths/Math.h"

namespace hop {

enum class Space { World, Self };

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

}  // namespace hop
