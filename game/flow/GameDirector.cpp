#include "game/flow/GameDirector.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "game/common/CollectionExtensions.h"
#include "game/flow/ChallengeRace.h"
#include "game/flow/CourseBag.h"
#include "game/flow/DailyRace.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/GhostRuns.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/flow/RaceRecord.h"
#include "game/flow/RaceReplay.h"
#include "game/input/PlayerInput.h"
#include "game/look/CameraFollow.h"
#include "game/look/SceneLook.h"
#include "game/racers/Character.h"
#include "game/racers/GhostRacer.h"
#include "game/racers/HapticsHelper.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/maths/Random.h"
#include "platform/storage/Analytics.h"

namespace hop {

namespace {

// The results of every race: the first event opens it, the second closes it
// either way.
void RecordGameFinished(bool levelComplete, std::int32_t score, const std::string& level) {
  Analytics::Record(
      "game_finished",
      {{"levelComplete", levelComplete}, {"score", static_cast<float>(score)}, {"level", level}});
}

}  // namespace

void GameDirector::OnCreated() {
  // The first director created keeps the slot; a later one leaves it alone while that handle is
  // live.
  if (!instance) instance = Handle<GameDirector>(this);
}

PlayerManager& GameDirector::playerManagerMe() const { return *At(players, 0); }

LevelManager& GameDirector::currentLevel() const { return *At(listLevels, idLevel_); }

std::string GameDirector::LevelText() const { return "Level" + std::to_string(idLevel_); }

std::int32_t GameDirector::TierForLevel(std::int32_t level) {
  const GameParameters& parameters = GameParameters::Instance();
  return std::clamp((std::max(level, 1) - 1) / std::max(parameters.iaLevelsPerTier, 1), 0,
                    parameters.iaMaxTier);
}

void GameDirector::Setup() {
  ++racesSetUp_;
  // Until its start signal the new race stands still, as under the menu:
  // racers keep to their floor, nothing steers, no contact counts, and a
  // finger may already go down (the previous race's end ignored touches).
  GameManager::instance->gameState = GameState::Menu;
  if (dailyRace) {
    // Everything the race draws, from the palette on, comes from the date.
    dailyDay = DailyRace::Today();
    // The run's own draws go on after it from where they were.
    resumeSeed_ = Random::StreamSeed();
    Random::Seed(DailyRace::SeedOf(dailyDay));
    ApplyDailyPalette();
  }
  // A daily race draws its course from the date, uniformly.
  idLevel_ = dailyRace ? Random::Range(0, static_cast<int>(listLevels.size())) : DrawLevel();
  // The opponents are as strong as the course is hard (or, when the tuning
  // asks for it, as the player's level has come).
  opponentTier = GameParameters::Instance().iaTierFromCourse
                     ? std::clamp(currentTier() - 1, 0, GameParameters::Instance().iaMaxTier)
                     : TierForLevel(PlayerDirector::instance ? PlayerDirector::instance->level : 1);
  // From here on the race follows from its start and the player's fingers:
  // the recorder takes the start down (a replay puts its own in place).
  RaceChallenge();
  RaceReplay::OnSetUp(*this);
  Analytics::Record("game_started", {{"level", LevelText()}});
  amountCollectable = 0;
  trampolinesTaken = 0;
  raceStarted_ = false;
  lastReward = {};
  fallenPlayer = {};
  for (std::size_t i = 0; i < listLevels.size(); ++i)
    listLevels[i]->object().SetActive(static_cast<std::int32_t>(i) == idLevel_);
  // The previous race's racer models.
  for (const Handle<Character>& model : Engine::Get().FindAll<Character>()) Destroy(model->object());

  LevelManager& level = currentLevel();
  level.Setup();
  CameraFollow::instance->Setup();
  playerManagerMe().Setup(At(level.listSpawns, 0)->position(), PlayerDirector::instance->nickname, true);
  // The opponents' names, each once in a race and none the player's own:
  // one draw per opponent from the names not yet given (the whole list
  // again should it run out).
  std::vector<std::string> names;
  for (std::size_t i = 1; i < players.size(); ++i) {
    if (names.empty())
      for (const std::string& name : GameParameters::Instance().iaNames)
        if (name != PlayerDirector::instance->nickname) names.push_back(name);
    std::string name;
    if (const auto drawn = CollectionExtensions::PickRandom(names)) {
      name = *drawn;
      names.erase(std::find(names.begin(), names.end(), name));
    }
    players[i]->Setup(At(level.listSpawns, i)->position(), name, false);
  }

  CameraFollow::instance->SnapToTarget();

  // The player wears the wardrobe's items; each opponent some drawn at random
  // from a source of the look's own, so the race's draws stay as they were.
  playerManagerMe().outfit = WardrobeItems::OutfitOf(PlayerDirector::instance->progress);
  Random::Stream looks(Random::StreamSeed());
  for (std::size_t i = 1; i < players.size(); ++i)
    players[i]->outfit = WardrobeItems::RandomOutfit([&looks] { return looks.Value(); });
  for (const Handle<PlayerManager>& racer : players) racer->WearOutfit();

  SetupGhost();

  showingHandTutorial = true;
  SetupPanelGame();
  SetupPanelTopGame();
  gameScene->SetActive(true);
  listPositionPlayer_.clear();
  arrivalTimes_.clear();
}

void GameDirector::RaceChallenge() {
  std::optional<Challenge> challenge = std::exchange(ChallengeRace::Pending(), std::nullopt);
  if (!challenge || RaceReplay::playing()) return;
  std::string why;
  const auto record = DecodeRaceRecord(challenge->record, &why);
  std::int32_t course = -1;
  if (record)
    for (std::size_t i = 0; i < listLevels.size(); ++i)
      if (listLevels[i] && listLevels[i]->object().name == record->start.course)
        course = static_cast<std::int32_t>(i);
  if (course < 0) {
    Log::Error("The challenge cannot be raced: " +
               (record ? "no course \"" + record->start.course + "\"" : why));
    return;
  }
  // The friend's race, from where it started: its course, its opponents'
  // strength and its random source; the fingers are the player's own.
  idLevel_ = course;
  opponentTier = record->start.opponentTier;
  Random::RestoreState(record->start.random);
  auto run = std::make_shared<GhostRun>();
  run->name = PlayerDirector::CleanNickname(challenge->name);
  run->finishSeconds = challenge->finishSeconds;
  run->challenge = true;
  nextGhost = std::move(run);
}

void GameDirector::SetupGhost() {
  ghostRun_ = std::exchange(nextGhost, nullptr);
  // Without a run given, the player's best one on this course.
  if (!ghostRun_) ghostRun_ = GhostRuns::For(CourseName());
  versus_.clear();
  sampler_.Begin();
  // The switch turns off the player's own ghost; a friend's challenge is raced anyway.
  if (ghostRun_ && !ghostRun_->challenge && !SoundSettings::IsOn(SoundSettings::Switch::Ghost))
    ghostRun_ = nullptr;
  if (!ghost) return;
  if (ghostRun_ && !ghostRun_->poses.empty())
    ghost->Show(*ghostRun_, playerManagerMe().outfit.body.value_or(SceneLook::kMainRacer));
  else
    ghost->Hide();
}

void GameDirector::OnAfterFrame() {
  if (raceStarted_ && GameManager::instance->gameState == GameState::Game)
    sampler_.Sample(playerManagerMe(), RaceSeconds());
}

void GameDirector::KeepRun() {
  GhostRun run;
  run.name = kBestRunName;
  run.finishSeconds = ArrivalSeconds(playerManagerMe());
  run.poses = sampler_.Take();
  GhostRuns::Offer(CourseName(), std::move(run));
}

void GameDirector::EndChallenge(bool finished) {
  const std::optional<double> mine = finished ? ArrivalSeconds(playerManagerMe()) : std::nullopt;
  ChallengeRace::SetLastFinish(mine);
  if (!ghostRun_ || !ghostRun_->challenge) return;
  versus_ = ChallengeRace::VersusText(ghostRun_->name, mine, ghostRun_->finishSeconds);
  ShowVersus(finished, versus_);
}

std::int32_t GameDirector::currentTier() const { return currentLevel().tier; }

std::int32_t GameDirector::CourseTierFor(std::int32_t level) const {
  std::optional<std::int32_t> reached, lowest;
  for (const Handle<LevelManager>& each : listLevels) {
    const std::int32_t tier = each->tier;
    if (!lowest || tier < *lowest) lowest = tier;
    // A tier the list gives no start for is raced from level 1.
    std::int32_t from = 1;
    for (const auto& [t, start] : tierStarts)
      if (t == tier) from = start;
    if (from <= level && (!reached || tier > *reached)) reached = tier;
  }
  return reached.value_or(lowest.value_or(1));
}

std::int32_t GameDirector::DrawLevel() {
  const int count = static_cast<int>(listLevels.size());
  if (!onlyCourse.empty()) {
    // The uniform draw's number is taken all the same, so a race on a chosen
    // course sees the random numbers it would have seen had the draw chosen it.
    Random::Range(0, count);
    for (int i = 0; i < count; ++i)
      if (listLevels[static_cast<std::size_t>(i)]->object().name == onlyCourse) return i;
    Log::Error("No course is named \"" + onlyCourse + "\"");
    onlyCourse.clear();
  }
  if (uniformDraw || GameParameters::Instance().uniformLevelDraw) return Random::Range(0, count);
  PlayerDirector& profile = *PlayerDirector::instance;
  const std::int32_t tier = CourseTierFor(profile.level);
  std::vector<std::string> names, known;
  std::vector<int> index;
  for (int i = 0; i < count; ++i) {
    const LevelManager& each = *listLevels[static_cast<std::size_t>(i)];
    known.push_back(each.object().name);
    if (each.tier != tier) continue;
    names.push_back(each.object().name);
    index.push_back(i);
  }
  const std::size_t pick = CourseBag::Draw(names, known, profile.racedCourses, profile.lastCourse);
  // Kept at once, so a game closed during the race does not draw it again.
  profile.SavePlayer();
  return index[pick];
}

float GameDirector::Progress() const { return ProgressOf(playerManagerMe()); }

float GameDirector::ProgressOf(const PlayerManager& racer) const {
  const LevelManager& level = currentLevel();
  const float start = At(level.listSpawns, 0)->position().z;
  const float end = level.exitZone->position().z;
  return (racer.transform().position().z - start) / (end - start);
}

std::vector<Handle<PlayerManager>> GameDirector::Standings() const {
  std::vector<Handle<PlayerManager>> order = listPositionPlayer_;
  std::vector<std::pair<float, Handle<PlayerManager>>> running;
  for (const Handle<PlayerManager>& racer : players)
    if (racer && std::find(order.begin(), order.end(), racer) == order.end())
      running.emplace_back(ProgressOf(*racer), racer);
  std::stable_sort(running.begin(), running.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& entry : running) order.push_back(entry.second);
  return order;
}

std::int32_t GameDirector::PlaceOf(const PlayerManager& racer) const {
  // The racer's place in Standings(), worked out without making the list
  // (it is asked for every frame): the arrivals first, then each running
  // racer further along, or as far along and listed before it.
  const auto arrived = [&](const PlayerManager* r) {
    return std::any_of(listPositionPlayer_.begin(), listPositionPlayer_.end(),
                       [&](const Handle<PlayerManager>& h) { return h.Raw() == r; });
  };
  for (std::size_t i = 0; i < listPositionPlayer_.size(); ++i)
    if (listPositionPlayer_[i].Raw() == &racer) return static_cast<std::int32_t>(i) + 1;
  const auto self = std::find_if(players.begin(), players.end(),
                                 [&](const Handle<PlayerManager>& h) { return h.Raw() == &racer; });
  if (self == players.end()) return 0;
  const float mine = ProgressOf(racer);
  auto place = static_cast<std::int32_t>(listPositionPlayer_.size()) + 1;
  for (auto other = players.begin(); other != players.end(); ++other) {
    if (other == self || !*other || arrived(other->Raw())) continue;
    const float progress = ProgressOf(**other);
    if (progress > mine || (other < self && !(mine > progress))) ++place;
  }
  return place;
}

std::optional<double> GameDirector::ArrivalSeconds(const PlayerManager& racer) const {
  for (std::size_t i = 0; i < listPositionPlayer_.size() && i < arrivalTimes_.size(); ++i)
    if (listPositionPlayer_[i].Raw() == &racer) return arrivalTimes_[i] - goTime_;
  return std::nullopt;
}

void GameDirector::Go() {
  goTime_ = Engine::Get().time();
  GameManager::instance->gameState = GameState::Game;
  RaceReplay::OnGo();
  // A finger put down during the countdown holds the racer back no longer.
  PlayerManager& me = playerManagerMe();
  if (me.playerInput && me.playerInput->readingTouch) me.DoPress();
}

void GameDirector::OnFrame() {
  if (GameManager::instance->gameState != GameState::Game) return;
  if (!raceStarted_) {
    raceStarted_ = true;
    raceStart_ = Engine::Get().time();
  }
  SetProgressBar(Progress());
  std::vector<float> progress;
  progress.reserve(players.size());
  for (const Handle<PlayerManager>& racer : players) progress.push_back(racer ? ProgressOf(*racer) : 0);
  ShowStandings(PlaceOf(playerManagerMe()), progress);
}

std::string GameDirector::CourseName() const { return currentLevel().object().name; }

float GameDirector::RaceSeconds() const { return raceStarted_ ? Engine::Get().time() - raceStart_ : 0.0f; }

void GameDirector::RecordRace(bool finished, std::int32_t place) {
  PlayerDirector& profile = *PlayerDirector::instance;
  RaceResult race;
  race.course = CourseName();
  race.finished = finished;
  race.place = finished ? place : 0;
  race.coins = amountCollectable;
  race.seconds = RaceSeconds();
  race.trampolines = trampolinesTaken;
  race.turns = currentLevel().hasTurn;
  race.daily = dailyRace;
  race.day = dailyDay;
  if (dailyRace) Random::Seed(resumeSeed_);
  dailyRace = false;
  lastReward = profile.progress.Record(race);
  profile.AddCoins(std::int64_t{lastReward.dailyBonus} + lastReward.goalCoins);
  for (const std::string& goal : lastReward.goalsDone) {
    const GoalKind* kind = PlayerProgress::FindGoal(goal);
    Analytics::Record("GoalDone", {{"goal", goal}, {"reward", static_cast<float>(kind ? kind->reward : 0)}});
  }
}

void GameDirector::AddCollectable(std::int32_t amount) {
  amountCollectable += amount;
  // The counter is handed the amount just gained, not the new total.
  AddCoinsToCounter(amount);
}

void GameDirector::FinishPlayer(PlayerManager& player) {
  listPositionPlayer_.emplace_back(&player);
  arrivalTimes_.push_back(Engine::Get().time());
}

void GameDirector::FinishIA(PlayerManager& player) { FinishPlayer(player); }

void GameDirector::GoToEndPhase() { GameManager::instance->gameState = GameState::EndPhase; }

void GameDirector::GameOver() {
  RecordGameFinished(true, amountCollectable, LevelText());
  GameManager::instance->gameState = GameState::GameOver;
  RaceReplay::OnRaceOver(true, ArrivalSeconds(playerManagerMe()).value_or(RaceSeconds()));
  playerManagerMe().StopPlayer();
  // The main player's own arrival is the last entry, so the count is its place.
  const auto place = static_cast<std::int32_t>(listPositionPlayer_.size());
  ShowFinishPanel(place, amountCollectable, 1);
  GameSounds::Finish(place);
  HapticsHelper::FinishVibration(place);
  for (std::size_t i = 1; i < players.size(); ++i) {
    players[i]->StopPlayer();
    FinishOpponent(*players[i]);
    // The opponents the player beat slump where they stand.
    if (std::find(listPositionPlayer_.begin(), listPositionPlayer_.end(), players[i]) ==
        listPositionPlayer_.end())
      players[i]->playerAnimator->DoLose();
  }
  CameraFollow::instance->SetGameOver();

  PlayerDirector& profile = *PlayerDirector::instance;
  profile.AddCoins(amountCollectable);
  profile.AddLevels(1);
  RecordRace(true, place);
  profile.SavePlayer();
  ShowReward(lastReward);
  KeepRun();
  EndChallenge(true);
}

void GameDirector::LoseGame(PlayerManager& fallen) {
  // Set before the shared overload runs, so the fallen racer is already known when the loss panel
  // is shown.
  fallenPlayer = Handle<PlayerManager>(fallen);
  LoseGame();
}

void GameDirector::LoseGame() {
  RecordGameFinished(false, amountCollectable, LevelText());
  GameManager::instance->gameState = GameState::GameOver;
  RaceReplay::OnRaceOver(false, RaceSeconds());
  ShowLossPanel(1);
  GameSounds::Lose();
  HapticsHelper::DieVibration();
  for (std::size_t i = 1; i < players.size(); ++i) FinishOpponent(*players[i]);

  PlayerDirector& profile = *PlayerDirector::instance;
  profile.AddCoins(amountCollectable);
  RecordRace(false, 0);
  profile.SavePlayer();
  EndChallenge(false);
}

void GameDirector::GiveUp() {
  if (GameManager::instance->gameState == GameState::GameOver) return;
  RecordGameFinished(false, amountCollectable, LevelText());
  Analytics::Record("game_given_up", {{"level", LevelText()}, {"progress", Progress()}});
  GameManager::instance->gameState = GameState::GameOver;
  for (std::size_t i = 1; i < players.size(); ++i) FinishOpponent(*players[i]);

  PlayerDirector& profile = *PlayerDirector::instance;
  profile.AddCoins(amountCollectable);
  RecordRace(false, 0);
  profile.SavePlayer();
}

void GameDirector::HideHandTutorial() {
  showingHandTutorial = false;
  HidePanelHandTutorial();
}

void GameDirector::HideGameScene(float delay) { StartSequence(HideGameSceneAfter(delay)); }

Sequence GameDirector::HideGameSceneAfter(float delay) {
  // Suspends only this sequence: HideGameScene returns to its caller while the scene stays visible
  // for the delay.
  co_await Seconds(delay);
  gameScene->SetActive(false);
  CameraFollow::instance->Hide();
}

}  // namespace hop
