#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "EngineFixture.h"

namespace {

using engine::SettingsStore;
using enginetest::ScratchDir;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Opens a store on `path`, returning what it warned about.
std::string openQuietly(const std::string& path, std::unique_ptr<SettingsStore>& store) {
    testing::internal::CaptureStderr();
    store = std::make_unique<SettingsStore>(path);
    return testing::internal::GetCapturedStderr();
}

TEST(SettingsTest, ValuesSurviveAReopen) {
    ScratchDir dir;
    std::string path = dir.file("data/shengji/settings.txt");  // folders made on the first write
    {
        SettingsStore store(path);
        EXPECT_EQ(store.getInteger("BGMASIC"), 0);
        EXPECT_EQ(store.getInteger("BGMASIC", 5), 5);
        EXPECT_TRUE(store.setInteger("BGMASIC", 2));
        EXPECT_TRUE(store.setInteger("GAMEMUSIC", 1));
        EXPECT_TRUE(store.setInteger("PlayerPointKey", -2147483647 - 1));
        EXPECT_TRUE(store.setInteger("UserAgreed", 1));
        EXPECT_TRUE(store.removeKey("UserAgreed"));
    }
    SettingsStore again(path);
    EXPECT_EQ(again.getInteger("BGMASIC"), 2);
    EXPECT_EQ(again.getInteger("GAMEMUSIC"), 1);
    EXPECT_EQ(again.getInteger("PlayerPointKey"), -2147483647 - 1);
    EXPECT_FALSE(again.hasKey("UserAgreed"));
}

TEST(SettingsTest, CorruptOrTruncatedFilesGiveAWarningAndTheDefaults) {
    ScratchDir dir;
    std::string path = dir.file("settings.txt");
    {
        SettingsStore store(path);
        store.setInteger("AIPOINTKEY", 7);
        store.setInteger("MAINPLAYERKEY", 2);
    }
    const std::string good = readFile(path);
    ASSERT_FALSE(good.empty());

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"end line missing", good.substr(0, good.find("end "))},
        {"last newline missing", good.substr(0, good.size() - 1)},
        {"empty", ""},
        {"wrong header", "# something else\nAIPOINTKEY=7\nend 1\n"},
        {"count does not match", "# shengji settings 1\nAIPOINTKEY=7\nend 2\n"},
        {"not a number", "# shengji settings 1\nAIPOINTKEY=seven\nend 1\n"},
        {"out of range", "# shengji settings 1\nAIPOINTKEY=99999999999\nend 1\n"},
        {"twice", "# shengji settings 1\nAIPOINTKEY=1\nAIPOINTKEY=2\nend 2\n"},
        {"text after end", good + "AIPOINTKEY=3\n"},
        {"binary", std::string("\0\x01\x02\xff", 4)},
    };
    for (const auto& [what, text] : cases) {
        writeFile(path, text);
        std::unique_ptr<SettingsStore> store;
        std::string warning = openQuietly(path, store);
        EXPECT_NE(warning.find("corrupt"), std::string::npos) << what;
        EXPECT_NE(warning.find(path), std::string::npos) << what;
        EXPECT_FALSE(store->hasKey("AIPOINTKEY")) << what;
        EXPECT_EQ(store->getInteger("MAINPLAYERKEY"), 0) << what;
        // The next change writes a good file again.
        EXPECT_TRUE(store->setInteger("AIPOINTKEY", 9)) << what;
        std::unique_ptr<SettingsStore> reopened;
        EXPECT_EQ(openQuietly(path, reopened), "") << what;
        EXPECT_EQ(reopened->getInteger("AIPOINTKEY"), 9) << what;
    }
}

TEST(SettingsTest, AMissingFileIsNotAnError) {
    ScratchDir dir;
    std::unique_ptr<SettingsStore> store;
    EXPECT_EQ(openQuietly(dir.file("none.txt"), store), "");
    EXPECT_EQ(store->getInteger("BGMASIC"), 0);
}

TEST(SettingsTest, WritesGoThroughATemporaryFileAndAFailedWriteLeavesTheOldFile) {
    ScratchDir dir;
    std::string path = dir.file("settings.txt");
    SettingsStore store(path);
    ASSERT_TRUE(store.setInteger("BGMASIC", 2));
    const std::string before = readFile(path);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The temporary file cannot be made (a folder is in its way): the stored file stays as it was,
    // the value is kept in memory, and the next change tries again.
    std::filesystem::create_directory(path + ".tmp");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.setInteger("BGMASIC", 1));
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("unchanged"), std::string::npos);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(store.getInteger("BGMASIC"), 1);

    std::filesystem::remove(path + ".tmp");
    EXPECT_TRUE(store.setInteger("BGMASIC", 1));  // same value, but not yet on disk
    EXPECT_EQ(SettingsStore(path).getInteger("BGMASIC"), 1);
}

TEST(SettingsTest, KeysThatCannotBeStoredAreRefused) {
    ScratchDir dir;
    SettingsStore store(dir.file("settings.txt"));
    testing::internal::CaptureStderr();
    for (const std::string& key :
         std::vector<std::string>{"", "a=b", "line\nbreak", "空格 key", std::string(201, 'k')}) {
        EXPECT_FALSE(store.setInteger(key, 1)) << key;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.setInteger("Sound.effects-on_2", 1));
}

TEST(SettingsTest, DefaultPathFollowsTheEnvironment) {
    const char* saved = std::getenv(SettingsStore::kDataDirVariable);
    std::string keep = saved != nullptr ? saved : "";
    setenv(SettingsStore::kDataDirVariable, "/tmp/somewhere", 1);
    EXPECT_EQ(SettingsStore::getDefaultPath(), "/tmp/somewhere/settings.txt");
    unsetenv(SettingsStore::kDataDirVariable);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string keepXdg = xdg != nullptr ? xdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(SettingsStore::getDefaultPath(), "/tmp/xdg/shengji/settings.txt");
    unsetenv("XDG_DATA_HOME");
    EXPECT_NE(SettingsStore::getDefaultPath().find(".local/share/shengji/settings.txt"), std::string::npos);
    if (!keepXdg.empty()) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    if (!keep.empty()) setenv(SettingsStore::kDataDirVariable, keep.c_str(), 1);
}

TEST(SettingsTest, TwoThreadsCanUseOneStore) {
    // The game thread stores the levels while the table switches the sound.
    ScratchDir dir;
    std::string path = dir.file("settings.txt");
    SettingsStore store(path);
    std::thread game([&] {
        for (int i = 0; i < 50; ++i) store.setInteger("PlayerPointKey", i);
    });
    for (int i = 0; i < 50; ++i) {
        store.setInteger("BGMASIC", 1 + i % 2);
        (void)store.getInteger("PlayerPointKey");
    }
    game.join();
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.getInteger("PlayerPointKey"), 49);
    EXPECT_EQ(reopened.getInteger("BGMASIC"), 2);
}

}  // namespace
