// List helpers of the studio library. "None" for an element type is its
// empty value: std::nullopt through the optional-returning helpers.
#pragma once
#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/maths/Random.h"

namespace hop {

struct CollectionExtensions {
  // An element at a uniformly drawn index; none for an empty list.
  template <class List>
  static std::optional<typename List::value_type> PickRandom(const List& list) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
  }

  // In-place shuffle; every ordering is equally likely. No draw for lists
  // of 0 or 1 elements.
  template <class List>
  static void Shuffle(List& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count - 1; ++i) {
      const int j = Random::Range(i, count);
      std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
  }

  // Sum over count; NaN for an empty sequence.
  template <class Sequence>
  static float Mean(const Sequence& values) {
    float sum = 0;
    for (float v : values) sum += v;
    std::size_t count = 0;
    for ([[maybe_unused]] float v : values) ++count;
    return sum / static_cast<float>(count);
  }

  template <class List>
  static std::optional<typename List::value_type> FirstElement(const List& list) {
    if (list.empty()) return std::nullopt;
    return list[0];
  }
  template <class List>
  static std::optional<typename List::value_type> LastElement(const List& list) {
    if (list.empty()) return std::nullopt;
    return list[list.size() - 1];
  }
  template <class List, class Condition>
  static std::optional<typename List::value_type> FindWithCondition(const List& list, Condition condition) {
    for (const auto& e : list)
      if (condition(e)) return e;
    return std::nullopt;
  }
  template <class List, class Condition>
  static std::vector<typename List::value_type> FindAll(const List& list, Condition condition) {
    std::vector<typename List::value_type> out;
    for (const auto& e : list)
      if (condition(e)) out.push_back(e);
    return out;
  }
  template <class List, class Condition>
  static std::optional<typename List::value_type> PickRandomWithCondition(const List& list,
                                                                          Condition condition) {
    auto matching = FindAll(list, condition);
    if (matching.empty()) return std::nullopt;
    return PickRandom(matching);
  }
  // Keeps the first maxItems elements; a negative maxItems empties the list.
  template <class List>
  static void ReduceList(List& list, int maxItems) {
    while (!list.empty() && static_cast<long long>(list.size()) > maxItems) list.pop_back();
  }
  template <class Sequence>
  static auto ToList(const Sequence& sequence) {
    using T = std::decay_t<decltype(*std::begin(sequence))>;
    return std::vector<T>(std::begin(sequence), std::end(sequence));
  }
  // Appends when no equal element is there; false when one was.
  template <class List, class T>
  static bool AddUnique(List& list, const T& element) {
    if (std::find(list.begin(), list.end(), element) != list.end()) return false;
    list.push_back(element);
    return true;
  }
};

}  // namespace hop
