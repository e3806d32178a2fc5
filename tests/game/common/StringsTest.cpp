// The player's language: chosen from the stored choice or the device's
// locale, every language's file holding each English entry with the same
// values in it, the values filled in, places written the language's way,
// and a change told to the game.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/common/EventsManager.h"
#include "game/common/Strings.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/storage/Settings.h"
#include "platform/text/Unicode.h"

namespace hop {
namespace {

// The current language, the settings store and the log are reached through static calls, so what
// one test sets would still hold in the next. Each test therefore starts with a new in-memory
// store, English and a cleared log, and puts English back when it ends, for tests elsewhere that
// read texts.
class StringsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Use(std::make_unique<MemorySettings>());
    Strings::Use("en");
    // Cleared last, so that the error counts checked in the tests leave out whatever the setup
    // itself logged.
    Log::Clear();
  }
  void TearDown() override { Strings::Use("en"); }
};

// The {0}, {1}, ... a text holds.
std::set<std::string> Marks(const std::string& text) {
  // A set, so a translation may reorder or repeat its values: "{1} of {0}" and "{0} of {1}"
  // compare equal.
  std::set<std::string> out;
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    std::size_t end = open + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // At least one digit and a closing brace are needed. "{0} {12} {x} {}" gives {0} and {12}; the
    // other two are plain text here.
    if (end > open + 1 && end < text.size() && text[end] == '}')
      out.insert(text.substr(open, end - open + 1));
  }
  return out;
}

// Checks both directions: first that a language adds no key English lacks, then that it lacks none
// English has.
TEST_F(StringsTest, EveryLanguageSaysEveryEntryWithTheSameValues) {
  const Json english = Resources::LoadJson("Strings/en");
  // Without this an empty English file would let the second loop pass with nothing compared.
  ASSERT_GT(english.size(), 50u);
  for (const std::string& language : Strings::Languages()) {
    const Json words = Resources::LoadJson("Strings/" + language);
    for (const auto& [key, text] : words.items()) {
      EXPECT_TRUE(english.contains(key)) << language << ": '" << key << "' is not an English entry";
      // Fatal, because get<std::string>() on the next line throws for a value that is not a
      // string.
      ASSERT_TRUE(text.is_string()) << language << ": " << key;
      const std::string s = text.get<std::string>();
      EXPECT_FALSE(s.empty()) << language << ": " << key;
      // Valid UTF-8 comes back unchanged, so a difference means the entry holds broken bytes.
      EXPECT_EQ(Unicode::ToValidUtf8(s), s) << language << ": " << key;
    }
    for (const auto& [key, text] : english.items()) {
      // Places are written by rule: a language lists only the ones it writes otherwise.
      if (key.rfind("ordinal.", 0) == 0) continue;
      // Fatal, because words is const and words[key] may only be used with a key that is there.
      ASSERT_TRUE(words.contains(key)) << language << " has no '" << key << "'";
      EXPECT_EQ(Marks(words[key].get<std::string>()), Marks(text.get<std::string>()))
          << language << ": " << key;
    }
  }
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(StringsTest, ALocaleNamesOneOfOurLanguagesOrNone) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // Region, charset and letter case make no difference: "ES_es" gives "es". A locale without a
  // match gives an empty string, not English; the fallback to English belongs to UseChoice, tested
  // below.
  for (const Case c : {Case{"de_DE.UTF-8", "de"}, Case{"pt-BR", "pt"}, Case{"fr", "fr"}, Case{"ES_es", "es"},
                       Case{"ru_RU.KOI8-R", "ru"}, Case{"en_GB", "en"}, Case{"C", ""}, Case{"C.UTF-8", ""},
                       Case{"ja_JP", ""}, Case{"", ""}})
    EXPECT_EQ(Strings::Match(c.locale), c.language) << c.locale;
}

TEST_F(StringsTest, TheStoredChoiceComesBeforeTheDevice) {
  // This reaches the device's locale only because the Use("en") in SetUp stores no choice; a
  // stored "en" would win here.
  Strings::UseChoice("fr_FR.UTF-8");
  EXPECT_EQ(Strings::Language(), "fr");
  // The language is French by now, so reading English proves a real fallback and not a language
  // left as it was.
  Strings::UseChoice("ja_JP");
  EXPECT_EQ(Strings::Language(), "en") << "a locale we have no words for reads in English";
  // The same locale gave French above, so only the stored value can account for Russian.
  Settings::SetString(Strings::kSettingsKey, "ru");
  Strings::UseChoice("fr_FR.UTF-8");
  EXPECT_EQ(Strings::Language(), "ru");
}

TEST_F(StringsTest, TheMenusSwitchGoesRoundEveryLanguageAndIsKept) {
  int told = 0;
  const auto id = EventsManager::OnChangeLanguage.Subscribe([&] { ++told; });
  std::vector<std::string> seen;
  // As many steps as there are languages: starting from English, the sixth step comes back to it,
  // which is why "en" is last in the expected order.
  for (std::size_t i = 0; i < Strings::Languages().size(); ++i) {
    Strings::Next();
    seen.push_back(Strings::Language());
  }
  // Choosing the language already in use must not raise the event, so the count stays at 6.
  Strings::Use(Strings::Language());
  // The handler holds a reference to the local counter, so it must be gone before the test returns
  // and other tests change the language.
  EventsManager::OnChangeLanguage.Unsubscribe(id);
  EXPECT_EQ(seen, (std::vector<std::string>{"es", "fr", "de", "pt", "ru", "en"}));
  EXPECT_EQ(told, 6) << "each change told once, and no change not at all";
  // The store began empty, so this value was written by the switching itself.
  EXPECT_EQ(Settings::GetString(Strings::kSettingsKey), "en");
}

TEST_F(StringsTest, TextsFillTheirValuesAndPlacesFollowTheLanguage) {
  struct Case {
    const char* language;
    const char* play;
    const char* podium;               // finish.podium with the 2nd place
    std::vector<std::string> places;  // 1, 2, 3, 4, 11, 21, 22
  };
  // The numbers are picked for the exceptions: English has 11th but 21st and 22nd, and French
  // writes only 1 differently, as "1re".
  const Case cases[] = {
      {"en", "PLAY", "2nd PLACE!", {"1st", "2nd", "3rd", "4th", "11th", "21st", "22nd"}},
      {"es", "JUGAR", "¡2.º PUESTO!", {"1.º", "2.º", "3.º", "4.º", "11.º", "21.º", "22.º"}},
      {"fr", "JOUER", "2e PLACE !", {"1re", "2e", "3e", "4e", "11e", "21e", "22e"}},
      {"de", "SPIELEN", "2. PLATZ!", {"1.", "2.", "3.", "4.", "11.", "21.", "22."}},
      {"pt", "JOGAR", "2º LUGAR!", {"1º", "2º", "3º", "4º", "11º", "21º", "22º"}},
      {"ru", "ИГРАТЬ", "2-е МЕСТО!", {"1-е", "2-е", "3-е", "4-е", "11-е", "21-е", "22-е"}},
  };
  for (const Case& c : cases) {
    Strings::Use(c.language);
    EXPECT_EQ(Strings::Get("menu.play"), c.play);
    // The place is written by Ordinal first and then filled in as a plain value, so both calls
    // must follow the same current language.
    EXPECT_EQ(Strings::Get("finish.podium", {Strings::Ordinal(2)}), c.podium);
    std::vector<std::string> places;
    for (int n : {1, 2, 3, 4, 11, 21, 22}) places.push_back(Strings::Ordinal(n));
    EXPECT_EQ(places, c.places) << c.language;
  }
  Strings::Use("en");
  EXPECT_EQ(Strings::Get("records.totals", {"1", "2", "3", "4"}),
            "Stars 1   Courses won 2\nCourses finished 3   Daily streak 4");
  // The first value looks like a mark itself. A second pass over the filled text would turn it
  // into "x", which is the only reason "x" is passed.
  EXPECT_EQ(Strings::Get("menu.level", {"{1}", "x"}), "Level \n{1}") << "a value is not read again for marks";
  // Checked before the missing entry is asked for, so the single error counted below can only come
  // from that lookup.
  EXPECT_EQ(Log::ErrorCount(), 0u);
  EXPECT_EQ(Strings::Get("no.such.entry"), "no.such.entry");
  EXPECT_EQ(Log::ErrorCount(), 1u) << "an entry English lacks is an error";
}

}  // namespace
}  // namespace hop
