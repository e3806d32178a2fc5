/*
 * Answers named questions about the running game with JSON, built on the spot from the engine, the
 * game's directors and the settings store. Answer picks the function for a query by its exact text
 * or by its prefix, and Report gathers several of the same functions into one object for the end
 * of a run. Nothing is cached here: the singletons are looked up at each call, and State, Player
 * and Report still answer before the game manager or the directors exist. Drop differs from a
 * plain reading in that it moves a racer.
 */
#include "app/GameQuery.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "game/flow/ChallengeRace.h"
#include "game/flow/ContentFailure.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/PauseDirector.h"
#include "game/flow/PlayerDirector.h"
#include "game/racers/GhostRacer.h"
#include "game/racers/PlayerManager.h"
#include "game/sound/SoundSettings.h"
#include "game/ui/LinkNotice.h"
#include "game/ui/PanelTransitions.h"
#include "game/ui/ScreenReport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/net/Share.h"
#include "platform/storage/Serialise.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace hop::GameQuery {

nlohmann::json State() { return GameManager::instance ? ToString(GameManager::instance->gameState) : "none"; }

nlohmann::json Scenes() { return Engine::Get().LoadedSceneNames(); }

nlohmann::json Errors() { return Log::LinesOf(LogLevel::Error); }

nlohmann::json Panels() {
  // Showing, on an active object.
  nlohmann::json panels = nlohmann::json::array();
  // Panels that are not showing are left out, so with none showing the answer is an empty array,
  // not null.
  for (auto& panel : Engine::Get().FindAll<PanelTransitions>())
    if (panel->isShowing) panels.push_back(panel->object().name);
  return panels;
}

nlohmann::json Player() {
  // Null covers both no director yet and a director without racers; index 0 below needs at least
  // one.
  if (!GameDirector::instance || GameDirector::instance->players.empty()) return nullptr;
  const Transform& t = GameDirector::instance->players[0]->transform();
  const Vector3 p = t.position(), r = t.right();
  return {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"right", {{"x", r.x}, {"y", r.y}, {"z", r.z}}}};
}

// Beside sound, music and haptics the answer carries the motion and ghost switches.
nlohmann::json Switches() {
  return {{"sound", SoundSettings::IsOn(SoundSettings::Switch::Sound)},
          {"music", SoundSettings::IsOn(SoundSettings::Switch::Music)},
          {"haptics", SoundSettings::IsOn(SoundSettings::Switch::Haptics)},
          {"motion", SoundSettings::IsOn(SoundSettings::Switch::Motion)},
          {"ghost", SoundSettings::IsOn(SoundSettings::Switch::Ghost)}};
}

// The ghost racer: whether it is on the course, whose run it shows and where it is.
nlohmann::json Ghost() {
  const GameDirector* director = GameDirector::instance.Raw();
  const GhostRacer* ghost = director ? director->ghost.Raw() : nullptr;
  // A missing director, a missing ghost and an inactive one all give the same short answer, so a
  // reader must check "shown" before looking for the name, course or position.
  if (!ghost || !ghost->object().activeInHierarchy()) return {{"shown", false}};
  const Vector3 at = ghost->transform().position();
  // The position comes out as an array [x, y, z], since its list holds bare numbers; Player's
  // lists hold key and value pairs and so become objects.
  return {{"shown", true},
          {"name", ghost->name()},
          {"course", director->CourseName()},
          {"position", {at.x, at.y, at.z}}};
}

// The challenge link the game was opened with: the challenge waiting for
// its race, what the menu's notice says, whose challenge is raced on which
// course, and who won the last one.
nlohmann::json ChallengeState() {
  // All five keys start as null, so the answer keeps one shape whatever is going on; the steps
  // below fill in those that apply.
  nlohmann::json out = {{"pending", nullptr},
                        {"notice", nullptr},
                        {"racing", nullptr},
                        {"course", nullptr},
                        {"versus", nullptr}};
  if (const auto& pending = ChallengeRace::Pending()) out["pending"] = pending->name;
  for (auto& notice : Engine::Get().FindAll<LinkNotice>())
    if (notice->notice && notice->notice->activeInHierarchy() && notice->text)
      out["notice"] = notice->text->text;
  if (const GameDirector* director = GameDirector::instance.Raw()) {
    // A ghost run that is not a challenge leaves both "racing" and "course" null.
    if (const auto& run = director->ghostRun(); run && run->challenge) {
      out["racing"] = run->name;
      out["course"] = director->CourseName();
    }
    if (!director->versus().empty()) out["versus"] = director->versus();
  }
  return out;
}

nlohmann::json Drop(const std::string& racer) {
  // As a missed floor ends: below the course, during a race only.
  if (!GameDirector::instance) return nullptr;
  const GameDirector& director = *GameDirector::instance;
  // atoi gives 0 for text that is no number, and max lifts negatives to 0 before the cast could
  // make them huge: "drop:2" picks racer 2, while "drop:-1" and "drop:x" pick the main player.
  const std::size_t n = static_cast<std::size_t>(std::max(0, std::atoi(racer.c_str())));
  if (n >= director.players.size()) return nullptr;
  PlayerManager& dropped = *director.players[n];
  // Read once, so the state in the answer is the same one that decided whether the racer moved.
  const GameState state = GameManager::instance->gameState;
  if (state == GameState::Game) {
    const Vector3 p = dropped.transform().position();
    // One unit under gameOverHeight, with x and z kept: for a height of -5 the racer goes to y -6.
    dropped.transform().SetPosition({p.x, GameParameters::Instance().gameOverHeight - 1, p.z});
  }
  // Gives null for no racer as well as for a racer without a name label, so "fallen" is null while
  // fallenPlayer is empty.
  const auto name = [](const PlayerManager* r) {
    return r && r->nameText ? nlohmann::json(r->nameText->text) : nlohmann::json(nullptr);
  };
  return {{"name", name(&dropped)},
          {"state", ToString(state)},
          {"fallen", name(director.fallenPlayer ? director.fallenPlayer.Raw() : nullptr)}};
}

// In main's stop hook the result replaces the whole report object, so a key gathered during the
// run has to be saved there first and put back afterwards.
nlohmann::json Report() {
  nlohmann::json report;
  report["state"] = State();
  report["scenes"] = Scenes();
  report["errors"] = Errors();
  report["panels"] = Panels();
  // The sounds and haptic pulses asked for, by name, where the backend
  // records them.
  if (const auto* sounds = dynamic_cast<const RecordingAudio*>(&Audio::Device()))
    report["cues"] = sounds->Counts();
  report["haptics"] = Haptics::Device().Counts();
  // The key is present just when there is a failure to tell of.
  if (!ContentFailure().empty()) report["content_error"] = ContentFailure();
  if (PlayerDirector::instance) {
    // The profile as it is on disk (read back from the settings store), and
    // whether the game's own profile got there.
    PlayerDirector saved;
    // A missing record is read as the JSON text null. When FromJson throws, "profile" becomes
    // null, "nickname" stays absent and the rest of the report is still built.
    try {
      FromJson(Settings::StoredString(PlayerDirector::kRecordKey).value_or("null"), saved);
      report["profile"] = {{"nickname", saved.nickname}, {"coins", saved.coins}, {"level", saved.level}};
      report["nickname"] = saved.nickname;
    } catch (const std::exception&) {
      report["profile"] = nullptr;
    }
    report["saved"] = Settings::saved();
    // The progress records as they are on disk, and the totals they make.
    PlayerProgress stored;
    // Reset first, so a part with no stored text shows its reset values and not the running game's
    // progress.
    stored.Reset();
    // Reads one stored part through a pointer to the matching PlayerProgress reader. Each part has
    // its own try, so a daily record that throws does not keep the goals after it from being read.
    const auto part = [&](const char* key, void (PlayerProgress::*read)(const std::string&)) {
      if (const auto text = Settings::StoredString(key)) {
        try {
          (stored.*read)(*text);
        } catch (const std::exception&) {
        }
      }
    };
    part(PlayerProgress::kWardrobeKey, &PlayerProgress::ReadWardrobe);
    part(PlayerProgress::kRecordsKey, &PlayerProgress::ReadRecords);
    part(PlayerProgress::kDailyKey, &PlayerProgress::ReadDaily);
    part(PlayerProgress::kGoalsKey, &PlayerProgress::ReadGoals);
    // The progress writers return JSON text; parsing it nests real values in the report instead of
    // one long quoted string.
    report["wardrobe"] = nlohmann::json::parse(stored.WardrobeJson());
    nlohmann::json records = nlohmann::json::parse(stored.RecordsJson());
    report["records"] = {{"courses", records},
                         {"stars", stored.TotalStars()},
                         {"finished", stored.CoursesFinished()},
                         {"wins", stored.TotalWins()}};
    nlohmann::json daily = nlohmann::json::parse(stored.DailyJson());
    // Day 0 counts as a day; a negative lastDay gets no "lastDate" key.
    if (stored.daily.lastDay >= 0) daily["lastDate"] = DateOfDay(stored.daily.lastDay);
    report["daily"] = daily;
    report["goals"] = nlohmann::json::parse(stored.GoalsJson());
  }
  return report;
}

// Whole names are compared first, then prefixes, whose argument is the text after the colon. A
// button, rect or text search that finds nothing gives null, while an unknown query gives an
// object with an "error" key, so a caller can tell the two apart.
nlohmann::json Answer(const std::string& query, const std::function<nlohmann::json(Rect)>& place) {
  if (query == "state") return State();
  if (query == "scenes") return Scenes();
  if (query == "errors") return Errors();
  if (query == "panels") return Panels();
  if (query == "player") return Player();
  if (query == "time") return Engine::Get().time();
  if (query == "frames") return Engine::Get().frameCount();
  if (query == "paused") return Engine::Get().paused();
  if (query == "pause") {
    // The reason is optional and turns into null when there is none.
    const auto why = PauseDirector::reason();
    return {{"paused", PauseDirector::IsPaused()},
            {"reason", why ? nlohmann::json(ToString(*why)) : nlohmann::json()},
            {"canPause", PauseDirector::CanPause()},
            {"timeHeld", Engine::Get().timeHeld()}};
  }
  if (query == "switches") return Switches();
  if (query == "haptics") return Haptics::Device().Counts();
  if (query == "ghost") return Ghost();
  if (query == "challenge") return ChallengeState();
  // The last link handed to the share sheet or the clipboard.
  if (query == "shared")
    return Share::Device().links().empty() ? nlohmann::json()
                                           : nlohmann::json(Share::Device().links().back());
  // What is on screen, as written beside a desktop screenshot (rectangles in
  // the screen's device pixels from the bottom-left).
  if (query == "screen") return DescribeScreen();
  if (query == "speedDrag") return GameParameters::Instance().speedDrag;
  if (query.starts_with("drop:")) return Drop(query.substr(5));
  if (query.starts_with("button:")) {
    const std::string name = query.substr(7);
    for (auto& button : Engine::Get().FindAll<Button>()) {
      if (!button->IsRunning() || !button->interactable) continue;
      // Part of a name is enough: "button:Pla" finds ButtonPlay. Empty text is found in every
      // name, so "button:" alone gives the first running, interactable button that has a UiRect.
      if (button->object().name.find(name) == std::string::npos) continue;
      if (const auto rect = button->GetComponent<UiRect>()) return place(rect->screenRect());
    }
    return nullptr;
  }
  if (query.starts_with("rect:")) {
    // The first user-interface element on screen whose name holds the text.
    const std::string name = query.substr(5);
    // The test is being active in the hierarchy, not lying within the screen's edges.
    for (auto& rect : Engine::Get().FindAll<UiRect>())
      if (rect->object().activeInHierarchy() && rect->object().name.find(name) != std::string::npos)
        return place(rect->screenRect());
    return nullptr;
  }
  if (query.starts_with("text:")) {
    // The first running text element of that object name, with what it says.
    const std::string name = query.substr(5);
    for (auto& label : Engine::Get().FindAll<Text>()) {
      // The whole name must match here, unlike "button:" and "rect:", so "text:Coin" does not find
      // CoinLabel.
      if (!label->IsRunning() || label->object().name != name) continue;
      if (const auto rect = label->GetComponent<UiRect>()) {
        // The text is added to what place returns, so place has to give an object, or null, which
        // turns into one; indexing an array or a number by a key throws.
        nlohmann::json out = place(rect->screenRect());
        out["text"] = label->text;
        return out;
      }
    }
    return nullptr;
  }
  return {{"error", "unknown query: " + query}};
}

}  // namespace hop::GameQuery
