// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineFixture.h"
#include "host/AppSettings.h"
#include "rules/GameManager.h"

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

}  // namespace
