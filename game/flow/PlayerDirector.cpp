/*
 * Keeps the player's profile and progress in the settings store and changes them by the game's
 * rules. The first holder created becomes the instance and loads: the progress records first, then
 * the profile, which is read, recovered or made anew. A record that cannot be read is copied to a
 * free key before defaults take its place. Buy and Equip check first, change the profile in memory
 * and then save profile and progress together, while AddCoins and AddLevels change only memory and
 * leave the saving to their caller.
 */
#include "game/flow/PlayerDirector.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "game/common/BrivantUtils.h"
#include "game/input/DebugMenu.h"
#include "game/sound/SoundSettings.h"
#include "platform/core/Engine.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Serialise.h"
#include "platform/storage/Settings.h"
#include "platform/text/Unicode.h"

namespace hop {

namespace {
// Takes 64 bits so that a sum of a stored number and an amount is bounded before it is narrowed:
// 1,999,999,990 coins plus 50 gives 2,000,000,000 and does not wrap.
std::int32_t Clamped(std::int64_t value, std::int32_t lowest) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, lowest, PlayerDirector::kMaxNumber));
}
}  // namespace

void PlayerDirector::OnCreated() {
  // The first holder keeps the profile; a later one removes its object.
  if (instance) {
    Engine::Get().Destroy(object());
    // Leaves before the load, so a duplicate holder neither reads nor writes the stored records.
    return;
  }
  instance = Handle<PlayerDirector>(this);
  LoadPlayer();
}

void PlayerDirector::SavePlayer() {
  Settings::SetString(kRecordKey, ToJson(*this));
  SaveProgress();
}

// Four separate keys, so that damage to one record costs that part alone.
void PlayerDirector::SaveProgress() {
  Settings::SetString(PlayerProgress::kWardrobeKey, progress.WardrobeJson());
  Settings::SetString(PlayerProgress::kRecordsKey, progress.RecordsJson());
  Settings::SetString(PlayerProgress::kDailyKey, progress.DailyJson());
  Settings::SetString(PlayerProgress::kGoalsKey, progress.GoalsJson());
}

// Starts from the defaults, so a key that is missing needs no handling. A reader that throws has
// its part put back to the default and the loop goes on to the next.
void PlayerDirector::LoadProgress() {
  progress.Reset();
  struct Part {
    const char* key;
    void (PlayerProgress::*read)(const std::string&);
    void (*reset)(PlayerProgress& progress, const PlayerProgress& fresh);
  };
  const Part parts[] = {
      {PlayerProgress::kWardrobeKey, &PlayerProgress::ReadWardrobe,
       [](PlayerProgress& p, const PlayerProgress& fresh) { p.wardrobe = fresh.wardrobe; }},
      {PlayerProgress::kRecordsKey, &PlayerProgress::ReadRecords,
       [](PlayerProgress& p, const PlayerProgress& fresh) { p.records = fresh.records; }},
      {PlayerProgress::kDailyKey, &PlayerProgress::ReadDaily,
       [](PlayerProgress& p, const PlayerProgress& fresh) { p.daily = fresh.daily; }},
      {PlayerProgress::kGoalsKey, &PlayerProgress::ReadGoals,
       [](PlayerProgress& p, const PlayerProgress& fresh) { p.goals = fresh.goals; }},
  };
  // Reset rather than a bare object, because Reset also draws the first goals; a damaged goals
  // record then falls back to a filled list.
  PlayerProgress fresh;
  fresh.Reset();
  for (const Part& part : parts) {
    if (!Settings::HasKey(part.key)) continue;
    const std::optional<std::string> text = Settings::FindString(part.key);
    // A value stored as something other than a text is taken in its JSON form, so there is still
    // something to keep aside.
    const std::string record = text ? *text : Settings::FindJson(part.key).value_or("");
    try {
      // Thrown inside the try so that a value of the wrong type takes the same path as a text that
      // does not parse.
      if (!text) throw std::runtime_error("the record is not a text");
      (progress.*part.read)(record);
    } catch (const std::exception& e) {
      // Only this part starts again; the profile and the other parts stay.
      part.reset(progress, fresh);
      const std::string key = KeepAside(record, std::string(part.key) + ".unreadable");
      Log::Warning(std::string("The stored record \"") + part.key + "\" cannot be read (" + e.what() +
                   "); it is kept under \"" + key + "\" and starts again.");
    }
  }
}

// A negative amount spends; the result stops at 0 coins, and below at level 1.
void PlayerDirector::AddCoins(std::int64_t amount) { coins = Clamped(std::int64_t{coins} + amount, 0); }
void PlayerDirector::AddLevels(std::int64_t amount) { level = Clamped(std::int64_t{level} + amount, 1); }
// Run after a record is read, since a stored record may hold numbers, names or lists outside the
// bounds the game keeps.
void PlayerDirector::ClampNumbers() {
  coins = Clamped(coins, 0);
  level = Clamped(level, 1);
  nickname = CleanNickname(nickname);
  // More names than any game has courses: not a bag this game kept.
  if (racedCourses.size() > kMaxRacedCourses) racedCourses.clear();
}

// Walks the name by code point and copies the original bytes of those kept. Dropped ones do not
// count towards the limit: "A", a tab and "B" give "AB" with two characters counted. A name of
// control characters alone comes out empty.
std::string PlayerDirector::CleanNickname(const std::string& name) {
  std::string out;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < name.size() && kept < kMaxNicknameLength;) {
    const Unicode::Decoded d = Unicode::DecodeAt(name, i);
    if (d.valid && Unicode::GetCategory(d.code) != Unicode::Category::Cc) {
      out.append(name, i, d.length);
      ++kept;
    }
    i += d.length;
  }
  return out;
}

// Nothing changes until the last check has passed. The order of the checks decides the answer: a
// player short of both stars and coins hears TooFewStars.
BuyResult PlayerDirector::Buy(const std::string& id) {
  const WardrobeItem* item = WardrobeItems::Find(id);
  if (!item) return BuyResult::Unknown;
  if (progress.wardrobe.Owns(id)) return BuyResult::Owned;
  if (progress.TotalStars() < item->stars) return BuyResult::TooFewStars;
  if (coins < item->price) return BuyResult::TooFewCoins;
  AddCoins(-std::int64_t{item->price});
  progress.wardrobe.owned.push_back(id);
  // One id is held per kind, so the new item takes the place of the one worn before.
  progress.wardrobe.equipped[item->kind] = id;
  Analytics::Record("Purchase", {{"item", id}, {"price", static_cast<float>(item->price)}});
  SavePlayer();
  return BuyResult::Bought;
}

bool PlayerDirector::Equip(const std::string& id) {
  const WardrobeItem* item = WardrobeItems::Find(id);
  if (!item || !progress.wardrobe.Owns(id)) return false;
  progress.wardrobe.equipped[item->kind] = id;
  SavePlayer();
  return true;
}

std::string PlayerDirector::KeepAside(const std::string& record, const std::string& unreadableKey) {
  std::string key = unreadableKey;
  // Looks for a free key so that an earlier copy is not overwritten: with the plain key and "-2"
  // taken, the record goes under "-3".
  for (int n = 2; Settings::HasKey(key); ++n) key = unreadableKey + "-" + std::to_string(n);
  Settings::SetString(key, record);
  return key;
}

void PlayerDirector::LoadPlayer() {
  // Must come first: the paths below that call SavePlayer write the progress records too, and
  // would store whatever is in memory over the player's own.
  LoadProgress();
  if (!Settings::HasKey(kRecordKey)) {
    // The settings could not be read at all: a profile still whole inside them is restored.
    if (const auto recovered = Settings::RecoverString(kRecordKey)) {
      try {
        FromJson(*recovered, *this);
        ClampNumbers();
        Log::Warning("The player profile was restored from the unreadable settings");
        // Saved at once, so the next launch finds the profile under its usual key.
        SavePlayer();
        return;
      } catch (const std::exception&) {
        // The read may have failed halfway, so fields already filled are put back; control then
        // goes on to the new profile below.
        nickname = "You";
        coins = 0;
        level = 1;
        racedCourses.clear();
        lastCourse.clear();
      }
    }
    // Other settings the game keeps, but no profile among them: a profile
    // under a damaged key name, most likely. A new one is started, and said so.
    for (const char* key : {SoundSettings::kSoundKey, SoundSettings::kMusicKey, SoundSettings::kHapticsKey,
                            DebugMenu::kSpeedDragKey, DebugMenu::kMaxDragForceKey})
      if (Settings::HasKey(key)) {
        Log::Warning(std::string("The settings hold the game's other values but no player profile (\"") +
                     kRecordKey + "\"); a new profile is started");
        // One warning is enough, however many of these keys are present.
        break;
      }
    BrivantUtils::Log("CREATE PLAYER");
    CreateDefault();
    return;
  }
  const std::optional<std::string> text = Settings::FindString(kRecordKey);
  const std::string record = text ? *text : Settings::FindJson(kRecordKey).value_or("");
  BrivantUtils::Log("LOAD PLAYER: " + record);
  try {
    if (!text) throw std::runtime_error("the record is not a text");
    FromJson(record, *this);
    ClampNumbers();
  } catch (const std::exception& e) {
    // A damaged record must not stop the game nor be lost: it is kept under
    // a key of its own and the player starts again from the default profile.
    const std::string key = KeepAside(record);
    Log::Warning(std::string("The stored player profile cannot be read (") + e.what() +
                 "); it is kept under \"" + key + "\" and the default profile is used.");
    // Comes after KeepAside, because it saves the default profile over the damaged record.
    CreateDefault();
  }
}

// Leaves the progress alone, so a lost profile does not take the wardrobe, records, streak or
// goals with it.
void PlayerDirector::CreateDefault() {
  nickname = "You";
  coins = 0;
  level = 1;
  racedCourses.clear();
  lastCourse.clear();
  SavePlayer();
}

}  // namespace hop
