#include "game/ui/PanelGameOver.h"

#include <string>

#include "game/ui/NextRace.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Text.h"

namespace hop {

void PanelGameOver::Setup(std::int32_t position, std::int32_t coins, float delay) {
  tryingAgain_ = false;
  Show(delay);
  textPosition->text = "#" + std::to_string(position);
  textCoins->text = std::to_string(coins);
  confetiFX->Play();
  buttonNext->SetActive(false);
  CallLater("ShowButtons", delay + kButtonsAfter);
}

void PanelGameOver::ShowButtons() { buttonNext->SetActive(true); }

void PanelGameOver::TryAgain() {
  if (tryingAgain_) return;
  confetiFX->Stop(true, StopMode::ClearParticles);
  StartNextRace(*this);
  tryingAgain_ = true;
}

bool PanelGameOver::RunNamedCall(std::string_view name) {
  if (name != "ShowButtons") return PanelTransitions::RunNamedCall(name);
  ShowButtons();
  return true;
}

}  // namespace hop
