// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "host/Language.h"

namespace {

struct LocaleCase {
    std::map<std::string, std::string> environment;
    Language expected;
};

class LocaleChoice : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleChoice, TheFirstVariableSetDecides) {
    const LocaleCase& c = GetParam();
    auto getenv = [&c](const char* name) -> const char* {
        auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(languageFromLocale(getenv), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, LocaleChoice,
    testing::Values(LocaleCase{{}, Language::Chinese},
                    LocaleCase{{{"LANG", "en_US.UTF-8"}}, Language::English},
                    LocaleCase{{{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
                    LocaleCase{{{"LANG", "C.UTF-8"}}, Language::Chinese},
                    LocaleCase{{{"LANG", "de_DE.UTF-8"}}, Language::Chinese},
                    LocaleCase{{{"LANG", "en"}}, Language::English},
                    // LC_MESSAGES over LANG, LC_ALL over both.
                    LocaleCase{{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, Language::English},
                    LocaleCase{{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}}, Language::Chinese},
                    LocaleCase{{{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "en_US"}},
                               Language::Chinese},
                    LocaleCase{{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
                    // An empty variable counts as not set; "C" set decides (Chinese).
                    LocaleCase{{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, Language::English},
                    LocaleCase{{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, Language::Chinese}));

struct ChoiceCase {
    std::optional<Language> commandLine;
    int stored;
    Language locale;
    Language expected;
};

class LanguageChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoice, CommandLineThenSettingThenLocale) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(chooseLanguage(c.commandLine, c.stored, c.locale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LanguageChoice,
    testing::Values(
        ChoiceCase{std::nullopt, kLanguageFromLocale, Language::English, Language::English},
        ChoiceCase{std::nullopt, kLanguageFromLocale, Language::Chinese, Language::Chinese},
        ChoiceCase{std::nullopt, kLanguageStoredChinese, Language::English, Language::Chinese},
        ChoiceCase{std::nullopt, kLanguageStoredEnglish, Language::Chinese, Language::English},
        // A stored value out of range follows the locale.
        ChoiceCase{std::nullopt, 7, Language::English, Language::English},
        ChoiceCase{std::nullopt, -1, Language::Chinese, Language::Chinese},
        ChoiceCase{Language::Chinese, kLanguageStoredEnglish, Language::English, Language::Chinese},
        ChoiceCase{Language::English, kLanguageStoredChinese, Language::Chinese, Language::English}));

TEST(LanguageNames, OnlyZhAndEn) {
    EXPECT_EQ(parseLanguageName("zh"), Language::Chinese);
    EXPECT_EQ(parseLanguageName("en"), Language::English);
    for (const char* bad : {"", "EN", "english", "fr", "zh_CN"}) EXPECT_FALSE(parseLanguageName(bad)) << bad;
    EXPECT_EQ(languageFromStored(storedValueOf(Language::English)), Language::English);
    EXPECT_EQ(languageFromStored(storedValueOf(Language::Chinese)), Language::Chinese);
}

// The two word tables as the game ships them.
engine::ValueMap wordsOf(Language language) {
    return engine::FileUtils::getValueMapFromData(
        engine::FileUtils::getInstance().getStringFromFile(std::string(SHENGJI_ASSET_DIR) + "/" +
                                                           wordFileOf(language)),
        wordFileOf(language));
}

TEST(WordTables, EveryKeyOfEitherTableIsInTheOtherAndNoneIsEmpty) {
    const engine::ValueMap chinese = wordsOf(Language::Chinese);
    const engine::ValueMap english = wordsOf(Language::English);
    ASSERT_FALSE(chinese.empty());
    ASSERT_FALSE(english.empty());
    for (const auto& [key, value] : chinese) {
        EXPECT_EQ(english.count(key), 1u) << "the English table lacks \"" << key << "\"";
        EXPECT_FALSE(value.asString().empty()) << "Chinese \"" << key << "\" is empty";
    }
    for (const auto& [key, value] : english) {
        EXPECT_EQ(chinese.count(key), 1u) << "the Chinese table lacks \"" << key << "\"";
        EXPECT_FALSE(value.asString().empty()) << "English \"" << key << "\" is empty";
    }
}

// The window's title is told of every change of the language in force, and only of a change: a
// choice for the next screen tells nothing until that screen is built.
TEST(LanguageListener, ToldOfEachLanguageComingIntoForce) {
    setLanguageNow(Language::Chinese);
    std::vector<std::string> titles;
    setLanguageListener([&titles](Language now) { titles.push_back(gameTitleOf(now)); });
    chooseLanguageForNextScreen(Language::English);
    EXPECT_TRUE(titles.empty());
    applyChosenLanguage();
    applyChosenLanguage();
    setLanguageNow(Language::English);
    chooseLanguageForNextScreen(Language::Chinese);
    applyChosenLanguage();
    setLanguageListener({});
    setLanguageNow(Language::English);
    setLanguageNow(Language::Chinese);
    EXPECT_EQ(titles, (std::vector<std::string>{"Shengji", "升级"}));
}

}  // namespace
