// Reads colours written the way web pages write them: "#RGB", "#RGBA",
// "#RRGGBB", "#RRGGBBAA" (hexadecimal digits in either case) or one of the
// common colour names ("red", "teal", "grey", ...).
#pragma once
#include <optional>
#include <string_view>

#include "platform/maths/Math.h"

namespace hop {

// The colour the text names, or nothing when the text is not a colour.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace hop
