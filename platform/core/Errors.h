// Failures the engine catches at every call into game code. Game code does
// not validate authored references; using an absent handle, indexing out of
// range or reading an enumeration value outside its set throws one of these.
#pragma once
#include <stdexcept>
#include <string>

namespace hop {

struct NullReferenceError : std::runtime_error {
  explicit NullReferenceError(const std::string& what) : std::runtime_error("null reference: " + what) {}
};

struct IndexOutOfRangeError : std::out_of_range {
  explicit IndexOutOfRangeError(const std::string& what) : std::out_of_range("index out of range: " + what) {}
};

struct ArgumentOutOfRangeError : std::out_of_range {
  explicit ArgumentOutOfRangeError(const std::string& what)
      : std::out_of_range("argument out of range: " + what) {}
};

// Checked element access for the game's lists: out of range throws.
template <class List>
decltype(auto) At(List& list, long long index) {
  if (index < 0 || static_cast<unsigned long long>(index) >= list.size())
    throw IndexOutOfRangeError(std::to_string(index) + " of " + std::to_string(list.size()));
  return list[static_cast<size_t>(index)];
}

}  // namespace hop
