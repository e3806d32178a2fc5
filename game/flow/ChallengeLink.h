// A challenge sent as a link: a race's record and the name of who raced it,
// carried in the fragment of the game page's address, "PAGE#race=TEXT", so
// it reaches a friend's page without any server (a browser never sends the
// fragment over the network). TEXT is base64url of a version byte and the
// packed (Compression) form of: a CRC-32 of what follows, the name's length
// and bytes, the run's time to the exit in milliseconds (4 bytes, all ones
// for none), then the record's bytes. Opening a link only reads data: sizes
// are bounded before anything is unpacked, and a link that fails any check
// is told apart as damaged or as not a challenge at all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hop {

struct Challenge {
  std::string name;  // who raced it, shown on the ghost
  // Seconds from the start signal to the exit; none for a run that never got there.
  std::optional<double> finishSeconds;
  std::string record;  // the race's record, as the race recorder wrote it
};

namespace ChallengeLink {

constexpr std::uint8_t kVersion = 1;
constexpr std::string_view kKey = "race=";
// Bounds on what a link may carry: far over a long race's record, far under
// what could hurt a phone.
constexpr std::size_t kMaxLinkChars = 32 * 1024;
constexpr std::size_t kMaxRecordBytes = 64 * 1024;
constexpr std::size_t kMaxNameBytes = 64;

enum class Problem { None, NotAChallenge, Damaged };

// "race=TEXT", what follows the '#'.
std::string Fragment(const Challenge& challenge);
// The page's address (any fragment it had dropped), '#', then the fragment.
std::string Make(std::string_view page, const Challenge& challenge);

struct Opened {
  std::optional<Challenge> challenge;
  Problem problem = Problem::None;
};
// What a link (or just its fragment, with or without the '#') carries. A
// name comes back as valid UTF-8 with no control characters.
Opened Open(std::string_view link);
// Whether a page's address asks for a challenge at all: it has a fragment
// (an empty one asks for nothing).
bool Asks(std::string_view link);
// What the player is told about a link that cannot be raced.
std::string_view Message(Problem problem);

// CRC-32 (the IEEE polynomial, as zip and PNG use it).
std::uint32_t Crc32(std::string_view bytes);

}  // namespace ChallengeLink
}  // namespace hop
