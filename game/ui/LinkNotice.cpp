/*
 * Puts a message in the notice and takes it down by comparing the engine's time with one stored
 * deadline, until_, where a negative value means none.
 */
#include "game/ui/LinkNotice.h"

#include "game/flow/ChallengeRace.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace hop {

void LinkNotice::Show(const std::string& message, float seconds) {
  if (text) text->text = message;
  if (notice) notice->SetActive(true);
  // Shown at time 12 for 5 seconds, it goes on the first frame at or after 17.
  until_ = seconds > 0 ? Engine::Get().time() + seconds : -1;
}

std::string LinkNotice::InvitationText(const std::string& name) { return name + " challenges you! Tap PLAY"; }

void LinkNotice::ShowLink() {
  // A pending challenge comes first; TakeProblem is then not called.
  if (const auto& challenge = ChallengeRace::Pending())
    Show(InvitationText(challenge->name), 0);
  else if (const auto problem = ChallengeRace::TakeProblem(); problem != ChallengeLink::Problem::None)
    Show(std::string(ChallengeLink::Message(problem)), kSeconds);
  else if (notice)
    notice->SetActive(false);
}

void LinkNotice::OnFrame() {
  if (until_ >= 0 && Engine::Get().time() >= until_) {
    until_ = -1;
    if (notice) notice->SetActive(false);
  }
}

}  // namespace hop
