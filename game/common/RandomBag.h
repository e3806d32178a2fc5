// A shuffle bag: hands out its elements in a random order, each once per
// cycle, and reshuffles when a cycle is used up.
#pragma once
#include <vector>

#include "game/common/CollectionExtensions.h"
#include "platform/core/Errors.h"

namespace hop {

template <class T>
class RandomBag {
 public:
  std::vector<T> elements;

  RandomBag() = default;
  template <class Sequence>
  explicit RandomBag(const Sequence& sequence) : elements(std::begin(sequence), std::end(sequence)) {
    Reset();
  }

  // The next element of the cycle. An empty bag has nothing to hand out.
  const T& NextElement() {
    if (n >= static_cast<int>(elements.size())) Reset();
    return At(elements, n++);
  }

  void Reset() {
    CollectionExtensions::Shuffle(elements);
    n = 0;
  }

 private:
  int n = 0;
};

}  // namespace hop
