/*
 * Packs a race into a compact byte string with a checksum, or into plain text, and rebuilds it
 * from either. Frames go through RaceFrameWriter as BeginFrame, then Step for the frame's steps,
 * and Finish; EncodeRaceRecord puts the start state in front and the checksum behind.
 * DecodeRaceRecord runs the same path backwards with Reader and ReadStep. A step is stored as its
 * difference from the step before, so writer and reader both carry the previous touch list and
 * frame time and must update them in the same way. A change to the byte layout has to be made on
 * both sides together.
 */
#include "game/flow/RaceRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "game/flow/PlayerDirector.h"
#include "platform/core/Engine.h"

namespace hop {
namespace {

constexpr char kMagic[4] = {'H', 'O', 'P', 'R'};

// A frame's first byte: [dt:2 | touches:6]; a further step's byte: [0 | touches:6].
enum DtCode : std::uint8_t { kDtSame = 0, kDtUnitMore = 1, kDtUnitLess = 2, kDtGiven = 3 };
// The op shares its byte with the two dt bits, so it cannot go past 63. kSame must stay 0, as must
// kDtSame, because EndFrame knows a still frame by its bytes being zero. ReadStep refuses 6 and 7.
enum TouchOp : std::uint8_t {
  kSame = 0,    // every live finger still where it was
  kFull = 1,    // the whole list follows
  kMove = 2,    // the one live finger moved by (dx, dy) grid units (two signed varints)
  kRepeat = 3,  // (a frame's first byte only) n still frames with the same dt, n follows
  kLift = 4,    // the one live finger lifted where it was
  kBegin = 5,   // a first finger went down: id, x, y follow
  // 8..63: the one live finger moved sideways by op - kSmallMoveZero grid units.
  kSmallMoveFirst = 8,
};
// Op 36 is a move by 0, so 8 stands for 28 units to the left and 63 for 27 units to the right.
constexpr int kSmallMoveZero = 36;
constexpr int kSmallMoveLast = 63;
// Frame times on a grid of 1/960 s (the browser's clock keeps to it; 1/60,
// 1/30, 1/120 and 1/10 are on it) cost no byte when they change by one unit.
constexpr float kDtUnits = 960.0f;
// Grid coordinates stay within this (2^20 pixels on the input grid).
constexpr std::int64_t kMaxGridValue = std::int64_t{1} << 22;

// The common reflected CRC-32, one table lookup a byte. The table is built once, on the first
// call.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// ---- writing ----

void PutByte(std::string& out, std::uint8_t b) { out.push_back(static_cast<char>(b)); }
// Seven bits a byte, lowest first, with the top bit set on every byte but the last: 300 becomes AC
// 02, and numbers below 128 take one byte.
void PutVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    PutByte(out, static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  PutByte(out, static_cast<std::uint8_t>(v));
}
// Folds the sign into the lowest bit so that small negative numbers stay short too: 0, -1, 1, -2
// become 0, 1, 2, 3.
void PutSigned(std::string& out, std::int64_t v) {
  PutVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}
// Lowest byte first whatever the machine's own order, matching Reader::Fixed.
void PutFixed(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) PutByte(out, static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t BitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
float FloatOf(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
void PutFloat(std::string& out, float f) { PutFixed(out, BitsOf(f), 4); }
// A longer text is cut to kMaxText bytes, the same limit Reader::Text is given, since a longer one
// would be refused on reading.
void PutText(std::string& out, const std::string& text) {
  const std::size_t n = std::min(text.size(), RaceRecord::kMaxText);
  PutVarint(out, n);
  out.append(text, 0, n);
}
std::int64_t GridOf(float v) { return static_cast<std::int64_t>(std::llround(v * Input::kGrid)); }
float FromGrid(std::int64_t v) { return static_cast<float>(v) / Input::kGrid; }

// Units of 1/960 s when `seconds` is exactly on that grid, else -1.
int DtUnitsOf(float seconds) {
  // Written as a negated test so that NaN is turned away as well.
  if (!(seconds >= 0 && seconds <= 1)) return -1;
  // The rounded count must divide back to exactly the same float, because the reader computes the
  // time from the count alone. 1/60 s gives 16 units and passes.
  const float units = std::nearbyint(seconds * kDtUnits);
  return units / kDtUnits == seconds ? static_cast<int>(units) : -1;
}

// ---- the touch lists each op stands for, given the step before ----

bool Live(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

// Ended and canceled touches were reported in their last step and are gone in the next, so the ops
// for one finger count only these.
std::vector<Touch> LiveOf(const std::vector<Touch>& previous) {
  std::vector<Touch> live;
  for (const Touch& t : previous)
    if (Live(t)) live.push_back(t);
  return live;
}

// The list a step has when nothing happens: finished touches drop out and the rest become
// Stationary with no movement. Writer and reader both use it, so the step after a lift, with no
// fingers left, is also a plain kSame.
std::vector<Touch> Still(const std::vector<Touch>& previous) {
  std::vector<Touch> out;
  for (const Touch& t : previous)
    if (Live(t)) out.push_back({t.fingerId, TouchPhase::Stationary, t.position, {0, 0}});
  return out;
}

// Floats are compared exactly and the order of the fingers counts, since kSame may stand only for
// a list the reader rebuilds without any difference.
bool SameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].fingerId != b[i].fingerId || a[i].phase != b[i].phase || a[i].position != b[i].position ||
        a[i].deltaPosition != b[i].deltaPosition)
      return false;
  return true;
}

// True when the value survives the trip to grid units and back unchanged. The range is tested
// before GridOf, so llround is not given a number too large for it.
bool OnGridValue(float v) {
  return std::isfinite(v) && std::abs(v) * Input::kGrid <= static_cast<float>(kMaxGridValue) &&
         FromGrid(GridOf(v)) == v;
}

// Appends the op (and what follows it) for `touches` after `previous`;
// `head` carries the frame's dt code in its top bits.
void PutStep(std::string& out, std::uint8_t head, const std::vector<Touch>& previous,
             const std::vector<Touch>& touches) {
  if (SameTouches(touches, Still(previous))) return PutByte(out, head | kSame);
  // The short ops are tried from here on, and each is taken only if ReadStep would rebuild the
  // very same touch from it; whatever fits none of them is written in full.
  const std::vector<Touch> live = LiveOf(previous);
  bool gridded = true;
  for (const Touch& t : touches)
    gridded = gridded && OnGridValue(t.position.x) && OnGridValue(t.position.y) &&
              OnGridValue(t.deltaPosition.x) && OnGridValue(t.deltaPosition.y);
  if (gridded && live.size() == 1 && touches.size() == 1) {
    const Touch& was = live[0];
    const Touch& now = touches[0];
    if (now.fingerId == was.fingerId && now.phase == TouchPhase::Moved &&
        now.position == was.position + now.deltaPosition) {
      const std::int64_t dx = GridOf(now.deltaPosition.x), dy = GridOf(now.deltaPosition.y);
      // Only sideways moves fit into the op. For example dx = 5 with dy = 0 is the single op 41,
      // while dx = 28 needs kMove and its two varints.
      if (dy == 0 && dx >= kSmallMoveFirst - kSmallMoveZero && dx <= kSmallMoveLast - kSmallMoveZero)
        return PutByte(out, head | static_cast<std::uint8_t>(dx + kSmallMoveZero));
      PutByte(out, head | kMove);
      PutSigned(out, dx);
      return PutSigned(out, dy);
    }
    if (now.fingerId == was.fingerId && now.phase == TouchPhase::Ended && now.position == was.position &&
        now.deltaPosition == Vector2(0, 0))
      return PutByte(out, head | kLift);
  }
  if (gridded && live.empty() && touches.size() == 1 && touches[0].phase == TouchPhase::Began &&
      touches[0].deltaPosition == Vector2(0, 0)) {
    PutByte(out, head | kBegin);
    PutSigned(out, touches[0].fingerId);
    PutSigned(out, GridOf(touches[0].position.x));
    return PutSigned(out, GridOf(touches[0].position.y));
  }
  // The fallback for several fingers, a Canceled touch, or a move whose position and delta do not
  // add up. Values off the grid are rounded to it here.
  PutByte(out, head | kFull);
  const std::size_t n = std::min(touches.size(), RaceRecord::kMaxTouches);
  PutVarint(out, n);
  for (std::size_t i = 0; i < n; ++i) {
    const Touch& t = touches[i];
    PutSigned(out, t.fingerId);
    PutByte(out, static_cast<std::uint8_t>(t.phase));
    // Off the grid only when a list bypassed the input layer: kept to it.
    PutSigned(out, std::clamp(GridOf(t.position.x), -kMaxGridValue, kMaxGridValue));
    PutSigned(out, std::clamp(GridOf(t.position.y), -kMaxGridValue, kMaxGridValue));
    PutSigned(out, std::clamp(GridOf(t.deltaPosition.x), -kMaxGridValue, kMaxGridValue));
    PutSigned(out, std::clamp(GridOf(t.deltaPosition.y), -kMaxGridValue, kMaxGridValue));
  }
}

// ---- reading ----

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool failed() const { return !why_.empty(); }
  const std::string& why() const { return why_; }
  bool atEnd() const { return at_ == bytes_.size(); }
  // Only the first reason is kept, as later ones tend to follow from it. A failure is never
  // cleared, so callers may read several fields in a row and ask failed() afterwards.
  void Fail(const std::string& why) {
    if (why_.empty()) why_ = why;
  }

  std::uint8_t Byte() {
    if (at_ >= bytes_.size()) {
      Fail("it ends too soon");
      return 0;
    }
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  // Takes at most ten bytes. After a failure it returns 0, so a count read from damaged input
  // starts no long loop.
  std::uint64_t Varint(std::uint64_t max) {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = Byte();
      if (failed()) return 0;
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        if (v > max) {
          Fail("a number is out of range");
          return 0;
        }
        return v;
      }
    }
    Fail("a number is too long");
    return 0;
  }
  std::int64_t Signed(std::int64_t limit) {
    const std::uint64_t z = Varint(std::numeric_limits<std::uint64_t>::max());
    // Undoes PutSigned: the lowest bit chooses whether the rest is inverted, so 3 gives 1 ^ -1 =
    // -2.
    const std::int64_t v = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    if (v < -limit || v > limit) {
      Fail("a number is out of range");
      return 0;
    }
    return v;
  }
  std::uint64_t Fixed(int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return v;
  }
  float Float(float lo, float hi) {
    const float f = FloatOf(static_cast<std::uint32_t>(Fixed(4)));
    // The negated test catches NaN too, which fails both comparisons.
    if (!(f >= lo && f <= hi)) {
      Fail("a number is out of range");
      return lo;
    }
    return f;
  }
  std::string Text(std::size_t max) {
    const std::size_t n = static_cast<std::size_t>(Varint(max));
    if (failed()) return {};
    // Compares with what remains rather than adding n to at_, and must come before substr, which
    // would quietly return a shorter text.
    if (bytes_.size() - at_ < n) {
      Fail("it ends too soon");
      return {};
    }
    std::string text(bytes_.substr(at_, n));
    at_ += n;
    return text;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::string why_;
};

// The touch list of one step, read against the step before.
std::vector<Touch> ReadStep(Reader& in, std::uint8_t op, const std::vector<Touch>& previous) {
  // Must be built by the same rule as in PutStep, as the one-finger ops name no finger and rely on
  // this list.
  const std::vector<Touch> live = LiveOf(previous);
  auto grid = [&] { return FromGrid(in.Signed(kMaxGridValue)); };
  auto finger = [&] { return static_cast<int>(in.Signed(std::numeric_limits<std::int32_t>::max())); };
  if (op == kSame) return Still(previous);
  if (op == kFull) {
    const std::size_t n = static_cast<std::size_t>(in.Varint(RaceRecord::kMaxTouches));
    std::vector<Touch> out;
    for (std::size_t i = 0; i < n && !in.failed(); ++i) {
      Touch t;
      t.fingerId = finger();
      const std::uint8_t phase = in.Byte();
      // Checked before the cast, so that no Touch carries a phase outside the enum.
      if (phase > static_cast<std::uint8_t>(TouchPhase::Canceled)) in.Fail("a touch has no such phase");
      t.phase = static_cast<TouchPhase>(phase);
      t.position.x = grid();
      t.position.y = grid();
      t.deltaPosition.x = grid();
      t.deltaPosition.y = grid();
      out.push_back(t);
    }
    return out;
  }
  if (op == kBegin) {
    if (!live.empty()) in.Fail("a finger goes down over another");
    Touch t;
    t.fingerId = finger();
    t.phase = TouchPhase::Began;
    t.position.x = grid();
    t.position.y = grid();
    return {t};
  }
  // The remaining ops all change the one live finger, so there has to be exactly one.
  if (live.size() != 1) {
    in.Fail("a finger moves that is not down");
    return {};
  }
  Touch t = live[0];
  if (op == kLift) {
    t.phase = TouchPhase::Ended;
    t.deltaPosition = {0, 0};
    return {t};
  }
  std::int64_t dx = 0, dy = 0;
  if (op == kMove) {
    dx = in.Signed(kMaxGridValue);
    dy = in.Signed(kMaxGridValue);
  } else if (op >= kSmallMoveFirst && op <= kSmallMoveLast) {
    dx = op - kSmallMoveZero;
  } else {
    // Reached by 6 and 7, and by kRepeat when it turns up in a later step of a frame, where it has
    // no meaning.
    in.Fail("a step has no such kind");
    return {};
  }
  t.phase = TouchPhase::Moved;
  t.deltaPosition = {FromGrid(dx), FromGrid(dy)};
  t.position = t.position + t.deltaPosition;
  // Each move is within its limit, but many in a row could add up to a position beyond the grid.
  if (!OnGridValue(t.position.x) || !OnGridValue(t.position.y)) in.Fail("a finger leaves the grid");
  return {t};
}

std::int32_t ReadCount(Reader& in) { return static_cast<std::int32_t>(in.Varint(kMaxProgressNumber)); }

}  // namespace

// Six bits a character in the URL-safe base64 alphabet, without padding. A single byte FF becomes
// "_w": 63, then the last two bits moved up to 48.
std::string RecordToText(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // Four characters for three bytes, rounded up: 1 byte gives 2 characters, 2 give 3 and 3 give 4.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : bytes) {
    bits = (bits << 8) | static_cast<std::uint8_t>(c);
    count += 8;
    while (count >= 6) {
      count -= 6;
      out.push_back(kDigits[(bits >> count) & 63]);
    }
  }
  if (count > 0) out.push_back(kDigits[(bits << (6 - count)) & 63]);
  return out;
}

std::optional<std::string> RecordFromText(std::string_view text) {
  // One character over a multiple of four holds only six bits, less than a byte, so no byte string
  // has such a length.
  if (text.size() > (RaceRecord::kMaxBytes * 4 + 2) / 3 || text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '-')
      v = 62;
    else if (c == '_')
      v = 63;
    else
      return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  // The bits left over must be zero, or the text was not made by RecordToText.
  if ((bits & ((1u << count) - 1)) != 0) return std::nullopt;
  return out;
}

// The number of steps is not stored in a record. Encoding and decoding both work it out here from
// the frame's time, so a change in the rule makes records already written unreadable or different.
int StepsOfFrame(float seconds) { return Engine::StepsOf(seconds); }

double RaceRecord::Seconds() const {
  double total = 0;
  for (const Frame& f : frames) total += f.seconds;
  return total;
}

// ---- the frame writer ----

void RaceFrameWriter::BeginFrame(float seconds) {
  // Closes a frame still open, so a caller need not end frames itself.
  EndFrame();
  std::uint8_t code = kDtGiven;
  std::string extra;
  const int units = DtUnitsOf(seconds), before = haveSeconds_ ? DtUnitsOf(seconds_) : -1;
  // Bits are compared rather than values, so the reader may reuse its last time with nothing lost.
  if (haveSeconds_ && BitsOf(seconds) == BitsOf(seconds_)) {
    code = kDtSame;
  } else if (units >= 0 && before >= 0 && units == before + 1) {
    code = kDtUnitMore;
  } else if (units >= 0 && before >= 0 && units == before - 1) {
    code = kDtUnitLess;
  } else if (units >= 0) {
    // The lowest bit tells the two forms apart: an even number is a count of units doubled, and a
    // 1 means four bytes of float follow. A first frame of 1/60 s, 16 units, is written as 32.
    PutVarint(extra, static_cast<std::uint64_t>(units) << 1);
  } else {
    PutVarint(extra, 1);
    PutFloat(extra, seconds);
  }
  seconds_ = seconds;
  haveSeconds_ = true;
  frame_.clear();
  frameHead_ = static_cast<std::uint8_t>(code << 6);
  frameExtra_ = extra;
  frameSteps_ = 0;
  inFrame_ = true;
  ++frames_;
}

void RaceFrameWriter::Step(const std::vector<Touch>& touches) {
  // A step outside a frame is dropped, because there is no frame time for it to belong to.
  if (!inFrame_) return;
  std::string step;
  PutStep(step, frameSteps_ == 0 ? frameHead_ : 0, previous_, touches);
  // The dt's own bytes come after the first step's op.
  if (frameSteps_ == 0) step.insert(1, frameExtra_);
  previous_ = touches;
  frame_ += step;
  ++frameSteps_;
}

void RaceFrameWriter::EndFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  // Still: the same dt as the frame before and nothing but still steps.
  const bool still =
      frameSteps_ > 0 && std::all_of(frame_.begin(), frame_.end(), [](char c) { return c == 0; });
  // A run holds only frames with equal step counts, as a single count is kept for all of them.
  if (still && (stillRun_ == 0 || frameSteps_ == stillSteps_)) {
    stillSteps_ = frameSteps_;
    ++stillRun_;
    return;
  }
  // The waiting run is older than this frame, so it has to be written first.
  FlushStill();
  if (still) {
    stillSteps_ = frameSteps_;
    stillRun_ = 1;
    return;
  }
  out_ += frame_;
}

void RaceFrameWriter::FlushStill() {
  if (stillRun_ == 1) {
    // A lone still frame is spelled out as one zero byte for each step; from two frames on, the op
    // and a count replace them. 300 still frames take three bytes: 03 AC 02.
    out_.append(stillSteps_, '\0');
  } else if (stillRun_ > 1) {
    PutByte(out_, kRepeat);
    PutVarint(out_, stillRun_);
  }
  stillRun_ = 0;
}

std::string RaceFrameWriter::Finish() {
  EndFrame();
  FlushStill();
  return out_;
}

// Changes nothing, so it can be asked between steps. A waiting run is counted as 4: the op and up
// to three bytes of count, enough for 2,097,151 frames.
std::size_t RaceFrameWriter::bytes() const { return out_.size() + frame_.size() + (stillRun_ ? 4 : 0); }

namespace {

// The fields have no names or tags in the bytes, so their order here must be the order
// DecodeRaceRecord reads them in.
void PutStart(std::string& out, const RaceStart& s, RaceRecord::End end) {
  for (std::uint64_t w : s.random.words) PutFixed(out, w, 8);
  PutFixed(out, s.random.seed, 8);
  PutVarint(out, s.random.streamsGiven);
  // Negative numbers are raised to 0 here and below: cast to unsigned, -1 would become a ten-byte
  // number that the reader finds out of range.
  PutVarint(out, static_cast<std::uint64_t>(std::max<long long>(s.clockTicks, 0)));
  PutFloat(out, s.fixedAccumulator);
  PutFloat(out, s.setupFrameSeconds);
  PutByte(out, static_cast<std::uint8_t>((s.setUpBetweenFrames ? 1 : 0) | (s.daily ? 2 : 0) |
                                         (end == RaceRecord::End::Left ? 4 : 0)));
  PutVarint(out, static_cast<std::uint64_t>(std::max(s.showsAfterSteps, 0)));
  PutText(out, s.course);
  PutVarint(out, static_cast<std::uint64_t>(std::max(s.opponentTier, 0)));
  PutVarint(out, static_cast<std::uint64_t>(std::max(s.racesSetUp, 0)));
  PutSigned(out, s.day);
  PutText(out, s.nickname);
  PutText(out, s.player);
  PutVarint(out, static_cast<std::uint64_t>(std::max(s.screenWidth, 0)));
  PutVarint(out, static_cast<std::uint64_t>(std::max(s.screenHeight, 0)));
  PutFloat(out, s.speedDrag);
  PutFloat(out, s.maxDragForce);
  const CourseRecord& c = s.courseRecord;
  for (std::int32_t v : {c.bestPlace, c.bestMillis, c.stars, c.races})
    PutVarint(out, static_cast<std::uint64_t>(std::max(v, 0)));
  const Daily& d = s.dailyRecord;
  // Signed, unlike its neighbours, because -1 is a real value here and means never.
  PutSigned(out, d.lastDay);
  for (std::int32_t v : {d.streak, d.bestStreak, d.done})
    PutVarint(out, static_cast<std::uint64_t>(std::max(v, 0)));
  const std::size_t goals = std::min(s.goals.active.size(), RaceRecord::kMaxGoals);
  PutVarint(out, goals);
  for (std::size_t i = 0; i < goals; ++i) {
    PutText(out, s.goals.active[i].id);
    PutVarint(out, static_cast<std::uint64_t>(std::max(s.goals.active[i].progress, 0)));
  }
  PutVarint(out, static_cast<std::uint64_t>(std::max(s.goals.done, 0)));
  PutVarint(out, static_cast<std::uint64_t>(std::max(s.goals.next, 0)));
}

bool PlainName(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

// The caller must pass the number of frames that frameBytes really holds, since the decoder stops
// after that many and refuses leftover bytes.
std::string EncodeRaceRecord(const RaceStart& start, RaceRecord::End end, std::size_t frames,
                             const std::string& frameBytes) {
  std::string out(kMagic, sizeof kMagic);
  PutByte(out, RaceRecord::kVersion);
  PutStart(out, start, end);
  PutVarint(out, frames);
  out += frameBytes;
  // The sum is taken before its own four bytes are added, so it covers everything ahead of them,
  // magic and version included.
  PutFixed(out, Crc32(out), 4);
  return out;
}

std::string EncodeRaceRecord(const RaceRecord& record) {
  RaceFrameWriter writer;
  const std::size_t frames = std::min(record.frames.size(), RaceRecord::kMaxFrames);
  for (std::size_t i = 0; i < frames; ++i) {
    const RaceRecord::Frame& frame = record.frames[i];
    writer.BeginFrame(frame.seconds);
    // A frame is played in a set number of steps: a list with more or fewer
    // is kept to it (the missing ones still).
    const int steps = StepsOfFrame(frame.seconds);
    std::vector<Touch> last;
    for (int k = 0; k < steps; ++k) {
      if (static_cast<std::size_t>(k) < frame.steps.size())
        last = frame.steps[static_cast<std::size_t>(k)];
      else
        last = Still(last);
      // Cut before the writer sees it, so the list it remembers for the next step is the one the
      // reader will have.
      if (last.size() > RaceRecord::kMaxTouches) last.resize(RaceRecord::kMaxTouches);
      writer.Step(last);
    }
  }
  return EncodeRaceRecord(record.start, record.end, frames, writer.Finish());
}

std::optional<RaceRecord> DecodeRaceRecord(std::string_view bytes, std::string* why) {
  auto refuse = [&](const std::string& reason) -> std::optional<RaceRecord> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (bytes.size() > RaceRecord::kMaxBytes) return refuse("it is too large to be a race record");
  // Nine bytes are the four of the magic, one of version and four of checksum; with fewer, the
  // reads below would run past the start or end.
  if (bytes.size() < sizeof kMagic + 5 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return refuse("it is not a race record");
  const auto version = static_cast<std::uint8_t>(bytes[sizeof kMagic]);
  // Looked at before the checksum and the fields, so a record of another version gets a reason of
  // its own instead of being called damaged.
  if (version != RaceRecord::kVersion)
    return refuse("it is a race record of another version (" + std::to_string(version) + ")");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader crc(bytes.substr(bytes.size() - 4));
  if (static_cast<std::uint32_t>(crc.Fixed(4)) != Crc32(body))
    return refuse("it is damaged (its check fails)");

  // The checksum shows only that the bytes are the ones written, so each field is still held to
  // its range as it is read.
  Reader in(body.substr(sizeof kMagic + 1));
  RaceRecord record;
  RaceStart& s = record.start;
  for (std::uint64_t& w : s.random.words) w = in.Fixed(8);
  s.random.seed = in.Fixed(8);
  s.random.streamsGiven = in.Varint(std::numeric_limits<std::uint64_t>::max());
  if ((s.random.words[0] | s.random.words[1] | s.random.words[2] | s.random.words[3]) == 0)
    in.Fail("its random state is empty");
  s.clockTicks = static_cast<long long>(in.Varint(std::uint64_t{1} << 53));
  s.fixedAccumulator = in.Float(0, Engine::kFixedStep);
  s.setupFrameSeconds = in.Float(0, Engine::kMaxFrameTime);
  const std::uint8_t flags = in.Byte();
  // Bits above the three known flags are refused rather than ignored.
  if (flags & ~7u) in.Fail("it has flags this version does not know");
  s.setUpBetweenFrames = flags & 1;
  s.daily = flags & 2;
  record.end = (flags & 4) ? RaceRecord::End::Left : RaceRecord::End::Over;
  s.showsAfterSteps = static_cast<std::int32_t>(in.Varint(RaceRecord::kMaxFrames * 10));
  s.course = in.Text(RaceRecord::kMaxText);
  if (!in.failed() && s.course.empty()) in.Fail("it names no course");
  s.opponentTier = static_cast<std::int32_t>(in.Varint(1000));
  s.racesSetUp = ReadCount(in);
  s.day = static_cast<std::int32_t>(in.Signed(std::numeric_limits<std::int32_t>::max()));
  s.nickname = in.Text(RaceRecord::kMaxText);
  // A nickname that cleaning would change is refused, not corrected, so a decoded record holds
  // what its bytes say.
  if (!in.failed() && PlayerDirector::CleanNickname(s.nickname) != s.nickname)
    in.Fail("its nickname is not clean");
  s.player = in.Text(RaceRecord::kMaxText);
  if (!in.failed() && !PlainName(s.player)) in.Fail("its player is not a plain name");
  s.screenWidth = static_cast<std::int32_t>(in.Varint(16384));
  s.screenHeight = static_cast<std::int32_t>(in.Varint(16384));
  if (!in.failed() && (s.screenWidth < 16 || s.screenHeight < 16)) in.Fail("its screen is too small");
  const float tuningLimit = 1e6f;
  s.speedDrag = in.Float(-tuningLimit, tuningLimit);
  s.maxDragForce = in.Float(-tuningLimit, tuningLimit);
  CourseRecord& c = s.courseRecord;
  for (std::int32_t* v : {&c.bestPlace, &c.bestMillis, &c.stars, &c.races}) *v = ReadCount(in);
  Daily& d = s.dailyRecord;
  d.lastDay = static_cast<std::int32_t>(in.Signed(kMaxProgressNumber));
  for (std::int32_t* v : {&d.streak, &d.bestStreak, &d.done}) *v = ReadCount(in);
  const std::size_t goals = static_cast<std::size_t>(in.Varint(RaceRecord::kMaxGoals));
  for (std::size_t i = 0; i < goals && !in.failed(); ++i) {
    ActiveGoal goal;
    goal.id = in.Text(RaceRecord::kMaxText);
    // The goal has to be in this build's catalogue, because its id is all the record stores about
    // what it counts.
    if (!in.failed() && !PlayerProgress::FindGoal(goal.id))
      in.Fail("it names a goal this game does not have");
    goal.progress = ReadCount(in);
    s.goals.active.push_back(goal);
  }
  s.goals.done = ReadCount(in);
  s.goals.next = ReadCount(in);

  const std::size_t frames = static_cast<std::size_t>(in.Varint(RaceRecord::kMaxFrames));
  std::vector<Touch> previous;
  float seconds = 0;
  int units = -1;
  bool haveSeconds = false;
  while (record.frames.size() < frames && !in.failed()) {
    const std::uint8_t head = in.Byte();
    const std::uint8_t code = head >> 6, op = head & 63;
    if (op == kRepeat) {
      // The limit is the number of frames still due, so a run of a few bytes cannot produce more
      // frames than the record announced.
      const std::size_t n = static_cast<std::size_t>(in.Varint(frames - record.frames.size()));
      if (code != kDtSame || !haveSeconds || n == 0) in.Fail("a run of still frames is malformed");
      for (std::size_t i = 0; i < n && !in.failed(); ++i) {
        RaceRecord::Frame frame{seconds, {}};
        // The run stores no steps: their number follows from the time, and the first Still drops
        // fingers lifted in the step before.
        for (int k = StepsOfFrame(seconds); k > 0; --k) frame.steps.push_back(previous = Still(previous));
        record.frames.push_back(std::move(frame));
      }
      continue;
    }
    if (code == kDtSame && !haveSeconds) in.Fail("its first frame has no time");
    if (code == kDtGiven) {
      const std::uint64_t given = in.Varint(std::numeric_limits<std::uint32_t>::max());
      if (given == 1) {
        seconds = in.Float(0, Engine::kMaxFrameTime);
        // Follows the writer, which derives the units from the float again; without this, a
        // following one-unit change would start from a wrong count.
        units = DtUnitsOf(seconds);
      } else if (given & 1) {
        in.Fail("a frame time is malformed");
      } else {
        // Capped so that the cast to int is sound. A count that large is far beyond the longest
        // frame and fails the range test below.
        units = static_cast<int>(std::min<std::uint64_t>(given >> 1, 1u << 20));
        seconds = static_cast<float>(units) / kDtUnits;
      }
    } else if (code == kDtUnitMore || code == kDtUnitLess) {
      if (units < 0) in.Fail("a frame time is off its grid");
      units += code == kDtUnitMore ? 1 : -1;
      seconds = static_cast<float>(units) / kDtUnits;
    }
    // Also catches a time one unit below zero, which kDtUnitLess gives after a frame of 0 units.
    if (!(seconds >= 0 && seconds <= Engine::kMaxFrameTime)) in.Fail("a frame time is out of range");
    // Read only after the time, because Step puts the bytes of the time between the op and the
    // op's own numbers.
    std::vector<Touch> first = ReadStep(in, op, previous);
    haveSeconds = true;
    if (in.failed()) break;
    RaceRecord::Frame frame{seconds, {}};
    frame.steps.push_back(previous = std::move(first));
    // The first step came with the head byte, so one fewer remains: a frame of three steps reads
    // two more here.
    for (int k = StepsOfFrame(seconds); k > 1 && !in.failed(); --k) {
      const std::uint8_t more = in.Byte();
      // Only a frame's first byte carries dt bits, so set bits here mean that reader and bytes are
      // out of step.
      if (more >> 6) in.Fail("a step carries a frame time");
      frame.steps.push_back(previous = ReadStep(in, more & 63, previous));
    }
    record.frames.push_back(std::move(frame));
  }
  // Leftover bytes mean that the announced count and the frames disagree, so the whole record is
  // refused.
  if (!in.failed() && !in.atEnd()) in.Fail("it has bytes after its last frame");
  if (in.failed()) return refuse("it is damaged (" + in.why() + ")");
  return record;
}

}  // namespace hop
