#include "game/flow/GameDirector.h"

#include <algorithm>
#include <optional>

#include "game/flow/CourseBag.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/look/CameraFollow.h"
#include "game/racers/Character.h"
#include "game/racers/HapticsHelper.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/sound/GameSounds.h"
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
  opponentTier = TierForLevel(PlayerDirector::instance ? PlayerDirector::instance->level : 1);
  idLevel_ = DrawLevel();
  Analytics::Record("game_started", {{"level", LevelText()}});
  amountCollectable = 0;
  fallenPlayer = {};
  for (std::size_t i = 0; i < listLevels.size(); ++i)
    listLevels[i]->object().SetActive(static_cast<std::int32_t>(i) == idLevel_);
  // The previous race's racer models.
  for (const Handle<Character>& model : Engine::Get().FindAll<Character>()) Destroy(model->object());

  LevelManager& level = currentLevel();
  level.Setup();
  CameraFollow::instance->Setup();
  playerManagerMe().Setup(At(level.listSpawns, 0)->position(), PlayerDirector::instance->nickname, true);
  for (std::size_t i = 1; i < players.size(); ++i)
    players[i]->Setup(At(level.listSpawns, i)->position(), GameParameters::GetRandomName().value_or(""),
                      false);

  showingHandTutorial = true;
  SetupPanelGame();
  SetupPanelTopGame();
  gameScene->SetActive(true);
  listPositionPlayer_.clear();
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

float GameDirector::Progress() const {
  const LevelManager& level = currentLevel();
  const float start = At(level.listSpawns, 0)->position().z;
  const float end = level.exitZone->position().z;
  return (playerManagerMe().transform().position().z - start) / (end - start);
}

void GameDirector::OnFrame() {
  if (GameManager::instance->gameState == GameState::Game) SetProgressBar(Progress());
}

void GameDirector::AddCollectable(std::int32_t amount) {
  amountCollectable += amount;
  AddCoinsToCounter(amount);
}

void GameDirector::FinishPlayer(PlayerManager& player) { listPositionPlayer_.emplace_back(&player); }

void GameDirector::FinishIA(PlayerManager& player) { FinishPlayer(player); }

void GameDirector::GoToEndPhase() { GameManager::instance->gameState = GameState::EndPhase; }

void GameDirector::GameOver() {
  RecordGameFinished(true, amountCollectable, LevelText());
  GameManager::instance->gameState = GameState::GameOver;
  playerManagerMe().StopPlayer();
  // The main player's own arrival is the last entry, so the count is its place.
  const auto place = static_cast<std::int32_t>(listPositionPlayer_.size());
  ShowFinishPanel(place, amountCollectable, 1);
  GameSounds::Finish(place);
  HapticsHelper::WinVibration();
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
  profile.SavePlayer();
}

void GameDirector::LoseGame(PlayerManager& fallen) {
  fallenPlayer = Handle<PlayerManager>(fallen);
  LoseGame();
}

void GameDirector::LoseGame() {
  RecordGameFinished(false, amountCollectable, LevelText());
  GameManager::instance->gameState = GameState::GameOver;
  ShowLossPanel(1);
  GameSounds::Lose();
  HapticsHelper::DieVibration();
  for (std::size_t i = 1; i < players.size(); ++i) FinishOpponent(*players[i]);

  PlayerDirector& profile = *PlayerDirector::instance;
  profile.AddCoins(amountCollectable);
  profile.SavePlayer();
}

void GameDirector::HideHandTutorial() {
  showingHandTutorial = false;
  HidePanelHandTutorial();
}

void GameDirector::HideGameScene(float delay) { StartSequence(HideGameSceneAfter(delay)); }

Sequence GameDirector::HideGameSceneAfter(float delay) {
  co_await Seconds(delay);
  gameScene->SetActive(false);
  CameraFollow::instance->Hide();
}

}  // namespace hop
