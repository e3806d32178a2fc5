#include "game/ai/IABehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "game/ai/HelpAIPoint.h"
#include "game/common/BrivantUtils.h"
#include "game/common/CollectionExtensions.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/flow/LevelManager.h"
#include "game/racers/PlayerManager.h"
#include "platform/core/Errors.h"
#include "platform/maths/Portable.h"
#include "platform/maths/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace hop {

namespace {

const Vector3 kUp{0, 1, 0};
// Coins are looked for in a sphere of this radius, this far ahead.
constexpr float kLookAhead = 8;
// A coin is blocked when a sphere this wide, swept from it towards the
// racer, meets a racer short of the last kSweepShortfall units.
constexpr float kSweepRadius = 1;
constexpr float kSweepShortfall = 2;
constexpr float kMaxCoinAngle = 45;
// The target counts as reached this close on the horizontal plane.
constexpr float kReachDistance = 3;

// The signed steering angle from the racer's forward axis to a point, on
// the horizontal plane: a target dead ahead gives 0 whatever its height.
float SteeringAngle(const Vector3& forward, const Vector3& toPoint) {
  return Vec::SignedAngle(Vector3(forward.x, 0, forward.z), Vector3(toPoint.x, 0, toPoint.z), kUp);
}

// A point drawn uniformly inside the unit disc.
Vector2 InsideUnitCircle() {
  const float radius = std::sqrt(Random::Value());
  const float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
  return {radius * Portable::Cos(angle), radius * Portable::Sin(angle)};
}

Handle<HelpAIPoint> LevelStart() { return GameDirector::instance->currentLevel().startingPoint; }

}  // namespace

void IABehaviour::Setup(PlayerManager& player) {
  playerManager = Handle<PlayerManager>(player);
  StartBehaviour(true);
}

void IABehaviour::DrawProfile(std::int32_t tier) {
  const GameParameters& parameters = GameParameters::Instance();
  const float t = static_cast<float>(std::max(tier, 0));
  const auto index = static_cast<std::size_t>(std::max(tier, 0));
  const float shift = index < parameters.iaTempoMaxByTier.size()
                          ? parameters.iaTempoMaxByTier[index] - parameters.iaTempoMax
                          : t * parameters.iaTempoPerTier;
  const float tempo = Random::Range(parameters.iaTempoMin, parameters.iaTempoMax) + shift;
  playerManager->tempo = std::max(0.1f, 1 + tempo);
  skill =
      std::clamp(Random::Range(parameters.iaSkillMin, parameters.iaSkillMax) + t * parameters.iaSkillPerTier,
                 0.0f, 1.0f);
}

void IABehaviour::StartBehaviour(bool withDelay) {
  stateMovement = StateMovement::Target;
  steering_ = false;
  behaviourSequence = GameManager::instance->StartSequence(Behaviour(withDelay));
  // The sequence's first step only waits, so this is set before it is read.
  nextHelpAIPoint = LevelStart();
}

void IABehaviour::GoCheckpoint() { nextTarget = FindNextTarget(); }

void IABehaviour::Finish() {
  playerManager->DoRelease();
  GameManager::instance->StopSequence(behaviourSequence);
  stateMovement = StateMovement::Finish;
  steering_ = false;
}

bool IABehaviour::SteerNow() {
  if (!steering_ || stateMovement == StateMovement::Finish || !playerManager) return false;
  SteeringStep();
  return true;
}

void IABehaviour::OnDestroyed() {
  if (GameManager::instance) GameManager::instance->StopSequence(behaviourSequence);
}

Sequence IABehaviour::Behaviour(bool withDelay) {
  // Hosted on the game manager, the sequence may outlive this component.
  const Handle<IABehaviour> self(this);
  if (withDelay) {
    // The opponent's own start delay, drawn at set-up and counted from the
    // start signal's GO, as the whole field's start is.
    const GameParameters& parameters = GameParameters::Instance();
    const bool firstRace = GameDirector::instance && GameDirector::instance->racesSetUp() == 1;
    const float delay =
        (firstRace ? parameters.iaInitTimeFirstRace : parameters.iaInitTime) * Random::Range(0.8f, 1.2f);
    while (GameManager::instance->gameState != GameState::Game) co_await NextFrame();
    co_await Seconds(delay);
  } else
    co_await NextFrame();
  self->nextTarget = self->FindNextTarget();
  self->playerManager->DoPress();
  // From now on the racer's motion step asks for the steering (SteerNow).
  self->steering_ = true;
}

void IABehaviour::SteeringStep() {
  PlayerManager& racer = *playerManager;
  const Vector3 position = racer.transform().position();
  const Vector3 forward = racer.transform().forward();
  float angle = SteeringAngle(forward, nextTarget - position);

  const LayerManager& layers = LayerManager::Instance();
  const float targetDistance = BrivantUtils::Distance2D(position, nextTarget);
  const Vector3* nearest = nullptr;
  float nearestSquared = std::numeric_limits<float>::infinity();
  std::vector<Vector3> coins;
  for (const Handle<Collider>& coin :
       Physics::OverlapSphere(position + kLookAhead * forward, kLookAhead, layers.collectableMask))
    coins.push_back(coin->transform().position());
  for (const Vector3& coin : coins) {
    // Behind the racer, or beyond the target.
    if (coin.z < position.z || targetDistance < BrivantUtils::Distance2D(position, coin)) continue;
    if (Vec::Angle(forward, coin - position) > kMaxCoinAngle) continue;
    const Vector3 toRacer = position - coin;
    const float squared = glm::dot(toRacer, toRacer);
    // Only a coin nearer than the best so far needs its way checked.
    if (!(squared < nearestSquared)) continue;
    const float length = glm::length(toRacer);
    if (Physics::SphereCast(coin, kSweepRadius, toRacer / length, length - kSweepShortfall,
                            layers.playerMask))
      continue;
    nearestSquared = squared;
    nearest = &coin;
  }
  if (nearest) angle = SteeringAngle(forward, *nearest - position);

  racer.DoDrag(Vector2(angle * GameParameters::Instance().iaSpeedX / 180, 0));
  // An aim passed by more than the reach distance (a coin drew the racer
  // aside, or a trampoline threw it past) would be steered at backwards for
  // the rest of the race: once it is behind the racer it counts as reached.
  const Vector3 toTarget = nextTarget - position;
  const bool behind = toTarget.x * forward.x + toTarget.z * forward.z < 0;
  if (BrivantUtils::Distance2D(nextTarget, position) < kReachDistance || behind)
    nextTarget = FindNextTarget();
}

Vector3 IABehaviour::FindNextTarget() {
  if (!nextHelpAIPoint) nextHelpAIPoint = LevelStart();
  // A working copy: the level's graph never changes.
  std::vector<Handle<HelpAIPoint>> candidates = nextHelpAIPoint->nextPoints;
  // A skilled opponent knows the way: it takes the likeliest one.
  if (candidates.size() > 1 && skill > 0 && Random::Value() < skill) {
    Handle<HelpAIPoint> best = candidates.front();
    for (const Handle<HelpAIPoint>& c : candidates)
      if (c->alternativeProbability > best->alternativeProbability) best = c;
    candidates = {best};
  } else {
    for (auto i = static_cast<long long>(candidates.size()) - 1; i >= 0; --i)
      if (!BrivantUtils::Lotery(At(candidates, i)->alternativeProbability))
        candidates.erase(candidates.begin() + i);
  }
  if (candidates.empty()) return nextTarget;

  nextHelpAIPoint = *CollectionExtensions::PickRandom(candidates);
  const Vector3 point = nextHelpAIPoint->transform().position();
  const Vector2 offset = HelpAIPoint::kTargetRadius * InsideUnitCircle();
  return {point.x + offset.x, point.y, point.z + offset.y};
}

}  // namespace hop
