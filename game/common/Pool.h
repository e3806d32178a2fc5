// A generic object pool: spare objects made from a prototype are taken and
// given back instead of being created and destroyed.
#pragma once
#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace hop::BrivantPool {

class IPooleableObject {
 public:
  virtual ~IPooleableObject() = default;
  // A new object like this one; must be of the pool's element type.
  virtual std::shared_ptr<IPooleableObject> Generate() = 0;
  // Disposes of this object for good.
  virtual void DestroyObject() = 0;
};

// T implements IPooleableObject; objects are shared between the pool and
// the callers that borrow them.
template <class T>
class Pool {
 public:
  using Ptr = std::shared_ptr<T>;

  explicit Pool(Ptr prototype) : baseObject(std::move(prototype)) {}

  std::vector<Ptr>& GetUsedObjects() { return usedObjects; }
  int AvailableObjects() const { return static_cast<int>(availableObjects.size()); }
  int UsedObjects() const { return static_cast<int>(usedObjects.size()); }
  int GetSize() const { return AvailableObjects() + UsedObjects(); }
  void SetSize(int size) { ResizePool(size); }

  void ResizePool(int size) {
    if (GetSize() < size) {
      while (AvailableObjects() < size - UsedObjects()) availableObjects.push_back(Make());
      return;
    }
    while (GetSize() > size && !availableObjects.empty()) {
      Ptr spare = availableObjects.front();
      availableObjects.pop_front();
      spare->DestroyObject();
    }
  }

  // A spare object, or a new one when none is spare and creating is
  // allowed; none otherwise.
  Ptr Take(bool createIfNoAvailable) {
    Ptr taken;
    if (availableObjects.empty() && createIfNoAvailable) {
      taken = Make();
    } else if (!availableObjects.empty()) {
      taken = availableObjects.front();
      availableObjects.pop_front();
    } else {
      return nullptr;
    }
    usedObjects.push_back(taken);
    return taken;
  }

  // Gives an object back; false for one the pool has not lent (or lent and
  // got back already). Giving back none is accepted.
  bool Release(const Ptr& m) {
    if (!m) return true;
    auto it = std::find(usedObjects.begin(), usedObjects.end(), m);
    if (it == usedObjects.end()) return false;
    availableObjects.push_back(m);
    usedObjects.erase(it);
    return true;
  }

 private:
  Ptr Make() {
    auto made = std::dynamic_pointer_cast<T>(baseObject->Generate());
    if (!made) throw std::logic_error("the pool's prototype generated an object of another type");
    return made;
  }

  std::deque<Ptr> availableObjects;
  std::vector<Ptr> usedObjects;
  Ptr baseObject;
};

}  // namespace hop::BrivantPool
