// The finish panel: the main player's position, a face that cheers a win and
// sulks at a last place, the coins of the race on a card in a bright colour
// of the palette, and confetti; its next-race
// button appears some time after the panel starts showing and starts a new
// race through the loading panel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/PanelResult.h"

namespace hop {

class ChallengeButton;
class Image;
class ParticleEffect;
class Text;

class PanelGameOver : public PanelResult {
 public:
  // Seconds after the show's delay before the next-race button appears.
  static constexpr float kButtonsAfter = 1.5f;

  Handle<Text> textPosition;  // "#" and the finishing position
  Handle<Text> textCoins;     // the coins collected in the race
  Handle<Image> imageFace;    // the face for the place
  Handle<Image> imageCard;    // the card they stand on, in the palette's colour
  Handle<ParticleEffect> confetiFX;
  Handle<Text> textTitle;  // the headline, by how the race went
  // Makes the link that challenges a friend to the race just run.
  Handle<ChallengeButton> challengeButton;
  // One line of the standings: a racer's place, name and time.
  struct Standing {
    std::int32_t place = 0;
    std::string name;
    std::string time;  // seconds to the exit, or how far it got
    bool mainPlayer = false;
  };
  // The rows of the standings table, top to bottom; a row past the
  // standings given stays hidden. More rows of other kinds can follow them
  // in `rows`, the panel's list of lines under the card.
  struct StandingRow {
    Handle<SceneObject> row;
    Handle<Image> strip;  // the row's band, brighter for the main player
    Handle<Text> place, name, time;
  };
  std::vector<StandingRow> standingRows;
  Color rowColor{0, 0, 0, 0.5f};    // a row's band
  Color myRowColor{1, 1, 1, 0.9f};  // and the main player's
  Color winColor{1, 1, 1, 1};       // the position's colour for a win
  Color placeColor{1, 1, 1, 1};     // and for any other place

  // The card's CIE lightness at the least, so its dark texts read on it in
  // every palette.
  static constexpr float kCardLightness = 80;
  // The palette colour the card takes, brightened.
  static constexpr const char* kCardProperty = "_Color1";

  void Setup(std::int32_t position, std::int32_t coins, float delay);
  // Fills the standings table, in race order.
  void ShowStandings(const std::vector<Standing>& standings);
  // How a finish is celebrated: a win, a place on the podium (2nd, 3rd), or
  // a place behind it.
  enum class Finish { Win, Podium, Behind };
  static Finish FinishFor(std::int32_t position);
  // The headline for a place: "YOU WIN!", "2nd PLACE!", "4th place".
  static std::string TitleFor(std::int32_t position);
  // The card's colour for a palette's `kCardProperty` colour.
  static Color CardColor(const Color& paletteColor);
  // The face sprite for a finishing position: a delighted one for a win,
  // happy for second, sweating for third, crying further back.
  static std::string FaceFor(std::int32_t position);
  // Reveals the next-race button, and the challenge button where a link to
  // the race can be made (its record is done by then).
  void ShowButtons() override;
  // Clears the confetti, then goes on to the next race.
  void TryAgain() override;
};

}  // namespace hop
