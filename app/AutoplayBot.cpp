#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/ai/HelpAIPoint.h"
#include "game/common/BrivantUtils.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/racers/GhostRacer.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/racers/Trampoline.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelTransitions.h"
#include "game/ui/PanelWardrobe.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/maths/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiRect.h"

namespace hop {
namespace {

constexpr int kSteerFinger = 0;
constexpr int kTapFinger = 7;
constexpr int kTapFrames = 3;         // down, up, one frame to settle
constexpr float kLiftEvery = 4.0f;    // seconds between lifts of the finger
constexpr float kRestSeconds = 0.7f;  // how long a resting finger stays up
constexpr int kRestsPerRace = 0;
constexpr float kLookAhead = 200.0f;      // units of course the bot looks along before a rest
constexpr float kMaxSideSpeed = 6.0f;     // units per second the bot asks for
constexpr float kFullSteerAngle = 20.0f;  // degrees off the target at which it asks for all of it
constexpr float kReachDistance = 5.0f;    // a guide point this close is passed
constexpr float kRecentreOffset = 0.3f;   // of the screen width
constexpr int kGiveUpFrames = 600;        // frames to wait for a button before calling it a fault
// Reaction after the race shows: a person, and one who is slow off the mark.
constexpr float kReactionMin = 0.3f, kReactionMax = 0.5f;
constexpr float kLateReaction = 1.0f;
// A trampoline pays when it carries the racer at least this far; the human
// notices such a one with this chance, this far ahead at most.
constexpr float kPayingCarry = 8.0f;
constexpr float kNoticeChance = 0.85f;
constexpr float kPadLookAhead = 30.0f;
// Coins the human steers to: this far ahead at most, within this angle.
constexpr float kCoinLookAhead = 12.0f;
constexpr float kCoinAngle = 30.0f;
// The expert reacts this soon after the race shows.
constexpr float kExpertReaction = 0.15f;
// The careful bot lifts after a random while of holding (mean seconds),
// for a random rest.
constexpr float kCarefulLiftMean = 3.0f;
constexpr float kCarefulRestMin = 0.2f, kCarefulRestMax = 0.9f;
// A new leader counts once it is this far ahead of the old one.
constexpr float kLeadMargin = 0.5f;
// A racer is looked for this many line segments ahead of where it was.
constexpr std::size_t kSegmentsAhead = 6;

GameState State() { return GameManager::instance->gameState; }

Vector2 Centre(const Component& c) {
  const auto rect = c.GetComponent<UiRect>();
  if (!rect) return {Screen::width() / 2.0f, Screen::height() / 2.0f};
  const Rect r = rect->screenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

std::string NameOf(const PlayerManager& racer) {
  return racer.nameText ? racer.nameText->text : racer.object().name;
}

// The race shows once the loading veil over it has mostly faded.
bool RaceVisible() {
  const Handle<PanelTransitions>& loading = MenuDirector::instance->panelLoading;
  if (!loading || !loading->object().activeInHierarchy()) return true;
  return loading->panelFade && loading->panelFade->alpha < 0.5f;
}

// A point on the horizontal plane, in a racer's own frame: x to its right, z ahead.
Vector2 InRacerFrame(const PlayerManager& me, const Vector3& point) {
  const Vector3 d = point - me.transform().position();
  const Vector3 f = me.transform().forward(), r = me.transform().right();
  return {d.x * r.x + d.z * r.z, d.x * f.x + d.z * f.z};
}

}  // namespace

std::optional<BotKind> BotKindFromName(const std::string& name) {
  for (BotKind kind :
       {BotKind::Human, BotKind::Hold, BotKind::Late, BotKind::Expert, BotKind::Careful, BotKind::Watch})
    if (name == ToString(kind)) return kind;
  return std::nullopt;
}

const char* ToString(BotKind kind) {
  switch (kind) {
    case BotKind::Human:
      return "human";
    case BotKind::Hold:
      return "hold";
    case BotKind::Late:
      return "late";
    case BotKind::Expert:
      return "expert";
    case BotKind::Careful:
      return "careful";
    case BotKind::Watch:
      return "watch";
  }
  return "human";
}

AutoplayBot::AutoplayBot(std::optional<std::string> name, BotKind kind, std::uint64_t seed)
    : name_(std::move(name)), kind_(kind), random_(seed ^ 0xB07B07B07B07B07Bull) {}

Button* AutoplayBot::FindButton(const char* name) const {
  for (auto& b : Engine::Get().FindAll<Button>())
    if (b->IsRunning() && b->interactable && b->object().name.find(name) != std::string::npos) return b.Raw();
  return nullptr;
}

void AutoplayBot::Tap(Button& button) {
  Input::FingerDown(kTapFinger, Centre(button));
  tapFrames_ = kTapFrames;
}

void AutoplayBot::BeforeFrame() {
  // A tap: the finger goes down, lifts a frame later, and the bot waits one
  // more frame so the lift is reported before anything else is touched.
  if (tapFrames_ > 0) {
    if (--tapFrames_ == 1) Input::FingerUp(kTapFinger);
    return;
  }
  if (!GameManager::instance) return;
  Engine& engine = Engine::Get();
  ++waitFrames_;
  switch (phase_) {
    case Phase::WaitMenu:
      if (MenuDirector::instance && State() == GameState::Menu && !engine.FindScene("0-Splash")) {
        phase_ = name_ ? Phase::Rename : Phase::StartRace;
        waitFrames_ = 0;
      }
      break;
    case Phase::Rename: {
      TextField& field = *MenuDirector::instance->panelMenu->inputName;
      if (!field.isFocused()) {
        Input::FingerDown(kTapFinger, Centre(field));
        tapFrames_ = kTapFrames;
      } else {
        // Select everything typed so far, then type the new name.
        for (std::size_t i = 0; i < field.text().size(); ++i) TextInput::Backspace();
        TextInput::Type(*name_);
        TextInput::Submit();
        phase_ = Phase::StartRace;
        waitFrames_ = 0;
      }
      break;
    }
    case Phase::StartRace: {
      // The daily race's button is not interactable once the day's race is run.
      Button* dailyButton = daily && racesDone() == 0 ? FindButton("ButtonDaily") : nullptr;
      if (Button* play = dailyButton ? dailyButton : FindButton("Play")) {
        Tap(*play);
        phase_ = Phase::WaitRace;
        waitFrames_ = 0;
      } else if (waitFrames_ > kGiveUpFrames) {
        // A menu without its Play button is a fault the report must show.
        Log::Error("autoplay: the menu shows no Play button; starting the race directly");
        GameDirector::instance->Setup();
        phase_ = Phase::WaitRace;
        waitFrames_ = 0;
      }
      break;
    }
    case Phase::WaitRace:
      break;
    case Phase::Racing:
      // A replay's fingers are the record's.
      if (replaying || GameDirector::instance->players.empty()) break;
      Steer(*GameDirector::instance->players[0]);
      break;
    case Phase::WaitResult:
      if (Button* next = FindButton("Next")) {
        if (buys && !shopped_) {
          phase_ = Phase::Shop;
          shopStep_ = 0;
          waitFrames_ = 0;
          ShopStep();
          break;
        }
        Tap(*next);
        phase_ = Phase::WaitRace;
        waitFrames_ = 0;
      } else if (waitFrames_ > kGiveUpFrames) {
        Log::Error("autoplay: no next-race button appeared after the race; starting the next race directly");
        GameDirector::instance->Setup();
        phase_ = Phase::WaitRace;
        waitFrames_ = 0;
      }
      break;
    case Phase::Shop:
      ShopStep();
      break;
    case Phase::NextRace:
      break;
  }
}

void AutoplayBot::ShopStep() {
  // Each step waits for what the tap before brought to settle (a panel's fade).
  constexpr int kSettleFrames = 20;
  if (shopStep_ > 0 && waitFrames_ < kSettleFrames) return;
  waitFrames_ = 0;
  PlayerDirector& profile = *PlayerDirector::instance;
  const auto done = [this] {
    shopped_ = true;
    phase_ = Phase::WaitResult;
  };
  switch (shopStep_++) {
    case 0:
      if (Button* open = FindButton("ButtonWardrobe"))
        Tap(*open);
      else
        done();
      return;
    case 1: {
      // The cheapest item it can have, as a player reads the prices.
      const WardrobeItem* cheapest = nullptr;
      for (const WardrobeItem& item : WardrobeItems::All())
        if (!profile.progress.wardrobe.Owns(item.id) && item.price <= profile.coins &&
            item.stars <= profile.progress.TotalStars() && (!cheapest || item.price < cheapest->price))
          cheapest = &item;
      Button* cell = cheapest ? FindButton((std::string("Item ") + cheapest->id).c_str()) : nullptr;
      if (!cell) {
        shopStep_ = 3;  // nothing to buy: close the wardrobe
        ShopStep();
        return;
      }
      shopItem_ = cheapest->id;
      coinsBefore_ = profile.coins;
      Tap(*cell);
      return;
    }
    case 2:
      if (Button* buy = FindButton("ButtonBuy")) Tap(*buy);
      return;
    case 3: {
      if (!shopItem_.empty() && profile.progress.wardrobe.Owns(shopItem_) && !races_.empty()) {
        races_.back().bought = shopItem_;
        races_.back().spent = coinsBefore_ - profile.coins;
      }
      shopItem_.clear();
      const auto shop = Engine::Get().FindFirst<PanelWardrobe>();
      Transform* close = shop ? shop->transform().Find("ButtonClose") : nullptr;
      if (close) Tap(*close->object().GetComponent<Button>());
      return;
    }
    default:
      done();
  }
}

bool AutoplayBot::OpponentsDone() const {
  const GameDirector& director = *GameDirector::instance;
  const auto& order = director.listPositionPlayer();
  const float floorOut = GameParameters::Instance().gameOverHeight;
  for (std::size_t i = 1; i < director.players.size(); ++i) {
    const PlayerManager* racer = director.players[i].Raw();
    const bool arrived = std::any_of(order.begin(), order.end(), [&](auto& r) { return r.Raw() == racer; });
    if (!arrived && racer->transform().position().y >= floorOut) return false;
  }
  return true;
}

bool AutoplayBot::Reacted() {
  const double now = Engine::Get().time();
  switch (kind_) {
    case BotKind::Hold:
      return true;
    case BotKind::Watch:
      return false;
    case BotKind::Human:
    case BotKind::Late:
    case BotKind::Expert:
    case BotKind::Careful:
      break;
  }
  if (visibleAt_ < 0) {
    if (!RaceVisible()) return false;
    visibleAt_ = now;
  }
  return now - visibleAt_ >= reaction_;
}

void AutoplayBot::Steer(PlayerManager& me) {
  const float w = static_cast<float>(Screen::width());
  // The bot runs between frames: the whole last frame's time.
  const float dt = Engine::Get().frameTime();
  if (!fingerDown_ && !Reacted()) return;
  if (!fingerDown_) {
    if (liftLeft_ > 0) {
      liftLeft_ -= dt;
      return;
    }
    touchPoint_ = finger_ = {w / 2, Screen::height() * 0.25f};
    Input::FingerDown(kSteerFinger, finger_);
    fingerDown_ = true;
    return;
  }
  // Held still, the finger keeps the racer walking straight on.
  if (kind_ == BotKind::Hold) return;

  AdvanceGuide(me);
  const Vector3 target = SteerTarget(me);
  const Vector3 p = me.transform().position();
  const Vector3 f = me.transform().forward();
  Vector3 toTarget = target - p;
  toTarget.y = 0;
  const float angle = Vec::SignedAngle(Vector3(f.x, 0, f.z), toTarget, Vec::kUp);
  const float side = std::clamp(angle / kFullSteerAngle * kMaxSideSpeed, -kMaxSideSpeed, kMaxSideSpeed);
  // Sideways units per second from a finger speed, in the drag mode the
  // game uses: the change of the normalised offset times the gain.
  const GameParameters& params = GameParameters::Instance();
  // The steering takes the finger's change over a frame as if the frame
  // were a sixtieth of a second long.
  const float gain = std::max(1e-3f, params.speedDrag * params.dragSensitivity);
  finger_.x += side * dt * 60.0f / gain * w;
  finger_.x = std::clamp(finger_.x, 0.02f * w, 0.98f * w);
  Input::FingerMove(kSteerFinger, finger_);

  // Now and then the finger lifts, as a person's does, and comes back
  // centred: for a moment, or for a rest in which the racer stops. Only
  // over floor, and a rest only at the very end of a hop, so the racer
  // stops where a hop ends and its later hops still land where they would.
  liftTimer_ += dt;
  const bool farFromCentre = std::abs(finger_.x - touchPoint_.x) > kRecentreOffset * w;
  const float phaseNow = me.playerAnimator->GetJumpAnimationNormalizedTime();
  if (kind_ == BotKind::Expert) {
    // Only to bring the finger back to the middle, and early in a hop, so
    // the racer never stops.
    if (farFromCentre && phaseNow < 0.7f) {
      Input::FingerUp(kSteerFinger);
      fingerDown_ = false;
      liftLeft_ = 0;
    }
    return;
  }
  carefulTimer_ += dt;
  if (kind_ == BotKind::Careful && carefulTimer_ > nextCarefulLift_) {
    // Wherever the racer is: the racer stops at the end of the hop, over a
    // gap or not.
    carefulTimer_ = 0;
    nextCarefulLift_ = -kCarefulLiftMean * std::log(std::max(1e-4f, random_.Value()));
    Input::FingerUp(kSteerFinger);
    fingerDown_ = false;
    liftLeft_ = random_.Range(kCarefulRestMin, kCarefulRestMax);
    return;
  }
  if ((liftTimer_ > kLiftEvery || farFromCentre) && FloorAhead(me, 0, 6)) {
    const float phase = me.playerAnimator->GetJumpAnimationNormalizedTime();
    // A rest moves where the later hops end, so only where the floor runs
    // on unbroken to the next trampoline or the exit.
    const bool rest = !farFromCentre && rests_ < kRestsPerRace && UnbrokenToNextJumpOrExit(me);
    if (!rest || (phase >= 0.88f && phase < 0.94f)) {
      liftTimer_ = 0;
      Input::FingerUp(kSteerFinger);
      fingerDown_ = false;
      liftLeft_ = rest ? kRestSeconds : 0;
      if (rest) ++rests_;
    }
  }
}

Vector3 AutoplayBot::SteerTarget(const PlayerManager& me) {
  // A trampoline ahead that carries the racer far, if the bot has noticed
  // it: the nearest such one wins over everything else.
  const Trampoline* pad = nullptr;
  float padAhead = kPadLookAhead;
  for (auto& [trampoline, goFor] : pads_) {
    if (!trampoline || !trampoline->jumpDestination) continue;
    const Vector2 at = InRacerFrame(me, trampoline->transform().position());
    if (at.y < 0.5f || at.y > padAhead) continue;
    if (BrivantUtils::Distance2D(trampoline->transform().position(),
                                 trampoline->jumpDestination->position()) < kPayingCarry)
      continue;
    if (!goFor && kind_ != BotKind::Expert) continue;
    pad = trampoline.Raw();
    padAhead = at.y;
  }
  if (pad) return pad->transform().position();

  // Else the nearest coin ahead within a narrow cone, else the way ahead.
  const Vector3 p = me.transform().position();
  const Vector3 f = me.transform().forward();
  Vector3 best = target_;
  float bestAhead = kCoinLookAhead;
  for (const Handle<Collider>& coin : Physics::OverlapSphere(p + f * (kCoinLookAhead / 2), kCoinLookAhead / 2,
                                                             LayerManager::Instance().collectableMask)) {
    const Vector3 q = coin->transform().position();
    const Vector2 at = InRacerFrame(me, q);
    if (at.y < 1.0f || at.y > bestAhead) continue;
    if (std::abs(at.x) > at.y * std::tan(glm::radians(kCoinAngle))) continue;
    best = q;
    bestAhead = at.y;
  }
  return best;
}

void AutoplayBot::NoteWallBreaches() {
  // A racer is beyond a side wall when it stands within the length of the
  // floor it was last on but outside its width, and inside no other floor.
  // (Over a gap beside a parallel lane it is along that lane's floor, but
  // never was on it.)
  const GameDirector& director = *GameDirector::instance;
  // The floors change only with the scene's components, not every frame.
  if (floorsVersion_ != Engine::Get().componentsVersion()) {
    floorsVersion_ = Engine::Get().componentsVersion();
    floors_.clear();
    for (auto& box : Engine::Get().FindAll<BoxCollider>())
      if (box->object().layer == Layers::kFloor && !box->isTrigger) floors_.push_back(box);
  }
  const std::vector<Handle<BoxCollider>>& floors = floors_;
  constexpr float kTolerance = 1e-3f;
  for (auto& racer : director.players) {
    if (!racer || racer->jumping) continue;
    const Vector3 p = racer->transform().position();
    bool alongLast = false;
    const BoxCollider* insideOf = nullptr;
    const auto last = floorOf_.find(racer.Raw());
    for (auto& floor : floors) {
      const Transform& t = floor->transform();
      const Vector3 local = glm::inverse(t.rotation()) * (p - t.position());
      if (std::abs(local.z) > floor->size.z / 2) continue;
      if (last != floorOf_.end() && last->second == floor.Raw()) alongLast = true;
      if (std::abs(local.x) <= floor->size.x / 2 + kTolerance) insideOf = floor.Raw();
    }
    if (insideOf) floorOf_[racer.Raw()] = insideOf;
    if (!alongLast || insideOf) continue;
    const std::string name = NameOf(*racer);
    if (std::find(current_.beyondWalls.begin(), current_.beyondWalls.end(), name) ==
        current_.beyondWalls.end())
      current_.beyondWalls.push_back(name);
  }
}

void AutoplayBot::AdvanceGuide(PlayerManager& me) {
  if (!guide_) {
    guide_ = GameDirector::instance->currentLevel().startingPoint;
    target_ = me.transform().position() + me.transform().forward() * 10.0f;
  }
  const Vector3 p = me.transform().position();
  for (int guard = 0; guard < 4; ++guard) {
    const Vector3 g = guide_->transform().position();
    const bool behind = glm::dot(g - p, me.transform().forward()) < 0;
    if (guide_ != GameDirector::instance->currentLevel().startingPoint && !behind &&
        BrivantUtils::Distance2D(g, p) >= kReachDistance) {
      target_ = g;
      return;
    }
    if (guide_->nextPoints.empty()) {
      target_ = g;
      return;
    }
    // The most likely branch.
    Handle<HelpAIPoint> best = guide_->nextPoints.front();
    for (auto& n : guide_->nextPoints)
      if (n->alternativeProbability > best->alternativeProbability) best = n;
    guide_ = best;
  }
  target_ = guide_->transform().position();
}

bool AutoplayBot::FloorAhead(const PlayerManager& me, float from, float to) const {
  const Vector3 p = me.transform().position();
  const Vector3 f = me.transform().forward();
  for (float d = from; d <= to; d += 1.0f) {
    RaycastHit hit;
    if (!Physics::Raycast(p + f * d + Vector3(0, 1, 0), {0, -1, 0}, 2.0f, LayerManager::Instance().floorMask,
                          &hit))
      return false;
  }
  return true;
}

bool AutoplayBot::UnbrokenToNextJumpOrExit(const PlayerManager& me) const {
  const Vector3 p = me.transform().position();
  const Vector3 f = me.transform().forward();
  const int floor = LayerManager::Instance().floorMask;
  for (float d = 0; d <= kLookAhead; d += 1.0f) {
    const Vector3 at = p + f * d;
    RaycastHit hit;
    if (Physics::Raycast(at + Vector3(0, 5, 0), {0, -1, 0}, 6.0f, 1 << 0, &hit) &&
        (hit.collider->object().CompareTag("Trampoline") || hit.collider->object().CompareTag("Exit")))
      return true;
    if (!Physics::Raycast(at + Vector3(0, 1, 0), {0, -1, 0}, 2.0f, floor, &hit)) return false;
  }
  return false;
}

void AutoplayBot::BuildCourseLine() {
  // From the start along the most likely branch at each fork, as far as it goes.
  line_.clear();
  lineAt_.clear();
  Handle<HelpAIPoint> point = GameDirector::instance->currentLevel().startingPoint;
  for (int guard = 0; point && guard < 10000; ++guard) {
    const Vector3 at = point->transform().position();
    lineAt_.push_back(line_.empty() ? 0.0f : lineAt_.back() + BrivantUtils::Distance2D(line_.back(), at));
    line_.push_back(at);
    if (point->nextPoints.empty()) break;
    Handle<HelpAIPoint> best = point->nextPoints.front();
    for (auto& n : point->nextPoints)
      if (n->alternativeProbability > best->alternativeProbability) best = n;
    point = best;
  }
}

float AutoplayBot::CourseDistance(const PlayerManager& racer, std::size_t& segment) const {
  // The nearest point of the line's segments from the one the racer was last
  // on to a few ahead: the line turns back on itself nowhere that near.
  if (line_.size() < 2) return racer.transform().position().z;
  const Vector3 p = racer.transform().position();
  float best = std::numeric_limits<float>::infinity(), along = lineAt_[segment];
  std::size_t bestSegment = segment;
  for (std::size_t i = segment; i + 1 < line_.size() && i <= segment + kSegmentsAhead; ++i) {
    const Vector2 a(line_[i].x, line_[i].z), b(line_[i + 1].x, line_[i + 1].z), q(p.x, p.z);
    const Vector2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0 ? std::clamp(glm::dot(q - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(q - (a + ab * t));
    if (d < best) {
      best = d;
      bestSegment = i;
      along = lineAt_[i] + t * std::sqrt(length2);
    }
  }
  segment = bestSegment;
  return along;
}

void AutoplayBot::NoteLeader() {
  // The leader is the racer furthest along the course; arrivals lead in
  // their order. A change counts once the new leader is clearly ahead.
  const GameDirector& director = *GameDirector::instance;
  const auto& order = director.listPositionPlayer();
  if (segments_.size() != director.players.size()) segments_.assign(director.players.size(), 0);
  const float floorOut = GameParameters::Instance().gameOverHeight;
  std::vector<float> along(director.players.size(), -std::numeric_limits<float>::infinity());
  for (std::size_t i = 0; i < director.players.size(); ++i) {
    const PlayerManager* racer = director.players[i].Raw();
    if (!racer) continue;
    const auto arrived = std::find_if(order.begin(), order.end(), [&](auto& r) { return r.Raw() == racer; });
    if (arrived != order.end())
      along[i] = 1e9f - static_cast<float>(arrived - order.begin());
    else if (racer->transform().position().y >= floorOut)
      along[i] = CourseDistance(*racer, segments_[i]);
  }
  const int best = static_cast<int>(std::max_element(along.begin(), along.end()) - along.begin());
  if (leader_ < 0) {
    // Nobody leads until someone has left the start line behind.
    if (along[static_cast<std::size_t>(best)] > lineAt_.front() + 3.0f) leader_ = best;
    return;
  }
  if (best != leader_ &&
      along[static_cast<std::size_t>(best)] > along[static_cast<std::size_t>(leader_)] + kLeadMargin) {
    leader_ = best;
    ++current_.leadChanges;
  }
}

void AutoplayBot::SetRecordBytes(std::size_t race, long long bytes) {
  if (race < races_.size()) races_[race].recordBytes = bytes;
}

void AutoplayBot::SetChallengeLink(std::size_t race, std::string link) {
  if (race < races_.size()) races_[race].challengeLink = std::move(link);
}

std::optional<double> AutoplayBot::FinishSecondsOf(std::size_t race) const {
  if (race >= races_.size() || races_[race].outcome != "finished") return std::nullopt;
  return races_[race].seconds;
}

void AutoplayBot::ExpectRace() {
  phase_ = Phase::WaitRace;
  waitFrames_ = 0;
}

void AutoplayBot::FoldIntoDigest() {
  // FNV-1a over the bits of every racer's position and the race's state.
  auto fold = [this](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) current_.digest = (current_.digest ^ bytes[i]) * 0x100000001B3ull;
  };
  const GameDirector& director = *GameDirector::instance;
  for (const auto& racer : director.players) {
    if (!racer) continue;
    const Vector3 p = racer->transform().position();
    fold(&p.x, sizeof p.x);
    fold(&p.y, sizeof p.y);
    fold(&p.z, sizeof p.z);
  }
  const auto state = static_cast<int>(State());
  fold(&state, sizeof state);
  fold(&director.amountCollectable, sizeof director.amountCollectable);
  ++current_.frames;
}

void AutoplayBot::EndRace(const std::string& outcome) {
  GameDirector& director = *GameDirector::instance;
  current_.outcome = outcome;
  current_.coins = director.amountCollectable;
  current_.bonus = director.lastReward.dailyBonus + director.lastReward.goalCoins;
  current_.newRecord = director.lastReward.newRecord;
  current_.daily = director.lastReward.daily;
  current_.stars = director.lastReward.stars;
  current_.goalsDone = director.lastReward.goalsDone;
  current_.seconds = Engine::Get().time() - raceStart_;
  current_.ghost = director.ghostRun() ? director.ghostRun()->name : std::string();
  current_.versus = director.versus();
  current_.arrivals.clear();
  const PlayerManager* me = director.players.empty() ? nullptr : director.players[0].Raw();
  const auto& order = director.listPositionPlayer();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!order[i]) continue;
    current_.arrivals.push_back(NameOf(*order[i]));
    if (order[i].Raw() == me) current_.position = static_cast<int>(i) + 1;
  }
  races_.push_back(current_);
  if (fingerDown_) Input::FingerUp(kSteerFinger);
  fingerDown_ = false;
  guide_ = nullptr;
}

void AutoplayBot::AfterFrame() {
  if (!GameManager::instance || !GameDirector::instance) return;
  GameDirector& director = *GameDirector::instance;
  if (phase_ == Phase::WaitRace && State() == GameState::Game) {
    phase_ = Phase::Racing;
    shopped_ = false;
    raceStart_ = Engine::Get().time();
    current_ = RaceEntry{};
    current_.level = director.LevelText();
    current_.course = director.currentLevel().object().name;
    current_.tier = director.currentTier();
    floorOf_.clear();
    liftTimer_ = 0;
    rests_ = 0;
    waitFrames_ = 0;
    visibleAt_ = -1;
    reaction_ = kind_ == BotKind::Late     ? kLateReaction
                : kind_ == BotKind::Expert ? kExpertReaction
                                           : random_.Range(kReactionMin, kReactionMax);
    nextCarefulLift_ = -kCarefulLiftMean * std::log(std::max(1e-4f, random_.Value()));
    carefulTimer_ = 0;
    BuildCourseLine();
    segments_.assign(director.players.size(), 0);
    jumping_.assign(director.players.size(), false);
    for (auto& racer : director.players) current_.pads.emplace_back(racer ? NameOf(*racer) : "", 0);
    leader_ = -1;
    // Whether the bot will go for each trampoline, decided once per race.
    pads_.clear();
    for (auto& trampoline : Engine::Get().FindAll<Trampoline>())
      pads_.emplace_back(trampoline, random_.Value() < kNoticeChance);
  }
  if (phase_ != Phase::Racing) return;
  FoldIntoDigest();
  const float floorOut = GameParameters::Instance().gameOverHeight;
  for (auto& racer : director.players) {
    if (!racer || racer->transform().position().y >= floorOut) continue;
    const std::string name = NameOf(*racer);
    if (std::find(current_.falls.begin(), current_.falls.end(), name) == current_.falls.end())
      current_.falls.push_back(name);
  }
  NoteWallBreaches();
  for (std::size_t i = 0; i < director.players.size() && i < jumping_.size(); ++i) {
    const bool jumping = director.players[i] && director.players[i]->jumping;
    if (jumping && !jumping_[i] && i < current_.pads.size()) ++current_.pads[i].second;
    jumping_[i] = jumping;
  }
  if (State() == GameState::Game) NoteLeader();
  if (kind_ == BotKind::Watch && State() == GameState::Game && !fingerDown_ && OpponentsDone()) {
    // The opponents' runs are what this bot is for: the next race starts
    // at once, as after the time limit.
    EndRace("watched");
    director.Setup();
    phase_ = Phase::WaitRace;
    waitFrames_ = 0;
  } else if (State() == GameState::GameOver || State() == GameState::EndPhase) {
    const auto& order = director.listPositionPlayer();
    const bool arrived = std::any_of(order.begin(), order.end(),
                                     [&](auto& r) { return r.Raw() == director.players[0].Raw(); });
    EndRace(arrived ? "finished" : "lost");
    phase_ = Phase::WaitResult;
    waitFrames_ = 0;
  } else if (Engine::Get().time() - raceStart_ > kRaceTimeLimit) {
    EndRace("unfinished");
    director.Setup();
    phase_ = Phase::WaitRace;
    waitFrames_ = 0;
  }
}

nlohmann::json AutoplayBot::RacesJson() const {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& r : races_) {
    out.push_back({{"level", r.level},
                   {"course", r.course},
                   {"tier", r.tier},
                   {"outcome", r.outcome},
                   {"position", r.position ? nlohmann::json(*r.position) : nlohmann::json()},
                   {"coins", r.coins},
                   {"bonus", r.bonus},
                   {"new_record", r.newRecord},
                   {"stars", r.stars},
                   {"goals_done", r.goalsDone},
                   {"bought", r.bought.empty() ? nlohmann::json() : nlohmann::json(r.bought)},
                   {"spent", r.spent},
                   {"daily", r.daily},
                   {"seconds", r.seconds},
                   {"falls", r.falls},
                   {"beyond_walls", r.beyondWalls},
                   {"lead_changes", r.leadChanges},
                   {"pads",
                    [&] {
                      nlohmann::json pads = nlohmann::json::object();
                      for (const auto& [name, count] : r.pads) pads[name] = count;
                      return pads;
                    }()},
                   {"arrivals", r.arrivals},
                   {"record_bytes", r.recordBytes ? nlohmann::json(*r.recordBytes) : nlohmann::json()},
                   {"ghost", r.ghost.empty() ? nlohmann::json() : nlohmann::json(r.ghost)},
                   {"versus", r.versus.empty() ? nlohmann::json() : nlohmann::json(r.versus)}});
    if (!r.challengeLink.empty()) out.back()["challenge_link"] = r.challengeLink;
  }
  return out;
}

}  // namespace hop
