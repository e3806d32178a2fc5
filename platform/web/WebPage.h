// The page the game runs in, as the web backend reads it: whether there is
// one, its parameters, the canvas's box, the safe-area insets and the
// orientation; and the marks and facts the page's tests read. The page's
// side is platform/web/js/page.js.
#pragma once
#include <optional>
#include <string>

#include "platform/input/Screen.h"

namespace hop::WebPage {

// False under Node, where the game plays headless.
bool InBrowser();
// The "seed" parameter; 0 when there is none.
double SeedParameter();
// The parameter `name`; none when the page has none.
std::optional<std::string> Parameter(const std::string& name);
// The page's whole address, its fragment included.
std::string Address();

// The canvas's box in CSS pixels, the device pixel ratio, and whether the
// page is hidden.
struct CanvasBox {
  double left = 0, top = 0, width = 0, height = 0, ratio = 1;
  bool hidden = false;
};
CanvasBox Canvas(const std::string& selector);

// The safe-area insets in CSS pixels.
struct Insets {
  double top = 0, right = 0, bottom = 0, left = 0;
};
Insets SafeInsets();

ScreenOrientation Orientation();
// The browser's first language ("pt-BR").
std::string Language();
// The page's prefers-reduced-motion.
bool PrefersReducedMotion();

// The page's loading screen goes once the game draws its own splash.
void Ready();
// A moment of start-up on the page's timeline: "hop NAME".
void Mark(const std::string& name);
// A frame drawn, its canvas at `ratio` device pixels per CSS pixel.
void FrameDrawn(double ratio);

}  // namespace hop::WebPage
