/*
 * Turns a challenge into link text and back again. Fragment lays out the name, finish time and
 * record, puts a checksum in front, packs the result behind a version byte and encodes it for an
 * address. Open undoes these steps in reverse and stops at the first check that fails, so a
 * challenge is filled in only when the problem is None. Both directions clean the name through
 * Shown, and no state is kept between calls.
 */
#include "game/flow/ChallengeLink.h"

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/storage/Compression.h"
#include "platform/text/Base64Url.h"
#include "platform/text/Unicode.h"

namespace hop::ChallengeLink {
namespace {

constexpr std::uint32_t kNoTime = 0xFFFFFFFFu;

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Needs at least four bytes and checks nothing itself, so Open tests sizes before each call. The
// unsigned cast keeps a byte such as 0xFF from sign-extending over the others.
std::uint32_t GetU32(std::string_view in) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(in[static_cast<std::size_t>(i)]);
  return v;
}

// The fragment of a link or the text given, without its '#'.
std::string_view FragmentOf(std::string_view link) {
  // Without a '#', only text that starts with the key counts; other text gives an empty view,
  // which Open reports as NotAChallenge.
  const std::size_t hash = link.find('#');
  if (hash != std::string_view::npos) return link.substr(hash + 1);
  return link.rfind(kKey, 0) == 0 ? link : std::string_view{};
}

// The name as it may be shown: valid UTF-8 without control characters.
std::string Shown(std::string_view name) {
  std::string out;
  const std::string valid = Unicode::ToValidUtf8(name);
  for (std::size_t at = 0; at < valid.size();) {
    const Unicode::Decoded d = Unicode::DecodeAt(valid, at);
    if (d.code >= 0x20 && !(d.code >= 0x7F && d.code < 0xA0)) out.append(valid, at, d.length);
    at += d.length;
  }
  return out;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    // The subtraction makes a mask, all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string Fragment(const Challenge& challenge) {
  std::string name = Shown(challenge.name);
  // Cut on a character's boundary.
  while (name.size() > kMaxNameBytes) {
    // Steps back over continuation bytes to the last character's first byte, then drops it whole:
    // 63 ASCII letters and a two-byte letter make 65 bytes, cut to 63.
    std::size_t end = name.size() - 1;
    while (end > 0 && (static_cast<std::uint8_t>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
  }
  std::string body;
  body += static_cast<char>(name.size());
  body += name;
  const bool timed =
      challenge.finishSeconds && *challenge.finishSeconds >= 0 && *challenge.finishSeconds < 3.6e6;
  PutU32(body, timed ? static_cast<std::uint32_t>(std::lround(*challenge.finishSeconds * 1000)) : kNoTime);
  body += challenge.record;
  std::string plain;
  PutU32(plain, Crc32(body));
  plain += body;
  // The version stays outside the packed part so Open can check it before unpacking.
  std::string bytes(1, static_cast<char>(kVersion));
  bytes += Compression::Pack(plain);
  return std::string(kKey) + Base64Url::Encode(bytes);
}

std::string Make(std::string_view page, const Challenge& challenge) {
  const std::string_view address = page.substr(0, page.find('#'));
  return std::string(address) + "#" + Fragment(challenge);
}

bool Asks(std::string_view link) {
  const std::size_t hash = link.find('#');
  return hash != std::string_view::npos && hash + 1 < link.size();
}

Opened Open(std::string_view link) {
  Opened opened;
  const std::string_view fragment = FragmentOf(link);
  if (fragment.rfind(kKey, 0) != 0) {
    opened.problem = Problem::NotAChallenge;
    return opened;
  }
  // Set ahead of the checks, so an early return below reports Damaged unless it sets another
  // problem first.
  opened.problem = Problem::Damaged;
  const std::string_view text = fragment.substr(kKey.size());
  if (text.empty() || text.size() > kMaxLinkChars) return opened;
  const auto bytes = Base64Url::Decode(text);
  if (!bytes || bytes->empty()) return opened;
  if (static_cast<std::uint8_t>((*bytes)[0]) != kVersion) {
    // A later game's link, or another's: not one this game can race.
    opened.problem = Problem::NotAChallenge;
    return opened;
  }
  const auto plain =
      Compression::Unpack(std::string_view(*bytes).substr(1), 4 + 1 + kMaxNameBytes + kMaxRecordBytes);
  if (!plain || plain->size() < 5) return opened;
  const std::string_view body = std::string_view(*plain).substr(4);
  if (Crc32(body) != GetU32(*plain)) return opened;
  const std::size_t nameSize = static_cast<std::uint8_t>(body[0]);
  // Guarantees the four time bytes are there to read: a 3-byte name needs a body of at least 8.
  if (nameSize > kMaxNameBytes || 1 + nameSize + 4 > body.size()) return opened;
  Challenge challenge;
  challenge.name = Shown(body.substr(1, nameSize));
  const std::uint32_t ms = GetU32(body.substr(1 + nameSize));
  if (ms != kNoTime) challenge.finishSeconds = ms / 1000.0;
  challenge.record = std::string(body.substr(1 + nameSize + 4));
  if (challenge.record.empty() || challenge.record.size() > kMaxRecordBytes) return opened;
  opened.challenge = std::move(challenge);
  opened.problem = Problem::None;
  return opened;
}

std::string_view Message(Problem problem) {
  switch (problem) {
    case Problem::None:
      return "";
    case Problem::NotAChallenge:
      return "This link is not a Hop Race challenge";
    case Problem::Damaged:
      return "This challenge link is damaged";
  }
  throw ArgumentOutOfRangeError("ChallengeLink::Problem");
}

}  // namespace hop::ChallengeLink
