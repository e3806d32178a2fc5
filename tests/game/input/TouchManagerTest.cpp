// The touch dispatcher: per-finger notifications from the platform's touch
// list, in order, with each finger's entry living from its began touch to
// the notification of its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/input/TouchManager.h"
#include "platform/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// Follows every finger and writes what it hears, e.g. "ended 0 (entry)"
// when the finger's entry still exists while its end is notified.
struct Recorder {
  std::vector<std::string> heard;
  // Numbers the began notifications across all fingers, so "moved 0 #2" tells that the listener
  // belongs to the entry made by the second began touch and not to an older entry of the same
  // finger.
  int generation = 0;

  // The subscription keeps a pointer to this recorder in a static list, so that list has to be
  // cleared before the recorder goes; the fixture's TearDown does it.
  void Listen() {
    TouchManager::OnBeganTouch.Subscribe([this](const Touch& t) { Began(t); });
  }
  void Began(const Touch& touch) {
    const std::string id = std::to_string(touch.fingerId);
    const std::string tag = id + " #" + std::to_string(++generation);
    heard.push_back("began " + id);
    // The entry has to be in the registry before OnBeganTouch is notified: at() throws for a
    // finger without one.
    TouchEvents& entry = TouchManager::touchEvents.at(touch.fingerId);
    Follow(entry.OnMovedTouch, "moved " + tag);
    Follow(entry.OnStationaryTouch, "stationary " + tag);
    Follow(entry.OnEndedTouch, "ended " + tag);
    Follow(entry.OnCanceledTouch, "canceled " + tag);
  }
  void Follow(TouchEvent& list, std::string what) {
    // Takes `what` by value because the tag is a local of Began. Whether the entry exists is
    // looked up when the notification arrives, which shows on which side of it the removal falls.
    list.Subscribe([this, what](const Touch& t) {
      heard.push_back(what + (TouchManager::touchEvents.count(t.fingerId) ? " (entry)" : " (no entry)"));
    });
  }
};

Touch Make(int finger, TouchPhase phase) { return Touch{finger, phase, {10, 10}, {0, 0}}; }

class TouchManagerTest : public EngineFixture {
 protected:
  // The began list and the registry are static and outlive a test's dispatcher, so they are
  // emptied both before and after.
  void SetUp() override { Clear(); }
  void TearDown() override {
    Clear();
    EngineFixture::TearDown();
  }
  static void Clear() {
    TouchManager::OnBeganTouch.Clear();
    TouchManager::touchEvents.clear();
  }
  void Frame() { engine.Frame(kFrame); }

  SceneObject& host = engine.ActiveScene().CreateObject("touch");
  TouchManager& dispatcher = host.AddComponent<TouchManager>();
  Recorder recorder;
};

TEST_F(TouchManagerTest, FingerDownMoveHoldUpNotifiesInOrderAndRemovesTheEntryLast) {
  recorder.Listen();
  Frame();  // no touches: nobody is told, the registry stays empty
  EXPECT_TRUE(recorder.heard.empty());
  EXPECT_TRUE(TouchManager::touchEvents.empty());

  Input::FingerDown(0, {100, 100});
  Frame();
  EXPECT_EQ(TouchManager::touchEvents.size(), 1u);
  Input::FingerMove(0, {150, 100});
  Frame();
  // No new move in between, so the held finger is now reported as stationary.
  Frame();
  Input::FingerUp(0);
  Frame();

  const std::vector<std::string> expected = {"began 0", "moved 0 #1 (entry)", "stationary 0 #1 (entry)",
                                             "ended 0 #1 (entry)"};
  EXPECT_EQ(recorder.heard, expected);
  EXPECT_TRUE(TouchManager::touchEvents.empty());
}

TEST_F(TouchManagerTest, CancelledTouchEndsTheEntryThroughItsCancelList) {
  recorder.Listen();
  Input::FingerDown(3, {0, 0});
  Frame();
  Input::FingerCancel(3);
  Frame();
  const std::vector<std::string> expected = {"began 3", "canceled 3 #1 (entry)"};
  EXPECT_EQ(recorder.heard, expected);
  EXPECT_TRUE(TouchManager::touchEvents.empty());
}

TEST_F(TouchManagerTest, TwoFingersInOneFrameAreDispatchedOneAfterTheOther) {
  recorder.Listen();
  std::size_t firstEndListeners = 0;
  TouchManager::OnBeganTouch.Subscribe([&](const Touch& t) {
    // Read while finger 1 begins: finger 0 must by then have its full set of listeners, so its
    // began touch was handled to the end first.
    if (t.fingerId == 1) firstEndListeners = TouchManager::touchEvents.at(0).OnEndedTouch.size();
  });
  Input::SetFrameTouches({Make(0, TouchPhase::Began), Make(1, TouchPhase::Began)});
  Frame();
  const std::vector<std::string> expected = {"began 0", "began 1"};
  EXPECT_EQ(recorder.heard, expected);
  // The recorder's listener and the dispatcher's own end of the entry.
  EXPECT_EQ(firstEndListeners, 2u);
  EXPECT_EQ(TouchManager::touchEvents.size(), 2u);
}

TEST_F(TouchManagerTest, BeganTouchOfAKnownFingerReplacesItsEntry) {
  recorder.Listen();
  Input::SetFrameTouches({Make(0, TouchPhase::Began)});
  Frame();
  // No end was reported for the first touch. Only #2 lines follow, so the listeners of the first
  // entry went with it.
  Input::SetFrameTouches({Make(0, TouchPhase::Began)});
  Frame();
  EXPECT_EQ(TouchManager::touchEvents.size(), 1u);
  Input::SetFrameTouches({Make(0, TouchPhase::Moved), Make(0, TouchPhase::Ended)});
  Frame();
  const std::vector<std::string> expected = {"began 0", "began 0", "moved 0 #2 (entry)",
                                             "ended 0 #2 (entry)"};
  EXPECT_EQ(recorder.heard, expected);
  EXPECT_TRUE(TouchManager::touchEvents.empty());
}

TEST_F(TouchManagerTest, FailureEndsTheFramesDispatchAndTheNextFrameStartsAfresh) {
  recorder.Listen();
  struct Case {
    const char* name;
    std::vector<Touch> touches;
  };
  // Finger 6 stands last in both lists as the witness: it must get no entry in the failing frame.
  // Finger 5 fails for want of a began touch, finger 7 on phase 9 after its own began touch was
  // accepted.
  const std::vector<Case> cases = {
      {"unknown finger", {Make(5, TouchPhase::Moved), Make(6, TouchPhase::Began)}},
      {"phase out of set",
       {Make(7, TouchPhase::Began), Make(7, static_cast<TouchPhase>(9)), Make(6, TouchPhase::Began)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Finger 6 from the previous case is still registered and would break the count of 0. Clearing
    // also drops the recorder's subscription, hence the new Listen.
    Clear();
    recorder.Listen();
    recorder.heard.clear();
    Log::Clear();
    Input::SetFrameTouches(c.touches);
    Frame();
    EXPECT_EQ(Log::ErrorCount(), 1u);
    EXPECT_EQ(TouchManager::touchEvents.count(6), 0u);
    Input::SetFrameTouches({Make(6, TouchPhase::Began)});
    Frame();
    EXPECT_EQ(TouchManager::touchEvents.count(6), 1u);
    EXPECT_EQ(recorder.heard.back(), "began 6");
  }
}

TEST_F(TouchManagerTest, ListenerAddedDuringABeganNotificationHearsTheNextOne) {
  std::vector<int> late;
  TouchManager::OnBeganTouch.Subscribe([&](const Touch&) {
    // Each began touch adds one more listener here. For touch 1 the listener added during touch 0
    // is called and the one added just then is not, so `late` holds a single 1.
    TouchManager::OnBeganTouch.Subscribe([&](const Touch& t) { late.push_back(t.fingerId); });
  });
  Input::SetFrameTouches({Make(0, TouchPhase::Began)});
  Frame();
  EXPECT_TRUE(late.empty());
  Input::SetFrameTouches({Make(1, TouchPhase::Began)});
  Frame();
  EXPECT_EQ(late, std::vector<int>{1});
}

}  // namespace
}  // namespace hop
