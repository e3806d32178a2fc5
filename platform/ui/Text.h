// A text element of the user interface. The string is UTF-8; "\n" breaks a
// line. Each line is placed in the element's rectangle by `alignment`, the
// block of lines centred vertically. A text wider than its rectangle is drawn
// smaller so it fits (unless `shrinkToFit` is off). An outline keeps a text
// readable where it lies over the 3D scene.
#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace hop {

enum class TextAlignment { Left, Center, Right };

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40;
  TextAlignment alignment = TextAlignment::Center;
  bool shrinkToFit = true;
  // Outline width as a fraction of the font size; 0 draws none.
  float outlineWidth = 0;
  Color outlineColor{0.1f, 0.1f, 0.15f, 0.85f};
};

}  // namespace hop
