// The in-race panel: the progress bar towards the exit, the current and next
// level numbers, the swipe tutorial hand with its two-way arrow at the start
// of each race, and a debug slider for the drag gain. Its set-up also starts
// the short sequence that opens the race (state Game 0.2 s later).
#pragma once
#include "game/ui/PanelTransitions.h"
#include "platform/core/Sequence.h"

namespace hop {

class FingerSwipeAnim;
class Image;
class ScrollBar;
class Slider;
class Text;

class PanelGame : public PanelTransitions {
 public:
  // Seconds from set-up to the race going live.
  static constexpr float kStartDelay = 0.2f;

  Handle<Slider> sliderDebug;  // debug slider for speedDrag
  Handle<Text> sliderText;     // shows the slider's value
  // Its handle size is the progress 0..1 towards the exit.
  Handle<ScrollBar> scrollbarProgress;
  Handle<Text> levelText;      // the profile's level
  Handle<Text> levelNextText;  // the profile's level + 1
  Handle<Text> text321;        // countdown text; kept shrunk to nothing
  Handle<Image> arrowTwoWays;  // shown with the tutorial hand
  Handle<FingerSwipeAnim> finger;

  // Per-race set-up: texts, progress, slider, and the start sequence hosted
  // on the game manager.
  void Setup();
  void UpdatePercentProgress(float value);
  // Ends the tutorial hand and its arrow.
  void HideHandTutorial();
  // Bound to the debug slider's value change: stores it, to two decimals,
  // as speedDrag.
  void SetSlider();

 private:
  // Shows the hand and arrow, then opens the race after kStartDelay. It
  // runs on the game manager and touches nothing of the panel after its
  // first wait.
  static Sequence StartGame(Handle<PanelGame> panel);
};

}  // namespace hop
