// The physics world: every collider and kinematic body taking part, the
// broadphase over the colliders that stand still, the scene queries and the
// physics step.
//
// A collider's volume and layer are read when it joins, and again only after
// its transform (or one above it) has moved, or at SyncTransforms; so a
// level's standing colliders cost nothing while they stand still. A turn of a
// sphere's transform about the sphere's centre is no move for it (a coin that
// spins); and a volume read again refits its tree only when its box changed. Moving
// colliders have a tree of their own, refitted branch by branch as they move.
//
// The step runs once per fixed step of the frame: kinematic moves are
// applied, the colliders that moved are read again, and each pair that has newly
// begun to overlap, with at least one trigger and at least one moving
// collider, is reported to the running components of both colliders' objects
// (OnTriggerBegan with the other collider). A pair is reported again only
// after it has separated. Colliders moved by the same body do not report to
// each other.
#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/BoundsTree.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WorldShape.h"

namespace hop {

class Collider;
class KinematicBody;
class SceneObject;

class PhysicsWorld : private Transform::Watcher {
 public:
  // The one world; the first use hooks its step into the engine's frame.
  static PhysicsWorld& Get();

  // See Physics.h; radius 0 is a ray.
  std::optional<RaycastHit> Cast(const Vector3& origin, float radius, const Vector3& direction,
                                 float maxDistance, std::uint32_t layerMask);
  std::vector<Handle<Collider>> OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask);
  bool AnyBoundsIn(const Aabb& box, std::uint32_t layerMask);
  void SyncTransforms();
  void Step(float dt);

  std::size_t colliderCount() const { return entries_.size(); }
  std::size_t bodyCount() const { return bodies_.size(); }
  // Pairs overlapping at the last step (reported or not yet forgotten).
  std::size_t touchingPairCount() const { return touching_.size(); }
  // Ray and sphere casts asked for so far (a figure for benchmarks).
  std::uint64_t castCount() const { return castCount_; }
  // Collider volumes read from their transforms so far.
  std::uint64_t readCount() const { return readCount_; }

 private:
  friend class Collider;
  friend class KinematicBody;
  struct Entry {
    Collider* collider = nullptr;
    WorldShape shape;
    Aabb box;
    std::uint32_t layerBit = 0;
    const KinematicBody* body = nullptr;  // the body moving it; null when it stands still
    std::uint32_t serial = 0;
    bool stale = true;  // its transform moved since its volume was read
  };

  PhysicsWorld();
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(KinematicBody& body);
  void Remove(KinematicBody& body);

  // Reads the colliders that moved (all of them with `everything`), finds
  // their bodies again when the hierarchy changed, and brings the trees up to date.
  void Refresh(bool everything = false);
  void OnMoved(Transform& transform) override;
  void OnTurned(Transform& transform) override;
  // Marks the colliders of the transforms that moved as stale.
  void TakeMoves();
  // Re-reads one stale entry and updates its place in its tree.
  void ReadStale(int index);
  // The pose and layer of one collider now.
  void ReadPose(Entry& entry) const;
  const KinematicBody* BodyOf(const Collider& collider) const;
  // Brings the tree and the moving colliders up to date for a query.
  void PrepareQuery(std::uint32_t layerMask);
  void RebuildTree();
  // Lists the moving colliders again in the order of their entries and builds their tree.
  void RebuildMoving();
  void ListMovingInCreationOrder();
  // Builds one tree over the listed entries' boxes.
  void BuildTree(BoundsTree& tree, const std::vector<int>& list);
  void FindNewContacts(std::vector<std::pair<Handle<Collider>, Handle<Collider>>>& began);

  std::vector<Entry> entries_;
  std::vector<int> still_;     // tree item -> entry index; -1 for a collider gone since the build
  std::vector<int> moving_;    // entry indices of moving colliders
  std::vector<int> treeItem_;  // entry index -> item in its tree (still_ or moving_ position)
  BoundsTree tree_;
  BoundsTree movingTree_;
  std::vector<Handle<Transform>> moved_;
  // The registered colliders on each watched transform.
  std::unordered_map<const Transform*, std::vector<Collider*>> collidersOf_;
  std::vector<int> scratch_;      // candidates of one query
  std::vector<int> staleMoving_;  // entry indices of moving colliders not read since they moved
  // The layers of the colliders in staleMoving_, as they were when each moved
  // (a moving collider's change of layer alone is seen at the next step).
  std::uint32_t staleLayers_ = 0;
  std::uint64_t hierarchyVersion_ = 0;
  std::vector<Aabb> treeBoxes_;
  std::vector<std::uint32_t> treeLayers_;
  bool posesKnown_ = true;      // false after a collider or body was added or removed
  bool rebuildTree_ = true;     // the set of standing colliders changed
  bool rebuildMoving_ = false;  // a moving collider left, or changed slot
  std::vector<KinematicBody*> bodies_;
  // Serial pairs, smaller serial in the high half, in increasing order (a
  // step finds each pair once, so a sorted list needs no set's allocations).
  std::vector<std::uint64_t> touching_;
  std::vector<std::uint64_t> touchingNow_;  // the step's pairs while they are found
  std::uint32_t nextSerial_ = 1;
  std::uint64_t castCount_ = 0;
  mutable std::uint64_t readCount_ = 0;
};

}  // namespace hop
