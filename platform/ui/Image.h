// An image element of the user interface: a sprite tinted by a colour. An
// image without a sprite is a plain rectangle of its colour.
#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace hop {

class Image : public Graphic {
 public:
  Sprite sprite;
};

}  // namespace hop
