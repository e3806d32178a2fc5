/*
 * Fills in the finish panel for one finishing position: number, face, title, colours, coins and
 * confetti. FinishFor sorts the position into win, podium or behind, and both the title and the
 * confetti go by it. Setup hides the standing rows and the challenge button, so ShowStandings has
 * to come after it; ShowButtons later refreshes the challenge button.
 */
#include "game/ui/PanelGameOver.h"

#include <string>

#include "game/common/Strings.h"
#include "game/sound/SoundSettings.h"
#include "game/ui/ChallengeButton.h"
#include "game/ui/PanelGame.h"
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
  // While no palette colour has been set globally, the card keeps the colour it has.
  if (imageCard && Shader::Globals().Has(kCardProperty))
    imageCard->color = CardColor(Shader::GetGlobalColor(kCardProperty));
  textCoins->text = std::to_string(coins);
  if (textTitle) textTitle->text = TitleFor(position);
  // Confetti for a win or the podium only; a place behind gets none, nor
  // does a player who turned motion off.
  if (FinishFor(position) != Finish::Behind && SoundSettings::IsOn(SoundSettings::Switch::Motion))
    confetiFX->Play();
  else
    confetiFX->Stop(true, StopMode::ClearParticles);
  for (const StandingRow& row : standingRows)
    if (row.row) row.row->SetActive(false);
  HideButtonFor(delay + kButtonsAfter);
  HideNamesAfter(delay);
  HideVersus();
  if (challengeButton) challengeButton->object().SetActive(false);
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
    // From 4th place on, the racers share one face.
    default:
      return "Emojis/Cry";
  }
}

PanelGameOver::Finish PanelGameOver::FinishFor(std::int32_t position) {
  if (position == 1) return Finish::Win;
  return position <= 3 ? Finish::Podium : Finish::Behind;
}

std::string PanelGameOver::TitleFor(std::int32_t position) {
  switch (FinishFor(position)) {
    case Finish::Win:
      return Strings::Get("finish.win");
    case Finish::Podium:
      return Strings::Get("finish.podium", {PanelGame::Ordinal(position)});
    case Finish::Behind:
      // Leaves the switch for the return below it, so that each path gives a title.
      break;
  }
  return Strings::Get("finish.place", {PanelGame::Ordinal(position)});
}

void PanelGameOver::ShowStandings(const std::vector<Standing>& standings) {
  for (std::size_t i = 0; i < standingRows.size(); ++i) {
    const StandingRow& row = standingRows[i];
    if (!row.row) continue;
    // With 4 rows and 3 standings the fourth row is hidden; standings beyond the last row are not
    // shown.
    row.row->SetActive(i < standings.size());
    if (i >= standings.size()) continue;
    const Standing& s = standings[i];
    // A row with its object set must have its place, name and time texts set too; only the strip
    // may be missing.
    row.place->text = PanelGame::Ordinal(s.place);
    row.name->text = s.name;
    row.time->text = s.time;
    if (row.strip) row.strip->color = s.mainPlayer ? myRowColor : rowColor;
    // The texts change colour together with the strip behind them: placeColor on the main player's
    // row, white on the others.
    const Color ink = s.mainPlayer ? placeColor : Color{1, 1, 1, 1};
    row.place->color = row.name->color = row.time->color = ink;
  }
}

void PanelGameOver::ShowButtons() {
  PanelResult::ShowButtons();
  if (challengeButton) challengeButton->Refresh();
}

void PanelGameOver::TryAgain() {
  // Confetti already in the air is removed as well, before the base class carries out the retry.
  confetiFX->Stop(true, StopMode::ClearParticles);
  PanelResult::TryAgain();
}

}  // namespace hop
