// What the text picture program (hop_text_picture) draws, shared with the tests that read its pictures.
#pragma once
#include "platform/input/Screen.h"
#include "platform/maths/Math.h"

namespace hop::TextPicture {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 400;
// The text's box in pixels (the canvas is one reference unit per pixel).
inline constexpr Rect kBox{40, 100, 1200, 200};

}  // namespace hop::TextPicture
