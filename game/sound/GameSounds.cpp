#include "game/sound/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/GameDirector.h"
#include "game/racers/PlayerManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/WarmUp.h"
#include "platform/ui/Button.h"

namespace hop {

namespace {
// A cycle of small pitch steps; each racer starts at its own place in it.
constexpr std::array<float, 5> kHopPitches{1.0f, 1.07f, 0.95f, 1.12f, 0.9f};
constexpr float kHopVolume = 0.7f;
}  // namespace

bool GameSounds::Ensure(const std::string& cue) {
  // The entry starts as false and keeps the load's result, so a failed file is not tried again at
  // every play.
  const auto [it, first] = tried_.emplace(cue, false);
  if (first) it->second = Audio::LoadSound(cue, Resources::PathOf("Sounds/" + cue, "ogg"));
  return it->second;
}

void GameSounds::Load() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  // Decoding every sound takes a while: it is left to the warm-up, one sound
  // a step, and a cue played before its turn is decoded on the spot.
  std::vector<std::string> cues{kHop,       kCoin,      kTrampoline, kFall,      kLose,
                                kButtonTap, kCountdown, "Panel_In",  "Panel_Out"};
  for (int place = 1; place <= kFinishPlaces; ++place) cues.push_back(FinishCue(place));
  WarmUp::Add("sounds", [cues = std::move(cues), next = std::size_t{0}]() mutable {
    Ensure(cues[next]);
    return ++next >= cues.size();
  });
  if (Audio::LoadMusic(kMusic, Resources::PathOf(std::string("Sounds/") + kMusic, "ogg")))
    Audio::SetMusic(kMusic);
  Button::onAnyClick.Subscribe([](Button&) { ButtonTap(); });
}

std::string GameSounds::FinishCue(std::int32_t place) {
  // Out-of-range places take the nearest fanfare: 0 gives Finish_1 and 6 gives Finish_4.
  return "Finish_" + std::to_string(std::clamp(place, 1, kFinishPlaces));
}

float GameSounds::OpponentVolume(float distance) {
  // Written as a negation so that a NaN distance also counts as silent.
  if (!(distance < kOpponentSilentDistance)) return 0;
  // Gives 0.5 at distance 0, 0.25 at 8 and 0.125 at 24.
  return kOpponentVolume / (1 + std::max(distance, 0.0f) / kOpponentHalfDistance);
}

void GameSounds::ForRacer(const PlayerManager& racer, const std::string& cue, float pitch) {
  float volume = 1;
  if (!racer.isMainPlayer) {
    const GameDirector* director = GameDirector::instance.Raw();
    // Without a main player there is nothing to measure from, so the opponent's event is dropped.
    if (!director || director->players.empty() || !director->players.front()) return;
    const Vector3 me = director->players.front()->transform().position();
    volume = OpponentVolume(glm::distance(racer.transform().position(), me));
    if (volume <= 0) return;
  }
  // The factors multiply: an opponent's hop 8 units away plays at 0.25 * 0.7 = 0.175.
  if (cue == kHop) volume *= kHopVolume;
  if (Ensure(cue)) Audio::Play(cue, volume, pitch);
}

void GameSounds::Hop(const PlayerManager& racer) {
  // Each racer starts at its own place in the cycle.
  const auto [it, first] = hops_.emplace(&racer, static_cast<std::uint32_t>(hops_.size() * 2));
  // Starting places are two apart: the third racer begins at index 4, pitch 0.9, and its next hop
  // wraps round to 1.0.
  ForRacer(racer, kHop, kHopPitches[it->second++ % kHopPitches.size()]);
}

void GameSounds::Coin(const PlayerManager& racer) {
  // Opponents leave before the run is touched, so their coins neither extend nor break the
  // player's.
  if (!racer.isMainPlayer) {
    ForRacer(racer, kCoin);
    return;
  }
  const double now = Time::time();
  // Coins at 10.0, 11.0 and 12.5 seconds give steps 0, 1 and 0, as the last gap is too long. The
  // cap holds a long run at step 7, about 2.24 times the normal pitch.
  coinStep_ = now - lastCoin_ < kCoinRunGap ? std::min(coinStep_ + 1, kCoinRunSteps) : 0;
  lastCoin_ = now;
  // A whole tone higher for each coin of the run.
  ForRacer(racer, kCoin, std::pow(2.0f, static_cast<float>(coinStep_) * 2 / 12));
}

void GameSounds::Trampoline(const PlayerManager& racer) { ForRacer(racer, kTrampoline); }
void GameSounds::Fall(const PlayerManager& racer) { ForRacer(racer, kFall); }
void GameSounds::Finish(std::int32_t place) {
  const std::string cue = FinishCue(place);
  if (Ensure(cue)) Audio::Play(cue);
}
void GameSounds::Lose() {
  if (Ensure(kLose)) Audio::Play(kLose);
}

void GameSounds::Countdown(bool go) {
  // The same beat an octave up for the start.
  if (Ensure(kCountdown)) Audio::Play(kCountdown, 1, go ? 2.0f : 1.0f);
}

void GameSounds::Panel(const std::string& cue) {
  const long long frame = Engine::Get().frameCount();
  // The frame is marked as used only once a cue has loaded, so a panel whose cue has no sound does
  // not silence another in the same frame.
  if (frame == lastPanelFrame_ || !Ensure(cue)) return;
  lastPanelFrame_ = frame;
  Audio::Play(cue, 0.6f);
}

void GameSounds::ButtonTap() {
  if (Ensure(kButtonTap)) Audio::Play(kButtonTap, 0.8f);
}

}  // namespace hop
