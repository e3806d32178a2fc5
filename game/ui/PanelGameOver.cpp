#include "game/ui/PanelGameOver.h"

#include <string>

#include "platform/render/ParticleEffect.h"
#include "platform/render/Shader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hop {

void PanelGameOver::Setup(std::int32_t position, std::int32_t coins, float delay) {
  Show(delay);
  // Appended rather than "#" + ...: g++ 12 at -O3 warns falsely on the latter.
  std::string shown = "#";
  shown += std::to_string(position);
  textPosition->text = std::move(shown);
  textPosition->color = position == 1 ? winColor : placeColor;
  if (imageFace) imageFace->sprite = Sprite{FaceFor(position), {}};
  if (imageCard && Shader::Globals().Has(kCardProperty))
    imageCard->color = CardColor(Shader::GetGlobalColor(kCardProperty));
  textCoins->text = std::to_string(coins);
  confetiFX->Play();
  HideButtonFor(delay + kButtonsAfter);
  HideNamesAfter(delay);
}

Color PanelGameOver::CardColor(const Color& paletteColor) {
  Color card = Colour::Brightened(paletteColor, kCardLightness);
  card.a = 1;  // opaque: the race beneath never shows through what it says
  return card;
}

std::string PanelGameOver::FaceFor(std::int32_t position) {
  switch (position) {
    case 1:
      return "Emojis/StarEyes";
    case 2:
      return "Emojis/Grin";
    case 3:
      return "Emojis/Sweat";
    default:
      return "Emojis/Cry";
  }
}

void PanelGameOver::TryAgain() {
  confetiFX->Stop(true, StopMode::ClearParticles);
  PanelResult::TryAgain();
}

}  // namespace hop
