// What is on screen, written beside a screenshot so a test can measure the
// picture against it: every interface element drawn (its kind, name path,
// rectangle in pixels from the bottom-left, text and alpha), the progress
// bar's size, how much the loading veil covers, the tutorial hand's place, the finish panel's confetti, the
// game state and game time.
#pragma once
#include <nlohmann/json.hpp>

namespace hop {

nlohmann::json DescribeScreen();

}  // namespace hop
