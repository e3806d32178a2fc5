// The sounds and pulses of a whole race, played in the real game scenes with
// a finger held down: each of the main player's hops, coins and trampoline
// jumps sounds once at the moment it happens, the race ends with one fanfare
// or loss cue, opponents sound softer, and the player's switches silence
// each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/common/EventsManager.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/scenes/GameContent.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundSettings.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/SoundSwitch.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/maths/Random.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// What the main player did in the race, seen from outside the sound code.
struct RaceLog {
  std::vector<double> hops;         // game time of each hop start
  std::vector<double> hopEnds;      // ... and of each hop end
  std::vector<double> coins;        // of each coin taken
  std::vector<double> trampolines;  // of each trampoline jump's start
  int trampolineEnds = 0;
  // Stays negative when no end is seen within the time limit, which the test's check for a time
  // above zero turns into a failure.
  double endedAt = -1;
  bool finished = false;
  int place = 0;
};

class RaceSoundsTest : public EngineFixture {
 protected:
  // The stores and devices are handed over to global owners, and the raw pointers kept here only
  // look into them. Each pointer is good only until its owner is given another object.
  RaceSoundsTest() {
    auto store = std::make_unique<MemorySettings>();
    settings = store.get();
    Settings::Use(std::move(store));
    Analytics::Use(std::make_unique<MemoryAnalytics>());
    auto recorder = std::make_unique<RecordingAudio>();
    sounds = recorder.get();
    Audio::Use(std::move(recorder));
    auto device = std::make_unique<HapticDevice>();
    pulses = device.get();
    Haptics::Use(std::move(device));
    Screen::SetSize(1080, 1920);
  }
  // Audio, haptics and input are global and outlive the fixture. A test may leave the switches off
  // or, if it stops early, a finger down, so both are put back for the next test.
  ~RaceSoundsTest() override {
    Input::FingerUp(0);
    Audio::Use(nullptr);
    Haptics::Use(nullptr);
    Audio::SetSoundOn(true);
    Audio::SetMusicOn(true);
    Haptics::SetEnabled(true);
  }

  // The condition is asked before each frame and once more after the last, so a state reached in
  // the very last frame still counts. It is not asked again once it has returned true, which lets
  // PlayRace log events inside it.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds / kFrame; ++i) {
      if (done()) return true;
      engine.Frame(kFrame);
    }
    return done();
  }

  // Starts the game, taps Play, holds a finger down in the middle of the
  // course until the race ends, and logs the main player's events.
  RaceLog PlayRace(std::uint64_t seed) {
    // Seeded before the content is registered and the scene loaded, so that whatever is drawn at
    // random on the way repeats for the same seed.
    Random::Seed(seed);
    RegisterGameContent();
    engine.LoadSceneNow("0-Splash");
    EXPECT_TRUE(RunUntil(
        [] { return MenuDirector::instance && GameManager::instance->gameState == GameState::Menu; }, 5));
    Handle<Button> play;
    RunUntil(
        [&] {
          // Searched again before each frame, because the button may exist before it can be
          // pressed.
          for (auto& b : engine.FindAll<Button>())
            if (b->object().name == "ButtonPlay" && b->IsInteractable()) play = b;
          return bool(play);
        },
        5);
    EXPECT_TRUE(play);
    // ASSERT cannot be used in a function that returns a value, so an empty log goes back and
    // fails the caller's own checks.
    if (!play) return {};
    play->Click();
    EXPECT_TRUE(RunUntil([] { return GameManager::instance->gameState == GameState::Game; }, 5));

    RaceLog log;
    PlayerManager& me = *GameDirector::instance->players.at(0);
    PlayerAnimator& myHops = *me.playerAnimator;
    // The starting values are taken before the finger goes down, so that the first comparison
    // below has a previous state and reports only real changes.
    float lastLoop = myHops.lastLoop, lastTime = myHops.lastNormalizedTime;
    int coins = me.collectablesAmount;
    bool jumping = me.jumping;
    Input::FingerDown(0, {540, 480});
    RunUntil(
        [&] {
          const double now = engine.time();
          // A hop starts when the loop number changes to one that is not negative. A hop ends when
          // the time passes a whole number plus 0.95: from 1.94 to 1.96, floor(0.99) = 0 becomes
          // floor(1.01) = 1. From 0.9 to 1.05 it also counts, floor(-0.05) = -1 becoming
          // floor(0.1) = 0. A time that runs backwards is a restart and ends no hop.
          if (myHops.lastLoop >= 0 && myHops.lastLoop != lastLoop) log.hops.push_back(now);
          // 0.95 of a hop passed, also by a frame that began the next hop.
          if (myHops.lastLoop >= 0 && myHops.lastNormalizedTime >= lastTime &&
              std::floor(myHops.lastNormalizedTime - 0.95f) > std::floor(lastTime - 0.95f))
            log.hopEnds.push_back(now);
          // One entry for each step of the amount, so two coins taken in one frame give two equal
          // times.
          for (; coins < me.collectablesAmount; ++coins) log.coins.push_back(now);
          if (me.jumping && !jumping) log.trampolines.push_back(now);
          if (!me.jumping && jumping) ++log.trampolineEnds;
          // Updated last, since the comparisons above need the values of the previous frame.
          lastLoop = myHops.lastLoop;
          lastTime = myHops.lastNormalizedTime;
          jumping = me.jumping;
          if (GameManager::instance->gameState == GameState::GameOver ||
              GameManager::instance->gameState == GameState::EndPhase) {
            log.endedAt = now;
            log.finished = me.statePlayer == PlayerManager::StatePlayer::Finish;
            // Read in the frame the race ends, as the number of racers listed by then. It means
            // something only when `finished` is set.
            log.place = static_cast<int>(GameDirector::instance->listPositionPlayer().size());
            return true;
          }
          return false;
        },
        150);
    Input::FingerUp(0);
    // Runs one more second without logging, so that a cue repeated after the end still reaches the
    // recorder and fails the exact comparisons.
    RunUntil([] { return false; }, 1);
    return log;
  }

  // The recorded plays of one cue at the main player's volume (or below it).
  std::vector<double> TimesOf(const std::string& cue, bool mainPlayer) const {
    // The main player's cues are told from the others by their exact volume. OpponentVolume gives
    // 0.5 even at distance 0, below both values here.
    const float full = cue == GameSounds::kHop ? 0.7f : 1.0f;
    std::vector<double> out;
    for (const PlayedSound& p : sounds->played)
      if (p.name == cue && (p.volume == full) == mainPlayer) out.push_back(p.time);
    return out;
  }
  int PulsesOf(const std::string& hook) const {
    const auto counts = pulses->Counts();
    const auto it = counts.find(hook);
    // A hook that never fired has no entry and counts as zero.
    return it == counts.end() ? 0 : it->second;
  }

  MemorySettings* settings = nullptr;
  RecordingAudio* sounds = nullptr;
  HapticDevice* pulses = nullptr;
};

TEST_F(RaceSoundsTest, EveryEventOfTheMainPlayerSoundsOnceAtItsTimeAndTheEndOnce) {
  const RaceLog race = PlayRace(5);
  ASSERT_GT(race.endedAt, 0) << "the race ended";
  // Two empty lists would compare equal, so the race must first be shown to hold hops, coins and
  // trampolines.
  ASSERT_GT(race.hops.size(), 10u);
  ASSERT_GT(race.coins.size(), 0u) << "pick a seed whose course has coins on the held line";
  ASSERT_GT(race.trampolines.size(), 0u) << "... and a trampoline";

  // Comparing whole lists checks number, order and time together: a cue that is missing, doubled
  // or one frame late fails.
  EXPECT_EQ(TimesOf(GameSounds::kHop, true), race.hops);
  EXPECT_EQ(TimesOf(GameSounds::kCoin, true), race.coins);
  EXPECT_EQ(TimesOf(GameSounds::kTrampoline, true), race.trampolines);
  // Exactly one ending cue, the fanfare of the place or the loss, as the race ends.
  std::vector<std::string> endings;
  for (const PlayedSound& p : sounds->played)
    if (p.name.starts_with("Finish_") || p.name == GameSounds::kLose) {
      endings.push_back(p.name);
      EXPECT_DOUBLE_EQ(p.time, race.endedAt);
    }
  ASSERT_EQ(endings.size(), 1u);
  EXPECT_EQ(endings[0], race.finished ? GameSounds::FinishCue(race.place) : std::string(GameSounds::kLose));
  EXPECT_EQ(sounds->Counts().at(GameSounds::kButtonTap), 1) << "the tap on Play";
  EXPECT_GT(sounds->Counts().at("Panel_In"), 0);
  EXPECT_EQ(sounds->music, GameSounds::kMusic);

  // Opponents sound, softer than the player.
  const auto theirs = TimesOf(GameSounds::kHop, false);
  EXPECT_GT(theirs.size(), 0u);
  // The list above holds any hop whose volume is not exactly 0.7, so louder ones are ruled out
  // here.
  for (const PlayedSound& p : sounds->played)
    if (p.name == GameSounds::kHop) {
      EXPECT_LE(p.volume, 0.7f);
    }
  // Hops do not all sound the same.
  std::vector<float> pitches;
  for (const PlayedSound& p : sounds->played) pitches.push_back(p.pitch);
  std::sort(pitches.begin(), pitches.end());
  // unique drops only neighbouring equals, hence the sort: 1, 0.95, 1, 1.05 would count as 3.
  EXPECT_GE(std::unique(pitches.begin(), pitches.end()) - pitches.begin(), 3);

  // The pulses follow the player's own events.
  EXPECT_EQ(PulsesOf("JumpHaptic"), static_cast<int>(race.hopEnds.size()));
  // Sounds mark the start of a hop or trampoline jump, but their pulses are counted against the
  // ends. The two numbers can therefore differ when the race stops in mid-air.
  EXPECT_EQ(PulsesOf("PickUpHaptic"), static_cast<int>(race.coins.size()));
  EXPECT_EQ(PulsesOf("TrampolineJumpHaptic"), race.trampolineEnds);
  // The sum rules out both pulses together, and the next line that the wrong one fired.
  EXPECT_EQ(PulsesOf("WinVibration") + PulsesOf("DieVibration"), 1);
  EXPECT_EQ(PulsesOf(race.finished ? "WinVibration" : "DieVibration"), 1);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(RaceSoundsTest, TheSwitchesSilenceTheirKindAndAreKept) {
  settings->record = R"({"sound": 0, "music": 0, "haptics": 0})";
  // The copy is made before the old store is replaced; after this call `settings` must no longer
  // be used.
  Settings::Use(std::make_unique<MemorySettings>(*settings));
  const RaceLog race = PlayRace(5);
  // Silence proves something only if a real race was run.
  ASSERT_GT(race.hops.size(), 10u);
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(sounds->played.empty()) << sounds->played.front().name;
  EXPECT_EQ(sounds->music, "");
  EXPECT_TRUE(pulses->pulses().empty());

  // Switched back on: music plays at once, stored for the next launch, and
  // whoever shows the switches hears of it.
  int told = 0;
  const auto id = EventsManager::OnChangeSound.Subscribe([&] { ++told; });
  SoundSettings::Set(SoundSettings::Switch::Music, true);
  SoundSettings::Set(SoundSettings::Switch::Music, true);
  // The handler refers to the local `told`, so it must be gone before the test returns.
  EventsManager::OnChangeSound.Unsubscribe(id);
  EXPECT_EQ(told, 1) << "only a change is told";
  EXPECT_EQ(sounds->music, GameSounds::kMusic);
  EXPECT_EQ(Settings::FindFloat("music"), 1.0f);
  // Storing one switch must leave the record of another as it was.
  EXPECT_EQ(Settings::FindFloat("sound"), 0.0f);
}

TEST_F(RaceSoundsTest, MotionFollowsTheDevicesAskUntilThePlayerChooses) {
  struct Case {
    bool devicePrefersLess;
    const char* record;
    bool on;
  };
  // Without a stored value the device's wish decides; with one, the stored value wins, tested
  // against the opposite wish both times.
  for (const Case c : {Case{false, "{}", true}, Case{true, "{}", false}, Case{true, R"({"motion": 1})", true},
                       Case{false, R"({"motion": 0})", false}}) {
    Screen::SetPrefersReducedMotion(c.devicePrefersLess);
    auto store = std::make_unique<MemorySettings>();
    store->record = c.record;
    Settings::Use(std::move(store));
    EXPECT_EQ(SoundSettings::IsOn(SoundSettings::Switch::Motion), c.on)
        << c.devicePrefersLess << " " << c.record;
    EXPECT_TRUE(SoundSettings::IsOn(SoundSettings::Switch::Sound))
        << "the other switches keep their own default";
  }
  // The fixture's destructor does not restore this global preference.
  Screen::SetPrefersReducedMotion(false);
}

TEST_F(RaceSoundsTest, AMenuSwitchShowsItsStateAndATapFlipsIt) {
  RegisterGameContent();
  engine.LoadSceneNow("0-Splash");
  // Waits until the splash scene is gone as well, so that the search and the taps meet only the
  // loaded menu.
  ASSERT_TRUE(RunUntil([] { return MenuDirector::instance && !Engine::Get().FindScene("0-Splash"); }, 5));
  Handle<Button> sound;
  for (auto& b : engine.FindAll<Button>())
    if (b->object().name == "SwitchSOUND") sound = b;
  ASSERT_TRUE(sound);
  // The references are kept across the taps, so the switch has to update these same objects rather
  // than build new ones.
  const Text& caption = *sound->object().transform().Find("Text")->object().GetComponent<Text>();
  const Image& picture = *sound->GetComponent<Image>();
  // Press and release get a frame each, so the input is seen in both states. The finger is lifted
  // here because the destructor lifts only finger 0.
  const auto tap = [&](const Button& button) {
    const Rect r = button.GetComponent<UiRect>()->screenRect();
    Input::FingerDown(5, {r.x + r.width / 2, r.y + r.height / 2});
    engine.Frame(kFrame);
    Input::FingerUp(5);
    engine.Frame(kFrame);
  };
  EXPECT_EQ(caption.text, "SOUND\nON");
  EXPECT_EQ(picture.color, SoundSwitch::kOn);

  tap(*sound);
  EXPECT_EQ(caption.text, "SOUND\nOFF");
  EXPECT_EQ(picture.color, SoundSwitch::kOff);
  EXPECT_EQ(Settings::FindFloat("sound"), 0.0f);
  EXPECT_FALSE(Audio::soundOn());
  // Counted after the first tap, so that only the second, which begins with the sound off and ends
  // with it on, is measured.
  const std::size_t played = sounds->played.size();
  tap(*sound);
  EXPECT_EQ(caption.text, "SOUND\nON");
  EXPECT_EQ(Settings::FindFloat("sound"), 1.0f);
  EXPECT_EQ(sounds->played.size(), played) << "a tap with the sound off is silent";
}

TEST(GameSoundsTest, OpponentsFadeWithDistance) {
  struct Case {
    float distance;
    float volume;
  };
  // Up to the cut-off the values follow 0.5 / (1 + distance / 8): at 24 that is 0.5 / 4 = 0.125.
  // At 60 the formula would still give about 0.059, but the volume drops to zero.
  const Case cases[] = {{0, 0.5f}, {8, 0.25f}, {24, 0.125f}, {59, 0.5f / (1 + 59 / 8.0f)},
                        {60, 0},   {1e9f, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(GameSounds::OpponentVolume(c.distance), c.volume) << c.distance;
}

}  // namespace
}  // namespace hop
