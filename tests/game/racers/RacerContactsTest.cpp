// The racer's contacts with coins, obstacles, checkpoints and the exit, and
// the model's contact with trampolines, met through the physics step: racers
// are moving bodies placed onto small trigger volumes built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/IABehaviour.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/input/PlayerInput.h"
#include "game/look/CameraFollow.h"
#include "game/racers/Character.h"
#include "game/racers/Checkpoint.h"
#include "game/racers/Collectable.h"
#include "game/racers/Obstacle.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/racers/Trampoline.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Label3D.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// Counts activations; the base behaviour decides whether it has fired.
struct CountingObstacle : Obstacle {
  int activations = 0;
  // The base call has to stay: it sets alreadyFired for a one-use obstacle, which is what holds
  // back the second contact.
  void Activate() override {
    ++activations;
    Obstacle::Activate();
  }
};

// A place on the course far from every volume.
const Vector3 kAway{0, 0, -100};

class RacerContactsTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The director's progress bar needs a level; its operations do not.
    director.SetEnabled(false);
    // The lists are static and shared by all racers, so listeners from an earlier test are removed
    // before any racer is made.
    PlayerAnimator::OnNewJump.Clear();
    PlayerAnimator::OnFinishingJump.Clear();
    SetState(GameState::Game);
  }
  void TearDown() override {
    PlayerAnimator::OnNewJump.Clear();
    PlayerAnimator::OnFinishingJump.Clear();
    EngineFixture::TearDown();
  }

  // Goes through the global instance, the same one the contacts consult, so a change applies to
  // all racers at once.
  static void SetState(GameState state) { GameManager::instance->gameState = state; }

  // A racer as its set-up leaves it, with a model child, placed away from
  // every volume. It stays out of its motion step (Waiting) so that only the
  // test moves it.
  PlayerManager& MakeRacer(const std::string& name, bool isMainPlayer) {
    SceneObject& o = engine.ActiveScene().CreateObject(name);
    o.AddComponent<KinematicBody>();
    o.AddComponent<SphereCollider>().radius = 0.25f;
    PlayerManager& racer = o.AddComponent<PlayerManager>();
    racer.isMainPlayer = isMainPlayer;
    racer.playerAnimator = Handle<PlayerAnimator>(o.AddComponent<PlayerAnimator>());
    racer.nameText = Handle<Label3D>(Child(o, "name").AddComponent<Label3D>());
    ParticleEffect& fx = Child(o, "coin fx").AddComponent<ParticleEffect>();
    // Stopped and emptied here, so that a playing effect later proves that a coin was collected.
    fx.Stop(true, StopMode::ClearParticles);
    racer.collectableFX = Handle<ParticleEffect>(fx);
    racer.ballVFX = Handle<ParticleEffect>(Child(o, "hop fx").AddComponent<ParticleEffect>());
    racer.trampolineVFX = Handle<ParticleEffect>(Child(o, "trampoline fx").AddComponent<ParticleEffect>());
    racer.gameParameters = Handle<GameParameters>(GameParameters::Instance());

    SceneObject& model = Child(o, "model");
    // The racer's sphere reaches from -0.25 to 0.25 in height and the model's from 0.35 to 0.85.
    // They do not overlap, so a volume can be placed where only one of them meets it.
    model.transform().localPosition = Vector3(0, 0.6f, 0);
    model.AddComponent<SphereCollider>().radius = 0.25f;
    Character& character = model.AddComponent<Character>();
    character.animator = Handle<AnimationStateMachine>(
        model.AddComponent<AnimationStateMachine>(AnimationGraph::Load("Animations/Character000")));
    character.ballFallingVFX =
        Handle<ParticleEffect>(Child(model, "falling fx").AddComponent<ParticleEffect>());
    character.Setup(racer);
    racer.model = Handle<Character>(character);
    // Setup empties the shared new-hop list, so making another racer also drops the new-hop
    // listeners of those made before it.
    racer.playerAnimator->Setup(character.animator);

    // A racer gets one kind of controller: input for the main player, the computer's behaviour for
    // an opponent. The exit test reads the opponent's controller to see it finish.
    if (isMainPlayer) {
      racer.playerInput = Handle<PlayerInput>(o.AddComponent<PlayerInput>());
    } else {
      IABehaviour& ai = o.AddComponent<IABehaviour>();
      ai.playerManager = Handle<PlayerManager>(racer);
      racer.iABehabiour = Handle<IABehaviour>(ai);
    }
    racer.transform().SetPosition(kAway);
    director.players.emplace_back(&racer);
    return racer;
  }

  // A trigger volume with a tag, one unit wide, centred at `at`.
  SceneObject& MakeVolume(const std::string& tag, const Vector3& at, const Vector3& size = Vector3(1)) {
    SceneObject& o = engine.ActiveScene().CreateObject(tag);
    o.tag = tag;
    o.transform().SetPosition(at);
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.size = size;
    // As a trigger the volume reports the contact without standing in the racer's way.
    box.isTrigger = true;
    return o;
  }

  SceneObject& Child(SceneObject& parent, const std::string& name) {
    return engine.ActiveScene().CreateObject(name, &parent.transform());
  }

  // Puts the racer at `at` and runs a frame (with its physics steps).
  void Touch(PlayerManager& racer, const Vector3& at) {
    racer.transform().SetPosition(at);
    engine.Frame(kFrame);
  }
  // Touches, then leaves, so that the next touch is a new meeting.
  void TouchAndLeave(PlayerManager& racer, const Vector3& at) {
    Touch(racer, at);
    Touch(racer, kAway);
  }

  // These are built with the fixture, before SetUp runs, because SetUp already uses the director
  // and the global GameManager instance. The object comes first, since both components are added
  // to it.
  SceneObject& flow = engine.ActiveScene().CreateObject("flow");
  GameManager& gameManager = flow.AddComponent<GameManager>();
  GameDirector& director = flow.AddComponent<GameDirector>();
};

TEST_F(RacerContactsTest, ACoinGoesToTheFirstRacerAndOnlyTheMainPlayersCoinsCount) {
  struct Case {
    bool mainPlayerFirst;
    // The racer that arrives first gets one coin in either case. The race total grows by the
    // coin's value of 7 only when that racer is the main player, and stays 0 for an opponent.
    int mainCoins, opponentCoins, raceTotal;
  } cases[] = {{true, 1, 0, 7}, {false, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainPlayerFirst ? "main player first" : "opponent first");
    // The director lives on through both cases, so its total is put back to 0 before each.
    director.amountCollectable = 0;
    PlayerManager& main = MakeRacer("main", true);
    PlayerManager& opponent = MakeRacer("opponent", false);
    SceneObject& coin = MakeVolume("Collectable", Vector3(0, 0, 5));
    coin.AddComponent<Collectable>().collectableValue = 7;

    TouchAndLeave(c.mainPlayerFirst ? main : opponent, Vector3(0, 0, 5));
    // Taking the coin switches its object off, which is why the second racer finds nothing at the
    // same place.
    EXPECT_FALSE(coin.activeSelf());
    TouchAndLeave(c.mainPlayerFirst ? opponent : main, Vector3(0, 0, 5));

    EXPECT_EQ(main.collectablesAmount, c.mainCoins);
    EXPECT_EQ(opponent.collectablesAmount, c.opponentCoins);
    EXPECT_EQ(director.amountCollectable, c.raceTotal);
    EXPECT_TRUE((c.mainPlayerFirst ? main : opponent).collectableFX->isPlaying());
    coin.GetComponent<Collectable>()->Setup();
    EXPECT_TRUE(coin.activeSelf());  // back for the next race
    Destroy(main.object());
    Destroy(opponent.object());
    Destroy(coin);
    // Runs a frame so that the destroyed racers and coin are gone before the next case puts new
    // ones in the same places.
    engine.Frame(kFrame);
  }
}

TEST_F(RacerContactsTest, CoinsCountOneEachAndAddTheirValues) {
  PlayerManager& main = MakeRacer("main", true);
  const int values[] = {3, 5, 1};
  for (int i = 0; i < 3; ++i)
    MakeVolume("Collectable", Vector3(0, 0, 5.0f + 2 * i)).AddComponent<Collectable>().collectableValue =
        values[i];
  // The coins are 2 apart and 1 wide, so each touch leaves one volume and enters the next, with no
  // need to go away in between. The racer counts 3 coins, while the director adds the values: 3 +
  // 5 + 1 = 9.
  for (int i = 0; i < 3; ++i) Touch(main, Vector3(0, 0, 5.0f + 2 * i));
  EXPECT_EQ(main.collectablesAmount, 3);
  EXPECT_EQ(director.amountCollectable, 9);
}

TEST_F(RacerContactsTest, AOneUseObstacleFiresOnceAndAnotherAtEveryContact) {
  struct Case {
    bool isOneUse;
    int activations;
  } cases[] = {{true, 1}, {false, 2}};
  // An opponent is enough here, since obstacles fire for any racer and not just the main player.
  PlayerManager& racer = MakeRacer("racer", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isOneUse);
    SceneObject& o = MakeVolume("Obstacle", Vector3(0, 0, 5));
    CountingObstacle& obstacle = o.AddComponent<CountingObstacle>();
    obstacle.isOneUse = c.isOneUse;
    obstacle.Setup();
    // Two separate meetings: a one-use obstacle is activated by the first only, any other by both.
    // Without leaving in between, the second touch would not be a new contact.
    TouchAndLeave(racer, Vector3(0, 0, 5));
    TouchAndLeave(racer, Vector3(0, 0, 5));
    EXPECT_EQ(obstacle.activations, c.activations);
    obstacle.Setup();
    EXPECT_FALSE(obstacle.alreadyFired);
    Destroy(o);
  }
  // A volume tagged as an obstacle without one is passed by.
  Log::Clear();
  // The tag alone does not promise an Obstacle component, so the contact has to cope with finding
  // none and log no error.
  MakeVolume("Obstacle", Vector3(0, 0, 8));
  TouchAndLeave(racer, Vector3(0, 0, 8));
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(RacerContactsTest, ACheckpointRecordsTheRacersSideAndHeightAndItsOwnDistance) {
  PlayerManager& racer = MakeRacer("racer", false);
  // The starting value differs from the expected one in all three coordinates, so each must have
  // been written by the contact.
  racer.lastCheckpoint = Vector3(1, 2, 3);
  MakeVolume("Checkpoint", Vector3(0, 0, 10), Vector3(20, 6, 1)).AddComponent<Checkpoint>();
  // The racer is off centre but still inside the volume, which reaches from 9.5 to 10.5 along the
  // course. Side 8 and height 1.5 come from the racer, while the distance is the checkpoint's 10
  // and not the racer's 10.3.
  Touch(racer, Vector3(8, 1.5f, 10.3f));
  EXPECT_EQ(racer.lastCheckpoint, Vector3(8, 1.5f, 10));
}

TEST_F(RacerContactsTest, OutsideARaceContactsDoNothingButTrampolinesStillJump) {
  for (const GameState state : {GameState::Menu, GameState::GameOver, GameState::EndPhase}) {
    SCOPED_TRACE(ToString(state));
    SetState(state);
    PlayerManager& main = MakeRacer("main", true);
    SceneObject& coin = MakeVolume("Collectable", Vector3(0, 0, 5));
    coin.AddComponent<Collectable>();
    SceneObject& checkpoint = MakeVolume("Checkpoint", Vector3(0, 0, 8));
    checkpoint.AddComponent<Checkpoint>();
    SceneObject& exit = MakeVolume("Exit", Vector3(0, 0, 11));
    // Visits the coin, the checkpoint and the exit in turn. In a race they would switch the coin
    // off, store a checkpoint at z = 8 and add the racer to the arrival order; here the values
    // must stay as they were.
    for (const float z : {5.0f, 8.0f, 11.0f}) TouchAndLeave(main, Vector3(0, 0, z));
    EXPECT_TRUE(coin.activeSelf());
    EXPECT_EQ(main.collectablesAmount, 0);
    EXPECT_EQ(main.lastCheckpoint, Vector3(0, 0, 0));
    EXPECT_TRUE(director.listPositionPlayer().empty());
    EXPECT_NE(main.statePlayer, PlayerManager::StatePlayer::Finish);
    for (SceneObject* o : {&main.object(), &coin, &checkpoint, &exit}) Destroy(*o);
    // The states share one scene, so the objects of this round must be gone before the next round
    // places new ones at the same spots.
    engine.Frame(kFrame);
  }
}

TEST_F(RacerContactsTest, RacersEnterTheArrivalOrderAsTheyReachTheExit) {
  PlayerManager& main = MakeRacer("main", true);
  PlayerManager& first = MakeRacer("first", false);
  PlayerManager& second = MakeRacer("second", false);
  // The exit is 20 units wide, so the three racers can stand in it side by side at -3, 0 and 3.
  // Each stays inside after arriving, and staying must not enter it a second time.
  MakeVolume("Exit", Vector3(0, 0, 20), Vector3(20, 4, 1));

  Touch(first, Vector3(-3, 0, 20));
  Touch(second, Vector3(3, 0, 20));
  EXPECT_EQ(gameManager.gameState, GameState::Game);  // opponents do not end the race
  EXPECT_TRUE(first.iABehabiour->stateMovement == IABehaviour::StateMovement::Finish);
  // Arriving as the main player both adds the racer to the order and ends the race. It must be
  // ranked before the state changes, because arrivals after the race are ignored.
  Touch(main, Vector3(0, 0, 20));

  const std::vector<Handle<PlayerManager>> expected = {
      Handle<PlayerManager>(first), Handle<PlayerManager>(second), Handle<PlayerManager>(main)};
  EXPECT_EQ(director.listPositionPlayer(), expected);
  EXPECT_EQ(main.statePlayer, PlayerManager::StatePlayer::Finish);
  EXPECT_EQ(gameManager.gameState, GameState::GameOver);
  // Once the race is over, a later arrival is not ranked.
  Touch(first, kAway);
  // Going away and coming back makes this a new contact, so it is the GameOver state that keeps
  // the list at three and not the lack of a meeting.
  Touch(first, Vector3(-3, 0, 20));
  EXPECT_EQ(director.listPositionPlayer().size(), 3u);
}

TEST_F(RacerContactsTest, AtTheExitTheModelTurnsSettlesAndCelebrates) {
  struct Case {
    // A yaw above 0 turns to 30; a yaw of 0 turns to -30, which reads back as 330. Since angles
    // are read in [0, 360), 350 counts as above 0 and also ends at 30, not as -10.
    float yaw, turnedTo;  // local yaw in [0, 360)
  } cases[] = {{0, 330}, {90, 30}, {350, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    SetState(GameState::Game);
    // An opponent is used because its arrival does not end the race.
    PlayerManager& racer = MakeRacer("racer", false);
    SceneObject& exit = MakeVolume("Exit", Vector3(0, 0, 20));
    Transform& model = racer.model->transform();
    model.SetLocalEulerAngles(Vector3(0, c.yaw, 0));
    Touch(racer, Vector3(0, 0, 20));
    EXPECT_EQ(racer.statePlayer, PlayerManager::StatePlayer::Finish);
    EXPECT_FALSE(racer.nameText->object().activeSelf());
    // The turn and the drop of the model from its height of 0.6 to 0 must both be complete after
    // this time.
    Run(1.1f);
    EXPECT_NEAR(model.localEulerAngles().y, c.turnedTo, 0.01f);
    EXPECT_NEAR(model.localPosition.y, 0, 1e-4f);
    const AnimationStateMachine& machine = *racer.model->animator;
    // The victory state may still be blending in, so it is accepted as either the current or the
    // next state.
    EXPECT_TRUE(machine.CurrentStateInfo(0).IsName("Victory") || machine.NextStateInfo(0).IsName("Victory"));
    Destroy(racer.object());
    Destroy(exit);
    engine.Frame(kFrame);
  }
}

TEST_F(RacerContactsTest, TheModelMeetingATrampolineStartsAJumpInAnyState) {
  SceneObject& camera = engine.ActiveScene().CreateObject("camera");
  CameraFollow& rig = camera.AddComponent<CameraFollow>();
  rig.animeSpeedLines = Handle<ParticleEffect>(Child(camera, "straight").AddComponent<ParticleEffect>());
  rig.animeSpeedLinesRight = Handle<ParticleEffect>(Child(camera, "right").AddComponent<ParticleEffect>());
  rig.animeSpeedLinesLeft = Handle<ParticleEffect>(Child(camera, "left").AddComponent<ParticleEffect>());

  // The same jump is expected before, during and after a race, so it must not depend on the game
  // state as the other contacts do.
  for (const GameState state : {GameState::Menu, GameState::Game, GameState::GameOver}) {
    SCOPED_TRACE(ToString(state));
    SetState(state);
    PlayerManager& racer = MakeRacer("racer", false);
    // Only the model, which rides above the racer, reaches this volume.
    SceneObject& o = MakeVolume("Trampoline", Vector3(0, 0.6f, 5), Vector3(1, 0.3f, 1));
    Trampoline& trampoline = o.AddComponent<Trampoline>();
    trampoline.animator = Handle<AnimationStateMachine>(
        o.AddComponent<AnimationStateMachine>(AnimationGraph::Load("Animations/Trampoline")));
    // The trampoline holds only a handle to this transform, so the landing object has to stay
    // alive until the jump is over.
    SceneObject& landing = engine.ActiveScene().CreateObject("landing");
    landing.transform().SetPosition(Vector3(0, 0, 15));
    trampoline.jumpDestination = Handle<Transform>(landing.transform());

    // The volume reaches from 0.45 to 0.75 in height: the racer's own sphere ends at 0.25 below
    // it, while the model's passes through it. The contact must mark the racer as jumping within
    // this same frame.
    Touch(racer, Vector3(0, 0, 5));
    EXPECT_TRUE(racer.jumping);
    // The extra 0.2 s lets the jump end even though frames do not line up exactly with its
    // duration.
    Run(racer.gameParameters->trampolineJumpDuration + 0.2f);
    // The racer must land on the destination itself, 10 units on from the trampoline, and be free
    // to hop again afterwards.
    EXPECT_LT(glm::distance(racer.transform().position(), Vector3(0, 0, 15)), 1e-3f);
    EXPECT_FALSE(racer.jumping);
    // The landing object goes only now, once the jump that needed it has ended.
    for (SceneObject* gone : {&racer.object(), &o, &landing}) Destroy(*gone);
    engine.Frame(kFrame);
  }
}

}  // namespace
}  // namespace hop
