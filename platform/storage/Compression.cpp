#include "platform/storage/Compression.h"

#include <cstdint>
#include <vector>

namespace hop::Compression {
namespace {

// Probabilities of a one bit, 16 bits each, for every (byte before, bits of
// this byte so far) context; they move a sixteenth of the way at each bit.
constexpr int kProbabilityBits = 16;
constexpr int kAdapt = 4;

class Model {
 public:
  Model() : p_(256 * 256, 1u << (kProbabilityBits - 1)) {}
  // The probability of a one for the next bit, in 12 bits, never 0 or 4096.
  std::uint32_t P() const { return (p_[index()] >> (kProbabilityBits - 12)) | 1u; }
  void Update(int bit) {
    std::uint32_t& p = p_[index()];
    if (bit)
      p += ((1u << kProbabilityBits) - p) >> kAdapt;
    else
      p -= p >> kAdapt;
    node_ = node_ * 2 + bit;
    if (node_ >= 256) {
      previous_ = node_ & 0xFF;
      node_ = 1;
    }
  }

 private:
  std::size_t index() const { return previous_ * 256 + node_; }
  std::vector<std::uint32_t> p_;
  std::uint32_t previous_ = 0;
  std::uint32_t node_ = 1;  // the bits of this byte so far, behind a leading one
};

// The coder keeps a range [low, high] of 32-bit numbers; each bit narrows it
// by its probability, and the leading bytes both ends share are final.
std::uint32_t Split(std::uint32_t low, std::uint32_t high, std::uint32_t p) {
  return low + static_cast<std::uint32_t>((static_cast<std::uint64_t>(high - low) * p) >> 12);
}

}  // namespace

std::string Pack(std::string_view bytes) {
  std::string out;
  for (std::uint64_t n = bytes.size();; n >>= 7) {
    if (n < 0x80) {
      out += static_cast<char>(n);
      break;
    }
    out += static_cast<char>((n & 0x7F) | 0x80);
  }
  Model model;
  std::uint32_t low = 0, high = 0xFFFFFFFF;
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    for (int i = 7; i >= 0; --i) {
      const int bit = (byte >> i) & 1;
      const std::uint32_t mid = Split(low, high, model.P());
      if (bit)
        high = mid;
      else
        low = mid + 1;
      model.Update(bit);
      while (((low ^ high) & 0xFF000000u) == 0) {
        out += static_cast<char>(high >> 24);
        low <<= 8;
        high = (high << 8) | 0xFF;
      }
    }
  }
  // Enough of `low` to stay inside the range whatever bytes follow.
  out += static_cast<char>(low >> 24);
  out += static_cast<char>((low >> 16) & 0xFF);
  out += static_cast<char>((low >> 8) & 0xFF);
  out += static_cast<char>(low & 0xFF);
  return out;
}

std::optional<std::string> Unpack(std::string_view packed, std::size_t maxSize) {
  std::size_t at = 0;
  std::uint64_t size = 0;
  for (int shift = 0;; shift += 7) {
    if (at == packed.size() || shift > 56) return std::nullopt;
    const auto b = static_cast<std::uint8_t>(packed[at++]);
    size |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (size > maxSize) return std::nullopt;
    if (!(b & 0x80)) break;
  }
  // Past the end the coder reads zeros: a cut stream gives wrong bytes, never a wrong read.
  const auto next = [&] {
    return at < packed.size() ? static_cast<std::uint8_t>(packed[at++]) : std::uint8_t{0};
  };
  std::uint32_t x = 0;
  for (int i = 0; i < 4; ++i) x = (x << 8) | next();
  Model model;
  std::uint32_t low = 0, high = 0xFFFFFFFF;
  std::string out;
  out.reserve(size);
  for (std::uint64_t n = 0; n < size; ++n) {
    int byte = 0;
    for (int i = 0; i < 8; ++i) {
      const std::uint32_t mid = Split(low, high, model.P());
      const int bit = x <= mid ? 1 : 0;
      if (bit)
        high = mid;
      else
        low = mid + 1;
      model.Update(bit);
      byte = byte * 2 + bit;
      while (((low ^ high) & 0xFF000000u) == 0) {
        low <<= 8;
        high = (high << 8) | 0xFF;
        x = (x << 8) | next();
      }
    }
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace hop::Compression
