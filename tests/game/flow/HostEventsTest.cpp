// What a hosting page hears: the menu's first showing, each race's start,
// stop and result, and every pause and resume, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/HostEvents.h"
#include "game/flow/PauseDirector.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

using Look = HostEvents::Look;

class HostEventsTest : public EngineFixture {
 protected:
  // Declared before the events object, whose callback writes into it, so it is built first and
  // destroyed last.
  std::vector<std::string> heard;
  HostEvents events{[this](const std::string& name, const nlohmann::json& detail) {
    // An event without details is noted by its name alone, which keeps the expected lists short.
    heard.push_back(detail.empty() ? name : name + " " + detail.dump());
  }};
};

TEST_F(HostEventsTest, EachChangeOfTheGameIsTold) {
  struct Case {
    const char* what;
    std::vector<Look> frames;
    std::vector<std::string> expected;
  };
  // The splash and the menu have the same game state and differ only in the first field. A watcher
  // that looked at the state alone would announce the menu too early.
  const Look splash{false, GameState::Menu, {}};
  const Look menu{true, GameState::Menu, {}};
  const Look race{false, GameState::Game, {}};
  // A frame that repeats the one before must add nothing. A race stops at EndPhase or at GameOver,
  // whichever is seen first, and its result carries a place, or null for a loss. Going from the
  // race straight to the menu gives a stop without any result.
  const Case cases[] = {
      {"splash only", {splash, splash}, {}},
      {"the menu, twice", {splash, menu, menu, splash, menu}, {"ready"}},
      {"a race won in second place",
       {menu, race, race, {false, GameState::GameOver, 2}, {false, GameState::GameOver, 2}},
       {"ready", "gameplay-start", "gameplay-stop", R"(race-end {"finished":true,"place":2})"}},
      {"a race lost, then the next",
       {menu, race, {false, GameState::GameOver, {}}, race, {false, GameState::EndPhase, 1}},
       {"ready", "gameplay-start", "gameplay-stop", R"(race-end {"finished":false,"place":null})",
        "gameplay-start", "gameplay-stop", R"(race-end {"finished":true,"place":1})"}},
      {"a race left for the menu", {menu, race, menu}, {"ready", "gameplay-start", "gameplay-stop"}},
  };
  for (const Case& c : cases) {
    heard.clear();
    // Each case needs a new object, because it remembers what it has told: with a shared one,
    // "ready" would be heard in the first case that reaches the menu and in none after it.
    HostEvents fresh{[this](const std::string& name, const nlohmann::json& detail) {
      heard.push_back(detail.empty() ? name : name + " " + detail.dump());
    }};
    for (const Look& look : c.frames) fresh.Watch(look);
    EXPECT_EQ(heard, c.expected) << c.what;
  }
}

TEST_F(HostEventsTest, PausingAndGoingOnAreToldOnceEach) {
  engine.SetPaused(true);
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"paused", "resumed"}));
  // The race paused for the player, then the page hidden over it: one stop,
  // told going on only once both are over.
  heard.clear();
  PauseDirector::onChanged.Notify(true);
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"paused"}));
  PauseDirector::onChanged.Notify(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"paused", "resumed"}));
}

TEST_F(HostEventsTest, AGameWithoutManagersIsNotAtItsMenu) {
  // The fixture has created no managers, so the look has to be taken without them. It must report
  // no menu and no place, and watching it must tell the page nothing.
  const Look look = HostEvents::LookAtGame();
  EXPECT_FALSE(look.atMenu);
  EXPECT_FALSE(look.place.has_value());
  events.Watch(look);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace hop
