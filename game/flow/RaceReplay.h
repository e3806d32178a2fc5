// Records every race the game runs and plays a recorded one back.
//
// Recording is always on and costs a few bytes a frame: a race's set-up
// (GameDirector::Setup) takes down its start, every engine step from the next
// frame on adds the touches the input layer took, and when the race is over
// (a finish or a fall) or left for another, the record is done and handed to
// the `onRecorded` listeners (encoded, see game/flow/RaceRecord.h). Only a
// race that went (its start signal said go) makes a record.
//
// Playing back: Play(record) before the race is set up; the next set-up then
// starts from the record's start (the random source, the clock, the course,
// the tuning and the profile values its reward is reckoned from) and every
// step of the race's frames takes the recorded touches in place of the
// platform's. The platform must play each frame for FrameSeconds() (the
// headless backend asks for it); a race set up from a panel needs the panel
// tapped as usual, one set up between frames needs SetUpBetweenFrames().
//
//   RaceReplay::onRecorded.Add([](const RaceReplay::Recorded& r) { Save(r.bytes); });
//   RaceReplay::Play(*DecodeRaceRecord(bytes));   // then tap Play; frames come from the record
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/RaceRecord.h"

namespace hop {

class GameDirector;

namespace RaceReplay {

struct Recorded {
  std::string bytes;  // the encoded record
  RaceStart start;
  RaceRecord::End end = RaceRecord::End::Over;
  std::size_t frames = 0;
  double seconds = 0;  // game time of its frames
  // The main player reached the exit, and its time from the start signal.
  bool finished = false;
  double raceSeconds = 0;
};

// Told of every finished record, in the order the races were set up.
void OnRecorded(std::function<void(const Recorded&)> listener);
// Who plays (empty for a person, else an autoplay bot's name), kept in the
// records from the next set-up on.
void SetPlayer(const std::string& name);
// Closes the record of a race that went and has not been handed on yet (at
// the end of a run): over or left as it stands.
void Flush();

// The game's hooks.
void OnSetUp(GameDirector& director);
void OnGo();
// Whether the race shows yet, given whether it `looks` shown: as recorded
// when playing back, else as it looks (and then taken down).
bool RaceShows(bool looks);
// The race is over: `finished` when the main player reached the exit, after
// `seconds` from the start signal.
void OnRaceOver(bool finished, double seconds);

// Playing back.
void Play(RaceRecord record);
bool playing();
// Every recorded frame has been played.
bool played();
// The seconds the platform plays the coming frame for.
float FrameSeconds(float otherwise);
const RaceRecord* replayed();
// Drops any record being played or made (tests).
void Reset();

}  // namespace RaceReplay
}  // namespace hop
