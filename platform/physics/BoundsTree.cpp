/*
 * Stores the tree as one flat node array over a reordered item list. BuildNode settles only the
 * shape, permuting items_ in place, while RefitNode computes boxes and layers from the item data
 * copied here. Refit runs it over all nodes and Update from one leaf up to the root, so both rely
 * on the item set last given to Build.
 */
#include "platform/physics/BoundsTree.h"

#include <algorithm>
#include <numeric>

namespace hop {
namespace {
constexpr int kLeafSize = 2;
}

void BoundsTree::Build(std::span<const Aabb> boxes, std::span<const std::uint32_t> layerBits) {
  nodes_.clear();
  items_.resize(boxes.size());
  leafOf_.assign(boxes.size(), -1);
  std::iota(items_.begin(), items_.end(), 0);
  if (boxes.empty()) return;
  // With n items there are at most n leaves, hence fewer than 2n nodes.
  nodes_.reserve(2 * boxes.size());
  nodes_.resize(1);
  BuildNode(boxes, 0, 0, static_cast<int>(boxes.size()));
  Refit(boxes, layerBits);
}

// Splits the items at the median of their centres along the longest side of
// the centres' extent, which keeps the tree balanced. The two children of a
// node sit side by side, after it.
void BoundsTree::BuildNode(std::span<const Aabb> boxes, int index, int begin, int end) {
  if (end - begin <= kLeafSize) {
    nodes_[index].first = begin;
    nodes_[index].count = end - begin;
    for (int i = begin; i < end; ++i) leafOf_[items_[i]] = index;
    return;
  }
  // Twice the true centre; the factor changes neither the ordering nor which axis is longest.
  const auto centre = [&](int item) { return boxes[item].min + boxes[item].max; };
  Vector3 lo = centre(items_[begin]), hi = lo;
  for (int i = begin + 1; i < end; ++i) {
    lo = glm::min(lo, centre(items_[i]));
    hi = glm::max(hi, centre(items_[i]));
  }
  const Vector3 extent = hi - lo;
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  // Halving by count rather than position ends the recursion even when all centres coincide. Five
  // items split into 2 and 3, and the 3 again into 1 and 2.
  const int middle = begin + (end - begin) / 2;
  std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                   [&](int a, int b) { return centre(a)[axis] < centre(b)[axis]; });
  const int left = static_cast<int>(nodes_.size());
  // Both children are added before either subtree, since the right one is found as `first` + 1.
  nodes_.resize(nodes_.size() + 2);
  nodes_[index].first = left;
  nodes_[left].parent = nodes_[left + 1].parent = index;
  BuildNode(boxes, left, begin, middle);
  BuildNode(boxes, left + 1, middle, end);
}

void BoundsTree::Refit(std::span<const Aabb> boxes, std::span<const std::uint32_t> layerBits) {
  itemBoxes_.assign(boxes.begin(), boxes.end());
  itemLayers_.assign(layerBits.begin(), layerBits.end());
  // Children always come after their parent, so walking backwards sees them first.
  for (int n = static_cast<int>(nodes_.size()) - 1; n >= 0; --n) RefitNode(n);
}

void BoundsTree::Update(int item, const Aabb& box, std::uint32_t layerBit) {
  itemBoxes_[item] = box;
  itemLayers_[item] = layerBit;
  // The root's parent of -1 ends the climb.
  for (int n = leafOf_[item]; n >= 0; n = nodes_[n].parent) RefitNode(n);
}

void BoundsTree::RefitNode(int n) {
  Node& node = nodes_[n];
  if (node.count > 0) {
    // Starts from a real item's box so that no default box is merged in.
    node.box = itemBoxes_[items_[node.first]];
    node.layers = 0;
    for (int i = node.first; i < node.first + node.count; ++i) {
      node.box = node.box.Union(itemBoxes_[items_[i]]);
      node.layers |= itemLayers_[items_[i]];
    }
  } else {
    node.box = nodes_[node.first].box.Union(nodes_[node.first + 1].box);
    node.layers = nodes_[node.first].layers | nodes_[node.first + 1].layers;
  }
}

}  // namespace hop
