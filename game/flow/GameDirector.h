// Runs races: picks a level (a course of the tier the player's level has
// reached, from a shuffle bag the profile keeps), places the main player and the opponents on
// its spawn points, follows the main player's progress, collects its coins,
// records the order of arrival at the exit and ends the race as finished or
// lost, updating the profile and reporting the race to analytics.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/GhostRuns.h"
#include "game/flow/PlayerProgress.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace hop {

class LevelManager;
class PlayerManager;

class GameDirector : public Behaviour {
 public:
  static inline Handle<GameDirector> instance;

  // Root of the race's scene content; activated by every race set-up.
  Handle<SceneObject> gameScene;
  // Every racer; entry 0 is the main player, the others are AI opponents.
  std::vector<Handle<PlayerManager>> players;
  std::vector<Handle<LevelManager>> listLevels;
  // The player level each tier is raced from, as (tier, from level).
  std::vector<std::pair<std::int32_t, std::int32_t>> tierStarts;
  // When not empty, every race is on the level of this name (a developer's
  // choice from the command line); a name no level has is an error and the
  // draw goes on as usual.
  static inline std::string onlyCourse;
  // Every level drawn uniformly, as the tuning's uniformLevelDraw does.
  static inline bool uniformDraw = false;
  // Coin value the main player collected in the current race.
  std::int32_t amountCollectable = 0;
  // True from race set-up until the first press of any racer in state Game.
  bool showingHandTutorial = false;
  // The opponents' strength in the race being set up (see
  // GameParameters' profile values): Setup sets it from the course drawn.
  std::int32_t opponentTier = 0;
  // The tier for a player's level: one more every iaLevelsPerTier levels, up
  // to iaMaxTier.
  static std::int32_t TierForLevel(std::int32_t level);
  // Reset by every racer's set-up and moved by every racer in motion.
  float cameraDistanceFactor = 0;
  // Trampoline jumps the main player took in the current race.
  std::int32_t trampolinesTaken = 0;
  // Set before a race set-up to make it the day's daily race; cleared when it ends.
  bool dailyRace = false;
  // The day of the daily race being run.
  std::int32_t dailyDay = 0;
  // What the last race ended added to the records, the daily streak and the goals.
  RaceReward lastReward;
  // The ghost racer, and the run the next race set-up shows on it (taken by
  // that set-up). A challenge's run is shown whatever the ghost switch
  // says; the race's end then says who won.
  Handle<GhostRacer> ghost;
  // What the player's own ghost is called over its head.
  static constexpr const char* kBestRunName = "Your best";
  std::shared_ptr<const GhostRun> nextGhost;
  // The run the current race shows; none when it shows no ghost.
  const std::shared_ptr<const GhostRun>& ghostRun() const { return ghostRun_; }
  // Who won the current challenge, once the race has ended; empty otherwise.
  const std::string& versus() const { return versus_; }

  PlayerManager& playerManagerMe() const;
  LevelManager& currentLevel() const;
  std::int32_t idLevel() const { return idLevel_; }
  // The tier of the current race's course, 1 the easiest.
  std::int32_t currentTier() const;
  // The tier a player of `level` races: the highest whose start the level
  // has reached among the tiers that have a course (the lowest such tier
  // when it has reached none).
  std::int32_t CourseTierFor(std::int32_t level) const;
  // Arrival order of the current race.
  const std::vector<Handle<PlayerManager>>& listPositionPlayer() const { return listPositionPlayer_; }

  // Sets up a new race on a level drawn at random: from the tier's shuffle
  // bag, or uniformly from every level when the tuning asks for it.
  void Setup();
  // Races set up since launch, the current one included.
  std::int32_t racesSetUp() const { return racesSetUp_; }
  void AddCollectable(std::int32_t amount);
  // Appends a racer that reached the exit to the arrival order.
  void FinishPlayer(PlayerManager& player);
  void FinishIA(PlayerManager& player);
  void GoToEndPhase();
  // Ends the race as finished (the main player reached the exit).
  void GameOver();
  // Ends the race as lost (a racer fell below the course).
  void LoseGame();
  // Ends the race as given up (the player left it for the menu): it counts
  // as a lost race (the coins picked up are kept, no level is gained), with
  // no panel, sound or vibration.
  void GiveUp();
  // The same, naming the racer that fell, so the loss panel can say who.
  void LoseGame(PlayerManager& fallen);
  // The racer whose fall lost the current race; absent until one falls.
  Handle<PlayerManager> fallenPlayer;
  // Hides the race scene and camera after `delay` seconds.
  void HideGameScene(float delay);
  void HideHandTutorial();

  // The current course's name, the key of its records.
  std::string CourseName() const;
  // Seconds of the current race since its start (state Game).
  float RaceSeconds() const;

  // "Level" followed by the list index of the current level.
  std::string LevelText() const;
  // (z of the main player − z of spawn 0) / (z of the exit − z of spawn 0).
  float Progress() const;
  // The same measure for any racer.
  float ProgressOf(const PlayerManager& racer) const;
  // Every racer in race order: those that reached the exit in their order of
  // arrival, then the others by their progress, the farthest first (a tie
  // keeps the list order). The first is in the lead; the order at the main
  // player's arrival is the finish's standings.
  std::vector<Handle<PlayerManager>> Standings() const;
  // A racer's place in Standings, 1 for the lead; 0 for one not racing.
  std::int32_t PlaceOf(const PlayerManager& racer) const;
  // Seconds from the start signal to a racer's arrival; absent for one that
  // has not arrived.
  std::optional<double> ArrivalSeconds(const PlayerManager& racer) const;
  // The start signal said go: the race is live. Called once per race by the
  // in-race panel's start sequence; a finger already down starts the main
  // player at once.
  void Go();

  void OnCreated() override;
  void OnFrame() override;
  // Samples the main player's pose for its run's ghost, once every racer has moved.
  void OnAfterFrame() override;

 protected:
  // The panels the race drives, reached through MenuDirector::instance,
  // and the opponents' controllers (GameDirectorCalls.cpp). An absent one
  // fails like any absent reference.
  virtual void SetupPanelGame();
  virtual void SetupPanelTopGame();
  virtual void SetProgressBar(float size);
  // The main player's live place and every racer's progress (entry 0 the
  // main player's) on the in-race panel.
  virtual void ShowStandings(std::int32_t place, const std::vector<float>& progress);
  virtual void AddCoinsToCounter(std::int32_t amount);
  virtual void HidePanelHandTutorial();
  virtual void ShowFinishPanel(std::int32_t position, std::int32_t coins, float delay);
  virtual void ShowLossPanel(float delay);
  // Ends an opponent's AI behaviour.
  virtual void FinishOpponent(PlayerManager& opponent);
  // The daily race's palette, drawn from the source the date seeded.
  virtual void ApplyDailyPalette();
  // Shows what the race earned beside the finish panel, if it has a banner.
  virtual void ShowReward(const RaceReward& reward);
  // Shows who won a challenge on the result panel that is up.
  virtual void ShowVersus(bool finished, const std::string& text);

 private:
  friend struct RaceReplayAccess;
  Sequence HideGameSceneAfter(float delay);
  std::int32_t DrawLevel();
  // Counts the race into the profile's progress and pays what it earned.
  void RecordRace(bool finished, std::int32_t place);

  // A challenge waiting for its race is this race: its course, its
  // opponents and its random source, and its racer's run as the ghost's.
  void RaceChallenge();
  // Shows the next ghost's run, or none, as the race is set up.
  void SetupGhost();
  // Says who won a challenge, as the race ends.
  void EndChallenge(bool finished);
  // Offers the run just finished as the course's best.
  void KeepRun();

  std::shared_ptr<const GhostRun> ghostRun_;
  RunSampler sampler_;
  std::string versus_;
  std::vector<Handle<PlayerManager>> listPositionPlayer_;
  // Game time of each arrival in listPositionPlayer_, and of the start signal.
  std::vector<double> arrivalTimes_;
  double goTime_ = 0;
  std::int32_t idLevel_ = 0;
  std::int32_t racesSetUp_ = 0;
  float raceStart_ = 0;
  std::uint64_t resumeSeed_ = 0;
  bool raceStarted_ = false;
};

}  // namespace hop
