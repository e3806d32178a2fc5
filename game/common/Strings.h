// The words the player reads, in the player's language: one file per
// language, content/Strings/<code>.json, a flat object of key -> text. A
// text may hold {0}, {1}, ... for the values it is given. English is whole;
// a key another language lacks reads in English, and a key English lacks
// reads as itself (and is an error in the log, once).
//
// The language is the player's choice from the menu (settings key
// "language"), else the device's (LANG on the desktop, the browser's
// language in a page), else English. A change raises
// EventsManager::OnChangeLanguage, so what is on screen can follow.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hop::Strings {

inline constexpr const char* kSettingsKey = "language";

// The languages there are files for, English first.
const std::vector<std::string>& Languages();
// The language of ours a locale names ("de_DE.UTF-8", "pt-BR", "fr"); ""
// when it names none ("C", "ja_JP").
std::string Match(const std::string& locale);
// The language in use ("en" until another is chosen).
const std::string& Language();
// Uses `code` (one of Languages(); anything else is English); tells the
// game when it changes.
void Use(const std::string& code);
// At start: the player's stored choice, else the device's locale.
void UseChoice(const std::string& deviceLocale);
// The menu's switch: the next language in Languages(), stored as the choice.
void Next();

// The text of `key`, with {0}, {1}, ... replaced by `values`.
std::string Get(const std::string& key, const std::vector<std::string>& values = {});
// A place as the language writes it: "1st", "2.º", "3e", "4.", "5-е".
std::string Ordinal(std::int32_t place);

}  // namespace hop::Strings
