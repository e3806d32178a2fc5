#include "game/scenes/RacePanelsBuilder.h"

#include <string>
#include <utility>

#include "game/common/Strings.h"
#include "game/flow/DevMode.h"
#include "game/flow/PauseDirector.h"
#include "game/scenes/ProgressPanelsBuilder.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/ChallengeButton.h"
#include "game/ui/ContainerFixRatio.h"
#include "game/ui/FingerSwipeAnim.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelGameOver.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelTopGame.h"
#include "game/ui/PanelWardrobe.h"
#include "game/ui/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

using namespace UiBuilder;

constexpr Color kTrack{1, 1, 1, 0.3f};
// The opponents' marks on the progress bar: dark, to stand out on the gold fill and the pale track.
constexpr Color kMarkColor{0.12f, 0.12f, 0.16f, 0.9f};
// Racers in a race: the main player and three opponents.
constexpr int kRacers = 4;
// A colour nothing else on the finish panel has.
constexpr Color kConfetti{0.3f, 0.85f, 1.0f, 1};
constexpr Color kShade{0.06f, 0.06f, 0.1f, 0.7f};
// The pause key's face, and the shade over a paused race (the race shows
// through, dimmed, so the player sees where they stopped).
constexpr Color kPauseKey{0.12f, 0.12f, 0.16f, 0.75f};
constexpr Color kPauseShade{0.06f, 0.06f, 0.1f, 0.72f};
// Reference units a full-screen shade adds to its column's width: wider than
// any screen's column leaves beside it.
constexpr float kBeyondSides = 40000;

Handle<PanelGame> BuildPanelGame(Scene& scene, SceneObject& canvas) {
  PanelGame& panel =
      AddPanel<PanelGame>(scene, canvas, "PanelGame", Transition::Fade, Transition::Fade, 0.3f);
  SceneObject& root = panel.object();

  // Under the coin counter's bar: level, progress towards the exit, next level.
  SceneObject& top = AddEdgeBar(scene, root, "TopBar", Band(0.855f, 0.925f), AnchorType::Top);
  AddImage(scene, top, "LevelBadge", Centred({0, 0.5f}, {120, 120}, {110, 0}), "UI/LevelBadge", kGold);
  panel.levelText =
      &AddText(scene, top, "LevelText", Centred({0, 0.5f}, {120, 120}, {110, 0}), "1", 56, kInk);
  AddImage(scene, top, "NextLevelBadge", Centred({1, 0.5f}, {120, 120}, {-110, 0}), "UI/LevelBadge", kWhite);
  panel.levelNextText =
      &AddText(scene, top, "LevelNextText", Centred({1, 0.5f}, {120, 120}, {-110, 0}), "2", 56, kInk);
  SceneObject& progress = AddElement(scene, &top, "Progress", {{0, 0.5f}, {1, 0.5f}, {-480, 36}});
  AddImage(scene, progress, "Track", kFill, "UI/ProgressTrack", kTrack);
  ScrollBar& bar = progress.AddComponent<ScrollBar>();
  panel.scrollbarProgress = &bar;
  // The handle is the fill: as wide as the progress, from the left end.
  Image& fill = AddImage(scene, progress, "Handle", kFill, "UI/ProgressFill", kGold);
  bar.SetHandleRect(*fill.GetComponent<UiRect>());
  bar.SetSize(0);
  // A mark per racer over the bar, the opponents' first so the main
  // player's larger white one lies on top where they meet.
  panel.progressMarks.resize(kRacers);
  for (int i = kRacers - 1; i >= 0; --i) {
    const bool me = i == 0;
    const float size = me ? 58.0f : 44.0f;
    Image& mark = AddImage(scene, progress, "Mark" + std::to_string(i), Centred({0, 0.5f}, {size, size}),
                           "UI/Dot", me ? kWhite : kMarkColor);
    panel.progressMarks[static_cast<std::size_t>(i)] = Handle<UiRect>(mark.GetComponent<UiRect>());
  }

  // The main player's place in the race, large, under the level bar.
  // In a bar of its own that keeps clear of a notch as the level bar does.
  SceneObject& placeBar = AddEdgeBar(scene, root, "PlaceBar", Band(0.77f, 0.85f), AnchorType::Top);
  panel.textPlace =
      &Outlined(AddText(scene, placeBar, "TextPlace", Centred({0, 0.5f}, {360, 150}, {210, 0}), "", 130));

  // The pause button: large, on the right of the place's bar, well above
  // the lower half where the steering finger drags; two bold bars on a dark
  // rounded key read as "pause" at a glance on any colour beneath.
  Button& pause = AddButton(scene, placeBar, "ButtonPause", Centred({1, 0.5f}, {150, 150}, {-110, 0}),
                            "UI/Switch", kPauseKey, "", 40, kWhite);
  for (const float x : {-22.0f, 22.0f})
    AddImage(scene, pause.object(), "Bar", Centred({0.5f, 0.5f}, {26, 78}, {x, 0}), "", kWhite);
  panel.buttonPause = &pause;

  panel.text321 = &Outlined(AddText(scene, root, "Text321", Centred({0.5f, 0.6f}, {600, 300}), "3", 220));
  panel.text321->transform().localScale = {0, 0, 0};

  // The tutorial: a hand swiping left and right above a two-way arrow.
  Image& arrow = AddImage(scene, root, "ArrowTwoWays", Centred({0.5f, 0.3f}, {720, 140}), "UI/ArrowTwoWays");
  panel.arrowTwoWays = &arrow;
  SceneObject& hand = AddElement(scene, &root, "FingerSwipe", Band(0.2f, 0.34f));
  Transform& pointA = AddElement(scene, &hand, "PositionA", Centred({0.25f, 0.5f}, {0, 0})).transform();
  Transform& pointB = AddElement(scene, &hand, "PositionB", Centred({0.75f, 0.5f}, {0, 0})).transform();
  Image& icon = AddImage(scene, hand, "Hand", Centred({0.25f, 0.5f}, {200, 240}), "UI/FingerUp");
  hand.SetActive(false);  // the set-up of each race starts the hand
  FingerSwipeAnim& finger = hand.AddComponent<FingerSwipeAnim>();
  finger.icon = &icon;
  finger.fingerUp = Sprite{"UI/FingerUp", {}};
  finger.fingerTouching = Sprite{"UI/FingerTouching", {}};
  finger.handPositionA = &pointA;
  finger.handPositionB = &pointB;
  finger.cyclic = true;  // swipes until the first press of the race
  panel.finger = &finger;
  arrow.object().SetActive(false);
  // Under the hand, on the first race: what holding and lifting do.
  panel.textTeach = &Outlined(
      Localized(AddText(scene, root, "TextTeach", Centred({0.5f, 0.14f}, {900, 100}), "", 60), "race.teach"));
  panel.textTeach->object().SetActive(false);

  // Faint, in the bottom bar where the thumb rests: for whoever tunes the
  // steering during a race, so only in developer mode. A player's thumb there
  // steers.
  SceneObject& bottom = AddEdgeBar(scene, root, "BottomBar", Band(0, 0.08f), AnchorType::Bottom);
  SceneObject& sliderObject =
      AddElement(scene, &bottom, "SliderDebug", {{0.05f, 0.5f}, {0.6f, 0.5f}, {0, 60}});
  AddImage(scene, sliderObject, "Track", kFill, "UI/SliderTrack", kFaint, true);
  Slider& slider = sliderObject.AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = kSpeedDragSliderMax;
  AddSliderVisuals(scene, slider, kFaint);
  panel.sliderDebug = &slider;
  panel.sliderText =
      &AddText(scene, bottom, "SliderText", {{0.62f, 0.5f}, {0.95f, 0.5f}, {0, 60}}, "", 36, kFaint);
  slider.onValueChanged.Subscribe([target = Handle<PanelGame>(panel)](float) { target->SetSlider(); });
  sliderObject.SetActive(DevMode::enabled());
  panel.sliderText->object().SetActive(DevMode::enabled());

  root.SetActive(false);
  return Handle<PanelGame>(panel);
}

Handle<PanelTopGame> BuildPanelTopGame(Scene& scene, SceneObject& canvas) {
  PanelTopGame& panel =
      AddPanel<PanelTopGame>(scene, canvas, "PanelTopGame", Transition::Fade, Transition::Fade, 0.3f);
  SceneObject& top = AddEdgeBar(scene, panel.object(), "TopBar", Band(0.93f, 1), AnchorType::Top);
  panel.imgCoins = &AddImage(scene, top, "CoinIcon", Centred({1, 0.5f}, {96, 96}, {-90, 0}), "UI/Coin");
  // Right-aligned beside the icon, so a longer count grows to the left.
  SceneObject& count = AddElement(scene, &top, "Coins", Centred({1, 0.5f}, {360, 96}, {-330, 0}));
  Text& coins = Outlined(count.AddComponent<Text>());
  coins.text.assign(1, '0');  // assign(): g++ 12 at -O2 warns falsely on = "0"
  coins.fontSize = 72;
  coins.alignment = TextAlignment::Right;
  coins.catchesTouches = false;
  panel.textCoins = &coins;
  panel.object().SetActive(false);
  return Handle<PanelTopGame>(panel);
}

// The pause overlay over the whole screen and the director that shows it,
// on an element of its own that stays active (the director hears the keys).
void BuildPause(Scene& scene, SceneObject& root, RacePanels& out) {
  SceneObject& holder = AddElement(scene, &root, "Pause", kFill);
  SceneObject& overlay = AddElement(scene, &holder, "PanelPause", kFill);
  // The shade is the way back: a tap anywhere off the controls carries on.
  Button& resume = AddButton(scene, overlay, "ButtonResume", {{0, 0}, {1, 1}, {kBeyondSides, 0}}, "",
                             kPauseShade, "", 40, kWhite);
  resume.focusable = false;  // Enter carries on when the ring is on none
  Outlined(Localized(AddText(scene, overlay, "Title", Centred({0.5f, 0.68f}, {980, 220}), "", 160),
                     "pause.title"));
  Outlined(
      Localized(AddText(scene, overlay, "Hint", Centred({0.5f, 0.6f}, {980, 110}), "", 72), "pause.hint"));
  // The director takes its buttons when it is created, which in a live scene
  // is as soon as it is added to an active object.
  holder.SetActive(false);
  PauseDirector& director = holder.AddComponent<PauseDirector>();
  SceneObject& switches = AddElement(scene, &overlay, "Switches", Centred({0.5f, 0.42f}, {1000, 150}));
  for (const SoundSettings::Switch which :
       {SoundSettings::Switch::Sound, SoundSettings::Switch::Music, SoundSettings::Switch::Haptics}) {
    SoundSwitch& toggle = AddSoundSwitch(scene, switches, which, Centred({0.5f, 0.5f}, {280, 150}));
    director.switches.push_back(toggle.GetComponent<UiRect>());
    if (which == SoundSettings::Switch::Haptics)
      director.hapticsSwitch = Handle<SceneObject>(toggle.object());
  }
  director.buttonMenu = &AddButton(scene, overlay, "ButtonMenu", Centred({0.5f, 0.24f}, {560, 170}),
                                   "UI/ButtonPlay", kGold, "", 84, kInk);
  Localized(*director.buttonMenu, "pause.menu");
  director.buttonResume = &resume;
  director.overlay = Handle<SceneObject>(overlay);
  director.buttonPause = out.panelGame->buttonPause;
  overlay.SetActive(false);
  holder.SetActive(true);
  out.pause = Handle<PauseDirector>(director);
}

struct ResultFrame {
  SceneObject* window;  // the punched part, for the panel's own content
  SceneObject* behind;  // a layer of the window under its title and content
  Handle<Button> buttonNext;
  Handle<Text> title;
};

// A result panel's shaded background, its punched window with a title and
// its bottom bar with the next-race button, authored hidden.
template <class P>
ResultFrame BuildResultFrame(Scene& scene, P& panel, const std::string& titleKey,
                             const std::string& captionKey) {
  SceneObject& root = panel.object();
  // The shade catches touches: nothing of the race beneath can be tapped. It
  // reaches far past the column's sides, so a landscape window is shaded
  // from edge to edge and not in a stripe down the middle.
  Image& shade = AddImage(scene, root, "Background", {{0, 0}, {1, 1}, {kBeyondSides, 0}}, "", kShade, true);
  panel.backgroundFadeForPunch = Handle<FadingGroup>(shade.object().template AddComponent<FadingGroup>());
  SceneObject& window = AddElement(scene, &root, "Window", kFill);
  panel.panelPunch = Handle<Transform>(window.transform());
  SceneObject& behind = AddElement(scene, &window, "Behind", kFill);
  // The title is the panel's to set at each showing.
  Text& headline = Outlined(
      AddText(scene, window, "Title", Centred({0.5f, 0.76f}, {980, 200}), Strings::Get(titleKey), 120));
  // Who won a challenge, just over the headline.
  panel.textVersus =
      &Outlined(AddText(scene, window, "Versus", Centred({0.5f, 0.855f}, {1000, 90}), "", 60, kGold));
  panel.textVersus->object().SetActive(false);

  SceneObject& bottom = AddEdgeBar(scene, root, "BottomBar", Band(0, 0.18f), AnchorType::Bottom);
  // The wardrobe beside the next race: coins just won can be spent at once.
  Button& wardrobe =
      Localized(AddButton(scene, bottom, "ButtonWardrobe", Centred({0.5f, 0.5f}, {320, 130}, {-360, 0}),
                          "UI/ButtonNext", kGold, "", 44, kInk),
                "menu.wardrobe");
  wardrobe.onClick.Subscribe([] {
    if (const auto shop = Engine::Get().FindFirst<PanelWardrobe>(true)) shop->Open();
  });
  wardrobe.object().SetActive(false);
  panel.buttonWardrobe = &wardrobe.object();
  SceneObject& next = AddElement(scene, &bottom, "ButtonNext", Centred({0.5f, 0.5f}, {620, 180}, {190, 0}));
  AddImage(scene, next, "Face", kFill, "UI/ButtonNext", kGold, true);
  Localized(AddText(scene, next, "Text", kFill, "", 88, kInk), captionKey);
  Button& button = next.AddComponent<Button>();
  button.onClick.Subscribe([target = Handle<P>(panel)] { target->TryAgain(); });
  panel.buttonNext = &next;
  next.SetActive(false);
  root.SetActive(false);
  return {&window, &behind, Handle<Button>(button), Handle<Text>(headline)};
}

}  // namespace

RacePanels BuildRacePanels(Scene& scene, Canvas& canvas, MenuDirector& director) {
  SceneObject& root = PanelColumn(scene, canvas);
  RacePanels out;
  out.panelGame = BuildPanelGame(scene, root);
  out.panelTopGame = BuildPanelTopGame(scene, root);

  PanelGameOver& gameOver =
      AddPanel<PanelGameOver>(scene, root, "PanelGameOver", Transition::Punch, Transition::Fade, 0.4f);
  const ResultFrame finish = BuildResultFrame(scene, gameOver, "finish.title", "finish.next");
  SceneObject& window = *finish.window;
  // The place with its face and the coins on an opaque bright card (the
  // palette's colour, set with the place), so they read at arm's length over
  // whatever the race shows behind them (the finish arch's chequers, the
  // racers' names). They are placed on the card itself, so a taller screen
  // keeps them together on it.
  Image& cardImage = AddImage(scene, window, "Card", Centred({0.5f, 0.585f}, {760, 440}), "UI/Card", kWhite);
  gameOver.imageCard = &cardImage;
  SceneObject& card = cardImage.object();
  gameOver.imageFace =
      &AddImage(scene, card, "Face", Centred({0.5f, 0.5f}, {200, 200}, {-210, 80}), "Emojis/StarEyes");
  gameOver.textPosition = &Outlined(
      AddText(scene, card, "Position", Centred({0.5f, 0.5f}, {480, 260}, {140, 80}), "#1", 220, kGold));
  gameOver.winColor = kGold;
  gameOver.placeColor = kInk;
  AddImage(scene, card, "CoinIcon", Centred({0.5f, 0.5f}, {100, 100}, {-120, -140}), "UI/Coin");
  gameOver.textCoins =
      &AddText(scene, card, "Coins", Centred({0.5f, 0.5f}, {300, 100}, {80, -140}), "0", 80, kInk);
  gameOver.textTitle = finish.title;
  // Under the card, the race's standings: a row per racer with its place,
  // name and time, the main player's row bright. The rows stand in a column
  // of their own, so more lines can be added under them.
  // The rows end above the reward banner (see BuildRewardBanner), which
  // stands between them and the bottom bar.
  SceneObject& rows = AddElement(scene, &window, "Rows", {{0.5f, 0.29f}, {0.5f, 0.45f}, {820, 0}});
  constexpr float kRowHeight = 72, kRowGap = 6;
  for (int i = 0; i < kRacers; ++i) {
    const float top = -static_cast<float>(i) * (kRowHeight + kRowGap);
    SceneObject& row = AddElement(scene, &rows, "Standing" + std::to_string(i),
                                  {{0, 1}, {1, 1}, {0, kRowHeight}, {0, top - kRowHeight / 2}});
    PanelGameOver::StandingRow out;
    out.row = Handle<SceneObject>(row);
    out.strip = &AddImage(scene, row, "Strip", kFill, "UI/Card", gameOver.rowColor);
    out.place = &AddText(scene, row, "Place", {{0, 0}, {0, 1}, {170, 0}, {100, 0}}, "", 60);
    out.name = &AddText(scene, row, "Name", {{0, 0}, {1, 1}, {-460, 0}, {-20, 0}}, "", 60);
    out.time = &AddText(scene, row, "Time", {{1, 0}, {1, 1}, {230, 0}, {-130, 0}}, "", 56);
    row.SetActive(false);
    gameOver.standingRows.push_back(out);
  }
  // Behind the title and the card, so the shower never hides what they say;
  // the bottom bar's button is drawn after the whole window.
  SceneObject& confetti = AddElement(scene, finish.behind, "Confetti", Centred({0.5f, 1}, {0, 0}));
  confetti.transform().SetLocalEulerAngles({90, 0, 0});  // showering down from the top edge
  ParticleEffect& fx = confetti.AddComponent<ParticleEffect>();
  fx.loop = false;
  fx.playOnEnable = false;
  fx.duration = 2;
  fx.lifetime = 3;
  fx.burstCount = 120;
  fx.emissionRate = 40;
  // In the window's reference units: a shower over the whole panel.
  fx.spreadAngle = 50;
  fx.startSpeed = 500;
  fx.gravityScale = 25;
  fx.shape = ParticleShape::Confetti;
  fx.startSize = fx.endSize = 40;
  // Pieces in the palette's brightest colours, with one of the panel's own
  // among them.
  fx.startColor = kConfetti;
  fx.colorProperties = {"_Color1", "", "_BuildingColor", "_Color2", "_Color3"};
  gameOver.confetiFX = &fx;
  BuildRewardBanner(scene, window);
  // At the top, where the platform can hand a link on: the race just run,
  // sent to a friend.
  SceneObject& top = AddEdgeBar(scene, gameOver.object(), "TopBar", Band(0.895f, 0.965f), AnchorType::Top);
  Button& challenge = AddButton(scene, top, "ButtonChallenge", Centred({0.5f, 0.5f}, {720, 120}),
                                "UI/ButtonNext", kGold, ChallengeButton::kCaption, 50, kInk);
  ChallengeButton& challenger = challenge.object().AddComponent<ChallengeButton>();
  challenger.button = &challenge;
  challenger.caption = challenge.object().transform().Find("Text")->object().GetComponent<Text>();
  challenge.object().SetActive(false);
  gameOver.challengeButton = &challenger;
  out.panelGameOver = Handle<PanelGameOver>(gameOver);
  out.buttonNextGameOver = finish.buttonNext;

  PanelLose& lose = AddPanel<PanelLose>(scene, root, "PanelLose", Transition::Punch, Transition::Fade, 0.4f);
  out.panelLose = Handle<PanelLose>(lose);
  const ResultFrame loss = BuildResultFrame(scene, lose, "lose.title", "lose.retry");
  out.buttonNextLose = loss.buttonNext;
  lose.textTitle = loss.title;
  lose.imageFace = &AddImage(scene, *loss.window, "Face", Centred({0.5f, 0.56f}, {340, 340}), "Emojis/Dizzy");

  BuildPause(scene, root, out);

  director.panelGame = out.panelGame;
  director.panelTopGame = out.panelTopGame;
  director.panelGameOver = out.panelGameOver;
  director.panelLose = out.panelLose;
  return out;
}

}  // namespace hop
