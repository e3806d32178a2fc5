// A bot that plays whole races headless as a person would: it taps the
// menu's Play button, holds a finger down and drags it to steer towards the
// way ahead, lifts it now and then on safe ground, and taps the next-race
// button of each result panel. Every touch goes through the platform's touch
// list, exactly like a real finger. It also keeps the record of each race
// for the headless report.
//
// Bots (BotKind) play as different players:
//   human  reacts 0.3-0.5 s after the race shows, steers to coins and onto
//          the trampolines it notices that carry it ahead, lifts now and then;
//   hold   holds from the first frame it can and never steers;
//   late   the human who reacts only 1 s after the race shows;
//   expert reacts at once, goes for every trampoline that carries it ahead,
//          never rests and steers the guide line's most likely way;
//   careful the human who also lifts the finger at random moments, for a
//          random while, wherever it is (before gaps too);
//   watch  leaves the racer on the start line and, once every opponent
//          has reached the exit or fallen, starts the next race (outcome
//          "watched"): it measures the opponents' own runs.
#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/maths/Math.h"
#include "platform/maths/Random.h"

namespace hop {

class BoxCollider;
class Button;
class HelpAIPoint;
class PlayerManager;
class Trampoline;

enum class BotKind { Human, Hold, Late, Expert, Careful, Watch };
// "human", "hold", "late", "expert", "careful", "watch"; nullopt for another name.
std::optional<BotKind> BotKindFromName(const std::string& name);
const char* ToString(BotKind kind);

struct RaceEntry {
  std::string level;
  std::string course;
  std::int32_t tier = 1;
  std::string outcome = "unfinished";  // finished, lost, watched or unfinished
  std::optional<int> position;
  int coins = 0;
  // Coins the race paid beside its own: goals met and the daily bonus.
  int bonus = 0;
  bool newRecord = false;
  // With buying on: the wardrobe item bought after the race and its price.
  std::string bought;
  int spent = 0;
  bool daily = false;  // the day's daily race
  int stars = 0;       // the course's stars after the race
  std::vector<std::string> goalsDone;
  double seconds = 0;
  std::vector<std::string> falls;
  std::vector<std::string> arrivals;
  // Racers that ended a frame beyond a side wall of their floor.
  std::vector<std::string> beyondWalls;
  // Times the racer furthest along the course changed after the start.
  int leadChanges = 0;
  // Trampoline jumps of each racer (every racer, in set-up order).
  std::vector<std::pair<std::string, int>> pads;
  // The ghost the race showed (its name; empty: none), and who won a challenge.
  std::string ghost;
  std::string versus;
  // The link that challenges a friend to this race (with --challenge-page).
  std::string challengeLink;
  // The size of the race's record, once it is done.
  std::optional<long long> recordBytes;
  // A digest of every racer's position and the race's state at the end of
  // each frame of the race, and those frames: a replay must match both.
  std::uint64_t digest = 0xCBF29CE484222325ull;
  long long frames = 0;
};

class AutoplayBot {
 public:
  static constexpr double kRaceTimeLimit = 150;  // seconds before a race counts as unfinished

  // `name`: typed into the menu's name field before the first race.
  // `seed`: the bot's own random source (its reactions and whims), apart from
  // the game's: a player's whims draw nothing from the race, and the same
  // bot is the same player whatever the game's seed.
  explicit AutoplayBot(std::optional<std::string> name = std::nullopt, BotKind kind = BotKind::Human,
                       std::uint64_t seed = 1);

  BotKind kind() const { return kind_; }
  // After each race but the last, on the result panel: open the wardrobe,
  // choose the cheapest item the coins and stars allow, buy it (which wears
  // it) and close the wardrobe, all by taps, before the next race.
  bool buys = false;
  // The first race is the day's daily race, through the menu's DAILY button.
  bool daily = false;
  // Replaying a record: the bot starts the race and watches it, and the
  // record's fingers play it.
  bool replaying = false;

  // Feeds the touches for the coming frame.
  void BeforeFrame();
  // Looks at what the frame did (race start, falls, the end).
  void AfterFrame();

  int racesDone() const { return static_cast<int>(races_.size()); }
  const std::vector<RaceEntry>& races() const { return races_; }
  nlohmann::json RacesJson() const;
  void SetRecordBytes(std::size_t race, long long bytes);
  // The link that challenges a friend to that race.
  void SetChallengeLink(std::size_t race, std::string link);
  // A race's time to the exit, for the player that finished it.
  std::optional<double> FinishSecondsOf(std::size_t race) const;
  // The next race is set up by its caller, not from the menu: the bot waits for it.
  void ExpectRace();

 private:
  enum class Phase { WaitMenu, Rename, StartRace, WaitRace, Racing, WaitResult, Shop, NextRace };

  void Tap(Button& button);
  Button* FindButton(const char* name) const;
  void Steer(PlayerManager& me);
  bool Reacted();
  bool OpponentsDone() const;
  void AdvanceGuide(PlayerManager& me);
  Vector3 SteerTarget(const PlayerManager& me);
  void NoteWallBreaches();
  bool FloorAhead(const PlayerManager& me, float from, float to) const;
  bool UnbrokenToNextJumpOrExit(const PlayerManager& me) const;
  void EndRace(const std::string& outcome);
  // One step of shopping on the result panel, through the wardrobe's taps.
  void ShopStep();
  void BuildCourseLine();
  float CourseDistance(const PlayerManager& racer, std::size_t& segment) const;
  void NoteLeader();
  void FoldIntoDigest();

  std::optional<std::string> name_;
  BotKind kind_;
  Random::Stream random_;
  Phase phase_ = Phase::WaitMenu;
  // Seconds after the race shows before the bot first touches; < 0 until drawn.
  float reaction_ = -1;
  double visibleAt_ = -1;
  // Trampolines already judged this race, and whether the bot goes for each.
  std::vector<std::pair<Handle<Trampoline>, bool>> pads_;
  // The floor each racer last stood inside, this race.
  std::map<const PlayerManager*, const BoxCollider*> floorOf_;
  int waitFrames_ = 0;
  // Shopping after a race: done this race, the step reached, the item chosen
  // and the coins before buying it.
  bool shopped_ = false;
  int shopStep_ = 0;
  std::string shopItem_;
  std::int32_t coinsBefore_ = 0;
  // The finger: down, where it went down and where it is.
  bool fingerDown_ = false;
  int tapFrames_ = 0;
  Vector2 touchPoint_{0, 0};
  Vector2 finger_{0, 0};
  float liftTimer_ = 0;
  float liftLeft_ = 0;
  int rests_ = 0;
  // The careful bot's next random lift, in seconds of holding.
  float nextCarefulLift_ = 0;
  float carefulTimer_ = 0;
  // The course's guide line along its most likely way: points and the
  // distance along the line at each.
  std::vector<Vector3> line_;
  std::vector<float> lineAt_;
  // Per racer: the line segment it was last found on.
  std::vector<std::size_t> segments_;
  // Per racer: whether it was in a trampoline jump at the last frame.
  std::vector<bool> jumping_;
  int leader_ = -1;
  Handle<HelpAIPoint> guide_;
  Vector3 target_{0, 0, 0};
  double raceStart_ = 0;
  RaceEntry current_;
  std::vector<RaceEntry> races_;
  // The solid floor boxes as FindAll gave them at that components version.
  std::vector<Handle<BoxCollider>> floors_;
  std::uint64_t floorsVersion_ = ~std::uint64_t{0};
};

}  // namespace hop
