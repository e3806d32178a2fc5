// The MD5 message digest (RFC 1321). Feed bytes with Update, then take the
// 16-byte digest with Final; Final leaves the engine reset for a new message.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace hop {

class Md5 {
 public:
  using Digest = std::array<std::uint8_t, 16>;

  Md5() { Reset(); }
  void Reset();
  void Update(std::string_view bytes);
  Digest Final();

 private:
  void Transform(const std::uint8_t* block);

  std::array<std::uint32_t, 4> state_{};
  std::array<std::uint8_t, 64> buffer_{};
  std::uint64_t length_ = 0;  // bytes fed so far
};

}  // namespace hop
