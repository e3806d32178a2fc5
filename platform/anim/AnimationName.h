// A state, tag or parameter name as the animation state machine looks it up:
// a 32-bit hash of the text. Build one once where a name is used every frame
// (static constexpr AnimationName kWalking{"walking"};) or pass the text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hop {

class AnimationName {
 public:
  constexpr AnimationName(std::string_view text) : id_(Hash(text)) {}
  constexpr AnimationName(const char* text) : id_(Hash(text)) {}
  AnimationName(const std::string& text) : id_(Hash(text)) {}
  // A name from an id kept earlier (see id()).
  explicit constexpr AnimationName(std::int32_t id) : id_(id) {}

  constexpr std::int32_t id() const { return id_; }
  friend constexpr bool operator==(AnimationName, AnimationName) = default;

  // FNV-1a: stable across runs and targets.
  static constexpr std::int32_t Hash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return static_cast<std::int32_t>(h);
  }

 private:
  std::int32_t id_;
};

}  // namespace hop
