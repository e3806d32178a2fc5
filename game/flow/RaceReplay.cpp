/*
 * Keeps one shared state that both records the running race and steers a replay, fed by the game's
 * race hooks and by a hook on each engine step's touches. OnSetUp closes a record still open,
 * applies a waiting replay's start and then takes down the new race's start. From the next frame
 * on, OnStep swaps in replayed touches and writes each step to the record. OnGo and OnRaceOver
 * leave marks that Finish reads when it encodes the record and calls the listeners. Play must come
 * before the set-up it is to affect, since a replay's start is applied only there.
 */
#include "game/flow/RaceReplay.h"

#include <utility>

#include "game/flow/GameDirector.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace hop {

// Reaches the director's set-up state that a replay starts from.
struct RaceReplayAccess {
  static void SetLevel(GameDirector& director, std::int32_t index) { director.idLevel_ = index; }
  static void SetRacesSetUp(GameDirector& director, std::int32_t count) { director.racesSetUp_ = count; }
};

namespace RaceReplay {
namespace {

struct State {
  std::vector<std::function<void(const Recorded&)>> listeners;
  std::string player;
  bool hooked = false;
  // The race being recorded.
  bool recording = false;
  bool went = false;
  bool over = false;
  bool finished = false;
  double raceSeconds = 0;
  long long setupFrame = -1;
  long long setupStep = 0;
  bool shown = false;
  long long lastFrame = -1;
  RaceStart start;
  RaceFrameWriter writer;
  // The record being played, and where in it.
  std::optional<RaceRecord> replay;
  bool replayStarted = false;
  std::size_t replayFrame = 0;
  std::size_t replayStep = 0;
  long long replaySetupFrame = -1;
  long long replaySetupStep = 0;
  long long replayLastFrame = -1;
};

State& S() {
  static State state;
  return state;
}

// Clearing `recording` first means a race is handed on at most once, so a Flush after its record
// was closed does nothing. A race that never got its start signal is dropped here.
void Finish(RaceRecord::End end) {
  State& s = S();
  if (!s.recording) return;
  s.recording = false;
  if (!s.went) return;
  Recorded done;
  done.start = s.start;
  done.end = end;
  done.frames = s.writer.frames();
  done.finished = end == RaceRecord::End::Over && s.finished;
  done.raceSeconds = s.raceSeconds;
  const std::string frames = s.writer.Finish();
  done.bytes = EncodeRaceRecord(done.start, end, done.frames, frames);
  // The seconds come from the bytes just made, so they are what a replay plays.
  if (const auto back = DecodeRaceRecord(done.bytes)) done.seconds = back->Seconds();
  // A listener must not call OnRecorded from here: growing the vector would invalidate this loop.
  for (const auto& listener : s.listeners) listener(done);
}

// Each engine step: playing back puts the record's touches in place of the
// platform's; recording keeps what the step took.
void OnStep(std::vector<Touch>& touches) {
  State& s = S();
  const long long frame = Engine::Get().framesPlayed();
  if (s.replay && s.replayStarted && frame != s.replaySetupFrame) {
    // Several steps can share one frame, so the record's frame moves on only when the engine's
    // does. Set up in frame 100, the first step of frame 101 plays the record's frame 0
    // (replayLastFrame is still -1) and that of frame 102 plays frame 1.
    if (frame != s.replayLastFrame) {
      if (s.replayLastFrame >= 0) ++s.replayFrame;
      s.replayLastFrame = frame;
      s.replayStep = 0;
    }
    if (s.replayFrame < s.replay->frames.size()) {
      const auto& steps = s.replay->frames[s.replayFrame].steps;
      // A step beyond those recorded for its frame gets no touches rather than the platform's, so
      // a live finger cannot steer the replay.
      touches = s.replayStep < steps.size() ? steps[s.replayStep] : std::vector<Touch>{};
      ++s.replayStep;
    }
  }
  // The swap above comes first, so a race recorded during a replay holds the replayed touches.
  // Both sides leave out the set-up frame, which keeps their frame 0 the same.
  if (!s.recording || frame == s.setupFrame) return;
  if (frame != s.lastFrame) {
    // A race over in the frame before is done now: the frame has all its steps.
    if (s.over) {
      Finish(RaceRecord::End::Over);
      return;
    }
    s.lastFrame = frame;
    s.writer.BeginFrame(Engine::Get().frameTime());
  }
  s.writer.Step(touches);
}

void Hook() {
  State& s = S();
  if (s.hooked) return;
  s.hooked = true;
  Input::SetStepHook(OnStep);
}

// Starts the set-up from the record being played.
void ApplyStart(GameDirector& director, const RaceStart& start) {
  std::int32_t index = -1;
  // Without a match the level stays as the director had it while the rest of the start is still
  // applied; of several courses with one name, the last is taken.
  for (std::size_t i = 0; i < director.listLevels.size(); ++i)
    if (director.listLevels[i] && director.listLevels[i]->object().name == start.course)
      index = static_cast<std::int32_t>(i);
  if (index < 0) {
    Log::Error("The race record's course \"" + start.course + "\" is not in this game");
  } else {
    RaceReplayAccess::SetLevel(director, index);
  }
  RaceReplayAccess::SetRacesSetUp(director, start.racesSetUp);
  director.opponentTier = start.opponentTier;
  director.dailyRace = start.daily;
  director.dailyDay = start.day;
  GameParameters& tuning = GameParameters::Instance();
  tuning.speedDrag = start.speedDrag;
  tuning.maxDragForce = start.maxDragForce;
  if (PlayerDirector::instance) {
    PlayerDirector& profile = *PlayerDirector::instance;
    profile.nickname = start.nickname;
    // These replace the live profile's own values, and a course without a record gains an entry.
    profile.progress.records[start.course] = start.courseRecord;
    profile.progress.daily = start.dailyRecord;
    profile.progress.goals = start.goals;
  }
  Random::RestoreState(start.random);
  Engine::Get().SetClock({start.clockTicks, start.fixedAccumulator});
}

RaceStart TakeStart(const GameDirector& director) {
  RaceStart start;
  start.random = Random::SaveState();
  const Engine& engine = Engine::Get();
  const Engine::Clock clock = engine.clock();
  start.clockTicks = clock.ticks;
  start.fixedAccumulator = clock.fixedAccumulator;
  start.setupFrameSeconds = engine.frameTime();
  start.setUpBetweenFrames = !engine.stepping();
  start.course = director.CourseName();
  start.opponentTier = director.opponentTier;
  start.racesSetUp = director.racesSetUp();
  start.daily = director.dailyRace;
  start.day = director.dailyDay;
  start.player = S().player;
  start.screenWidth = Screen::width();
  start.screenHeight = Screen::height();
  const GameParameters& tuning = GameParameters::Instance();
  start.speedDrag = tuning.speedDrag;
  start.maxDragForce = tuning.maxDragForce;
  if (PlayerDirector::instance) {
    const PlayerDirector& profile = *PlayerDirector::instance;
    start.nickname = profile.nickname;
    const auto found = profile.progress.records.find(start.course);
    if (found != profile.progress.records.end()) start.courseRecord = found->second;
    start.dailyRecord = profile.progress.daily;
    start.goals = profile.progress.goals;
  }
  return start;
}

}  // namespace

void OnRecorded(std::function<void(const Recorded&)> listener) {
  Hook();
  S().listeners.push_back(std::move(listener));
}

void SetPlayer(const std::string& name) { S().player = name; }

void Flush() {
  State& s = S();
  Finish(s.over ? RaceRecord::End::Over : RaceRecord::End::Left);
}

void OnSetUp(GameDirector& director) {
  Hook();
  State& s = S();
  // A race set up over one still running leaves it.
  Finish(s.over ? RaceRecord::End::Over : RaceRecord::End::Left);
  if (s.replay && !s.replayStarted) {
    // This must precede TakeStart, or the new record would describe the state the replay has just
    // displaced.
    ApplyStart(director, s.replay->start);
    s.replayStarted = true;
    s.replaySetupFrame = Engine::Get().framesPlayed();
    s.replaySetupStep = Engine::Get().frameCount();
  }
  s.start = TakeStart(director);
  s.writer = RaceFrameWriter();
  s.recording = true;
  s.went = false;
  s.over = false;
  s.finished = false;
  s.setupFrame = Engine::Get().framesPlayed();
  s.setupStep = Engine::Get().frameCount();
  s.shown = false;
  s.lastFrame = -1;
}

// A race set up at step 500 that first looks shown at step 530 records showsAfterSteps as 30, and
// later calls leave that alone. Its replay, set up at step 900, answers false until step 930
// whatever the caller saw.
bool RaceShows(bool looks) {
  State& s = S();
  const long long step = Engine::Get().frameCount();
  if (s.replay && s.replayStarted && s.replayFrame < s.replay->frames.size())
    looks = step - s.replaySetupStep >= s.replay->start.showsAfterSteps;
  if (looks && s.recording && !s.shown) {
    s.shown = true;
    s.start.showsAfterSteps = static_cast<std::int32_t>(step - s.setupStep);
  }
  return looks;
}

void OnGo() { S().went = true; }

// Only notes the result: the record stays open until the next frame's first step, so the remaining
// steps of the race's last frame are still written. Flush or a new set-up closes it sooner.
void OnRaceOver(bool finished, double seconds) {
  State& s = S();
  s.over = true;
  s.finished = finished;
  s.raceSeconds = seconds;
}

void Play(RaceRecord record) {
  Hook();
  State& s = S();
  s.replay = std::move(record);
  s.replayStarted = false;
  s.replayFrame = 0;
  s.replayStep = 0;
  s.replaySetupFrame = -1;
  s.replayLastFrame = -1;
}

// True from Play until Reset, so also before the set-up and after the last recorded frame.
bool playing() { return S().replay.has_value(); }

// With 3 recorded frames this turns true at the first step of the third, when replayFrame is 2, so
// it is meant to be asked between frames.
bool played() {
  const State& s = S();
  if (!s.replay || !s.replayStarted) return false;
  // The frame counter moves on at the first step of the frame after the last.
  return s.replayLastFrame >= 0 && s.replayFrame + 1 >= s.replay->frames.size() &&
         Engine::Get().framesPlayed() == s.replayLastFrame;
}

// Ask before the frame's first step: replayFrame moves on in OnStep, so asking later would give
// the length of the frame after.
float FrameSeconds(float otherwise) {
  const State& s = S();
  if (!s.replay) return otherwise;
  if (!s.replayStarted) return s.replay->start.setupFrameSeconds;
  // The next frame to play: the first after the set-up frame, or the one after the last played.
  const std::size_t next = s.replayLastFrame < 0 ? 0 : s.replayFrame + 1;
  return next < s.replay->frames.size() ? s.replay->frames[next].seconds : otherwise;
}

const RaceRecord* replayed() { return S().replay ? &*S().replay : nullptr; }

// Drops an open record without telling the listeners. The listeners, the player's name and the
// step hook stay.
void Reset() {
  State& s = S();
  s.recording = false;
  s.replay.reset();
  s.replayStarted = false;
  s.over = false;
  s.went = false;
}

}  // namespace RaceReplay
}  // namespace hop
