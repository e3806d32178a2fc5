/*
 * Finds the player's texts by key and fills in their values, falling back from the language in use
 * to English and then to the key itself. One shared state holds the current language, the tables
 * read so far and the keys already reported as missing. Get reaches the tables through TableOf,
 * which loads them on demand. Use stores the new language before it raises the event, so listeners
 * that call Get already receive the new texts.
 */
#include "game/common/Strings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "game/common/EventsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/storage/Settings.h"

namespace hop::Strings {

namespace {

using Table = std::map<std::string, std::string>;

struct State {
  std::string language = "en";
  std::map<std::string, Table> tables;  // by content folder and language, read on first use
  std::set<std::string> missing;        // keys English lacks, logged once
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
  static State state;
  return state;
}

// A language's file; a file that cannot be read is an error naming it, and
// its texts read in English.
const Table& TableOf(const std::string& code) {
  State& s = S();
  // The content folder is part of the cache key, so tables read from one folder are not served for
  // another.
  const std::string where = Resources::ContentDir() + "|" + code;
  auto found = s.tables.find(where);
  if (found != s.tables.end()) return found->second;
  Table table;
  try {
    const Json json = Resources::LoadJson("Strings/" + code);
    if (!json.is_object())
      throw ContentError(Resources::PathOf("Strings/" + code, "json") + ": not an object");
    // A value that is not a string is skipped, so its key counts as lacking in this language.
    for (const auto& [key, value] : json.items())
      if (value.is_string()) table[key] = value.get<std::string>();
  } catch (const std::exception& e) {
    Log::Error(std::string("Strings: ") + e.what());
  }
  // After a failed load the table is cached too, usually empty, so the file is not tried again and
  // the error is not repeated on each lookup. Map insertions leave existing entries in place, so
  // references returned earlier stay valid.
  return s.tables.emplace(where, std::move(table)).first->second;
}

// One pass over the text: a value is never read again for marks.
std::string Fill(const std::string& text, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    // Only one to three digits between braces make a mark, which also keeps stoul in range; "{}",
    // "{name}" and "{1234}" are copied as they stand.
    if (close != std::string::npos && close > i + 1 && close - i - 1 <= 3 &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    text.begin() + static_cast<std::ptrdiff_t>(close),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      const std::size_t n = std::stoul(text.substr(i + 1, close - i - 1));
      // A mark without a value stays in the text: "{2}" with two values is copied character by
      // character.
      if (n < values.size()) {
        out += values[n];
        // The loop's own step then moves past the closing brace.
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> codes = {"en", "es", "fr", "de", "pt", "ru"};
  return codes;
}

std::string Match(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    // The whole leading run of letters is compared, so "pt-BR" gives "pt" but "eng" matches
    // nothing.
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const auto& codes = Languages();
  return std::find(codes.begin(), codes.end(), code) != codes.end() ? code : "";
}

const std::string& Language() { return S().language; }

void Use(const std::string& code) {
  const std::string chosen = Match(code).empty() ? "en" : Match(code);
  if (chosen == S().language) return;
  S().language = chosen;
  EventsManager::CastChangeLanguage();
}

void UseChoice(const std::string& deviceLocale) {
  const std::string stored = Match(Settings::GetString(kSettingsKey));
  // A stored text that names no known language is passed over, and the device's locale decides.
  Use(!stored.empty() ? stored : deviceLocale);
}

void Next() {
  const auto& codes = Languages();
  auto at = std::find(codes.begin(), codes.end(), S().language);
  const std::string next = (at == codes.end() || at + 1 == codes.end()) ? codes.front() : *(at + 1);
  // Stored before Use, so listeners to the change already find the new choice in the settings.
  Settings::SetString(kSettingsKey, next);
  Use(next);
}

std::string Get(const std::string& key, const std::vector<std::string>& values) {
  const Table& own = TableOf(S().language);
  if (auto found = own.find(key); found != own.end()) return Fill(found->second, values);
  const Table& english = TableOf("en");
  if (auto found = english.find(key); found != english.end()) return Fill(found->second, values);
  // insert reports true only for a key not seen before, which limits the log to one line per key.
  if (S().missing.insert(key).second) Log::Error("Strings: no text for '" + key + "'");
  return key;
}

std::string Ordinal(std::int32_t place) {
  const std::string number = std::to_string(place);
  if (S().language == "en") {
    // 11 to 13 are the exceptions: 112 has tens 12 and takes the general form, while 122 has tens
    // 22 and ones 2 and takes "ordinal.2".
    const std::int32_t tens = place % 100, ones = place % 10;
    if ((tens < 11 || tens > 13) && ones >= 1 && ones <= 3)
      return Get("ordinal." + std::to_string(ones), {number});
    return Get("ordinal", {number});
  }
  const Table& own = TableOf(S().language);
  // The language's own table is checked first because Get would fall back to English, giving place
  // 1 an English ending where the language has only the general form.
  if (own.count("ordinal." + number)) return Get("ordinal." + number, {number});
  return Get("ordinal", {number});
}

}  // namespace hop::Strings
