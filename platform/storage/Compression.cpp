#include "platform/storage/Compression.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace hop::Compression {
namespace {

// Probabilities are 12-bit (0..4095) on the coder's side; "stretched" ones
// are their log-odds, -2047..2047 (8 units of the natural log each way).
int Squash(int d) {
  static constexpr int kPoints[33] = {1,    2,    3,    6,    10,   16,   27,   45,   73,   120,  194,
                                      310,  488,  747,  1101, 1546, 2047, 2549, 2994, 3348, 3607, 3785,
                                      3901, 3975, 4024, 4050, 4068, 4079, 4085, 4089, 4092, 4093, 4094};
  if (d > 2047) return 4095;
  if (d < -2047) return 1;
  const int w = d & 127;
  const int i = (d >> 7) + 16;
  return (kPoints[i] * (128 - w) + kPoints[i + 1] * w + 64) >> 7;
}

int Stretch(int p) {
  static const std::vector<int> table = [] {
    std::vector<int> t(4096);
    int pi = 0;
    for (int x = -2047; x <= 2047; ++x) {
      const int v = Squash(x);
      for (int j = pi; j <= v; ++j) t[static_cast<std::size_t>(j)] = x;
      pi = v + 1;
    }
    for (int j = pi; j < 4096; ++j) t[static_cast<std::size_t>(j)] = 2047;
    return t;
  }();
  return table[static_cast<std::size_t>(p)];
}

// Each bit is predicted from the bits of its byte so far after the 0, 1, 2
// and 3 bytes before it; the four predictions are mixed by weights that
// learn which one to trust. Everything is integer arithmetic.
class Model {
 public:
  static constexpr int kOrders = 4;
  static constexpr int kHashBits = 18;

  Model() {
    for (auto& t : p_) t.assign(std::size_t{1} << kHashBits, 1u << 15);
    weights_.fill(kWeightOne * 3 / 10);
    Contexts();
  }
  // The probability of a one for the next bit, in 12 bits, never 0 or 4096.
  std::uint32_t P() {
    std::int64_t dot = 0;
    for (int k = 0; k < kOrders; ++k) {
      stretched_[k] = Stretch(static_cast<int>(p_[k][slot_[k]] >> 4));
      dot += static_cast<std::int64_t>(weights_[k]) * stretched_[k];
    }
    const int mixed = static_cast<int>(std::clamp<std::int64_t>(dot >> 16, -2047, 2047));
    pr_ = std::clamp(Squash(mixed), 1, 4095);
    return static_cast<std::uint32_t>(pr_);
  }
  void Update(int bit) {
    const int err = (bit << 12) - pr_;
    for (int k = 0; k < kOrders; ++k) {
      weights_[k] += (stretched_[k] * err) >> 9;
      std::uint16_t& p = p_[k][slot_[k]];
      if (bit)
        p = static_cast<std::uint16_t>(p + ((65536 - p) >> kAdapt));
      else
        p = static_cast<std::uint16_t>(p - (p >> kAdapt));
    }
    node_ = node_ * 2 + static_cast<std::uint32_t>(bit);
    if (node_ >= 256) {
      history_ = (history_ << 8) | (node_ & 0xFF);
      node_ = 1;
    }
    Contexts();
  }

 private:
  static constexpr int kAdapt = 3;
  static constexpr std::int32_t kWeightOne = 1 << 16;

  void Contexts() {
    constexpr std::uint32_t kMask = (1u << kHashBits) - 1;
    slot_[0] = node_;
    slot_[1] = ((history_ & 0xFF) << 8 | node_) & kMask;
    for (int k = 2; k < kOrders; ++k) {
      const std::uint32_t bytes = history_ & (0xFFFFFFFFu >> (32 - 8 * k));
      std::uint32_t h = (bytes + static_cast<std::uint32_t>(k)) * 0x9E3779B1u;
      h ^= h >> 15;
      slot_[k] = ((h << 8) ^ node_) & kMask;
    }
  }

  std::array<std::vector<std::uint16_t>, kOrders> p_;
  std::array<std::int32_t, kOrders> weights_{};
  std::array<int, kOrders> stretched_{};
  std::array<std::uint32_t, kOrders> slot_{};
  int pr_ = 2048;
  std::uint32_t history_ = 0;  // the bytes before, the latest lowest
  std::uint32_t node_ = 1;     // the bits of this byte so far, behind a leading one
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
