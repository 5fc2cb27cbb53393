// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/expert/ExpertLevel.h"
#include "app/shell/GameReadyLayer.h"
#include "app/shell/ProgramOptions.h"
#include "common/ProgramRun.h"
#include "engine/EngineFixture.h"
#include "host/AppSettings.h"
#include "rules/GameManager.h"
#include "ui/aids/TableAids.h"
#include "ui/dialogs/GamePace.h"
#include "ui/sound/SoundManager.h"

namespace {

using commontest::TempDir;

// A settings file in a scratch folder, installed as the app's settings for the test.
class AppSettingsTest : public ::testing::Test {
  protected:
    AppSettingsTest() { setAppSettings(&store_); }
    ~AppSettingsTest() override { setAppSettings(nullptr); }

    std::string path() const { return dir_.file("settings.txt"); }

    TempDir dir_;
    engine::SettingsStore store_{path()};
};

TEST_F(AppSettingsTest, AValueIsOnDiskAsSoonAsItIsSet) {
    SettingsKeyValueStore levels(store_);
    EXPECT_EQ(levels.getIntegerForKey("PlayerPointKey", 7), 7);
    levels.setIntegerForKey("PlayerPointKey", 11);
    EXPECT_EQ(levels.getIntegerForKey("PlayerPointKey", 7), 11);
    // No flush: a second store on the same file already sees it.
    engine::SettingsStore reopened(path());
    EXPECT_EQ(reopened.getInteger("PlayerPointKey"), 11);
}

TEST_F(AppSettingsTest, TheAppStoreFollowsWhatIsInstalled) {
    EXPECT_EQ(&appSettings(), &store_);
    KeyValueStore& kv = appKeyValueStore();
    kv.setIntegerForKey("AIPOINTKEY", 6);

    TempDir other;
    engine::SettingsStore second(other.file("settings.txt"));
    setAppSettings(&second);
    EXPECT_EQ(&appSettings(), &second);
    EXPECT_EQ(&appKeyValueStore(), &kv);
    EXPECT_EQ(kv.getIntegerForKey("AIPOINTKEY", 0), 0);
    kv.setIntegerForKey("AIPOINTKEY", 9);
    EXPECT_EQ(second.getInteger("AIPOINTKEY"), 9);
    EXPECT_EQ(store_.getInteger("AIPOINTKEY"), 6);

    setAppSettings(&store_);
    EXPECT_EQ(kv.getIntegerForKey("AIPOINTKEY", 0), 6);
}

TEST(AppSettingsDefault, WithNothingInstalledItIsTheProcessStore) {
    // A process store made here lives in a folder of its own for the rest of the run, away from the
    // user's file. The path only counts if nothing in this run has used the process store yet; the
    // identity holds either way.
    static TempDir dir;
    engine::SettingsStore::setDefaultPath(dir.file("settings.txt"));
    setAppSettings(nullptr);
    EXPECT_EQ(&appSettings(), &engine::SettingsStore::getInstance());
}

// The levels the result of a deal stores come back in the next deal, and every stored value of the app
// lives in the one file.
TEST_F(AppSettingsTest, TheNextDealReadsTheLevelsTheLastOneStored) {
    GameManager::initcardlist();
    {
        GameManager finished(&appKeyValueStore());
        finished.setNextGameInfo(CardPoint5, CardPoint9, PlayerNameLeft);
    }
    appSettings().setInteger("BGMASIC", 1);
    appSettings().setInteger("UserAgreed", 1);

    engine::SettingsStore reopened(path());
    EXPECT_EQ(reopened.getInteger("PlayerPointKey"), 5);
    EXPECT_EQ(reopened.getInteger("AIPOINTKEY"), 9);
    EXPECT_EQ(reopened.getInteger("MAINPLAYERKEY"), 3);
    EXPECT_EQ(reopened.getInteger("BGMASIC"), 1);
    EXPECT_EQ(reopened.getInteger("UserAgreed"), 1);

    SettingsKeyValueStore levels(reopened);
    GameManager next(&levels);
    next.init();
    EXPECT_EQ(next.getPlayerPoint(), 5);
    EXPECT_EQ(next.getAiPoint(), 9);
    EXPECT_EQ(next.getMainName(), PlayerNameLeft);
    EXPECT_EQ(next.getMainPoint(), CardPoint9);
}

TEST_F(AppSettingsTest, AFirstDealWithNothingStoredStartsAtTwo) {
    GameManager::initcardlist();
    GameManager first(&appKeyValueStore());
    first.init();
    EXPECT_EQ(first.getPlayerPoint(), 2);
    EXPECT_EQ(first.getAiPoint(), 2);
    EXPECT_EQ(first.getMainPoint(), CardPoint2);
    EXPECT_EQ(first.getMainName(), PlayerNameNone);
}

// ---- Stored values the game cannot use (a hand-edited file, an older build): each is named once,
// with what is used instead, and what is said is what the readers do.

struct StoredValuesCase {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    std::vector<std::string> warnings;  // after "settings: ", with <file> for the file's path
    bool freshMatch;                    // the deal sets the stored levels aside and starts at level 2
};

std::string withPath(std::string text, const std::string& path) {
    const std::string mark = "<file>";
    std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), path);
    return "settings: " + text + "\n";
}

TEST(StoredRanges, AValueOutOfRangeIsNamedOnceWithWhatIsUsedInstead) {
    const std::string over = "; the match starts over at level 2 with the declarer open instead";
    const std::vector<StoredValuesCase> cases = {
        {"good levels", {{"PlayerPointKey", 5}, {"AIPOINTKEY", 9}, {"MAINPLAYERKEY", 3}}, {}, false},
        {"a fresh match stored", {{"PlayerPointKey", 2}, {"AIPOINTKEY", 2}, {"MAINPLAYERKEY", 4}}, {}, false},
        {"a level past the ace",
         {{"PlayerPointKey", 17}, {"AIPOINTKEY", 9}, {"MAINPLAYERKEY", 3}},
         {"\"PlayerPointKey\" is 17 in <file>, not 2..14" + over},
         true},
        {"a level below 2",
         {{"PlayerPointKey", 5}, {"AIPOINTKEY", 1}, {"MAINPLAYERKEY", 0}},
         {"\"AIPOINTKEY\" is 1 in <file>, not 2..14" + over},
         true},
        {"a declarer that is no seat",
         {{"PlayerPointKey", 5}, {"AIPOINTKEY", 9}, {"MAINPLAYERKEY", 7}},
         {"\"MAINPLAYERKEY\" is 7 in <file>, not 0..4" + over},
         true},
        {"a negative declarer",
         {{"PlayerPointKey", 5}, {"AIPOINTKEY", 9}, {"MAINPLAYERKEY", -1}},
         {"\"MAINPLAYERKEY\" is -1 in <file>, not 0..4" + over},
         true},
        {"one level missing",
         {{"AIPOINTKEY", 9}, {"MAINPLAYERKEY", 1}},
         {"\"PlayerPointKey\" is missing from <file> while \"AIPOINTKEY\" is stored" + over},
         true},
        {"two at once",
         {{"PlayerPointKey", 0}, {"AIPOINTKEY", 99}},
         {"\"PlayerPointKey\" is 0 in <file>, not 2..14" + over,
          "\"AIPOINTKEY\" is 99 in <file>, not 2..14" + over},
         true},
        {"the other settings",
         {{"BGMASIC", 0},
          {"GAMEMUSIC", 3},
          {"UserAgreed", 2},
          {"CardCounterOpen", -1},
          {"GamePace", 3},
          {"AILEVELKEY", 2},
          {"WindowWidth", 100},
          {"WindowHeight", 99999},
          {"WindowFullscreen", 5},
          {"Some.Other-key", 12345}},
         {"\"BGMASIC\" is 0 in <file>, not 1 (off) or 2 (on); the music is on (2) instead",
          "\"GAMEMUSIC\" is 3 in <file>, not 1 (off) or 2 (on); the sound effects are on (2) instead",
          "\"UserAgreed\" is 2 in <file>, not 0 or 1; the agreement is asked for again (0) instead",
          "\"CardCounterOpen\" is -1 in <file>, not 0 or 1; the card counter starts closed (0) instead",
          "\"GamePace\" is 3 in <file>, not 1, 2 or 4; the normal pace (1) instead",
          "\"AILEVELKEY\" is 2 in <file>, not 0 or 1; the normal computer seats (0) instead",
          "\"WindowWidth\" is 100 in <file>, not 480..16384; the window opens at 1280 x 720 instead",
          "\"WindowHeight\" is 99999 in <file>, not 270..16384; the window opens at 1280 x 720 instead",
          "\"WindowFullscreen\" is 5 in <file>, not 0 or 1; the game opens in a window (0) instead"},
         false},
    };
    GameManager::initcardlist();
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("settings.txt");
        {
            engine::SettingsStore writer(path);
            for (const auto& [key, value] : c.stored) ASSERT_TRUE(writer.setInteger(key, value)) << c.what;
        }
        engine::SettingsStore store(path);
        testing::internal::CaptureStderr();
        setAppSettings(&store);
        const std::string warning = testing::internal::GetCapturedStderr();
        std::string expected;
        for (const std::string& line : c.warnings) expected += withPath(line, path);
        EXPECT_EQ(warning, expected) << c.what;

        // Said once: the deals that read the levels say nothing more.
        testing::internal::CaptureStderr();
        GameManager first(&appKeyValueStore());
        first.init();
        GameManager second(&appKeyValueStore());
        second.init();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(first.getStoredLevelsRejected(), c.freshMatch) << c.what;
        if (c.freshMatch) {
            EXPECT_EQ(first.getMainPoint(), CardPoint2) << c.what;
            EXPECT_EQ(first.getMainName(), PlayerNameNone) << c.what;
        }
        setAppSettings(nullptr);
    }
}

// The ranges said are the ones the readers use.
TEST(StoredRanges, TheRangesAreTheReadersOwn) {
    GameManager::initcardlist();
    for (int v = -3; v <= 17; ++v) {
        MemoryKeyValueStore levels;
        levels.setIntegerForKey("PlayerPointKey", v);
        levels.setIntegerForKey("AIPOINTKEY", 5);
        GameManager player(&levels);
        player.init();
        EXPECT_EQ(player.getStoredLevelsRejected(), !isUsableStoredValue("PlayerPointKey", v)) << v;
        levels.setIntegerForKey("PlayerPointKey", 5);
        levels.setIntegerForKey("AIPOINTKEY", v);
        GameManager ai(&levels);
        ai.init();
        EXPECT_EQ(ai.getStoredLevelsRejected(), !isUsableStoredValue("AIPOINTKEY", v)) << v;
        levels.setIntegerForKey("AIPOINTKEY", 9);
        levels.setIntegerForKey("MAINPLAYERKEY", v);
        GameManager declarer(&levels);
        declarer.init();
        EXPECT_EQ(declarer.getStoredLevelsRejected(), !isUsableStoredValue("MAINPLAYERKEY", v)) << v;

        EXPECT_EQ(isUsableStoredValue(GamePace::kKey, v), GamePace::isValid(v)) << v;
        EXPECT_EQ(isUsableStoredValue(kComputerLevelKey, v), v == static_cast<int>(ComputerLevel::Normal) ||
                                                                 v == static_cast<int>(ComputerLevel::Expert))
            << v;
    }
    for (int side : {0, kMinWindowHeight - 1, kMinWindowHeight, kMinWindowWidth - 1, kMinWindowWidth, 1280,
                     kMaxWindowSide, kMaxWindowSide + 1}) {
        int w = 0;
        int h = 0;
        EXPECT_EQ(isUsableStoredValue("WindowWidth", side),
                  parseWindowSize(std::to_string(side) + "x720", w, h))
            << side;
        EXPECT_EQ(isUsableStoredValue("WindowHeight", side),
                  parseWindowSize("1280x" + std::to_string(side), w, h))
            << side;
    }
    // Every ranged key the readers name has its range.
    for (const char* key :
         {GamePace::kKey, kComputerLevelKey, TableAids::kCounterOpenKey, GameReadyLayer::kUserAgreedKey,
          SoundManager::kBgMusicKey, SoundManager::kEffectsKey}) {
        EXPECT_FALSE(isUsableStoredValue(key, 99999)) << key;
    }
    EXPECT_TRUE(isUsableStoredValue("Some.Other-key", 99999));
}

}  // namespace
