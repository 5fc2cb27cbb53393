// SPDX-License-Identifier: MIT
#include "host/Language.h"

#include "engine/FileUtils.h"
#include "host/WordCache.h"

namespace {

Language g_current = Language::Chinese;
Language g_chosen = Language::Chinese;
std::function<void(Language)> g_listener;

}  // namespace

Language languageFromLocale(const std::function<const char*(const char*)>& getenv) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(variable);
        if (value == nullptr || value[0] == '\0') continue;
        const std::string locale = value;
        if (locale.rfind("en", 0) == 0) return Language::English;
        return Language::Chinese;
    }
    return Language::Chinese;
}

std::optional<Language> parseLanguageName(const std::string& name) {
    if (name == "zh") return Language::Chinese;
    if (name == "en") return Language::English;
    return std::nullopt;
}

std::optional<Language> languageFromStored(int stored) {
    if (stored == kLanguageStoredChinese) return Language::Chinese;
    if (stored == kLanguageStoredEnglish) return Language::English;
    return std::nullopt;
}

int storedValueOf(Language language) {
    return language == Language::English ? kLanguageStoredEnglish : kLanguageStoredChinese;
}

Language chooseLanguage(std::optional<Language> commandLine, int stored, Language locale) {
    if (commandLine) return *commandLine;
    return languageFromStored(stored).value_or(locale);
}

Language currentLanguage() { return g_current; }

Language chosenLanguage() { return g_chosen; }

void chooseLanguageForNextScreen(Language language) { g_chosen = language; }

void setLanguageNow(Language language) {
    const bool changed = language != g_current;
    g_chosen = language;
    g_current = language;
    engine::FileUtils::getInstance().setVariantFolder(imageFolderOf(language));
    WordCache::getInstance()->init();
    if (changed && g_listener) g_listener(language);
}

void setLanguageListener(std::function<void(Language)> listener) { g_listener = std::move(listener); }

const char* gameTitleOf(Language language) { return language == Language::English ? "Shengji" : "升级"; }

void applyChosenLanguage() {
    if (g_chosen != g_current) setLanguageNow(g_chosen);
}

const char* wordFileOf(Language language) {
    return language == Language::English ? "fonts/strings_en.xml" : "fonts/strings.xml";
}

const char* imageFolderOf(Language language) { return language == Language::English ? "en" : ""; }
