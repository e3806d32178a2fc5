/*
 * Implements components, scene objects and the transform tree that links them. Components forward
 * timers, sequences and state changes to the engine. Transforms treat their local values as the
 * source of truth: a change marks the transform and its descendants out of date, and the next read
 * works the world pose out from the nearest up-to-date ancestor down and caches it. World-space
 * setters convert into the parent's space and assign local values. State flags and links are
 * updated before the engine is notified, so its handlers see the new state.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace hop {

std::string TypeName(const std::type_info& type) {
  std::string name = type.name();
#if __has_include(<cxxabi.h>)
  int status = 0;
  // The demangler allocates its result with malloc, hence the std::free below, which also accepts
  // null. A failed call keeps the raw name.
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  if (status == 0 && readable) name = readable;
  std::free(readable);
#endif
  // Each prefix is erased wherever it occurs, so "hop::Handle<hop::Panel>" becomes
  // "Handle<Panel>".
  for (const std::string prefix : {"hop::", "(anonymous namespace)::"})
    for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix))
      name.erase(at, prefix.size());
  return name;
}

// ---- Component ----

SceneObject& Component::object() const {
  if (!object_) throw NullReferenceError("component has no object");
  return *object_;
}
Transform& Component::transform() const { return object().transform(); }
const std::string& Component::name() const { return object().name; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::Get().OnEnabledChanged(*this);
}

// Does not look at enabled_: a disabled component can still be running. A pending destroy on the
// component, its object or an ancestor ends it.
bool Component::IsRunning() const {
  return created_ && live_ && !destroyPending_ && !(object_ && object_->destroyPendingInHierarchy());
}
bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && object_ && object_->scene().isLoaded() &&
         object_->activeInHierarchy();
}

void Component::CallLater(std::string name, float seconds) {
  Engine::Get().CallLater(*this, std::move(name), seconds);
}
SequenceHandle Component::StartSequence(Sequence sequence) {
  return Engine::Get().StartSequence(*this, std::move(sequence));
}
void Component::StopSequence(SequenceHandle handle) { Engine::Get().StopSequence(handle); }
void Component::StopAllSequences() { Engine::Get().StopAllSequences(*this); }

// ---- Transform ----

void Transform::MarkMoved(bool turned) {
  // A transform already out of date has every descendant out of date too.
  if (dirty_) {
    // The cached rotation may have been worked out while the matrix stayed out of date, so it has
    // to be dropped even though nothing else needs marking.
    ForgetRotation();
    // A watcher that has only heard of a turn must still learn of a move. Turn, move, move without
    // a read between gives OnTurned, OnMoved, then nothing.
    if (!turned && turnedOnly_) {
      turnedOnly_ = false;
      if (watcher_) watcher_->OnMoved(*this);
    }
    return;
  }
  dirty_ = true;
  inverseKnown_ = rotationKnown_ = false;
  // Counts changes from up to date to out of date, so several writes between two reads of World
  // raise it once.
  ++worldVersion_;
  turnedOnly_ = turned;
  if (watcher_) {
    if (turned)
      watcher_->OnTurned(*this);
    else
      watcher_->OnMoved(*this);
  }
  // Children are marked for a pure turn as well, since turning a parent also shifts their world
  // positions.
  for (Transform* child : children_) child->MarkMoved();
}

void Transform::ForgetRotation() {
  // A rotation known below this transform is known here too.
  if (!rotationKnown_) return;
  rotationKnown_ = false;
  for (Transform* child : children_) child->ForgetRotation();
}

// Refreshes the parent before clearing its own flag, so an up-to-date transform has only
// up-to-date ancestors. The early return in MarkMoved depends on that.
const Transform::WorldValues& Transform::World() const {
  if (!dirty_) return world_;
  const Vector3& p = localPosition;
  const Quaternion& r = localRotation;
  const Vector3& s = localScale;
  Matrix4 local = glm::mat4_cast(r);
  // Scaling the columns of the rotation matrix applies scale first, then rotation, then the
  // translation in the last column.
  local[0] *= s.x;
  local[1] *= s.y;
  local[2] *= s.z;
  local[3] = Vector4(p, 1);
  if (parent_) {
    const WorldValues& above = parent_->World();
    world_.matrix = above.matrix * local;
    world_.rotation = glm::normalize(above.rotation * r);
    // Scales multiply axis by axis without regard to rotation, so this can differ from the scale
    // contained in the matrix.
    world_.scale = above.scale * s;
  } else {
    world_.matrix = local;
    world_.rotation = r;
    world_.scale = s;
  }
  dirty_ = false;
  return world_;
}

const Matrix4& Transform::worldToLocal() const {
  // World must run first: it brings the matrix up to date before the cached inverse is tested or
  // rebuilt.
  const Matrix4& matrix = World().matrix;
  if (!inverseKnown_) {
    inverse_ = glm::inverse(matrix);
    inverseKnown_ = true;
  }
  return inverse_;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition.value();
}
void Transform::SetPosition(const Vector3& world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}
Quaternion Transform::rotation() const {
  // The same value World() works out, without the matrix (a turning object
  // reads its rotation every frame and its matrix only when drawn).
  if (!dirty_ || rotationKnown_) return world_.rotation;
  const Quaternion& r = localRotation;
  // The result is stored while dirty_ stays set, because the matrix and scale are still old; World
  // later recomputes all three.
  world_.rotation = parent_ ? glm::normalize(parent_->rotation() * r) : r;
  rotationKnown_ = true;
  return world_.rotation;
}
void Transform::SetRotation(const Quaternion& world) {
  // Removes the parent's rotation from the left: under a parent turned 90 degrees about y, a world
  // turn of 120 about y is stored as 30.
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetPosition(p);
  SetRotation(r);
}
Vector3 Transform::eulerAngles() const { return Quat::ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quat::Euler(degrees)); }
Vector3 Transform::localEulerAngles() const { return Quat::ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { localRotation = Quat::Euler(degrees); }
Vector3 Transform::lossyScale() const { return World().scale; }

Vector3 Transform::forward() const { return rotation() * Vec::kForward; }
Vector3 Transform::right() const { return rotation() * Vec::kRight; }
Vector3 Transform::up() const { return rotation() * Vec::kUp; }
void Transform::SetForward(const Vector3& direction) { SetRotation(Quat::LookRotation(direction)); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorld() * Vector4(local, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocal() * Vector4(world, 1));
}
// Applies rotation only, so unlike TransformPoint neither position nor scale affects the result
// and lengths are kept.
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return glm::inverse(rotation()) * world;
}

// A Self offset is rotated but not scaled: moving by 1 along a local axis covers 1 world unit
// whatever the scale.
void Transform::Translate(const Vector3& offset, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}
void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  // Normalizing keeps rounding errors from building up over repeated turns.
  if (space == Space::Self)
    localRotation = glm::normalize(localRotation.value() * Quat::Euler(eulerDegrees));
  else
    SetRotation(glm::normalize(Quat::Euler(eulerDegrees) * rotation()));
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  const Vector3 dir = worldPoint - position();
  // A target at the transform's own position gives no direction, so the rotation is left as it is.
  if (glm::dot(dir, dir) > 0) SetRotation(Quat::LookRotation(dir, up));
}

Transform& Transform::GetChild(std::size_t index) const {
  if (index >= children_.size())
    throw IndexOutOfRangeError("child " + std::to_string(index) + " of " + std::to_string(children_.size()));
  return *children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  sib.push_back(this);
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent one to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Follows names separated by slashes, one level per part, taking the first child that matches.
// With "a/b" and two children named "a", only the first is searched for "b". An empty path or a
// missing part gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->object().name == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this))
    throw std::invalid_argument("cannot parent '" + object().name + "' under its own descendant");
  // The world pose is read while the old parent is still linked; after relinking, the same local
  // values give a different pose.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  ++hierarchyVersion_;
  dirty_ = false;  // so that the mark below reaches the whole subtree
  MarkMoved();
  // The engine hears of the new parent before any kept pose is restored, so at this point the
  // local values are still the old ones.
  Engine::Get().OnReparented(object());
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
    Vector3 scale;
    // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale is 0
    // cannot be divided and takes the world scale unchanged.
    for (int i = 0; i < 3; ++i) scale[i] = ps[i] != 0 ? worldScale[i] / ps[i] : worldScale[i];
    localScale = scale;
  }
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() {
  // Keeps the count in step with the objects still pending, since destroyPendingInHierarchy trusts
  // a zero.
  if (destroyPending_) --destroyPendingCount_;
  // Components die before the object; the transform last of all.
  while (components_.size() > 1) components_.pop_back();
  // Removes the one component left by the loop, which went from the last attached to the first
  // because vector::clear promises no order.
  components_.clear();
}

bool SceneObject::activeInHierarchy() const {
  // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->object().activeSelf_) return false;
  return true;
}

bool SceneObject::destroyPendingInHierarchy() const {
  // With no destroy pending the walk up the ancestors is skipped, which keeps the frequent
  // IsRunning check cheap.
  if (destroyPendingCount_ == 0) return false;
  for (const Transform* t = transform_; t; t = t->parent())
    if (t->object().destroyPending_) return true;
  return false;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Get().OnActiveChanged(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  // The owner is set before the engine is told, so object() already works in whatever the
  // notification runs. The reference is taken before the move empties the pointer.
  component->object_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  Engine::Get().OnComponentAttached(ref);
}

}  // namespace hop
