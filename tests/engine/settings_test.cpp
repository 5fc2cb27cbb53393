// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include "EngineFixture.h"
#include "common/ProgramRun.h"

namespace {

using commontest::lineCount;
using commontest::readFile;
using commontest::TempDir;
using engine::SettingsStore;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> folderEntries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Opens a store on `path`, returning what it warned about.
std::string openQuietly(const std::string& path, std::unique_ptr<SettingsStore>& store) {
    testing::internal::CaptureStderr();
    store = std::make_unique<SettingsStore>(path);
    return testing::internal::GetCapturedStderr();
}

TEST(SettingsTest, ValuesSurviveAReopen) {
    TempDir dir;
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
    TempDir dir;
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
    TempDir dir;
    std::unique_ptr<SettingsStore> store;
    EXPECT_EQ(openQuietly(dir.file("none.txt"), store), "");
    EXPECT_EQ(store->getInteger("BGMASIC"), 0);
}

TEST(SettingsTest, WritesGoThroughATemporaryFileAndAFailedWriteLeavesTheOldFile) {
    TempDir dir;
    std::string path = dir.file("settings.txt");
    SettingsStore store(path);
    ASSERT_TRUE(store.setInteger("BGMASIC", 2));
    const std::string before = readFile(path);
    // No temporary file is left beside the settings and their lock.
    EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{"settings.txt", "settings.txt.lock"}));

    // The writers' lock cannot be taken (a folder is in its way): the stored file stays as it was,
    // the value is kept in memory, and the next change tries again.
    std::filesystem::remove(path + ".lock");
    std::filesystem::create_directory(path + ".lock");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.setInteger("BGMASIC", 1));
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("unchanged"), std::string::npos);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(store.getInteger("BGMASIC"), 1);

    std::filesystem::remove(path + ".lock");
    EXPECT_TRUE(store.setInteger("BGMASIC", 1));  // same value, but not yet on disk
    EXPECT_EQ(SettingsStore(path).getInteger("BGMASIC"), 1);
}

TEST(SettingsTest, KeysThatCannotBeStoredAreRefused) {
    TempDir dir;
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
    TempDir dir;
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

// ---- A file that is there but cannot be used is never replaced

// Opens a store on `path`, returning what it warned about. A store that blocks on opening fails the
// test instead of hanging it: a reader stuck on a pipe is freed by opening the pipe once for writing.
std::string openBounded(const std::string& path, std::unique_ptr<SettingsStore>& store) {
    testing::internal::CaptureStderr();
    auto done = std::async(std::launch::async, [&] { store = std::make_unique<SettingsStore>(path); });
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << path << ": opening the store blocks";
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    done.get();
    return testing::internal::GetCapturedStderr();
}

// What is at `path`, to see that nothing replaced it.
std::string describe(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
    if (S_ISDIR(st.st_mode)) return "folder";
    if (S_ISFIFO(st.st_mode)) return "pipe";
    return "file of " + std::to_string(st.st_size) + " bytes, mode " + std::to_string(st.st_mode & 07777) +
           (::access(path.c_str(), R_OK) == 0 ? ": " + readFile(path) : "");
}

struct UnusableFile {
    const char* what;
    std::function<void(const std::string& path)> make;  // puts the thing in place of the file
    const char* reason;                                 // words of the warning
    bool rootCanRead = false;                           // the case means nothing to root
};

TEST(SettingsTest, AFileThatCannotBeUsedIsLeftAloneWithOneWarning) {
    const std::string good = "# shengji settings 1\nAIPOINTKEY=7\nPlayerPointKey=9\nend 2\n";
    const std::vector<UnusableFile> cases = {
        // Reading /proc/self/mem at offset 0 fails with an I/O error, as a bad disk would.
        {"an I/O error", [](const std::string& p) { std::filesystem::create_symlink("/proc/self/mem", p); },
         "cannot be read (Input/output error)"},
        {"no permission to read",
         [&](const std::string& p) {
             writeFile(p, good);
             ::chmod(p.c_str(), 0);
         },
         "cannot be read (Permission denied)", true},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "is a directory"},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is not a regular file"},
        {"larger than 1 MB",
         [&](const std::string& p) { writeFile(p, good + std::string(SettingsStore::kMaxFileSize, '#')); },
         "is larger than 1 MB"},
        {"links in a circle",
         [](const std::string& p) {
             std::filesystem::create_symlink("other.txt", p);
             std::filesystem::create_symlink("settings.txt",
                                             std::filesystem::path(p).parent_path() / "other.txt");
         },
         "circle"},
    };
    for (const auto& c : cases) {
        if (c.rootCanRead && ::geteuid() == 0) continue;
        TempDir dir;
        std::string path = dir.file("settings.txt");
        c.make(path);
        const std::string before = describe(path);

        std::unique_ptr<SettingsStore> store;
        std::string warning = openBounded(path, store);
        EXPECT_EQ(lineCount(warning), 1) << c.what << ": " << warning;
        EXPECT_NE(warning.find(path), std::string::npos) << c.what << ": " << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << c.what << ": " << warning;
        EXPECT_FALSE(store->getWriteRefusal().empty()) << c.what;
        EXPECT_FALSE(store->hasKey("AIPOINTKEY")) << c.what;

        // The game still plays: changes are kept in memory, without another warning, and the file
        // stays as it was.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store->setInteger("PlayerPointKey", 5)) << c.what;
        EXPECT_FALSE(store->setInteger("MAINPLAYERKEY", 2)) << c.what;
        EXPECT_FALSE(store->removeKey("MAINPLAYERKEY")) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(store->getInteger("PlayerPointKey"), 5) << c.what;
        EXPECT_EQ(describe(path), before) << c.what;
        EXPECT_EQ(folderEntries(dir.path()).count("settings.txt.lock"), 0u) << c.what;
        ::chmod(path.c_str(), 0644);
    }
}

TEST(SettingsTest, ALinkedSettingsFileKeepsItsLink) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    const std::string real = dir.file("real/levels.txt");
    SettingsStore(real).setInteger("AIPOINTKEY", 7);
    const std::string path = dir.file("settings.txt");
    std::filesystem::create_symlink("real/levels.txt", path);  // relative to the link's folder

    std::unique_ptr<SettingsStore> store;
    EXPECT_EQ(openQuietly(path, store), "");
    EXPECT_EQ(store->getInteger("AIPOINTKEY"), 7);
    EXPECT_EQ(store->getTargetPath(), real);
    EXPECT_TRUE(store->setInteger("AIPOINTKEY", 8));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path), "real/levels.txt");
    EXPECT_EQ(SettingsStore(real).getInteger("AIPOINTKEY"), 8);
    EXPECT_EQ(folderEntries(dir.file("real")), (std::set<std::string>{"levels.txt", "levels.txt.lock"}));

    // A link to a file not made yet: the first change makes the file, and the link stays.
    const std::string later = dir.file("later.txt");
    std::filesystem::create_symlink("real/made-later.txt", later);
    EXPECT_EQ(openQuietly(later, store), "");
    EXPECT_TRUE(store->setInteger("MAINPLAYERKEY", 3));
    EXPECT_TRUE(std::filesystem::is_symlink(later));
    EXPECT_EQ(SettingsStore(dir.file("real/made-later.txt")).getInteger("MAINPLAYERKEY"), 3);
}

// ---- Two copies of the game on one folder

// A complete settings file: the header, "key=value" lines and an end line that counts them.
bool isWhole(const std::string& text) {
    if (text.rfind("# shengji settings 1\n", 0) != 0 || text.empty() || text.back() != '\n') return false;
    std::size_t endLine = text.rfind("end ");
    if (endLine == std::string::npos || text.find('\n', endLine) != text.size() - 1) return false;
    return std::to_string(lineCount(text) - 2) + "\n" == text.substr(endLine + 4);
}

TEST(SettingsTest, TwoStoresWritingOneFileNeverTearIt) {
    // Two stores on one file behave as two copies of the game: each writes through its own lock
    // file description and its own temporary files.
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    SettingsStore first(path);
    SettingsStore second(path);
    ASSERT_TRUE(first.setInteger("start", 1));
    constexpr int kWrites = 150;
    std::atomic<int> failedWrites{0};
    auto writer = [&](SettingsStore& store, const std::string& key) {
        for (int i = 0; i < kWrites; ++i) {
            if (!store.setInteger(key, i)) ++failedWrites;
        }
    };
    testing::internal::CaptureStderr();
    std::thread a(writer, std::ref(first), "PlayerPointKey");
    std::thread b(writer, std::ref(second), "AIPOINTKEY");
    int torn = 0;
    for (int i = 0; i < 2 * kWrites; ++i) {
        if (!isWhole(readFile(path))) ++torn;
    }
    a.join();
    b.join();
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(failedWrites.load(), 0) << warnings;
    EXPECT_TRUE(isWhole(readFile(path)));
    EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{"settings.txt", "settings.txt.lock"}));
}

TEST(SettingsTest, AWriteRemovesTemporaryFilesLeftByAWriterThatDied) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    for (const char* name :
         {"settings.txt.tmp", "settings.txt.tmp-Ab12Cd", "settings.txt.tmpx", "other.tmp-1"}) {
        writeFile(dir.file(name), "half a fi");
    }
    std::filesystem::create_directory(dir.file("settings.txt.tmp-dir"));  // not a file this store made
    SettingsStore store(path);
    EXPECT_TRUE(store.setInteger("BGMASIC", 1));
    EXPECT_EQ(folderEntries(dir.path()),
              (std::set<std::string>{"settings.txt", "settings.txt.lock", "settings.txt.tmpx", "other.tmp-1",
                                     "settings.txt.tmp-dir"}));
}

TEST(SettingsTest, OneCopyOfTheGamePerDataFolder) {
    TempDir dir;
    const std::string folder = dir.file("data/shengji");  // made by the lock
    std::string error;
    bool held = true;
    auto lock = engine::DataFolderLock::acquire(folder, &error, &held);
    ASSERT_NE(lock, nullptr) << error;
    EXPECT_FALSE(held);
    EXPECT_TRUE(std::filesystem::exists(lock->getPath()));

    // A second open of the lock file in this process is refused as another process would be.
    auto again = engine::DataFolderLock::acquire(folder, &error, &held);
    EXPECT_EQ(again, nullptr);
    EXPECT_TRUE(held);
    EXPECT_NE(error.find("another copy of the game"), std::string::npos) << error;
    EXPECT_NE(error.find(folder), std::string::npos) << error;
    EXPECT_NE(error.find("process " + std::to_string(::getpid())), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;

    // And another process is refused.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool otherHeld = false;
        auto other = engine::DataFolderLock::acquire(folder, nullptr, &otherHeld);
        ::_exit(other != nullptr ? 0 : otherHeld ? 3 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);

    // Once the first copy ends, the folder is free again.
    lock.reset();
    auto next = engine::DataFolderLock::acquire(folder, &error, &held);
    EXPECT_NE(next, nullptr) << error;

    // A folder that cannot be made is a different failure.
    writeFile(dir.file("a-file"), "x");
    EXPECT_EQ(engine::DataFolderLock::acquire(dir.file("a-file/shengji"), &error, &held), nullptr);
    EXPECT_FALSE(held);
    EXPECT_NE(error.find("a-file"), std::string::npos) << error;
}

}  // namespace
