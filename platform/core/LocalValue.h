// One local value of a transform (position, rotation or scale), which tells
// its transform when it changes. Its assignment is defined in Transform.h.
#pragma once
#include <cstring>

#include "platform/maths/Math.h"

namespace hop {

class Transform;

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

}  // namespace hop
