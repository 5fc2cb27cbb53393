// SPDX-License-Identifier: MIT
// The language the game speaks: Chinese, its own, or English. The locale chooses it, a setting
// ("Language") overrides the locale and the command line's --lang overrides both.
//
// The language in force changes only when a screen is built (`applyChosenLanguage`), so a screen never
// shows words of two languages: a change on the settings panel is stored and shows from the next screen.
// The word table and the images follow it: English images sit in an "en" folder beside the Chinese
// ones ("images/en/restart.png" for "images/restart.png") and are found in their place. UI thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

enum class Language { Chinese, English };

// The stored setting: 0 (or none) follows the locale, 1 Chinese, 2 English.
inline constexpr const char* kLanguageKey = "Language";
inline constexpr int kLanguageFromLocale = 0;
inline constexpr int kLanguageStoredChinese = 1;
inline constexpr int kLanguageStoredEnglish = 2;

// LC_ALL, then LC_MESSAGES, then LANG: the first one set and not empty decides. "en..." is English,
// "zh..." Chinese, anything else (C, POSIX, de_DE ...) or nothing set Chinese, the game's own language.
Language languageFromLocale(const std::function<const char*(const char*)>& getenv);
// "zh" or "en"; nothing for anything else.
std::optional<Language> parseLanguageName(const std::string& name);
// The language of a stored value; nothing for 0 or a value out of range (the locale's then).
std::optional<Language> languageFromStored(int stored);
int storedValueOf(Language language);
// The command line's choice, else the stored one, else the locale's.
Language chooseLanguage(std::optional<Language> commandLine, int stored, Language locale);

// The language the screens speak now (Chinese until the program chooses).
Language currentLanguage();
// The language the next screen will speak.
Language chosenLanguage();
// Makes `language` the one the next screen speaks (the program at start-up, the settings panel).
void chooseLanguageForNextScreen(Language language);
// Called as a screen is built: the chosen language comes into force, with its word table and images.
// Nothing happens when it is already in force.
void applyChosenLanguage();
// Puts the language in force at once (the program at start-up, tests).
void setLanguageNow(Language language);
// Told each time another language comes into force (the window's title follows it). One listener at a
// time; an empty one stops the telling.
void setLanguageListener(std::function<void(Language)> listener);

// The game's name in a language, as the window's title shows it: "升级" or "Shengji".
const char* gameTitleOf(Language language);

// The word table's file of a language: "fonts/strings.xml" or "fonts/strings_en.xml".
const char* wordFileOf(Language language);
// The folder name of a language's own images ("" for Chinese, whose images have none).
const char* imageFolderOf(Language language);
