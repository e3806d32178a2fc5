#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ListenerList.h"

namespace hop {
namespace {

// A listener that counts how often it is copied.
struct Counted {
  int* copies;
  int* calls;
  Counted(int* c, int* n) : copies(c), calls(n) {}
  Counted(const Counted& other) : copies(other.copies), calls(other.calls) { ++*copies; }
  Counted& operator=(const Counted&) = default;
  void operator()() const { ++*calls; }
};

TEST(ListenerListTest, NotifyingCopiesNoListener) {
  ListenerList<> list;
  int copies = 0, calls = 0;
  for (int i = 0; i < 8; ++i) list.Subscribe(Counted(&copies, &calls));
  const int afterSubscribing = copies;
  for (int i = 0; i < 100; ++i) list.Notify();
  list.NotifyEach([](auto&& call) { call(); });
  EXPECT_EQ(calls, 808);
  EXPECT_EQ(copies, afterSubscribing) << "a notification walks the listeners it has, it copies none";
}

struct Receiver {
  std::vector<std::string>* seen;
  std::string name;
  void Hear() { seen->push_back(name); }
};

// Changes made while a notification runs apply from the next one on: the
// running one keeps the listeners it started with.
TEST(ListenerListTest, ChangesDuringANotificationApplyFromTheNextOne) {
  std::vector<std::string> seen;
  Receiver a{&seen, "a"}, b{&seen, "b"}, c{&seen, "c"};
  ListenerList<> list;
  const auto first = list.Subscribe([&] {
    seen.push_back("first");
    list.Unsubscribe(b, &Receiver::Hear);
    list.Subscribe(c, &Receiver::Hear);
  });
  list.Subscribe(a, &Receiver::Hear);
  list.Subscribe(b, &Receiver::Hear);
  list.Notify();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "a", "b"}));
  seen.clear();
  list.Unsubscribe(first);
  list.Notify();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));

  // Emptied while notifying: the running notification ends as it began.
  seen.clear();
  list.Subscribe([&] { list.Clear(); });
  list.Subscribe(b, &Receiver::Hear);
  list.Notify();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_TRUE(list.empty());
  seen.clear();
  list.Notify();
  EXPECT_TRUE(seen.empty());
}

// A copied list is a list of its own: changing one leaves the other as it was.
TEST(ListenerListTest, ACopyChangesOnItsOwn) {
  std::vector<std::string> seen;
  Receiver a{&seen, "a"}, b{&seen, "b"};
  ListenerList<> list;
  list.Subscribe(a, &Receiver::Hear);
  ListenerList<> copy = list;
  copy.Subscribe(b, &Receiver::Hear);
  list.Unsubscribe(a, &Receiver::Hear);
  list.Notify();
  EXPECT_TRUE(seen.empty());
  copy.Notify();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(copy.size(), 2u);
}

}  // namespace
}  // namespace hop
