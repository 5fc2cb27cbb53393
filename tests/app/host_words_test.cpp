// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ProgramRun.h"
#include "engine/EngineFixture.h"
#include "engine/FileUtils.h"
#include "host/WordCache.h"

namespace {

using commontest::lineCount;
using commontest::TempDir;

// Points the asset search at one folder for a test and puts the real word table back afterwards, so the
// singleton is left as the rest of the program expects it.
class WordCacheTest : public ::testing::Test {
  protected:
    WordCacheTest() : saved_(engine::FileUtils::getInstance().getSearchPaths()) {}
    ~WordCacheTest() override {
        engine::FileUtils::getInstance().setSearchPaths({SHENGJI_ASSET_DIR});
        WordCache::getInstance()->init();
        engine::FileUtils::getInstance().setSearchPaths(saved_);
    }

    void useFolder(const std::string& folder) { engine::FileUtils::getInstance().setSearchPaths({folder}); }

    void writeWords(const std::string& text) {
        std::filesystem::create_directories(dir_.file("fonts"));
        std::ofstream(dir_.file("fonts/strings.xml")) << text;
        useFolder(dir_.path());
    }

    // init() with standard error captured; its result in `loaded`.
    std::string initCapturingErrors(bool& loaded) {
        WordCache* words = WordCache::getInstance();  // its first load, from wherever, not counted
        testing::internal::CaptureStderr();
        loaded = words->init();
        return testing::internal::GetCapturedStderr();
    }

    std::vector<std::string> saved_;
    TempDir dir_;
};

TEST_F(WordCacheTest, TheAssetTableNamesTheSeatsAndTheResultWords) {
    useFolder(SHENGJI_ASSET_DIR);
    bool loaded = false;
    EXPECT_EQ(initCapturingErrors(loaded), "");
    EXPECT_TRUE(loaded);
    WordCache* words = WordCache::getInstance();
    // The seat names at the table and the words the result screen and the dialogs read.
    for (const char* key : {"1", "2", "6", "7", "8", "9", "10", "40", "80"}) {
        EXPECT_FALSE(words->getChineseWord(key).empty()) << "key " << key;
    }
    EXPECT_EQ(words->getChineseWord("7"), "对家");
}

TEST_F(WordCacheTest, AMissingKeyReadsEmptyAndIsAddedOnce) {
    useFolder(SHENGJI_ASSET_DIR);
    WordCache* words = WordCache::getInstance();
    words->init();
    const std::size_t before = words->size();
    EXPECT_EQ(words->getChineseWord("no-such-key"), "");
    EXPECT_EQ(words->size(), before + 1);
    EXPECT_EQ(words->getChineseWord("no-such-key"), "");
    EXPECT_EQ(words->size(), before + 1);
}

TEST_F(WordCacheTest, InitReplacesTheWholeTable) {
    writeWords(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>6</key><string>east</string>"
        "<key>99</key><integer>12</integer></dict></plist>");
    bool loaded = false;
    // Loaded, though it lacks most of the words the game shows.
    EXPECT_EQ(lineCount(initCapturingErrors(loaded)), 1);
    EXPECT_TRUE(loaded);
    WordCache* words = WordCache::getInstance();
    EXPECT_EQ(words->getChineseWord("6"), "east");
    EXPECT_EQ(words->getChineseWord("99"), "12");
    // Words of the asset table loaded before are gone.
    EXPECT_EQ(words->getChineseWord("7"), "");
}

// A word file of every key the game shows but those left out.
std::string wordsWithout(const std::vector<std::string>& left) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (const std::string& key : WordCache::getShownKeys()) {
        if (std::find(left.begin(), left.end(), key) == left.end()) {
            text += "<key>" + key + "</key><string>w" + key + "</string>";
        }
    }
    return text + "</dict></plist>";
}

TEST_F(WordCacheTest, TheAssetTableHoldsEveryWordTheGameShowsAndNoOther) {
    useFolder(SHENGJI_ASSET_DIR);
    bool loaded = false;
    EXPECT_EQ(initCapturingErrors(loaded), "");
    ASSERT_TRUE(loaded);
    WordCache* words = WordCache::getInstance();
    const std::size_t inFile = words->size();
    for (const std::string& key : WordCache::getShownKeys()) {
        EXPECT_FALSE(words->getChineseWord(key).empty()) << "key " << key;
    }
    // No lookup added a key: the list names exactly the file's keys.
    EXPECT_EQ(words->size(), inFile);
    EXPECT_EQ(WordCache::getShownKeys().size(), inFile);
}

TEST_F(WordCacheTest, AFileLackingWordsSaysHowManyAndNamesTheFirstFew) {
    const std::string total = std::to_string(WordCache::getShownKeys().size());
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"7", "80", "6"}, "lacks 3 of the " + total + " words the game shows (\"6\", \"7\", \"80\")"},
        {{"1", "2", "3", "5", "6"},
         "lacks 5 of the " + total + " words the game shows (\"1\", \"2\", \"3\", \"5\", \"6\")"},
        {{"414", "1", "2", "3", "5", "6", "7", "8"},
         "lacks 8 of the " + total + " words the game shows (\"1\", \"2\", \"3\", \"5\", \"6\", ...)"},
    };
    for (const auto& [left, said] : cases) {
        writeWords(wordsWithout(left));
        bool loaded = false;
        EXPECT_EQ(initCapturingErrors(loaded), "words: fonts/strings.xml " + said + "; they show empty\n");
        EXPECT_TRUE(loaded);
        WordCache* words = WordCache::getInstance();
        EXPECT_EQ(words->getChineseWord("9"), "w9");
        for (const std::string& key : left) EXPECT_EQ(words->getChineseWord(key), "") << key;
    }
    writeWords(wordsWithout({}));
    bool loaded = false;
    EXPECT_EQ(initCapturingErrors(loaded), "");
}

struct BrokenFile {
    const char* name;
    const char* text;  // null: no file at all
};

class BrokenWordFileTest : public WordCacheTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenWordFileTest, OneWarningAndAnEmptyTable) {
    WordCache* words = WordCache::getInstance();
    useFolder(SHENGJI_ASSET_DIR);
    words->init();
    ASSERT_FALSE(words->getChineseWord("6").empty());
    if (GetParam().text != nullptr) {
        writeWords(GetParam().text);
    } else {
        useFolder(dir_.path());
    }
    bool loaded = true;
    std::string err = initCapturingErrors(loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_NE(err.find("fonts/strings.xml"), std::string::npos) << err;
    for (const char* key : {"6", "7", "8", "9"}) EXPECT_EQ(words->getChineseWord(key), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenWordFileTest,
    ::testing::Values(
        BrokenFile{"Missing", nullptr}, BrokenFile{"Empty", ""},
        BrokenFile{"Truncated", "<?xml version=\"1.0\"?><plist><dict><key>6</key><str"},
        BrokenFile{"NotADictionary", "<plist version=\"1.0\"><array><string>x</string></array></plist>"},
        BrokenFile{"KeyWithoutValue", "<plist version=\"1.0\"><dict><key>6</key></dict></plist>"},
        BrokenFile{"Binary", "\x01\x02\xff\xfe garbage"}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The loader's rules are one for both languages' tables: a missing and a broken file read as empty
// (false), a table lacking words is loaded and the lack said once.
TEST_F(WordCacheTest, BothLanguagesTablesFollowTheSameRules) {
    for (const char* file : {"fonts/strings.xml", "fonts/strings_en.xml"}) {
        SCOPED_TRACE(file);
        useFolder(dir_.path());
        WordCache* words = WordCache::getInstance();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(words->initFrom(file));
        EXPECT_NE(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(words->getChineseWord("6"), "");

        std::filesystem::create_directories(dir_.file("fonts"));
        std::ofstream(dir_.file(file)) << "<plist><dict><key>6</key><string>";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(words->initFrom(file));
        EXPECT_NE(testing::internal::GetCapturedStderr(), "");

        std::ofstream(dir_.file(file), std::ios::trunc)
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>6</key><string>east</string>"
               "</dict></plist>";
        testing::internal::CaptureStderr();
        EXPECT_TRUE(words->initFrom(file));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(said), 1u) << said;
        EXPECT_NE(said.find(file), std::string::npos) << said;
        EXPECT_EQ(words->getChineseWord("6"), "east");
    }
}

}  // namespace
