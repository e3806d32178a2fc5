/*
 * Offers a link to the last race and reports what came of sharing it. Refresh decides whether the
 * button shows, Tap starts the hand-over, and OnFrame polls for its outcome, which Say displays
 * until a deadline.
 */
#include "game/ui/ChallengeButton.h"

#include "game/flow/ChallengeRace.h"
#include "game/flow/PlayerDirector.h"
#include "platform/core/Engine.h"
#include "platform/net/Share.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hop {

namespace {
std::string Nickname() {
  return PlayerDirector::instance ? PlayerDirector::instance->nickname : std::string("You");
}
}  // namespace

void ChallengeButton::OnCreated() {
  if (button) button->onClick.Subscribe(*this, &ChallengeButton::Tap);
}

void ChallengeButton::OnDestroyed() {
  if (button) button->onClick.Unsubscribe(*this, &ChallengeButton::Tap);
}

void ChallengeButton::Refresh() {
  const bool can = Share::Device().Available() && ChallengeRace::LinkOfLastRace(Nickname()).has_value();
  object().SetActive(can);
  // Drops any message still showing from an earlier hand-over.
  sayUntil_ = -1;
  if (caption) caption->text = kCaption;
}

void ChallengeButton::Tap() {
  // Made afresh at each tap, so it carries the current nickname.
  const auto link = ChallengeRace::LinkOfLastRace(Nickname());
  if (!link) return;
  Share::Device().Link("Hop Race: " + Nickname() + " challenges you", *link);
}

void ChallengeButton::Say(const char* text) {
  if (caption) caption->text = text;
  // A message set at 10 s stays until 12.5 s; a newer one restarts the wait.
  sayUntil_ = Engine::Get().time() + kSaySeconds;
}

void ChallengeButton::OnFrame() {
  switch (Share::Device().Take()) {
    case ShareDevice::Outcome::Copied:
      Say(kCopied);
      break;
    case ShareDevice::Outcome::Shared:
      Say(kShared);
      break;
    case ShareDevice::Outcome::Failed:
      Say(kFailed);
      break;
    case ShareDevice::Outcome::None:
    case ShareDevice::Outcome::Pending:
      break;
  }
  // A negative deadline means no message is showing, so the caption is restored just once.
  if (sayUntil_ >= 0 && Engine::Get().time() >= sayUntil_) {
    sayUntil_ = -1;
    if (caption) caption->text = kCaption;
  }
}

}  // namespace hop
