// The racer in small scenes: set-up, hops, falling, side walls and the
// per-frame dispatch on the global state.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/input/PlayerInput.h"
#include "game/sound/SoundSettings.h"
#include "tests/support/RacerScene.h"

namespace hop::testing {
namespace {

using StatePlayer = PlayerManager::StatePlayer;

class PlayerManagerTest : public RacerScene {};

// Setup runs at the start of each race on the same racer, so a second call has to replace what the
// first one made and undo what the race left behind.
TEST_F(PlayerManagerTest, SetupPlacesTheRacerAndRebuildsItsModelEachRace) {
  PlayerManager& racer = AddRacer();
  racer.Setup(Vector3(1, 0, 2), "Ada", true);

  EXPECT_EQ(racer.transform().position(), Vector3(1, 0, 2));
  EXPECT_EQ(racer.lastCheckpoint, Vector3(1, 0, 2));
  EXPECT_EQ(racer.statePlayer, StatePlayer::Movement);
  EXPECT_TRUE(racer.isMainPlayer);
  EXPECT_EQ(racer.nameText->text, "Ada");
  ASSERT_TRUE(racer.model);
  EXPECT_EQ(racer.model->transform().parent(), &racer.transform());
  EXPECT_EQ(racer.model->playerManager, Handle<PlayerManager>(&racer));
  EXPECT_TRUE(racer.playerInput);
  EXPECT_FALSE(racer.iABehabiour);
  // The effects stay where they were played while the racer moves on.
  EXPECT_EQ(racer.ballVFX->transform().parent(), nullptr);
  EXPECT_EQ(racer.trampolineVFX->transform().parent(), nullptr);

  // Handles, not pointers: they turn false once their object is gone, so the old model and
  // controller can be asked about after the second Setup.
  const Handle<Character> firstModel = racer.model;
  const Handle<PlayerInput> firstInput = racer.playerInput;
  // The number of components after one race, compared below with the number after two. Any
  // component that Setup added without removing its predecessor would show up here.
  const std::size_t components = racer.object().components().size();
  racer.transform().SetEulerAngles({0, 35, 0});  // as a turning trampoline leaves it
  racer.Setup(Vector3(0, 0, 0), "Ada", true);
  EXPECT_NEAR(Quat::Angle(racer.transform().rotation(), Quat::Identity()), 0, 1e-3)
      << "each race starts facing along the course";
  // The old model and controller are checked after a frame has passed, not straight after Setup.
  engine.Frame(kFrame);
  EXPECT_FALSE(firstModel);
  EXPECT_TRUE(racer.model);
  // The new race's controller replaces the old one instead of joining it.
  EXPECT_FALSE(firstInput);
  EXPECT_EQ(racer.object().GetComponents<PlayerInput>().size(), 1u);
  EXPECT_EQ(racer.object().components().size(), components);
}

TEST_F(PlayerManagerTest, TheMainPlayerKeepsOneControllerOverManyRaces) {
  PlayerManager& racer = AddRacer();
  racer.Setup(Vector3(0, 0, 0), "Ada", true);
  engine.Frame(kFrame);
  // The baseline is taken after a frame, in the same settled state in which it is compared after
  // five more races.
  const std::size_t components = racer.object().components().size();
  for (int race = 0; race < 5; ++race) {
    racer.Setup(Vector3(0, 0, 0), "Ada", true);
    engine.Frame(kFrame);
  }
  EXPECT_EQ(racer.object().GetComponents<PlayerInput>().size(), 1u);
  EXPECT_EQ(racer.object().components().size(), components);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(PlayerManagerTest, HopsAdvanceAPressedRacerUntilTheHopAfterRelease) {
  AddFloor(-5, 100);
  PlayerManager& racer = StartRace();
  racer.DoPress();
  float highestModel = 0;
  // 120 frames of 1/60 s are two seconds. The model's height is sampled in every frame because it
  // peaks in the middle of a hop, and the last frame may find it low again.
  for (int i = 0; i < 120; ++i) {
    engine.Frame(kFrame);
    highestModel = std::max(highestModel, racer.model->transform().position().y);
  }
  // Four units per second on the floor; the model rises a hop height above it.
  EXPECT_NEAR(racer.transform().position().z, 8, 0.15f);
  // Only the model rises in a hop; the racer's own transform stays on the floor.
  EXPECT_NEAR(racer.transform().position().y, 0, 1e-5f);
  EXPECT_NEAR(highestModel, parameters().jumpHeight, 0.05f);
  EXPECT_FALSE(racer.falling);

  racer.DoRelease();
  // Release clears only the wish to go on. IsMoving stays true until the finishing-hop
  // notification, so a racer does not stop in mid-air.
  EXPECT_FALSE(racer.keepWalking);
  EXPECT_TRUE(racer.IsMoving);  // walks on to the end of the hop
  // One whole hop's time contains the 0.95 point of some hop, wherever in the hop the release
  // came.
  Run(kHopSeconds);
  EXPECT_FALSE(racer.IsMoving);
  const float stoppedAt = racer.transform().position().z;
  Run(1);
  EXPECT_FLOAT_EQ(racer.transform().position().z, stoppedAt);
}

// The floor is looked for at the end of a hop, so a racer may pass over a gap while in the air.
TEST_F(PlayerManagerTest, OnlyTheEndOfAHopNeedsFloor) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> floors;  // z ranges
    bool falls;
  };
  // Hops end at z = 2, 4, ...: the first course has a gap crossed mid-hop,
  // the second ends under the second hop's landing.
  const Case cases[] = {
      {"gap crossed mid-hop", {{-5, 2.5f}, {3.5f, 100}}, false},
      {"no floor at the hop's end", {{-5, 3}}, true},
  };
  for (const Case& c : cases) {
    // SetUp and TearDown are called for each case, inside the pair that the test framework makes
    // itself, so each case gets its own scene.
    SetUp();
    for (auto [from, to] : c.floors) AddFloor(from, to);
    PlayerManager& racer = StartRace();
    racer.DoPress();
    // 1.2 s at four units a second is 4.8 units, enough to pass the ends of the first two hops.
    // The gap from 2.5 to 3.5 lies between those ends. In the second case the floor stops at 3,
    // short of the second one.
    Run(1.2f);
    EXPECT_EQ(racer.falling, c.falls) << c.name;
    if (c.falls) {
      // A faller does not advance; it drops below the course and loses.
      const float fellAt = racer.transform().position().z;
      EXPECT_NEAR(fellAt, 4, 0.2f) << c.name;
      // Long enough for the drop to pass gameOverHeight, which is what ends the game.
      Run(1.5f);
      EXPECT_LT(racer.transform().position().y, parameters().gameOverHeight) << c.name;
      EXPECT_FLOAT_EQ(racer.transform().position().z, fellAt) << c.name;
      EXPECT_EQ(manager->gameState, GameState::GameOver) << c.name;
    } else {
      EXPECT_NEAR(racer.transform().position().y, 0, 1e-5f) << c.name;
    }
    TearDown();
  }
}

TEST_F(PlayerManagerTest, AFallStartsAtTheStartingFallSpeed) {
  // Starts at height 5 with no floor, so nothing but the fall changes the height.
  PlayerManager& racer = StartRace(Vector3(0, 5, 0));
  racer.StartFalling();
  engine.Frame(kFrame);
  const GameParameters& p = parameters();
  // Gravity is added to the speed before the step is taken, so even the first frame moves by the
  // starting speed plus one frame of gravity. Both values are signed, with down negative.
  EXPECT_NEAR(racer.transform().position().y, 5 + (p.startingFallSpeed + p.gravity * kFrame) * kFrame, 1e-5f);
  EXPECT_TRUE(racer.model->ballFallingVFX->isPlaying());
}

TEST_F(PlayerManagerTest, SideWallsKeepTheirDistance) {
  struct Case {
    const char* name;
    float rightWall, leftWall;  // distance of the face; 0 for none
    float dragX;                // units per second
    // The right wall at 0.3 is 0.2 too near, which gives -0.2; the left wall at 0.2 gives +0.3.
    // The right wall sets an upper limit on the move: a drag of -1 is already below -0.2 and
    // stays, while a drag of +1 is cut to -0.2. With both walls the result is the right one's
    // -0.2.
    float expectedDx;
  };
  // D = 0.5; one frame of 1/60 s, so a drag of 60 is one unit.
  const Case cases[] = {
      {"no wall", 0, 0, 60, 1},
      {"right wall pushes away", 0.3f, 0, 0, -0.2f},
      {"right wall keeps a faster move away", 0.3f, 0, -60, -1},
      {"right wall stops a move towards it", 0.3f, 0, 60, -0.2f},
      {"left wall pushes away", 0, 0.2f, 0, 0.3f},
      {"both walls: the right one wins", 0.3f, 0.2f, 0, -0.2f},
  };
  for (const Case& c : cases) {
    SetUp();
    AddFloor(-5, 5);
    if (c.rightWall > 0) AddWall(+1, c.rightWall);
    if (c.leftWall > 0) AddWall(-1, c.leftWall);
    PlayerManager& racer = StartRace();
    // The y part of 7 is there to show that the step clears only x. Sideways input must therefore
    // be given again for every frame.
    racer.drag = Vector2(c.dragX, 7);
    engine.Frame(kFrame);
    EXPECT_NEAR(racer.transform().position().x, c.expectedDx, 1e-4f) << c.name;
    EXPECT_EQ(racer.drag, Vector2(0, 7)) << c.name;  // sideways input lasts one step
    TearDown();
  }
}

TEST_F(PlayerManagerTest, TheFrameStepDependsOnTheGameState) {
  struct Case {
    GameState state;
    StatePlayer statePlayer;
    bool falling;
    bool advances;
    bool drops;
  };
  // Advancing needs all three: the Game state, Movement, and not falling. Dropping needs a fall in
  // Game or GameOver; in EndPhase even a falling racer keeps its height. A finished racer still
  // drops after the game is over.
  const Case cases[] = {
      {GameState::Menu, StatePlayer::Movement, false, false, false},
      {GameState::Game, StatePlayer::Movement, false, true, false},
      {GameState::Game, StatePlayer::Finish, false, false, false},
      {GameState::Game, StatePlayer::Movement, true, false, true},
      {GameState::GameOver, StatePlayer::Movement, false, false, false},
      {GameState::GameOver, StatePlayer::Finish, true, false, true},
      {GameState::EndPhase, StatePlayer::Movement, true, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    // In 0.1 s the racer covers at most 0.4 units, well short of the first hop's end at 1.9, so
    // the lack of floor does not start a fall by itself.
    PlayerManager& racer = StartRace(Vector3(0, 5, 0));  // no floor anywhere
    manager->gameState = c.state;
    // Set after StartRace, because Setup puts the racer back into Movement.
    racer.statePlayer = c.statePlayer;
    // Given to every case, so a racer that stands still does so because of its state and not for
    // want of a press.
    racer.keepWalking = true;
    if (c.falling) racer.StartFalling();
    Run(0.1f);
    const Vector3 at = racer.transform().position();
    const std::string label = ToString(c.state) + " falling " + std::to_string(c.falling);
    EXPECT_EQ(at.z > 0, c.advances) << label;
    EXPECT_EQ(at.y < 5, c.drops) << label;
    EXPECT_FLOAT_EQ(at.x, 0) << label;
    TearDown();
  }
}

TEST_F(PlayerManagerTest, AFloorJustBelowIsSnappedToInAnyState) {
  struct Case {
    float height;
    float expected;
  };
  // A floor 0.05 below is snapped to; one 0.3 below is too far. That racer stays at 0.3, as it has
  // not started falling and the Menu state does not move it.
  for (const Case c : {Case{0.05f, 0}, Case{0.3f, 0.3f}}) {
    SetUp();
    AddFloor(-5, 5);
    PlayerManager& racer = AddRacer();
    racer.Setup(Vector3(0, c.height, 0), "Ada", true);  // state stays Menu
    Run(0.1f);
    EXPECT_NEAR(racer.transform().position().y, c.expected, 1e-5f) << c.height;
    TearDown();
  }
}

TEST_F(PlayerManagerTest, AnExternalPushDecaysAndIsDroppedWhenWeak) {
  struct Case {
    float push;  // length after one frame's decay is push × (1 − 1/60)
    bool kept;
  };
  // Dividing by (1 - kFrame) undoes one frame's decay, so the lengths left are 0.3 and 0.4. The
  // first is dropped and the second kept, which puts the limit between them.
  for (const Case c : {Case{0.3f / (1 - kFrame), false}, Case{0.4f / (1 - kFrame), true}}) {
    SetUp();
    PlayerManager& racer = StartRace(Vector3(0, 5, 0));
    racer.AddExternalForce(Vector3(5, 0, 0));
    racer.AddExternalForce(Vector3(0, 0, c.push));  // replaces the first
    engine.Frame(kFrame);
    // The racer moves by the whole decayed length in the frame, not by length times frame time: a
    // remainder of 0.4 moves it 0.4 units.
    EXPECT_NEAR(racer.transform().position().z, c.kept ? c.push * (1 - kFrame) : 0, 1e-4f) << c.push;
    // Had the two pushes been added up, the first one would show here in x.
    EXPECT_FLOAT_EQ(racer.transform().position().x, 0) << c.push;
    TearDown();
  }
}

TEST_F(PlayerManagerTest, TheFinishingHopDecidesWhetherTheRacerWalksOn) {
  struct Case {
    bool automatic, falling, jumping, keepWalking;
    bool walks;
  };
  // Any one of the four flags is enough to walk on; only with all of them false does the racer
  // stop.
  const Case cases[] = {
      {false, false, false, false, false}, {true, false, false, false, true},
      {false, true, false, false, true},   {false, false, true, false, true},
      {false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SetUp();
    PlayerManager& racer = StartRace();
    parameters().moveAutomaticallyForward = c.automatic;
    racer.falling = c.falling;
    racer.jumping = c.jumping;
    racer.keepWalking = c.keepWalking;
    // Set to the opposite of the expected result, so the check passes only if the handler writes
    // the flag itself.
    racer.IsMoving = !c.walks;
    // Called directly, without a frame, so no animation time or other step can change the flags
    // first.
    racer.PlayerAnimatorOnOnFinishingJump();
    EXPECT_EQ(racer.IsMoving, c.walks);
    EXPECT_EQ(racer.playerAnimator->walk, c.walks);
    TearDown();
  }
}

}  // namespace
}  // namespace hop::testing

namespace hop::testing {
namespace {

class HopEffectTest : public RacerScene {};

// The notification lists are static and shared by all drivers, so hops of one racer must not be
// taken for another's, nor be lost when a later racer is set up.
TEST_F(HopEffectTest, EachRacerPuffsAtItsOwnHopsWhateverRacerWasSetUpLast) {
  PlayerManager& first = AddRacer("First");
  first.Setup(Vector3(-2, 0, 0), "Ada", true);
  PlayerManager& last = AddRacer("Last");
  last.Setup(Vector3(2, 0, 0), "Bo", true);
  // Only the racer set up first hops.
  last.playerAnimator->SetEnabled(false);
  // Both puffs are stopped and cleared first, so one that plays afterwards was started by a hop in
  // the run below.
  for (PlayerManager* racer : {&first, &last}) racer->ballVFX->Stop(true, StopMode::ClearParticles);
  Run(1.2f);
  EXPECT_TRUE(first.ballVFX->isPlaying()) << "the racer that hopped shows its puff";
  EXPECT_FALSE(last.ballVFX->isPlaying()) << "a racer that did not hop shows none";
  EXPECT_NEAR(first.ballVFX->transform().position().x, -2, 0.01f) << "the puff is at the racer that hopped";
}

TEST_F(HopEffectTest, AReleasedRacerStopsAtItsOwnHopEndNotAnothers) {
  AddFloor(-5, 100);
  manager->gameState = GameState::Game;
  PlayerManager& other = AddRacer("Other");
  other.Setup(Vector3(3, 0, 0), "Bo", true);
  other.DoPress();
  // A hop lasts half a second, so this puts the two racers 0.25 s apart.
  Run(kHopSeconds / 2);  // the other racer's hops end half a hop before this one's
  PlayerManager& racer = AddRacer("Racer");
  racer.Setup(Vector3(-3, 0, 0), "Ada", true);
  racer.DoPress();
  // At 1.1 s this racer is 2.2 hops in and the other 2.7. The other's hop ends 0.125 s after the
  // release, this one's 0.375 s after it. A check 0.25 s on falls between the two.
  Run(1 + 0.1f);  // two hops and a fifth of the third
  racer.DoRelease();
  // The other racer's hop ends first; this one walks on through it.
  Run(kHopSeconds / 2);
  EXPECT_TRUE(racer.IsMoving);
  EXPECT_TRUE(other.IsMoving);
  Run(kHopSeconds);
  EXPECT_FALSE(racer.IsMoving);
  // Stopped at 0.95 of its third hop: two units a hop.
  EXPECT_NEAR(racer.transform().position().z, 2 * 2.95f, 0.1f);
}

TEST_F(HopEffectTest, NoSpeedLinesForAPlayerWhoTurnedMotionOff) {
  SoundSettings::Set(SoundSettings::Switch::Motion, false);
  AddFloor(-5, 3);
  AddFloor(10, 30);
  // The first floor stops at z = 3, right at the trampoline, and the second hop would end near 3.9
  // over nothing. The jump carries the racer over the gap to the second floor, on which z = 15
  // lies.
  AddTrampoline(Vector3(0, 0.5f, 3), Vector3(0, 0, 15));
  PlayerManager& racer = AddRacer();
  racer.Setup(Vector3(0, 0, 0), "Ada", true);
  manager->gameState = GameState::Game;
  // Cleared after Setup and before the press, so lines found playing later come from the jump.
  camera->animeSpeedLines->Stop(true, StopMode::ClearParticles);
  racer.DoPress();
  // The trampoline at z = 3 is reached after about 0.75 s at four units a second, so 0.8 s ends
  // early in the jump.
  Run(0.8f);
  ASSERT_TRUE(racer.jumping) << "the jump itself is as ever";
  EXPECT_FALSE(camera->animeSpeedLines->isPlaying());
  // Put back because the setting is static and not part of the fixture's scene, so other tests
  // would meet it switched off.
  SoundSettings::Set(SoundSettings::Switch::Motion, true);
}

TEST_F(HopEffectTest, SpeedLinesFollowOnlyTheMainPlayersJumps) {
  for (const bool main : {true, false}) {
    SetUp();
    AddFloor(-5, 3);
    AddFloor(10, 30);
    AddTrampoline(Vector3(0, 0.5f, 3), Vector3(0, 0, 15));
    PlayerManager& racer = AddRacer();
    racer.Setup(Vector3(0, 0, 0), "Ada", true);
    // Changed after Setup, so both cases share the same set-up and differ only in this flag.
    racer.isMainPlayer = main;  // an opponent, without its controller
    manager->gameState = GameState::Game;
    camera->animeSpeedLines->Stop(true, StopMode::ClearParticles);
    racer.DoPress();
    Run(0.8f);
    ASSERT_TRUE(racer.jumping) << main;
    EXPECT_EQ(camera->animeSpeedLines->isPlaying(), main);
    if (!main) {
      // Started by hand, since the opponent's own jump starts none. If its landing stopped the
      // lines, it would cut off those of a main player still in the air.
      camera->animeSpeedLines->Play();  // as for a jump of the main player's at the same time
      RunUntilLanded(racer);
      EXPECT_TRUE(camera->animeSpeedLines->isPlaying()) << "an opponent's landing leaves them be";
    }
    TearDown();
  }
}

}  // namespace
}  // namespace hop::testing
