// What is on screen, written beside a screenshot so a test can measure the
// picture against it: every item of the interface draw list, as drawn (its
// kind: label, image, text, field or confetti; its name path, rectangle in
// pixels from the bottom-left, colour, alpha and quads; the text shown and its
// size, a field's placeholder greyed), the progress
// bar's size, how much the loading veil covers, the tutorial hand's place,
// the finish panel's confetti (with each piece's colour), the main racer's
// hop and trampoline particles as drawn (shape, centre, radius, opacity,
// colour), the palette's colours as applied, the game state and game time.
#pragma once
#include <nlohmann/json.hpp>

namespace hop {

nlohmann::json DescribeScreen();

}  // namespace hop
