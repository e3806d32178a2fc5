// Non-owning handles that know when their target is gone. Scenes own their
// objects and objects own their components; everything else refers to them
// through a Handle, which tests false (and equals none) once the target has
// been destroyed. Using an absent handle throws NullReferenceError.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Errors.h"

namespace hop {

// Readable class name of a type or object, for log lines and failures.
std::string TypeName(const std::type_info& type);

struct Life {
  bool alive = true;
};

// Base of everything a handle can point at.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<Life>()) {}
  Tracked(const Tracked&) : life_(std::make_shared<Life>()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { life_->alive = false; }

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<Life>& life() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<Life> life_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
  Handle(T& target) : Handle(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : ptr_(other.Raw()), life_(other.Raw() ? other.Raw()->life() : nullptr) {}

  explicit operator bool() const { return ptr_ && life_->alive; }
  // The target, or nullptr when absent.
  T* Raw() const { return *this ? ptr_ : nullptr; }
  T& Get() const {
    if (!*this) throw NullReferenceError(TypeName(typeid(T)) + " is absent");
    return *ptr_;
  }
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }

  template <class U>
  bool operator==(const Handle<U>& other) const {
    return static_cast<const void*>(Raw()) == static_cast<const void*>(other.Raw());
  }
  bool operator==(std::nullptr_t) const { return !*this; }
  bool operator==(const T* other) const { return Raw() == other; }

  // Handle of a derived type, absent when the target is not a U.
  template <class U>
  Handle<U> As() const {
    return Handle<U>(dynamic_cast<U*>(Raw()));
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace hop
