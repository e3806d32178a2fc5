// The pixel ratio a screen renders at, chosen each frame to hold the frame
// rate: it starts at the largest allowed ratio, steps down (not below the
// smallest) when frames run long, and creeps back up when they have run
// short for a while. A ratio that proved too slow is retried only after a
// wait that doubles each time, so the ratio settles instead of swinging.
// Only the drawing resolution changes: layout and touches stay in the
// screen's own pixels. Pure logic; the browser backend feeds it frame times.
#pragma once

namespace hop {

class RenderScale {
 public:
  // Frames up to fastMs count as short (a display's own rate), frames over
  // slowMs as long.
  struct Tuning {
    float minRatio = 1;
    float maxRatio = 2;
    double fastMs = 18.5;
    double slowMs = 24;
    double windowMs = 500;       // frames are judged by their mean over this span
    double raiseAfterMs = 2000;  // short frames for this long before a step up
    double maxRaiseAfterMs = 16000;
    double failedRaiseMs = 3000;  // long frames this soon after a step up: it failed
  };
  explicit RenderScale(Tuning tuning);

  // One frame that took `frameMs`; returns the ratio to draw the next at.
  float Frame(double frameMs);
  float ratio() const { return ratio_; }
  // The largest ratio allowed (the device's own, capped), e.g. when the page
  // moved to another screen; the ratio is clamped to it.
  void SetMaxRatio(float maxRatio);

 private:
  Tuning tuning_;
  float ratio_;
  double windowSum_ = 0;
  int windowFrames_ = 0;
  double shortFor_ = 0;  // time the frames have been short, towards a step up
  double raiseAfter_;
  double sinceRaise_ = 1e9;  // time since the last step up
};

}  // namespace hop
