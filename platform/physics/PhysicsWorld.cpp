#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/KinematicBody.h"

namespace hop {
namespace {

// A layer outside 0..31 is on no layer: no mask selects it.
std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t{a} << 32) | b;
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The unit vector along `v`, or none for a zero vector. Dividing by the
// largest component first keeps tiny vectors from vanishing when squared.
std::optional<Vector3> UnitDirection(const Vector3& v) {
  const float largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
  if (!(largest > 0)) return std::nullopt;
  return glm::normalize(v / largest);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld world;
  return world;
}

PhysicsWorld::PhysicsWorld() {
  Engine::Get().AddStageHook(FrameStage::Physics, [this](float dt) { Step(dt); });
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider.worldSlot_ >= 0) return;
  collider.worldSlot_ = static_cast<int>(entries_.size());
  collider.transform().SetWatcher(this);
  collidersOf_[&collider.transform()].push_back(&collider);
  Entry entry;
  entry.collider = &collider;
  entry.serial = nextSerial_++;
  entries_.push_back(entry);
  posesKnown_ = false;
  rebuildTree_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
  const int slot = collider.worldSlot_;
  if (slot < 0) return;
  const std::uint32_t serial = entries_[slot].serial;
  std::erase_if(touching_, [&](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == serial || static_cast<std::uint32_t>(key) == serial;
  });
  const int last = static_cast<int>(entries_.size()) - 1;
  if (!rebuildTree_) {
    // A standing collider leaves its tree in place, seen by no query, until
    // the tree is next built: taking a coin does not cost a build of the
    // whole level. The last entry takes the freed slot and keeps its place.
    const Entry& gone = entries_[slot];
    if (!gone.body) {
      tree_.Update(treeItem_[slot], gone.box, 0);
      still_[treeItem_[slot]] = -1;
    }
    if (slot != last && !entries_[last].body) still_[treeItem_[last]] = slot;
    // Moving colliders are listed in their creation order (which one is told
    // of a contact first, which one wins a tie): their list and tree are
    // made again when one of them leaves or changes slot.
    if (gone.body || entries_[last].body) rebuildMoving_ = true;
    treeItem_[slot] = treeItem_[last];
    treeItem_.pop_back();
  }
  std::erase(staleMoving_, slot);
  for (int& i : staleMoving_)
    if (i == last) i = slot;
  entries_[slot] = entries_.back();
  entries_[slot].collider->worldSlot_ = slot;
  entries_.pop_back();
  collider.worldSlot_ = -1;
  if (auto found = collidersOf_.find(&collider.transform()); found != collidersOf_.end()) {
    std::erase(found->second, &collider);
    if (found->second.empty()) collidersOf_.erase(found);
  }
}

void PhysicsWorld::Add(KinematicBody& body) {
  bodies_.push_back(&body);
  posesKnown_ = false;
}

void PhysicsWorld::Remove(KinematicBody& body) {
  std::erase(bodies_, &body);
  posesKnown_ = false;
}

const KinematicBody* PhysicsWorld::BodyOf(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    for (const KinematicBody* body : bodies_)
      if (&body->transform() == t) return body;
  return nullptr;
}

void PhysicsWorld::OnMoved(Transform& transform) { moved_.emplace_back(transform); }

void PhysicsWorld::OnTurned(Transform& transform) {
  const auto found = collidersOf_.find(&transform);
  if (found == collidersOf_.end()) return;
  for (const Collider* collider : found->second)
    if (!collider->KeepsShapeWhenTurned()) {
      moved_.emplace_back(transform);
      return;
    }
}

void PhysicsWorld::TakeMoves() {
  for (const Handle<Transform>& t : moved_) {
    if (!t) continue;
    const auto found = collidersOf_.find(t.Raw());
    if (found == collidersOf_.end()) continue;
    for (Collider* collider : found->second) {
      const int index = collider->worldSlot_;
      Entry& entry = entries_[index];
      if (entry.stale) continue;
      entry.stale = true;
      // A standing collider that moved is read at once; moving ones when a
      // query or the step needs them.
      if (entry.body) {
        staleMoving_.push_back(index);
        staleLayers_ |= LayerBit(collider->object().layer);
      } else
        ReadStale(index);
    }
  }
  moved_.clear();
}

void PhysicsWorld::ReadPose(Entry& entry) const {
  ++readCount_;
  // A collider that cannot say its shape keeps its last one; the failure is logged.
  Engine::Get().SafeCall(entry.collider, "physics pose", [&] {
    entry.shape = entry.collider->ShapeAt(WorldPose::Of(entry.collider->transform()));
    entry.box = entry.shape.bounds();
  });
  entry.layerBit = LayerBit(entry.collider->object().layer);
  entry.stale = false;
}

void PhysicsWorld::ReadStale(int index) {
  Entry& entry = entries_[index];
  const Aabb box = entry.box;
  const std::uint32_t layerBit = entry.layerBit;
  ReadPose(entry);
  if (rebuildTree_) return;
  // The same box, bit for bit, on the same layer leaves the tree as it is.
  if (layerBit == entry.layerBit && std::memcmp(&box, &entry.box, sizeof box) == 0) return;
  if (entry.body)
    movingTree_.Update(treeItem_[index], entry.box, entry.layerBit);
  else
    tree_.Update(treeItem_[index], entry.box, entry.layerBit);
}

void PhysicsWorld::Refresh(bool everything) {
  // Which body moves a collider changes only when bodies come or go or the
  // hierarchy changes.
  if (!posesKnown_ || hierarchyVersion_ != Transform::HierarchyVersion()) {
    for (Entry& entry : entries_) {
      const KinematicBody* body = BodyOf(*entry.collider);
      if (body != entry.body) rebuildTree_ = true;
      entry.body = body;
    }
    hierarchyVersion_ = Transform::HierarchyVersion();
    posesKnown_ = true;
  }
  if (everything)
    for (Entry& entry : entries_) entry.stale = true;
  if (rebuildTree_ || everything) {
    // The rebuild reads every stale collider; indices listed before a
    // collider left may no longer be valid.
    TakeMoves();
    staleMoving_.clear();
    staleLayers_ = 0;
    RebuildTree();
    return;
  }
  TakeMoves();
  if (rebuildMoving_) RebuildMoving();
  for (int i : staleMoving_)
    if (entries_[i].stale) ReadStale(i);
  staleMoving_.clear();
  staleLayers_ = 0;
  // A moving collider's layer is looked at every step.
  for (int i : moving_)
    if (entries_[i].layerBit != LayerBit(entries_[i].collider->object().layer)) ReadStale(i);
}

void PhysicsWorld::RebuildTree() {
  still_.clear();
  moving_.clear();
  treeItem_.assign(entries_.size(), -1);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (entry.stale) ReadPose(entry);
    std::vector<int>& list = entry.body ? moving_ : still_;
    treeItem_[i] = static_cast<int>(list.size());
    list.push_back(static_cast<int>(i));
  }
  ListMovingInCreationOrder();
  BuildTree(tree_, still_);
  BuildTree(movingTree_, moving_);
  rebuildTree_ = rebuildMoving_ = false;
}

void PhysicsWorld::RebuildMoving() {
  moving_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (!entry.body) continue;
    if (entry.stale) ReadPose(entry);
    moving_.push_back(static_cast<int>(i));
  }
  ListMovingInCreationOrder();
  BuildTree(movingTree_, moving_);
  rebuildMoving_ = false;
}

void PhysicsWorld::ListMovingInCreationOrder() {
  // Which moving collider is told of a contact first (which one wins a tie,
  // like two racers reaching a coin in one step) follows the order they were
  // made in, never the order they happened to join the world in: a race then
  // plays the same whatever ran before it.
  std::sort(moving_.begin(), moving_.end(), [this](int a, int b) {
    return entries_[static_cast<std::size_t>(a)].collider->serial() <
           entries_[static_cast<std::size_t>(b)].collider->serial();
  });
  for (std::size_t k = 0; k < moving_.size(); ++k)
    treeItem_[static_cast<std::size_t>(moving_[k])] = static_cast<int>(k);
}

void PhysicsWorld::BuildTree(BoundsTree& tree, const std::vector<int>& list) {
  treeBoxes_.clear();
  treeLayers_.clear();
  for (int i : list) {
    treeBoxes_.push_back(entries_[i].box);
    treeLayers_.push_back(entries_[i].layerBit);
  }
  tree.Build(treeBoxes_, treeLayers_);
}

void PhysicsWorld::PrepareQuery(std::uint32_t layerMask) {
  if (!posesKnown_ || rebuildTree_ || rebuildMoving_ || hierarchyVersion_ != Transform::HierarchyVersion()) {
    Refresh();
    return;
  }
  TakeMoves();
  // Moving colliders that moved are read now, the ones the mask can select
  // only. Most queries look for layers no moving collider is on (the floor
  // under a racer): they skip the list without walking it.
  if (!(staleLayers_ & layerMask)) return;
  std::uint32_t left = 0;
  std::erase_if(staleMoving_, [&](int i) {
    Entry& entry = entries_[i];
    if (!entry.stale) return true;
    const std::uint32_t bit = LayerBit(entry.collider->object().layer);
    if (!(bit & layerMask)) {
      left |= bit;
      return false;
    }
    ReadStale(i);
    return true;
  });
  staleLayers_ = left;
}

void PhysicsWorld::SyncTransforms() { Refresh(true); }

std::optional<RaycastHit> PhysicsWorld::Cast(const Vector3& origin, float radius, const Vector3& direction,
                                             float maxDistance, std::uint32_t layerMask) {
  ++castCount_;
  if (layerMask == 0 || !(maxDistance > 0) || !(radius >= 0) || !std::isfinite(radius) || !IsFinite(origin) ||
      !IsFinite(direction))
    return std::nullopt;
  const auto unit = UnitDirection(direction);
  if (!unit) return std::nullopt;
  const Vector3 d = *unit;
  PrepareQuery(layerMask);

  float nearest = maxDistance;
  const Entry* found = nullptr;
  ShapeHit hit;
  const auto test = [&](int index, float& limit) {
    const Entry& entry = entries_[index];
    if (!(entry.layerBit & layerMask)) return;
    if (auto h = entry.shape.Raycast(origin, d, limit, radius)) {
      limit = h->distance;
      hit = *h;
      found = &entry;
    }
  };
  // Among moving colliders at the same distance the one listed last wins, as
  // when they are tested in order.
  int foundMoving = -1;
  movingTree_.Raycast(origin, d, nearest, radius, layerMask, [&](int item, float& limit) {
    const Entry& entry = entries_[moving_[item]];
    if (!(entry.layerBit & layerMask)) return;
    if (auto h = entry.shape.Raycast(origin, d, limit, radius);
        h && (h->distance < limit || found == nullptr || item > foundMoving)) {
      limit = h->distance;
      hit = *h;
      found = &entry;
      foundMoving = item;
    }
  });
  tree_.Raycast(origin, d, nearest, radius, layerMask, [&](int item, float& limit) {
    if (still_[item] >= 0) test(still_[item], limit);
  });
  if (!found) return std::nullopt;
  RaycastHit result;
  result.distance = hit.distance;
  result.normal = hit.normal;
  result.point = origin + d * hit.distance - hit.normal * radius;
  result.collider = Handle<Collider>(found->collider);
  return result;
}

std::vector<Handle<Collider>> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                          std::uint32_t layerMask) {
  std::vector<Handle<Collider>> found;
  if (layerMask == 0 || !(radius >= 0) || !std::isfinite(radius) || !IsFinite(center)) return found;
  PrepareQuery(layerMask);
  const Aabb box{center - Vector3(radius), center + Vector3(radius)};
  const auto test = [&](int index) {
    const Entry& entry = entries_[index];
    if ((entry.layerBit & layerMask) && entry.box.Overlaps(box) && entry.shape.OverlapsSphere(center, radius))
      found.emplace_back(entry.collider);
  };
  // Moving colliders first, in the order they are listed.
  std::vector<int>& near = scratch_;
  near.clear();
  movingTree_.Overlap(box, layerMask, [&](int item) { near.push_back(item); });
  std::sort(near.begin(), near.end());
  for (int item : near) test(moving_[item]);
  tree_.Overlap(box, layerMask, [&](int item) {
    if (still_[item] >= 0) test(still_[item]);
  });
  return found;
}

bool PhysicsWorld::AnyBoundsIn(const Aabb& box, std::uint32_t layerMask) {
  // What is not a number cannot be ruled out here: the casts then decide.
  if (!IsFinite(box.min) || !IsFinite(box.max)) return true;
  if (layerMask == 0) return false;
  PrepareQuery(layerMask);
  bool any = false;
  // A leaf of a tree holds several colliders: each one's own box is looked at.
  const auto look = [&](int index) {
    const Entry& entry = entries_[index];
    any = any || ((entry.layerBit & layerMask) && entry.box.Overlaps(box));
  };
  movingTree_.Overlap(box, layerMask, [&](int item) { look(moving_[item]); });
  if (any) return true;
  tree_.Overlap(box, layerMask, [&](int item) {
    if (still_[item] >= 0) look(still_[item]);
  });
  return any;
}

void PhysicsWorld::FindNewContacts(std::vector<std::pair<Handle<Collider>, Handle<Collider>>>& began) {
  std::vector<std::uint64_t>& now = touchingNow_;
  now.clear();
  const auto consider = [&](const Entry& a, const Entry& b) {
    if (!a.collider->isTrigger && !b.collider->isTrigger) return;
    if (a.body == b.body) return;  // parts of one moving thing
    if (!a.box.Overlaps(b.box) || !a.shape.Overlaps(b.shape)) return;
    const std::uint64_t key = PairKey(a.serial, b.serial);
    // Each pair comes up once: from its moving collider listed first.
    now.push_back(key);
    if (!std::binary_search(touching_.begin(), touching_.end(), key))
      began.emplace_back(a.collider, b.collider);
  };
  std::vector<int>& near = scratch_;
  for (std::size_t m = 0; m < moving_.size(); ++m) {
    const Entry& a = entries_[moving_[m]];
    tree_.Overlap(a.box, [&](int item) {
      if (still_[item] >= 0) consider(a, entries_[still_[item]]);
    });
    // Each pair of moving colliders once, in the order they are listed.
    near.clear();
    movingTree_.Overlap(a.box, [&](int item) {
      if (item > static_cast<int>(m)) near.push_back(item);
    });
    std::sort(near.begin(), near.end());
    for (int n : near) consider(a, entries_[moving_[n]]);
  }
  std::sort(now.begin(), now.end());
  std::swap(touching_, now);
}

void PhysicsWorld::Step(float dt) {
  for (KinematicBody* body : bodies_) body->Step(dt);
  Refresh();
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> began;
  FindNewContacts(began);
  // Game code may disable or destroy colliders while it is told; a collider
  // that no longer takes part is told nothing more and tells nothing more.
  const auto takesPart = [](const Handle<Collider>& c) { return c && c->worldSlot_ >= 0; };
  const auto tell = [&](const Handle<Collider>& self, const Handle<Collider>& other) {
    if (!takesPart(self) || !takesPart(other)) return;
    std::vector<Handle<Component>> receivers;
    for (const auto& component : self->object().components()) receivers.emplace_back(component.get());
    for (const auto& receiver : receivers) {
      if (!takesPart(self) || !takesPart(other)) return;
      if (Component* c = receiver.Raw(); c && c->IsRunning())
        Engine::Get().SafeCall(c, "trigger began", [&] { c->OnTriggerBegan(*other); });
    }
  };
  for (const auto& [a, b] : began) {
    tell(a, b);
    tell(b, a);
  }
}

}  // namespace hop
