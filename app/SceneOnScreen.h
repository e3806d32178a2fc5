// Where things are on the screen in the frame just drawn, for the tests of
// the drawn picture: the screen rectangles (pixels from the bottom-left) of
// the main racer's model and of the coins, trampolines (with how far into a
// bounce each is) obstacles (with whether each has fired) and exit in view,
// and the screen point of the floor under the main racer.
#pragma once
#include <nlohmann/json.hpp>

namespace hop {

nlohmann::json SceneOnScreen();

// Whether the main racer's model is wholly on the screen in this frame (its
// box's eight corners inside it, none behind the camera); false with no
// racer or camera.
bool RacerWhollyInView();

}  // namespace hop
