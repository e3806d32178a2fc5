// Keeps the panels in a portrait-shaped column: the rectangle it is on spans
// its parent's whole height and, centred, at most the width the canvas's
// reference resolution has at that height. On a portrait phone that is the
// whole screen; in a landscape window the panels stand in the middle and the
// race shows on both sides. It follows the screen every frame, so a window
// resized or a phone turned lays out again at once.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class Canvas;
class UiRect;

class PortraitColumn : public Behaviour {
 public:
  Handle<UiRect> column;
  Handle<Canvas> canvas;

  // Sets the column's anchors for the current screen.
  void Fit();
  void OnCreated() override { Fit(); }
  void OnFrame() override { Fit(); }
};

}  // namespace hop
