// What is on screen, written beside a screenshot so a test can measure the
// picture against it: every interface element drawn (its kind, name path,
// rectangle in pixels from the bottom-left, text and alpha), the progress
// bar's size, how much the loading veil covers, the tutorial hand's place,
// the finish panel's confetti (with each piece's colour), the main racer's
// hop and trampoline particles as drawn (shape, centre, radius, opacity,
// colour), the palette's colours as applied, the game state and game time.
#pragma once
#include <nlohmann/json.hpp>

namespace hop {

nlohmann::json DescribeScreen();

}  // namespace hop
