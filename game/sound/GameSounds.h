// The game's cues: which sound each game event plays, how loud and at what
// pitch. The main player's events play at full volume; an opponent's are
// softer and fade with its distance from the main player, so the player
// hears their own race above the others'. Hops vary their pitch in a fixed
// cycle (no random draw, so races replay the same), and each coin of a run
// taken in quick succession sounds a step higher.
//
// Sounds are content files, content/Sounds/<cue>.ogg, decoded once: ahead
// of need while the game starts (a warm-up job), or at a cue's first play
// when that comes first; a panel's in and out cue names (SoundEventIn,
// SoundEventOut) name files the same way.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace hop {

class PlayerManager;

class GameSounds {
 public:
  static constexpr const char* kHop = "Hop";
  static constexpr const char* kCoin = "Coin";
  static constexpr const char* kTrampoline = "Trampoline";
  static constexpr const char* kFall = "Fall";
  static constexpr const char* kLose = "Lose";
  static constexpr const char* kButtonTap = "Button_Tap";
  static constexpr const char* kCountdown = "Countdown";
  static constexpr const char* kMusic = "Music";
  static constexpr int kFinishPlaces = 4;  // Finish_1 .. Finish_4; a later place plays Finish_4
  // Coins picked less than this far apart (seconds) make a run.
  static constexpr double kCoinRunGap = 1.2;
  static constexpr int kCoinRunSteps = 7;
  // An opponent's volume at the main player's side, and the distance at which it halves.
  static constexpr float kOpponentVolume = 0.5f;
  static constexpr float kOpponentHalfDistance = 8;
  // Past this distance an opponent is not heard at all.
  static constexpr float kOpponentSilentDistance = 60;

  // Reads the music and starts it, and leaves every cue's sound to the
  // warm-up; once per run.
  static void Load();
  // "Finish_<place>", the fanfare for a place (1 = first).
  static std::string FinishCue(std::int32_t place);
  // The volume of an event `distance` units from the main player.
  static float OpponentVolume(float distance);

  static void Hop(const PlayerManager& racer);
  static void Coin(const PlayerManager& racer);
  static void Trampoline(const PlayerManager& racer);
  static void Fall(const PlayerManager& racer);
  static void Finish(std::int32_t place);
  static void Lose();
  // A beat of the start countdown: "3", "2" and "1" low, "GO!" high.
  static void Countdown(bool go);
  // A panel's in or out cue; one panel cue a frame, however many panels move at once.
  static void Panel(const std::string& cue);
  static void ButtonTap();

 private:
  // Plays `cue` for `racer`: full volume for the main player, by distance for an opponent.
  static void ForRacer(const PlayerManager& racer, const std::string& cue, float pitch = 1);
  // Loads a cue's file on its first use, so any panel cue name can be given a file.
  static bool Ensure(const std::string& cue);
  static inline std::map<std::string, bool> tried_;
  static inline std::map<const PlayerManager*, std::uint32_t> hops_;
  static inline double lastCoin_ = -1e9;
  static inline int coinStep_ = 0;
  static inline long long lastPanelFrame_ = -1;
};

}  // namespace hop
