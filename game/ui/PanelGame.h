// The in-race panel: the progress bar towards the exit with a mark for every
// racer on it, the main player's live place, the current and next level
// numbers, the swipe tutorial hand with its two-way arrow at the start of
// each race, and a debug slider for the drag gain. Its set-up also starts
// the sequence that opens the race: once the race shows, a "3", "2", "1"
// countdown and "GO!", at which the state becomes Game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/PanelTransitions.h"
#include "platform/core/Sequence.h"

namespace hop {

class Button;
class FingerSwipeAnim;
class Image;
class ScrollBar;
class Slider;
class Text;
class UiRect;

class PanelGame : public PanelTransitions {
 public:
  // Seconds from set-up to the countdown's first beat, when the race is
  // already on screen; else the countdown waits for the loading veil to
  // clear.
  static constexpr float kStartDelay = 0.2f;
  // Seconds each of "3", "2" and "1" stays up; "GO!" comes after the third.
  static constexpr float kBeat = 0.6f;
  static constexpr int kCountFrom = 3;
  // Seconds from set-up to GO when nothing covers the race.
  static constexpr float kGoAfter = kStartDelay + kCountFrom * kBeat;
  // Seconds "GO!" stays up before it shrinks away.
  static constexpr float kGoShown = 0.6f;
  // The countdown's word at GO.
  static constexpr const char* kGoText = "GO!";

  Handle<Slider> sliderDebug;  // debug slider for speedDrag
  Handle<Text> sliderText;     // shows the slider's value
  // Its handle size is the progress 0..1 towards the exit.
  Handle<ScrollBar> scrollbarProgress;
  Handle<Text> levelText;      // the profile's level
  Handle<Text> levelNextText;  // the profile's level + 1
  Handle<Text> text321;        // the countdown, shrunk to nothing between races
  Handle<Text> textPlace;      // the main player's live place ("2nd")
  // One mark per racer on the progress bar, in the director's racer order
  // (entry 0 the main player's); placed along the bar by progress.
  std::vector<Handle<UiRect>> progressMarks;
  Handle<Image> arrowTwoWays;  // shown with the tutorial hand
  Handle<Button> buttonPause;  // shown while the race can pause (PauseDirector)
  Handle<FingerSwipeAnim> finger;

  // Per-race set-up: texts, progress, slider, and the start sequence hosted
  // on the game manager.
  void Setup();
  void UpdatePercentProgress(float value);
  // The main player's place (a pop when it changes) and each racer's mark
  // at its progress, clamped to the bar.
  void ShowStandings(std::int32_t place, const std::vector<float>& progress);
  // "1st", "2nd", "3rd", "4th", "11th", "21st", ...
  static std::string Ordinal(std::int32_t place);
  // True from set-up until GO.
  bool countingDown() const { return countingDown_; }
  // Stops the countdown where it is (the race is given up before GO).
  void StopCountdown();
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
  // Shows one beat of the countdown with a pop.
  void Beat(const std::string& text);

  SequenceHandle startSequence_;
  std::int32_t shownPlace_ = 0;
  bool countingDown_ = false;
};

}  // namespace hop
