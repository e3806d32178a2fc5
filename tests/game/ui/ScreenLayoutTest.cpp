// Every screen of the game laid out on phones from small to tall with a
// notch and on landscape windows: the menu, a race, the finish panel and the
// loss panel. Read from the rectangles the renderer draws: no text box is
// cut by the screen edge or an unsafe band, no two text boxes (texts and the
// name field) overlap, and no two pictures cross each other part-way.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "game/common/Strings.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/input/TouchManager.h"
#include "game/racers/PlayerAnimator.h"
#include "game/scenes/GameContent.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelGameOver.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelRecords.h"
#include "game/ui/PanelWardrobe.h"
#include "game/ui/RewardBanner.h"
#include "game/ui/ScreenReport.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/maths/Random.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

struct ScreenSize {
  int width, height;
  int notchTop = 0, notchBottom = 0;  // unsafe bands (portrait)
  const char* name = "";
  const char* language = "en";
};

// Printed by its name, so test names and messages are the same on every run.
void PrintTo(const ScreenSize& s, std::ostream* out) { *out << s.name; }

struct Box {
  std::string path, kind, text;
  Rect rect;
  float pixels = 0;
};

std::vector<Box> Drawn() {
  std::vector<Box> out;
  const nlohmann::json screen = DescribeScreen();
  for (const auto& e : screen["elements"]) {
    Box b;
    b.path = e["path"];
    b.kind = e["kind"];
    if (e.contains("text")) b.text = e["text"];
    b.rect = {e["rect"][0], e["rect"][1], e["rect"][2], e["rect"][3]};
    if (e.contains("pixels")) b.pixels = e["pixels"];
    out.push_back(b);
  }
  return out;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
         inner.yMax() <= outer.yMax() + 0.5f;
}
bool Under(const std::string& path, const std::string& part) { return path.find(part) != std::string::npos; }

class ScreenLayoutTest : public EngineFixture, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  void SetUp() override {
    // The class-wide lists outlive the racers of an earlier run.
    PlayerAnimator::OnNewJump.Clear();
    PlayerAnimator::OnFinishingJump.Clear();
    TouchManager::OnBeganTouch.Clear();
    TouchManager::touchEvents.clear();
    GameParameters::Unload();
    Settings::Use(std::make_unique<MemorySettings>());
    Analytics::Use(std::make_unique<MemoryAnalytics>());
    Input::Reset();
    const ScreenSize s = GetParam();
    Screen::SetSize(s.width, s.height);
    Screen::SetSafeArea({0, static_cast<float>(s.notchBottom), static_cast<float>(s.width),
                         static_cast<float>(s.height - s.notchTop - s.notchBottom)});
    Screen::SetOrientation(s.width > s.height ? ScreenOrientation::LandscapeLeft
                                              : ScreenOrientation::Portrait);
    Random::Seed(3);
    Strings::Use(s.language);
    RegisterGameContent();
    engine.LoadSceneNow("0-Splash");
    RunFrames(180);
  }
  void TearDown() override {
    Input::Reset();
    Strings::Use("en");
    EngineFixture::TearDown();
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1 / 60.0f);
  }
  void TapPlay() {
    for (auto& button : engine.FindAll<Button>())
      if (button->object().name == "ButtonPlay") {
        const Rect r = button->GetComponent<UiRect>()->screenRect();
        Input::FingerDown(0, {r.x + r.width / 2, r.y + r.height / 2});
        RunFrames(1);
        Input::FingerUp(0);
        RunFrames(1);
        return;
      }
    FAIL() << "no Play button";
  }

  // Checks the boxes of the panels whose path holds one of `parts`.
  void Check(const std::string& screen, const std::vector<std::string>& parts) {
    const ScreenSize s = GetParam();
    const std::string where = std::string(s.name) + ", " + screen;
    const Rect safe{0, static_cast<float>(s.notchBottom), static_cast<float>(s.width),
                    static_cast<float>(s.height - s.notchTop - s.notchBottom)};
    std::vector<Box> texts, pictures;
    for (const Box& b : Drawn()) {
      bool wanted = false;
      for (const auto& p : parts) wanted = wanted || Under(b.path, p);
      if (!wanted) continue;
      // Confetti showers over its panel: it may cover anything there.
      if (b.kind == "confetti") continue;
      if (b.kind == "image" || b.kind == "view") {
        // Backgrounds and shades behind whole panels are not pictures.
        if (b.rect.width * b.rect.height < 0.3f * static_cast<float>(s.width * s.height))
          pictures.push_back(b);
        continue;
      }
      texts.push_back(b);
      EXPECT_TRUE(Inside(b.rect, safe)) << where << ": " << b.path << " \"" << b.text << "\" is cut";
      if (b.kind == "text") {
        int lines = 1;
        for (char c : b.text) lines += c == '\n';
        EXPECT_LE(b.pixels * static_cast<float>(lines), b.rect.height * 1.05f + 1)
            << where << ": " << b.path << " is taller than its box";
      }
    }
    EXPECT_GE(texts.size(), 2u) << where;
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const Box &a = texts[i], &b = texts[j];
        // A caption on its own button or field is one box.
        if (Under(a.path, b.path + "/") || Under(b.path, a.path + "/") || a.path == b.path) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect)) << where << ": \"" << a.text << "\" (" << a.path << ") and \""
                                              << b.text << "\" (" << b.path << ") overlap";
      }
    for (std::size_t i = 0; i < pictures.size(); ++i)
      for (std::size_t j = i + 1; j < pictures.size(); ++j) {
        const Box &a = pictures[i], &b = pictures[j];
        if (Inside(a.rect, b.rect) || Inside(b.rect, a.rect)) continue;  // one drawn on the other
        // The tutorial hand swipes along its two-way arrow, touching it.
        const auto hand = [](const Box& x) { return Under(x.path, "FingerSwipe/Hand"); };
        const auto arrow = [](const Box& x) { return Under(x.path, "ArrowTwoWays"); };
        if ((hand(a) && arrow(b)) || (hand(b) && arrow(a))) continue;
        // The racers' marks sit on the progress bar, and on each other where racers run together.
        const auto onBar = [](const Box& x) { return Under(x.path, "TopBar/Progress/"); };
        const auto mark = [](const Box& x) { return Under(x.path, "TopBar/Progress/Mark"); };
        if ((mark(a) && onBar(b)) || (mark(b) && onBar(a))) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect)) << where << ": " << a.path << " and " << b.path << " cross";
      }
  }

  // The menu's name and its racer: both there, the racer whole inside the
  // safe area and clear of every text of the menu.
  void CheckMenuTitle(int moment) {
    const ScreenSize s = GetParam();
    const std::string where = std::string(s.name) + ", menu, moment " + std::to_string(moment);
    const Rect safe{0, static_cast<float>(s.notchBottom), static_cast<float>(s.width),
                    static_cast<float>(s.height - s.notchTop - s.notchBottom)};
    const std::vector<Box> drawn = Drawn();
    const Box* racer = nullptr;
    int titles = 0;
    for (const Box& b : drawn) {
      if (b.path.ends_with("PanelMenu/RacerStage/Racer")) racer = &b;
      titles += Under(b.path, "PanelMenu/Title") && b.text == "HOP RACE";
    }
    EXPECT_EQ(titles, 2) << where << ": the title's dark layer and its white letters";
    ASSERT_NE(racer, nullptr) << where << ": no racer on the menu";
    EXPECT_GT(racer->rect.height, 0.08f * safe.height) << where << ": the racer is too small to see";
    EXPECT_TRUE(Inside(racer->rect, safe)) << where << ": the racer is cut";
    for (const Box& b : drawn) {
      if (!Under(b.path, "PanelMenu") || b.kind == "image" || b.kind == "view") continue;
      EXPECT_FALSE(Overlap(racer->rect, b.rect)) << where << ": the racer covers \"" << b.text << "\"";
    }
  }
};

TEST_P(ScreenLayoutTest, EveryScreenFitsWithNothingCutOrOverlapping) {
  // The menu's racer hops on the spot: laid out at moments through a whole
  // hop, from the top of its leap through the landing's squash.
  for (int moment = 0; moment < 6; ++moment) {
    Check("menu, moment " + std::to_string(moment), {"PanelMenu"});
    CheckMenuTitle(moment);
    RunFrames(14);
  }
  // The menu's own panels: the records (goals and all) and the wardrobe.
  for (const Handle<PanelRecords>& records : Engine::Get().FindAll<PanelRecords>(true)) records->Open();
  RunFrames(30);
  Check("records", {"PanelRecords/"});
  for (const Handle<PanelRecords>& records : Engine::Get().FindAll<PanelRecords>(true)) records->Close();
  for (const Handle<PanelWardrobe>& wardrobe : Engine::Get().FindAll<PanelWardrobe>(true)) wardrobe->Open();
  RunFrames(30);
  Check("wardrobe", {"PanelWardrobe/"});
  for (const Handle<PanelWardrobe>& wardrobe : Engine::Get().FindAll<PanelWardrobe>(true)) wardrobe->Close();
  RunFrames(30);
  TapPlay();
  // Through the countdown, then the race once "GO!" has gone.
  RunFrames(90);
  Check("countdown", {"PanelGame/", "PanelTopGame/"});
  RunFrames(150);
  ASSERT_EQ(GameManager::instance->gameState, GameState::Game);
  Check("race", {"PanelGame/", "PanelTopGame/"});
  // The countdown text is shrunk to nothing for the rest of the race: not drawn, so not reported.
  for (const Box& b : Drawn()) EXPECT_FALSE(Under(b.path, "Text321")) << b.path << " \"" << b.text << "\"";

  MenuDirector& menu = *MenuDirector::instance;
  menu.panelGameOver->Setup(3, 120, 0);
  // With every row of the standings and every line of the reward banner.
  menu.panelGameOver->ShowStandings({{1, "Bartholomew", "31.2 s", false},
                                     {2, "Juno", "31.9 s", false},
                                     {3, "You", "32.4 s", true},
                                     {4, "Pip", "93%", false}});
  RaceReward reward;
  reward.newRecord = true;
  reward.stars = 1;
  reward.goalsDone = {"win1", "win3"};
  reward.goalsRaced = {{"coins35", 12}, {"win1", 1}, {"win3", 3}};
  reward.daily = true;
  reward.dailyBonus = 30;
  for (const Handle<RewardBanner>& banner : Engine::Get().FindAll<RewardBanner>(true)) banner->Show(reward);
  RunFrames(200);
  Check("finish", {"PanelGameOver/"});
  // The place, its face and the coins stay on their card, whatever the screen's shape.
  {
    const std::vector<Box> drawn = Drawn();
    Rect card{};
    for (const Box& b : drawn)
      if (b.path.ends_with("PanelGameOver/Window/Card")) card = b.rect;
    ASSERT_GT(card.width, 0) << "no card on the finish panel";
    int on = 0;
    for (const Box& b : drawn)
      if (Under(b.path, "PanelGameOver/Window/Card/")) {
        ++on;
        EXPECT_TRUE(Inside(b.rect, card)) << GetParam().name << ": " << b.path << " leaves the finish card";
      }
    EXPECT_EQ(on, 4) << "the face, the place, the coin and the coins";
  }
  menu.panelGameOver->Hide(true, 0);
  menu.panelLose->Setup(0);
  menu.panelLose->ShowFallen(false, "Bartholomew");
  RunFrames(120);
  Check("loss", {"PanelLose/"});
  EXPECT_EQ(Log::ErrorCount(), 0u) << (Log::ErrorCount() ? Log::LinesOf(LogLevel::Error).front() : "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values(ScreenSize{720, 1280, 0, 0, "720x1280"},
                                           ScreenSize{1080, 1920, 0, 0, "1080x1920"},
                                           ScreenSize{1440, 3200, 130, 90, "1440x3200 notch"},
                                           // A 390 x 844 phone at pixel ratio 3, its notch and home bar.
                                           ScreenSize{1170, 2532, 141, 102, "1170x2532 notch"},
                                           ScreenSize{1280, 720, 0, 0, "1280x720"},
                                           ScreenSize{2532, 1170, 0, 0, "2532x1170"}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Every screen in every language, on a phone held either way.
std::vector<ScreenSize> InEveryLanguage() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const std::string& language : Strings::Languages())
      for (const char* size : {"1170x2532 notch", "2532x1170"}) out.push_back(language + " " + size);
    return out;
  }();
  std::vector<ScreenSize> out;
  std::size_t i = 0;
  for (const std::string& language : Strings::Languages()) {
    out.push_back({1170, 2532, 141, 102, names[i++].c_str(), language.c_str()});
    out.push_back({2532, 1170, 0, 0, names[i++].c_str(), language.c_str()});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayoutTest, ::testing::ValuesIn(InEveryLanguage()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace hop
