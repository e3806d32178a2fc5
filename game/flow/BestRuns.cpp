/*
 * Keeps the fastest finished run of each course in the settings, as one text holding the time and
 * the recording. Listen passes recorded runs to Offer, which compares each with what Of reads back
 * and stores it only when it is faster. An entry Of cannot use counts as no best, so the next
 * valid run takes its place.
 */
#include "game/flow/BestRuns.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace hop::BestRuns {
namespace {

// 86,400,000 has eight digits, so it passes the nine-digit limit in Parse and fits in 32 bits.
constexpr std::int32_t kMaxMillis = 24 * 3600 * 1000;

std::string KeyOf(const std::string& course) { return kKeyPrefix + course; }

// "<millis> <record as text>"; nothing when the text is not that.
std::optional<Best> Parse(const std::string& text) {
  const std::size_t space = text.find(' ');
  // At most nine digits may precede the space, so the sum below cannot overflow.
  if (space == std::string::npos || space == 0 || space > 9) return std::nullopt;
  std::int64_t millis = 0;
  for (std::size_t i = 0; i < space; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    millis = millis * 10 + (text[i] - '0');
  }
  if (millis > kMaxMillis) return std::nullopt;
  auto bytes = RecordFromText(std::string_view(text).substr(space + 1));
  if (!bytes) return std::nullopt;
  auto record = DecodeRaceRecord(*bytes);
  if (!record) return std::nullopt;
  return Best{static_cast<std::int32_t>(millis), std::move(*bytes), std::move(*record)};
}

}  // namespace

std::optional<Best> Of(const std::string& course) {
  const std::string key = KeyOf(course);
  const std::optional<std::string> text = Settings::FindString(key);
  if (!text) {
    if (Settings::HasKey(key)) Settings::DeleteKey(key);  // not even a text
    return std::nullopt;
  }
  auto best = Parse(*text);
  // The recording names its own course; one stored under another course's key is set aside like
  // unreadable text.
  if (best && best->record.start.course == course) return best;
  // Kept aside, never lost, and dropped alone.
  std::string aside = key + ".unreadable";
  // Tries ".unreadable", then "-2", "-3" and so on, so entries set aside earlier are not
  // overwritten.
  for (int n = 2; Settings::HasKey(aside); ++n) aside = key + ".unreadable-" + std::to_string(n);
  // The copy is written before the key is deleted, so the text is not dropped before it has a
  // second place.
  Settings::SetString(aside, *text);
  Settings::DeleteKey(key);
  Log::Warning("The best run kept for \"" + course + "\" cannot be read; it is kept aside under \"" + aside +
               "\"");
  return std::nullopt;
}

bool Offer(const RaceReplay::Recorded& done) {
  // The negated comparison also refuses NaN, for which every ordering test is false; the upper
  // limit below does the same.
  if (!done.finished || done.end != RaceRecord::End::Over || !(done.raceSeconds >= 0)) return false;
  const double millis = std::round(done.raceSeconds * 1000);
  if (!(millis <= kMaxMillis)) return false;
  const auto kept = Of(done.start.course);
  // A tie in whole milliseconds keeps the older run: 61.2341 s and 61.2344 s both count as 61234.
  if (kept && kept->millis <= millis) return false;
  Settings::SetString(KeyOf(done.start.course),
                      std::to_string(static_cast<std::int32_t>(millis)) + " " + RecordToText(done.bytes));
  return true;
}

void Listen() {
  static bool listening = false;
  // A second registration would offer each run twice.
  if (listening) return;
  listening = true;
  RaceReplay::OnRecorded([](const RaceReplay::Recorded& done) { Offer(done); });
}

}  // namespace hop::BestRuns
