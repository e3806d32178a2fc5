// The physics broadphase: a bounding-volume tree over the boxes of the
// colliders that stand still, so that a query looks only at the few colliders
// near it however large the level is. Each node also keeps the layers below
// it, so a query skips whole branches its layer mask leaves out.
//
// The tree is built once for a set of items and refitted in place when items
// move (all at once, or one item at a time along its branch); adding or
// removing items means building it again.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/WorldShape.h"

namespace hop {

class BoundsTree {
 public:
  // Items are referred to by their index in `boxes`; `layerBits` holds the
  // layer bit of each.
  void Build(std::span<const Aabb> boxes, std::span<const std::uint32_t> layerBits);
  // Takes new boxes and layer bits for the same items.
  void Refit(std::span<const Aabb> boxes, std::span<const std::uint32_t> layerBits);
  // Takes a new box and layer bit for one item; only its branch is refitted.
  void Update(int item, const Aabb& box, std::uint32_t layerBit);
  bool empty() const { return nodes_.empty(); }

  // Calls visit(item, maxDistance) for every item whose box grown by `grow`
  // the ray (unit direction) meets within maxDistance, nearer branches first.
  // The visitor may lower maxDistance to prune what lies beyond a hit.
  template <class Visit>
  void Raycast(const Vector3& origin, const Vector3& direction, float& maxDistance, float grow,
               std::uint32_t mask, Visit&& visit) const;
  // Calls visit(item) for every item on a layer of `mask` whose box overlaps `box`.
  template <class Visit>
  void Overlap(const Aabb& box, std::uint32_t mask, Visit&& visit) const {
    Walk<true>(box, mask, visit);
  }
  // The same whatever the items' layers.
  template <class Visit>
  void Overlap(const Aabb& box, Visit&& visit) const {
    Walk<false>(box, 0, visit);
  }

 private:
  struct Node {
    Aabb box;
    std::uint32_t layers = 0;
    int first = 0;  // leaf: first entry in items_; inner: index of the left child (the right follows)
    int count = 0;  // items in a leaf; 0 for an inner node
    int parent = -1;
  };
  template <bool kByLayer, class Visit>
  void Walk(const Aabb& box, std::uint32_t mask, Visit& visit) const;
  void BuildNode(std::span<const Aabb> boxes, int index, int begin, int end);
  // A node's box and layers from its items (a leaf) or its two children.
  void RefitNode(int n);
  // Entry distance of the ray into a node's box grown by `grow`, or a
  // negative value when it misses within maxDistance.
  static float Enter(const Aabb& box, const Vector3& origin, const Vector3& inverse, float grow,
                     float maxDistance);

  std::vector<Node> nodes_;
  std::vector<int> items_;
  std::vector<int> leafOf_;      // item -> its leaf node
  std::vector<Aabb> itemBoxes_;  // each item's box, for refitting one branch
  std::vector<std::uint32_t> itemLayers_;
};

// Kept inline: a query calls it twice for every branch it steps into.
[[gnu::always_inline]] inline float BoundsTree::Enter(const Aabb& box, const Vector3& origin,
                                                      const Vector3& inverse, float grow, float maxDistance) {
  const Vector3 t1 = (box.min - Vector3(grow) - origin) * inverse;
  const Vector3 t2 = (box.max + Vector3(grow) - origin) * inverse;
  const Vector3 lo = glm::min(t1, t2), hi = glm::max(t1, t2);
  const float enter = std::max(std::max(lo.x, lo.y), std::max(lo.z, 0.0f));
  const float exit = std::min(std::min(hi.x, hi.y), std::min(hi.z, maxDistance));
  return enter <= exit ? enter : -1.0f;
}

template <class Visit>
void BoundsTree::Raycast(const Vector3& origin, const Vector3& direction, float& maxDistance, float grow,
                         std::uint32_t mask, Visit&& visit) const {
  if (nodes_.empty() || !(nodes_[0].layers & mask)) return;
  // A huge finite inverse for an axis the ray does not move along keeps the
  // slab test free of 0 * infinity.
  Vector3 inverse;
  for (int i = 0; i < 3; ++i) inverse[i] = direction[i] != 0 ? 1.0f / direction[i] : 1e30f;
  struct Pending {
    int node;
    float enter;
  };
  Pending stack[64];
  int top = 0;
  const float rootEnter = Enter(nodes_[0].box, origin, inverse, grow, maxDistance);
  if (rootEnter < 0) return;
  stack[top++] = {0, rootEnter};
  while (top > 0) {
    const Pending p = stack[--top];
    if (p.enter > maxDistance) continue;
    const Node& node = nodes_[p.node];
    if (node.count > 0) {
      for (int i = node.first; i < node.first + node.count; ++i) visit(items_[i], maxDistance);
      continue;
    }
    const int left = node.first, right = node.first + 1;
    const float le =
        nodes_[left].layers & mask ? Enter(nodes_[left].box, origin, inverse, grow, maxDistance) : -1;
    const float re =
        nodes_[right].layers & mask ? Enter(nodes_[right].box, origin, inverse, grow, maxDistance) : -1;
    // The nearer child goes on top so it is searched first.
    if (le >= 0 && re >= 0) {
      const bool leftFirst = le <= re;
      stack[top++] = leftFirst ? Pending{right, re} : Pending{left, le};
      stack[top++] = leftFirst ? Pending{left, le} : Pending{right, re};
    } else if (le >= 0) {
      stack[top++] = {left, le};
    } else if (re >= 0) {
      stack[top++] = {right, re};
    }
  }
}

template <bool kByLayer, class Visit>
void BoundsTree::Walk(const Aabb& box, std::uint32_t mask, Visit& visit) const {
  if (nodes_.empty()) return;
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    if ((kByLayer && !(node.layers & mask)) || !node.box.Overlaps(box)) continue;
    if (node.count > 0) {
      for (int i = node.first; i < node.first + node.count; ++i) visit(items_[i]);
      continue;
    }
    stack[top++] = node.first;
    stack[top++] = node.first + 1;
  }
}

}  // namespace hop
