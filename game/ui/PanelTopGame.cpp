/*
 * Keeps the running total as a float beside the text that shows it. Setup sets the total from the
 * profile, and AddCoins grows it without writing back to the profile.
 */
#include "game/ui/PanelTopGame.h"

#include <cmath>
#include <string>

#include "game/flow/PlayerDirector.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace hop {

void PanelTopGame::Setup() {
  const std::int32_t profileCoins = PlayerDirector::instance->coins;
  textCoins->text = std::to_string(profileCoins);
  coins = static_cast<float>(profileCoins);
}

void PanelTopGame::AddCoins(float amount) {
  coins += amount;
  // Rounding up counts a part of a coin as a whole one: a total of 12.2 shows 13, while coins
  // stays 12.2.
  textCoins->text = std::to_string(static_cast<long long>(std::ceil(coins)));
  // A new coin restarts the punch from the resting scale.
  twCoins.Kill();
  Transform& counter = textCoins->transform();
  counter.localScale = {1, 1, 1};
  twCoins = Tweens::PunchScale(counter, {0.3f, 0.3f, 0.3f}, 0.2f, 10, 1);
}

}  // namespace hop
