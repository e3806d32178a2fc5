// A small lossless compressor for short byte strings (a race's record in a
// link): each byte is coded bit by bit with a binary arithmetic coder whose
// probabilities adapt to the bytes before it (predictions after the last 0
// to 3 bytes, mixed by weights that learn which to trust), so streams of
// small, repeating values (steering deltas, unchanged samples) shrink to a
// fraction of their size. Integer arithmetic only: every target packs and unpacks the same
// bytes. Unpacking never trusts its input: the size it announces is held to
// the caller's bound, and any damage gives either nothing or other bytes of
// at most that size (the caller checks them).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hop::Compression {

// The packed form: the size as a variable-length number, then the coded bits.
std::string Pack(std::string_view bytes);
// The bytes `packed` holds, or nothing when it is cut short before its size
// or announces more than `maxSize` bytes.
std::optional<std::string> Unpack(std::string_view packed, std::size_t maxSize);

}  // namespace hop::Compression
