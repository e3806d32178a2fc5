// A random level of boxes, spheres and capsules built twice: as our colliders
// in the engine's active scene, and as the same shapes in a Bullet collision
// world, so that the physics tests and benchmarks can ask both the same
// questions. Native only: Bullet is a reference, never part of the game.
#pragma once
#include <btBulletCollisionCommon.h>

#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"

namespace hop {

// Draws shapes from one seeded generator and places each twice, as a scene object with an engine
// collider and as a Bullet collision object whose user pointer leads back to that scene object.
// The query methods run on the Bullet side alone and translate its hits through that pointer, so a
// test can compare them by address with what the engine finds. Layers become Bullet filter groups,
// which lets one layer mask serve both sides. Moving capsules are added separately, and later
// steps shift both copies together. The scene objects belong to the engine's active scene and must
// still exist when answers are used or capsules moved.
class MirroredScene {
 public:
  // `count` colliders along a course `length` long (z), 24 wide and 6 high,
  // on layers 0..3, one in five a trigger.
  MirroredScene(int count, unsigned seed, float length = 500)
      : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_), random_(seed) {
    for (int i = 0; i < count; ++i) AddRandom(length);
    world_.updateAabbs();
  }
  // The Bullet world keeps pointers to the sibling members it was built from, so a copy would
  // point into the original.
  MirroredScene(const MirroredScene&) = delete;
  MirroredScene& operator=(const MirroredScene&) = delete;
  ~MirroredScene() {
    // The world holds plain pointers and is destroyed after objects_, so the objects have to leave
    // it while they still exist.
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  struct Answer {
    // Measured along the cast; for a sphere it is how far the centre travels before touching.
    float distance;
    const SceneObject* object;
  };

  std::optional<Answer> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                std::uint32_t mask) {
    // Bullet wants two end points and answers with a fraction of the way between them. With
    // maxDistance 50 a hit at fraction 0.25 gives 12.5, which is a distance in world units only if
    // direction has unit length.
    const btVector3 from = Bt(origin), to = Bt(origin + direction * maxDistance);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    // A bit mask of layers: 5 (binary 101) accepts layers 0 and 2, whose objects were added with
    // groups 1 and 4.
    result.m_collisionFilterMask = static_cast<int>(mask);
    world_.rayTest(from, to, result);
    if (!result.hasHit()) return std::nullopt;
    return Answer{result.m_closestHitFraction * maxDistance, ObjectOf(result.m_collisionObject)};
  }

  std::optional<Answer> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                   float maxDistance, std::uint32_t mask) {
    btSphereShape sphere(radius);
    btTransform from = Placed(origin), to = Placed(origin + direction * maxDistance);
    btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
    result.m_collisionFilterMask = static_cast<int>(mask);
    world_.convexSweepTest(&sphere, from, to, result);
    if (!result.hasHit()) return std::nullopt;
    return Answer{result.m_closestHitFraction * maxDistance, ObjectOf(result.m_hitCollisionObject)};
  }

  std::set<const SceneObject*> Overlap(const Vector3& center, float radius, std::uint32_t mask) {
    btSphereShape sphere(radius);
    // The ball is never added to the world and has no user pointer, so it shows up in the results
    // as null.
    btCollisionObject ball;
    ball.setCollisionShape(&sphere);
    ball.setWorldTransform(Placed(center));
    struct Collect : btCollisionWorld::ContactResultCallback {
      std::set<const SceneObject*> found;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
      }
      btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                               const btCollisionObjectWrapper* b, int, int) override {
        // Contact points can also be reported for shapes that are close but still apart, with a
        // positive distance; touching counts as overlap.
        if (point.getDistance() <= 0) {
          // Either side of the pair may be the ball, so both are inserted and the null entry is
          // dropped at the end. The set also merges several contact points on one object.
          found.insert(ObjectOf(a->getCollisionObject()));
          found.insert(ObjectOf(b->getCollisionObject()));
        }
        return 0;
      }
    } collect;
    collect.m_collisionFilterMask = static_cast<int>(mask);
    world_.contactTest(&ball, collect);
    collect.found.erase(nullptr);  // the ball itself
    return collect.found;
  }

  btCollisionWorld& bulletWorld() { return world_; }

  // Adds `count` upright capsules (racer-sized) with kinematic bodies,
  // spread along the course, on layer 0: the colliders that move.
  void AddMovingCapsules(int count, float length = 500) {
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < count; ++i) {
      SceneObject& object = Engine::Get().ActiveScene().CreateObject("mover");
      object.transform().SetPosition({-10 + 20 * unit(random_), 0, length * unit(random_)});
      object.AddComponent<KinematicBody>();
      auto& capsule = object.AddComponent<CapsuleCollider>();
      capsule.radius = 0.4f;
      capsule.height = 1.2f;
      // Bullet's capsule height leaves out the round caps: 1.2 - 2 * 0.4 = 0.4 between the cap
      // centres.
      auto shape = std::make_unique<btCapsuleShape>(capsule.radius, capsule.height - 2 * capsule.radius);
      auto bulletObject = std::make_unique<btCollisionObject>();
      bulletObject->setCollisionShape(shape.get());
      bulletObject->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      bulletObject->setWorldTransform(Placed(object.transform().position()));
      bulletObject->setUserPointer(&object);
      // Group 1 is the bit of layer 0, and mask -1 accepts any query. The bounds are computed here
      // from shape and transform, so both must be set beforehand.
      world_.addCollisionObject(bulletObject.get(), 1, -1);
      // The raw pointer stays good after the unique_ptr moves into objects_, since the object
      // itself does not move.
      movers_.push_back({&object.transform(), bulletObject.get()});
      shapes_.push_back(std::move(shape));
      objects_.push_back(std::move(bulletObject));
    }
  }
  // Moves every capsule forward by `step` in both worlds, as racers move
  // between one frame's queries and the next.
  void MoveCapsules(float step) {
    for (auto& [transform, bulletObject] : movers_) {
      const Vector3 p = transform->position() + Vector3(0, 0, step);
      transform->SetPosition(p);
      bulletObject->setWorldTransform(Placed(p));
      // Setting the transform leaves the broadphase bounds where they were; without this, queries
      // would look for the capsule at its old place.
      world_.updateSingleAabb(bulletObject);
    }
  }

 private:
  static btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
  static btTransform Placed(const Vector3& p) { return btTransform(btQuaternion::getIdentity(), Bt(p)); }
  static const SceneObject* ObjectOf(const btCollisionObject* o) {
    return static_cast<const SceneObject*>(o->getUserPointer());
  }

  void AddRandom(float length) {
    std::uniform_real_distribution<float> unit(0, 1);
    // Draws come from the shared generator, so adding, removing or reordering one changes
    // everything generated after it for the same seed.
    const auto between = [&](float a, float b) { return a + (b - a) * unit(random_); };
    SceneObject& object = Engine::Get().ActiveScene().CreateObject("collider");
    object.layer = static_cast<int>(random_() % 4);
    const Vector3 position(between(-12, 12), between(-3, 3), between(0, length));
    const Vector3 euler(between(0, 360), between(0, 360), between(0, 360));
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    // Read back as a quaternion so that Bullet gets the engine's own reading of the Euler angles,
    // whatever their rotation order.
    const Quaternion q = object.transform().rotation();

    std::unique_ptr<btCollisionShape> shape;
    Collider* collider = nullptr;
    switch (random_() % 3) {
      case 0: {
        auto& box = object.AddComponent<BoxCollider>();
        box.size = {between(0.5f, 4), between(0.5f, 4), between(0.5f, 4)};
        // Bullet takes half extents: a side of 3 becomes 1.5.
        auto bulletBox = std::make_unique<btBoxShape>(Bt(box.size * 0.5f));
        bulletBox->setMargin(0);  // sharp corners, as ours
        shape = std::move(bulletBox);
        collider = &box;
        break;
      }
      case 1: {
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.radius = between(0.3f, 1.5f);
        shape = std::make_unique<btSphereShape>(sphere.radius);
        collider = &sphere;
        break;
      }
      default: {
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.radius = between(0.2f, 0.8f);
        // The full height, caps included, so it never falls below the diameter. Radius 0.5 with a
        // draw of 2 gives height 3 and a straight part of 2.
        capsule.height = 2 * capsule.radius + between(0, 3);
        const int axis = static_cast<int>(random_() % 3);
        capsule.direction = static_cast<CapsuleCollider::Direction>(axis);
        const float side = capsule.height - 2 * capsule.radius;
        // Bullet has a separate class for each capsule axis; the plain btCapsuleShape runs along
        // y.
        if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(capsule.radius, side);
        if (axis == 1) shape = std::make_unique<btCapsuleShape>(capsule.radius, side);
        if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(capsule.radius, side);
        collider = &capsule;
        break;
      }
    }
    // Only the engine's collider learns this. To Bullet a trigger is an ordinary object, so its
    // answers include triggers.
    collider->isTrigger = random_() % 5 == 0;
    auto bulletObject = std::make_unique<btCollisionObject>();
    bulletObject->setCollisionShape(shape.get());
    bulletObject->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(position)));
    bulletObject->setUserPointer(&object);
    // One group bit per layer, so layer 3 becomes group 8, matching how the query masks are read.
    world_.addCollisionObject(bulletObject.get(), 1 << object.layer, -1);
    shapes_.push_back(std::move(shape));
    objects_.push_back(std::move(bulletObject));
  }

  // The order of these members matters: the world is built from the three before it and is
  // destroyed before them.
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  // Collision objects refer to their shapes without owning them; declared first, the shapes
  // outlive the objects.
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  // Owns neither side: the transform belongs to the engine's scene object, the collision object to
  // objects_.
  std::vector<std::pair<Transform*, btCollisionObject*>> movers_;
  std::mt19937 random_;
};

}  // namespace hop
