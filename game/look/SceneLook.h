// The colours the drawing backends paint the game in: floors, walls,
// trampolines, obstacles and the exit from the palette's global colours
// (their models' materials name them), coins in gold, each racer in its own
// colour, the sky from the palette's gradient, the light from the palette's
// sky and floor; opponents in the camera's way faint. A bouncing trampoline
// and a fired obstacle are posed (squashed, flattened) at draw time only, so
// their colliders and the race never change. Checkpoints and the floor
// projection's cover box are not drawn.
#pragma once
#include <array>

#include "platform/render/DrawStyle.h"

namespace hop {

class SceneLook : public DrawStyle {
 public:
  static constexpr Color kCoin{1.0f, 0.78f, 0.15f, 1};
  static constexpr Color kBigCoin{1.0f, 0.55f, 0.1f, 1};
  // The main player's colour, then the opponents' by their place among the racers.
  static constexpr Color kMainRacer{0.95f, 0.3f, 0.35f, 1};
  static constexpr std::array<Color, 4> kOpponents{
      {{0.25f, 0.55f, 0.95f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.7f, 0.4f, 0.9f, 1}, {0.95f, 0.6f, 0.2f, 1}}};
  // Coins show smaller than the volume that picks them up.
  static constexpr float kCoinScale = 0.45f;
  // The exit is a volume the racers pass through: drawn see-through.
  static constexpr float kExitAlpha = 0.45f;

  // An opponent between the camera and the main racer, or right at the
  // camera, is drawn this faint, so it never hides the player's racer or
  // fills the screen.
  static constexpr float kInTheWayAlpha = 0.25f;
  // How opaque a racer at `other` is drawn, seen from `eye` following the
  // main racer at `player`: faint when in the way, solid otherwise.
  static float RacerAlpha(const Vector3& eye, const Vector3& player, const Vector3& other);

  // A trampoline's height, as a share of its authored height, at a point of
  // its bounce (0 as a racer leaves it, 1 at the end): it squashes down fast,
  // springs up past its height and settles.
  static float BounceHeight(float phase);
  // A fired obstacle's height, as a share of its authored height, `seconds`
  // after it fired: it drops flat at once, bumps once and stays flat.
  static float SpentHeight(float seconds);
  // The dull colour a fired obstacle turns: the palette's floor side,
  // greyed and darkened, never warning yellow.
  static Color SpentColor();

  // The exit banner's chequers: a light tint in the hue of the palette's
  // pale water and a deep shade in the hue of its deep water, both strongly
  // coloured however pale or grey the palette's own are, and always well
  // apart in lightness.
  static Color ChequerColor(bool light);

  std::optional<BoxLook> Box(const MeshRenderer& renderer) const override;
  // "Racer" parts take the racer's own colour; a fired obstacle is dull; the
  // exit's chequers take ChequerColor.
  std::optional<Color> PartColor(const MeshRenderer& renderer, const ModelPart& part) const override;
  // Racers get a dark outline and a light rim so they read over any floor;
  // a trampoline squashes while its "Bounce" state plays; a fired obstacle
  // lies flat.
  ModelLook Look(const MeshRenderer& renderer) const override;
  // Sky light from the palette's sky, ground light from its floor.
  Lighting Light() const override;
  // The colour of the racer a renderer belongs to, faint when it is an
  // opponent in the camera's way.
  static Color RacerColor(const MeshRenderer& renderer);
  Color SkyTop() const override;
  Color SkyBottom() const override;
  Color Fog() const override;
};

}  // namespace hop
