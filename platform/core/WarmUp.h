// Work done ahead of need, a slice at a time between frames: what start-up
// can leave for later (glyphs to rasterise, sounds to decode, the sound
// device to open) so the first picture and the menu come sooner. Whoever
// needs a piece before its turn makes it on the spot; the warm-up only sees
// that the piece is ready early.
//
// Jobs run in the order they were added, each as a series of small steps.
// A backend calls Run after each frame with the time it can spare; one with
// nothing to show (headless) calls RunAll. While held (a scene is being put
// on screen as fast as it can), Run does nothing.
#pragma once
#include <functional>
#include <string>

namespace hop::WarmUp {

// One small piece of a job; true once the job is done. A step that throws
// ends its job (the log names it).
using Step = std::function<bool()>;

void Add(std::string name, Step step);

// Runs steps until `budgetMs` of wall-clock time has passed (always at least
// one step while any is left); nothing while held.
void Run(double budgetMs);
// Runs every job to its end, held or not.
void RunAll();

void SetHeld(bool held);
bool held();
// Whether any job is left.
bool Pending();
// Drops every job and the hold (tests).
void Clear();

}  // namespace hop::WarmUp
