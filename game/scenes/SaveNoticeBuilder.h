// The "progress not saved" notice as user interface: a small pill on the
// game's canvas, between the top bars and the middle of the screen, where
// neither the menu nor a race puts anything.
#pragma once

namespace hop {

class SaveNotice;
class Scene;
class SceneObject;

// Builds the notice on `canvas`, hidden, drawn above the panels built before it.
SaveNotice& BuildSaveNotice(Scene& scene, SceneObject& canvas);

}  // namespace hop
