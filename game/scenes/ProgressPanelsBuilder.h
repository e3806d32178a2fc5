// The interface of what the player builds up: the banner of what a race
// earned on the finish panel, and the menu's records and goals.
#pragma once

namespace hop {

class Scene;
class SceneObject;

// The reward banner under the finish panel's card (in `window`, the panel's
// punched part).
void BuildRewardBanner(Scene& scene, SceneObject& window);

}  // namespace hop
