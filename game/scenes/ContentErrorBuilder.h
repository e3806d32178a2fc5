// The screen shown instead of the game when content it cannot run without is
// broken: what is wrong, in which file, and what to do about it.
#pragma once
#include <cstddef>
#include <string>

namespace hop {

class Scene;

// Builds the panel "PanelContentError" on a canvas of its own, above all
// others, showing `problem` (which names the file and the field).
void BuildContentErrorScreen(Scene& scene, const std::string& problem);

// `text` broken into lines of at most `width` characters, at spaces and
// after slashes where it can.
std::string WrapText(const std::string& text, std::size_t width);

}  // namespace hop
