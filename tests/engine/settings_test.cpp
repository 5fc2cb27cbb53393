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
#include <map>
#include <set>
#include <sstream>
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

TEST(SettingsTest, AFileThatIsNotASettingsFileGivesAWarningAndTheDefaults) {
    TempDir dir;
    std::string path = dir.file("settings.txt");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"only blank lines", "\n\r\n  \n"},
        {"wrong header", "# something else\nAIPOINTKEY=7\nend 1\n"},
        {"binary", std::string("\0\x01\x02\xff", 4)},
        {"no header", "AIPOINTKEY=7\nend 1\n"},
    };
    for (const auto& [what, text] : cases) {
        std::filesystem::remove(path + ".bad");
        writeFile(path, text);
        std::unique_ptr<SettingsStore> store;
        std::string warning = openQuietly(path, store);
        EXPECT_EQ(lineCount(warning), 1) << what << ": " << warning;
        EXPECT_NE(warning.find("corrupt"), std::string::npos) << what;
        EXPECT_NE(warning.find(path), std::string::npos) << what;
        EXPECT_FALSE(store->hasKey("AIPOINTKEY")) << what;
        EXPECT_EQ(store->getInteger("MAINPLAYERKEY"), 0) << what;
        // The next change writes a good file again, once what was there is kept (an empty file
        // holds nothing to keep).
        testing::internal::CaptureStderr();
        EXPECT_TRUE(store->setInteger("AIPOINTKEY", 9)) << what;
        warning = testing::internal::GetCapturedStderr();
        const bool kept = !text.empty();
        EXPECT_EQ(std::filesystem::exists(path + ".bad"), kept) << what;
        if (kept) {
            EXPECT_EQ(readFile(path + ".bad"), text) << what;
            EXPECT_NE(warning.find("is kept in " + path + ".bad"), std::string::npos)
                << what << ": " << warning;
        }
        std::unique_ptr<SettingsStore> reopened;
        EXPECT_EQ(openQuietly(path, reopened), "") << what;
        EXPECT_EQ(reopened->getInteger("AIPOINTKEY"), 9) << what;
    }
}

// ---- Reading is tolerant: one bad line loses only that line

struct TolerantCase {
    const char* what;
    std::string text;
    std::map<std::string, int> values;  // every setting read
    std::vector<std::string> warnings;  // one line each, in order
    bool repaired;                      // a copy is kept as settings.txt.bad before the rewrite
};

const std::vector<std::string> kKeysLookedAt = {"AIPOINTKEY", "MAINPLAYERKEY", "PlayerPointKey", "BGMASIC",
                                                "Some.Other-key"};

TEST(SettingsTest, ABadLineIsSkippedAndTheOtherSettingsAreKept) {
    const std::string head = "# shengji settings 1\n";
    const std::string good = head + "AIPOINTKEY=7\nMAINPLAYERKEY=2\nend 2\n";
    const std::map<std::string, int> both = {{"AIPOINTKEY", 7}, {"MAINPLAYERKEY", 2}};
    std::string crlf = good;
    for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) {
        crlf.insert(at, "\r");
    }
    std::string garbage = head;
    for (int i = 0; i < 8; ++i) garbage += "garbage " + std::to_string(i) + "\n";
    garbage += "AIPOINTKEY=7\nend 9\n";
    const std::vector<TolerantCase> cases = {
        {"CRLF line ends", crlf, both, {}, false},
        {"a byte order mark", "\xEF\xBB\xBF" + good, both, {}, false},
        {"blank lines after the end line", good + "\n\r\n \n", both, {}, false},
        {"the last newline missing", good.substr(0, good.size() - 1), both, {}, false},
        {"blank lines, spaces and a comment inside",
         head + "\n AIPOINTKEY = 7\n# a note\nMAINPLAYERKEY=2\nend 2\n",
         both,
         {},
         false},
        {"a key the game does not know",
         head + "Some.Other-key=5\nend 1\n",
         {{"Some.Other-key", 5}},
         {},
         false},
        {"a bad value",
         head + "AIPOINTKEY=seven\nMAINPLAYERKEY=2\nend 2\n",
         {{"MAINPLAYERKEY", 2}},
         {"line 2 \"AIPOINTKEY=seven\" cannot be read; it is skipped and the other settings are kept"},
         true},
        {"a number too large",
         head + "AIPOINTKEY=99999999999\nMAINPLAYERKEY=2\nend 2\n",
         {{"MAINPLAYERKEY", 2}},
         {"line 2 \"AIPOINTKEY=99999999999\" cannot be read"},
         true},
        {"a key that cannot be stored",
         head + "AIPOINTKEY=7\n\xe7\xa9\xba key=1\r\nMAINPLAYERKEY=2\nend 3\n",
         both,
         {"line 3 \"\xe7\xa9\xba key=1\" cannot be read"},
         true},
        {"a key twice",
         head + "AIPOINTKEY=1\nAIPOINTKEY=7\nMAINPLAYERKEY=2\nend 3\n",
         both,
         {"line 3 \"AIPOINTKEY=7\" sets \"AIPOINTKEY\" again; the last value, 7, is kept"},
         true},
        {"the last line cut short",
         head + "AIPOINTKEY=7\nMAINPLAYERKEY=1",
         {{"AIPOINTKEY", 7}},
         {"line 3 \"MAINPLAYERKEY=1\" is cut short; it is skipped and the other settings are kept"},
         true},
        {"the end line missing",
         head + "AIPOINTKEY=7\nMAINPLAYERKEY=2\n",
         both,
         {"has no end line, so it may be cut short; the 2 settings read are kept"},
         true},
        {"a count that does not match",
         head + "AIPOINTKEY=7\nMAINPLAYERKEY=2\nend 3\n",
         both,
         {"line 4 \"end 3\" does not match the 2 settings before it; the settings read are kept"},
         true},
        {"a setting after the end line",
         good + "AIPOINTKEY=3\n",
         {{"AIPOINTKEY", 3}, {"MAINPLAYERKEY", 2}},
         {"line 5 \"AIPOINTKEY=3\" comes after the end line; it is read all the same"},
         true},
        {"many bad lines",
         garbage,
         {{"AIPOINTKEY", 7}},
         {"line 2 \"garbage 0\" cannot be read", "line 3 \"garbage 1\"", "line 4 \"garbage 2\"",
          "line 5 \"garbage 3\"", "line 6 \"garbage 4\"",
          "has 3 more lines skipped or repaired in the same way"},
         true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("settings.txt");
        writeFile(path, c.text);
        std::unique_ptr<SettingsStore> store;
        const std::string warning = openQuietly(path, store);
        EXPECT_EQ(lineCount(warning), static_cast<int>(c.warnings.size())) << c.what << ": " << warning;
        std::istringstream lines(warning);
        std::string line;
        for (const std::string& expected : c.warnings) {
            std::getline(lines, line);
            EXPECT_EQ(line.rfind("settings: " + path + " " + expected, 0), 0u)
                << c.what << ": " << line << "\n  expected: " << expected;
        }
        for (const std::string& key : kKeysLookedAt) {
            auto found = c.values.find(key);
            EXPECT_EQ(store->hasKey(key), found != c.values.end()) << c.what << ": " << key;
            if (found != c.values.end()) {
                EXPECT_EQ(store->getInteger(key), found->second) << c.what << ": " << key;
            }
        }

        // The next change keeps the file as it was before it is rewritten, when it needed repair.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(store->setInteger("BGMASIC", 1)) << c.what;
        const std::string saved = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::filesystem::exists(path + ".bad"), c.repaired) << c.what;
        if (c.repaired) {
            EXPECT_EQ(readFile(path + ".bad"), c.text) << c.what;
            EXPECT_EQ(saved, "settings: " + path + " needed repair; the file as it was is kept in " + path +
                                 ".bad\n")
                << c.what;
        } else {
            EXPECT_EQ(saved, "") << c.what;
        }
        // Only once: the rewritten file is whole.
        EXPECT_TRUE(store->setInteger("BGMASIC", 2)) << c.what;
        std::unique_ptr<SettingsStore> reopened;
        EXPECT_EQ(openQuietly(path, reopened), "") << c.what;
        for (const auto& [key, value] : c.values) EXPECT_EQ(reopened->getInteger(key), value) << c.what;
        EXPECT_EQ(reopened->getInteger("BGMASIC"), 2) << c.what;
        std::set<std::string> expected = {"settings.txt", "settings.txt.lock"};
        if (c.repaired) expected.insert("settings.txt.bad");
        EXPECT_EQ(folderEntries(dir.path()), expected) << c.what;
    }
}

TEST(SettingsTest, AnEarlierCopyOfADamagedFileIsKeptToo) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    const std::string first = "# shengji settings 1\nAIPOINTKEY=x\nend 1\n";
    const std::string second = "# shengji settings 1\nAIPOINTKEY=1\nAIPOINTKEY=2\nend 2\n";
    writeFile(path, first);
    std::unique_ptr<SettingsStore> store;
    openQuietly(path, store);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store->setInteger("BGMASIC", 1));
    testing::internal::GetCapturedStderr();

    writeFile(path, second);
    openQuietly(path, store);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store->setInteger("BGMASIC", 1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is kept in " + path + ".bad.2"),
              std::string::npos);
    EXPECT_EQ(readFile(path + ".bad"), first);
    EXPECT_EQ(readFile(path + ".bad.2"), second);
    EXPECT_EQ(SettingsStore(path).getInteger("AIPOINTKEY"), 2);
}

TEST(SettingsTest, ADamagedFileIsNotRewrittenWhenNoCopyCanBeKept) {
    TempDir dir;
    const std::string path = dir.file("settings.txt");
    const std::string damaged = "# shengji settings 1\nAIPOINTKEY=x\nMAINPLAYERKEY=3\nend 2\n";
    writeFile(path, damaged);
    for (int n = 1; n <= SettingsStore::kMaxDamagedCopies; ++n) {
        writeFile(path + ".bad" + (n == 1 ? "" : "." + std::to_string(n)), "an earlier copy");
    }
    std::unique_ptr<SettingsStore> store;
    openQuietly(path, store);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->setInteger("BGMASIC", 1));
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(warning), 1) << warning;
    EXPECT_NE(warning.find("cannot keep a copy of " + path), std::string::npos) << warning;
    EXPECT_NE(warning.find("the stored file is unchanged"), std::string::npos) << warning;
    EXPECT_EQ(readFile(path), damaged);
    EXPECT_EQ(store->getInteger("BGMASIC"), 1);
    EXPECT_EQ(store->getInteger("MAINPLAYERKEY"), 3);
    EXPECT_EQ(readFile(path + ".bad"), "an earlier copy");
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
}

// What a folder holds, each file with its contents and each link with where it leads.
std::map<std::string, std::string> folderContents(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const std::string& name : folderEntries(folder)) {
        out[name] = describe((std::filesystem::path(folder) / name).string());
    }
    return out;
}

struct LinkCase {
    const char* what;
    // Makes the link `path` in the data folder `data`; `outside` is another folder.
    std::function<void(const std::string& path, const std::string& data, const std::string& outside)> make;
    const char* reason;  // words of the warning
    bool readsValues;    // the settings of the file it leads to are read
};

// A link is followed only to read: nothing is written, made or removed because of it, in the data
// folder or where it leads, unless it leads to a settings file inside the data folder.
TEST(SettingsTest, ALinkThatDoesNotLeadToASettingsFileInsideTheFolderIsOnlyRead) {
    const std::string settings = "# shengji settings 1\nAIPOINTKEY=7\nPlayerPointKey=9\nend 2\n";
    const std::string passwd = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n";
    auto file = [](const std::string& folder, const char* name, const std::string& text) {
        const std::string where = (std::filesystem::path(folder) / name).string();
        writeFile(where, text);
        // A temporary file a writer there could take for its own, left over.
        writeFile(where + ".tmp-Xy12Zw", "half a fi");
        return where;
    };
    const std::vector<LinkCase> cases = {
        {"to a file outside that is not a settings file",
         [&](const std::string& p, const std::string&, const std::string& o) {
             std::filesystem::create_symlink(file(o, "passwd", passwd), p);
         },
         "leads outside the data folder", false},
        {"to a settings file outside",
         [&](const std::string& p, const std::string&, const std::string& o) {
             std::filesystem::create_symlink(file(o, "levels.txt", settings), p);
         },
         "leads outside the data folder", true},
        {"through a linked folder to a settings file outside",
         [&](const std::string& p, const std::string& d, const std::string& o) {
             file(o, "levels.txt", settings);
             std::filesystem::create_directory_symlink(o, std::filesystem::path(d) / "sub");
             std::filesystem::create_symlink("sub/levels.txt", p);
         },
         "leads outside the data folder", true},
        {"to nothing outside",
         [&](const std::string& p, const std::string&, const std::string& o) {
             std::filesystem::create_symlink(std::filesystem::path(o) / "gone.txt", p);
         },
         "leads to no file", false},
        {"to nothing inside",
         [&](const std::string& p, const std::string&, const std::string&) {
             std::filesystem::create_symlink("made-later.txt", p);
         },
         "leads to no file", false},
        {"to a file inside that is not a settings file",
         [&](const std::string& p, const std::string& d, const std::string&) {
             file(d, "notes.txt", "my notes\n");
             std::filesystem::create_symlink("notes.txt", p);
         },
         "is not a settings file (line 1: not a settings file)", false},
        {"to an empty file inside",
         [&](const std::string& p, const std::string& d, const std::string&) {
             file(d, "empty.txt", "");
             std::filesystem::create_symlink("empty.txt", p);
         },
         "is not a settings file (the file is empty)", false},
    };
    for (const auto& c : cases) {
        TempDir data;
        TempDir outside;
        const std::string path = data.file("settings.txt");
        c.make(path, data.path(), outside.path());
        const auto dataBefore = folderContents(data.path());
        const auto outsideBefore = folderContents(outside.path());

        std::unique_ptr<SettingsStore> store;
        const std::string warning = openQuietly(path, store);
        EXPECT_EQ(lineCount(warning), 1) << c.what << ": " << warning;
        EXPECT_NE(warning.find(path), std::string::npos) << c.what << ": " << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << c.what << ": " << warning;
        EXPECT_NE(warning.find("keeps its changes in memory"), std::string::npos)
            << c.what << ": " << warning;
        EXPECT_FALSE(store->getWriteRefusal().empty()) << c.what;
        EXPECT_EQ(store->getInteger("AIPOINTKEY"), c.readsValues ? 7 : 0) << c.what;

        // The changes of the game and the window's size at exit stay in memory, without a word more.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store->setInteger("PlayerPointKey", 5)) << c.what;
        EXPECT_FALSE(store->setInteger("WindowWidth", 1600)) << c.what;
        EXPECT_FALSE(store->setInteger("WindowHeight", 900)) << c.what;
        if (c.readsValues) {
            EXPECT_FALSE(store->removeKey("AIPOINTKEY")) << c.what;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(store->getInteger("PlayerPointKey"), 5) << c.what;
        store.reset();

        EXPECT_EQ(folderContents(data.path()), dataBefore) << c.what;
        EXPECT_EQ(folderContents(outside.path()), outsideBefore) << c.what;
    }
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
