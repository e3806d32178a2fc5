// A text element of the user interface. The string is UTF-8.
#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace hop {

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40;
};

}  // namespace hop
