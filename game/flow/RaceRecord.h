// The record of one race: where it started (the shared random source's
// state, the clock, the course and what the race set-up takes from the
// profile) and the player's fingers at every engine step until it ended.
// Everything else in a race follows from these, so replaying a record gives
// the same race, frame by frame, on every target.
//
// Using it:
//   - RaceReplay (game/flow/RaceReplay.h) records every race the game runs
//     and hands each finished record to its `onRecorded` listeners;
//   - EncodeRaceRecord turns a record into bytes (a file, a profile entry, a
//     link), DecodeRaceRecord reads them back and refuses anything damaged or
//     foreign with a reason (never trusting a length or a count);
//   - `hoprace --headless --replay FILE` replays one (app/ReplayRun).
//
// The bytes (version 1), little-endian, varints of 7 bits a byte:
//   "HOPR", version, the start (see RaceStart's fields in order), the number
//   of frames, then per frame one byte [dt:2 | touches:6] (see RaceRecord.cpp)
//   and, for a frame of several steps, one more [0 | touches] per step; last
//   the CRC-32 of everything before it. Touch positions are on the input
//   grid (Input::kGrid), so they are whole numbers there. A minute at 60
//   frames a second of a steering finger is about 4 KB.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/PlayerProgress.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"

namespace hop {

// What a race's set-up found: with these, a set-up plays the same race.
struct RaceStart {
  Random::State random;  // the shared source right after the course was drawn
  long long clockTicks = 0;
  float fixedAccumulator = 0;
  // The seconds of the frame the race was set up in.
  float setupFrameSeconds = 1.0f / 60.0f;
  // Set up by code between frames (a race abandoned for the next), not from a panel.
  bool setUpBetweenFrames = false;
  // Engine steps from the set-up to the race showing (the loading veil
  // mostly clear, when the countdown begins), which the panel the race was
  // set up from decides.
  std::int32_t showsAfterSteps = 0;
  std::string course;
  std::int32_t opponentTier = 0;
  std::int32_t racesSetUp = 1;
  bool daily = false;
  std::int32_t day = 0;
  std::string nickname;
  // Who played: empty for a person, else the autoplay bot's name.
  std::string player;
  std::int32_t screenWidth = 720, screenHeight = 1280;
  // The steering tuning, which the developers' controls may change.
  float speedDrag = 0, maxDragForce = 0;
  // The course's record, the daily streak and the goals as the race found
  // them: what its reward is reckoned from.
  CourseRecord courseRecord;
  Daily dailyRecord;
  Goals goals;
};

struct RaceRecord {
  static constexpr std::uint8_t kVersion = 1;
  // Bounds the reader holds every record to.
  static constexpr std::size_t kMaxBytes = 4 << 20;
  static constexpr std::size_t kMaxFrames = 400'000;  // beyond 6 minutes at 1000 frames a second
  static constexpr std::size_t kMaxTouches = 10;
  static constexpr std::size_t kMaxText = 96;  // bytes of a course name, nickname or player
  static constexpr std::size_t kMaxGoals = 8;

  // How the race ended: over (a finish or a fall) or left for another.
  enum class End : std::uint8_t { Over = 0, Left = 1 };

  struct Frame {
    float seconds = 0;
    // Each engine step's touches (a long frame is played in several steps).
    std::vector<std::vector<Touch>> steps;
  };

  RaceStart start;
  End end = End::Over;
  std::vector<Frame> frames;

  // Seconds of game time the frames cover.
  double Seconds() const;
};

std::string EncodeRaceRecord(const RaceRecord& record);
// The same from a start and frames already written by a RaceFrameWriter.
std::string EncodeRaceRecord(const RaceStart& start, RaceRecord::End end, std::size_t frames,
                             const std::string& frameBytes);
// The record, or nothing with `why` set (a short reason in plain words).
std::optional<RaceRecord> DecodeRaceRecord(std::string_view bytes, std::string* why = nullptr);

// A record's bytes as text (base64url, no padding: safe in a settings store
// and in a link) and back; text that is not strictly that gives nothing.
std::string RecordToText(std::string_view bytes);
std::optional<std::string> RecordFromText(std::string_view text);

// The number of engine steps a frame of `seconds` is played in.
int StepsOfFrame(float seconds);

// Writes a record's frames as they come, each step's touches coded against the
// step before: what the recorder keeps while a race runs, and what
// EncodeRaceRecord uses.
class RaceFrameWriter {
 public:
  void BeginFrame(float seconds);
  void Step(const std::vector<Touch>& touches);
  // The frames' bytes (the last frame closed); the writer is then spent.
  std::string Finish();
  std::size_t frames() const { return frames_; }
  // About the bytes written so far.
  std::size_t bytes() const;

 private:
  void EndFrame();
  void FlushStill();
  std::string out_;
  std::vector<Touch> previous_;
  float seconds_ = 0;
  bool haveSeconds_ = false;
  // The frame being written: its bytes, its first byte's dt code and the
  // dt's own bytes, and its steps so far.
  bool inFrame_ = false;
  std::string frame_;
  std::uint8_t frameHead_ = 0;
  std::string frameExtra_;
  int frameSteps_ = 0;
  // Still frames not yet written (each of stillSteps_ steps).
  std::size_t stillRun_ = 0;
  int stillSteps_ = 0;
  std::size_t frames_ = 0;
};

}  // namespace hop
