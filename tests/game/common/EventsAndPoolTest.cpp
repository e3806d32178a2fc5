/*
 * Exercises the static event lists of EventsManager, a local ActionEvent and the object pool.
 * Listener writes its name plus the event into a shared vector, so one comparison checks both who
 * was called and in which order. The event lists outlive each test while the listeners are locals,
 * so a test has to empty the lists it filled before it returns.
 */
#include <gtest/gtest.h>

#include "game/common/EventsManager.h"
#include "game/common/Pool.h"

namespace hop {
namespace {

struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  void Level(std::int32_t level) { calls->push_back(name + std::to_string(level)); }
  void Sound() { calls->push_back(name + "sound"); }
  void Update() { calls->push_back(name + "update"); }
};

TEST(EventsManagerTest, SubscribeUnsubscribeAndOrder) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
  EventsManager::CastChangeLevel(1);  // nobody listens: nothing happens
  EventsManager::OnChangeLevel.Subscribe(a, &Listener::Level);
  EventsManager::OnChangeLevel.Subscribe(b, &Listener::Level);
  // A second subscription of the same pair is kept as its own entry, so one raise calls a twice,
  // in subscription order.
  EventsManager::OnChangeLevel.Subscribe(a, &Listener::Level);
  EventsManager::OnChangeLevel.Subscribe(c, &Listener::Level);
  EventsManager::CastChangeLevel(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "a2", "c2"}));
  calls.clear();
  EventsManager::OnChangeLevel.Unsubscribe(a, &Listener::Level);  // the later of the two entries
  Listener stranger{&calls, "x"};
  EventsManager::OnChangeLevel.Unsubscribe(stranger, &Listener::Level);  // never subscribed
  EventsManager::CastChangeLevel(3);
  // Had the earlier entry of a been removed, the order would be b3, c3, a3 or similar; a3 in front
  // proves the first one stayed.
  EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b3", "c3"}));
  EventsManager::OnChangeLevel.Clear();
}

TEST(EventsManagerTest, ClearAllEventsEmptiesOnlySoundAndLanguage) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  EventsManager::OnChangeSound.Subscribe(a, &Listener::Sound);
  EventsManager::OnUpdate.Subscribe(a, &Listener::Update);
  EventsManager::ClearAllEvents();
  EventsManager::CastChangeSound();
  EventsManager::CastUpdate();
  EXPECT_EQ(calls, (std::vector<std::string>{"aupdate"}));
  EventsManager::OnUpdate.Clear();
}

TEST(EventsManagerTest, AFailingListenerStopsTheRaiseAndChangesApplyNextTime) {
  ActionEvent list;
  int later = 0;
  list.Subscribe([] { throw std::runtime_error("listener failed"); });
  list.Subscribe([&] { ++later; });
  EXPECT_THROW(list.Notify(), std::runtime_error);
  EXPECT_EQ(later, 0);
  ActionEvent growing;
  int calls = 0;
  growing.Subscribe([&] {
    ++calls;
    // Subscribes to the list that is being raised; the new entry must wait for the next Notify, so
    // the count stops at 1.
    growing.Subscribe([&] { ++calls; });
  });
  growing.Notify();
  EXPECT_EQ(calls, 1) << "a raise works on a snapshot";
}

struct Thing : BrivantPool::IPooleableObject {
  // Shared by the objects of all three pools in the test, hence the reset at its start and the
  // difference taken for the busy pool.
  static inline int made = 0, destroyed = 0;
  int id;
  Thing() : id(made++) {}
  std::shared_ptr<IPooleableObject> Generate() override { return std::make_shared<Thing>(); }
  void DestroyObject() override { ++destroyed; }
};

TEST(PoolTest, TakeReleaseAndResize) {
  Thing::made = Thing::destroyed = 0;
  BrivantPool::Pool<Thing> pool(std::make_shared<Thing>());
  // Take(false) does not grow an empty pool, while Take(true) makes an object when none is free.
  EXPECT_EQ(pool.Take(false), nullptr);
  EXPECT_EQ(pool.UsedObjects(), 0);
  auto first = pool.Take(true);
  EXPECT_EQ(pool.GetSize(), 1);
  EXPECT_TRUE(pool.Release(first));
  EXPECT_FALSE(pool.Release(first)) << "given back twice";
  EXPECT_FALSE(pool.Release(std::make_shared<Thing>())) << "never lent";
  EXPECT_TRUE(pool.Release(nullptr));

  BrivantPool::Pool<Thing> five(std::make_shared<Thing>());
  five.ResizePool(5);
  std::vector<int> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(five.Take(false)->id);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "handed out in the order they were made";
  EXPECT_EQ(five.Take(false), nullptr);

  BrivantPool::Pool<Thing> busy(std::make_shared<Thing>());
  busy.ResizePool(5);
  for (int i = 0; i < 3; ++i) busy.Take(false);
  // Of five objects three are lent, so shrinking to 1 can destroy just the two free ones and the
  // size stops at 3.
  const int destroyedBefore = Thing::destroyed;
  busy.ResizePool(1);
  EXPECT_EQ(Thing::destroyed - destroyedBefore, 2);
  EXPECT_EQ(busy.GetSize(), 3) << "objects in use are never destroyed";
}

}  // namespace
}  // namespace hop
