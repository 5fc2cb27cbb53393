// SPDX-License-Identifier: MIT
#include "engine/Settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

// The file: this first line, one "key=value" line per setting in key order, and a last line
// "end <count>" that tells a complete file from a truncated one.
constexpr const char* kHeader = "# shengji settings 1";

// The string is heap-allocated and never deleted, so it exists from the first call on, whatever
// order other statics are built in, and stays valid while they are torn down. Empty means no
// override was chosen.
std::string& defaultPathOverride() {
    static std::string* path = new std::string();
    return *path;
}

// Accepts an optional '-' followed by digits and nothing else: no '+', no blanks, no trailing
// text. `out` is written only on success. The length limit keeps strtoll far from overflow, since
// 12 characters fit easily in a long long, while the longest int, "-2147483648", needs 11. A value
// such as "3000000000" passes the digit check and is then turned down by the range check.
bool parseInt(const std::string& text, int& out) {
    if (text.empty() || text.size() > 12) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') return false;
    }
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

std::string errorText(int error) { return std::strerror(error); }

std::string trimmed(const std::string& text) {
    const char* space = " \t\r";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// What a file's text holds. Line ends may be CRLF, a UTF-8 byte order mark may start it, blank lines
// and "#" comments after the header are passed over: none of that is a fault. A line that cannot be
// read is skipped, a key given twice keeps its last value, a missing or wrong end line keeps what
// was read: each is a repair, with its warning.
struct ParsedSettings {
    bool isSettingsFile = false;  // the header is there; otherwise `fault` says why not
    std::string fault;
    std::map<std::string, int> values;
    std::vector<std::string> warnings;  // one line each, without the "settings: <file>" in front
    bool repaired = false;
};

ParsedSettings parseSettings(const std::string& data) {
    constexpr std::size_t kLineWarnings = 5;  // then one line for the rest
    ParsedSettings out;
    std::size_t pos = data.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    int number = 0;
    bool headerSeen = false;
    bool ended = false;
    bool cutLine = false;
    int settingLines = 0;  // before the end line, read or not: what the end line counts
    std::size_t moreRepairs = 0;
    auto repair = [&](const std::string& text) {
        out.repaired = true;
        if (out.warnings.size() < kLineWarnings) {
            out.warnings.push_back(text);
        } else {
            ++moreRepairs;
        }
    };
    while (pos < data.size()) {
        std::size_t eol = data.find('\n', pos);
        const bool lastUnended = eol == std::string::npos;
        std::string raw = data.substr(pos, lastUnended ? std::string::npos : eol - pos);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();  // a CRLF line end
        pos = lastUnended ? data.size() : eol + 1;
        ++number;
        const std::string line = trimmed(raw);
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(number) + " " + shownLine(raw, 60);
        if (!headerSeen) {
            if (line != kHeader) {
                out.fault = "line " + std::to_string(number) + ": not a settings file";
                return out;
            }
            headerSeen = true;
            continue;
        }
        if (line[0] == '#') continue;
        const bool endLine = line == "end" || line.rfind("end ", 0) == 0;
        if (endLine && !ended) {
            ended = true;
            int count = -1;
            if (!parseInt(trimmed(line.substr(3)), count) || count != settingLines) {
                repair(where + " does not match the " + std::to_string(settingLines) +
                       " settings before it; the settings read are kept");
            }
            continue;
        }
        if (!ended) ++settingLines;
        if (lastUnended) {
            // The file ends inside this line: a write that stopped half way, so its value may be cut.
            cutLine = true;
            repair(where + " is cut short; it is skipped and the other settings are kept");
            continue;
        }
        std::size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? "" : trimmed(line.substr(0, eq));
        int value = 0;
        if (eq == std::string::npos || !SettingsStore::isValidKey(key) ||
            !parseInt(trimmed(line.substr(eq + 1)), value)) {
            repair(where + " cannot be read; it is skipped and the other settings are kept");
            continue;
        }
        auto [it, added] = out.values.emplace(key, value);
        if (!added) it->second = value;
        if (ended) {
            repair(where + " comes after the end line; it is read all the same");
        } else if (!added) {
            repair(where + " sets \"" + key + "\" again; the last value, " + std::to_string(value) +
                   ", is kept");
        }
    }
    if (!headerSeen) {
        out.fault = "the file is empty";
        return out;
    }
    out.isSettingsFile = true;
    if (moreRepairs > 0) {
        out.warnings.push_back("has " + std::to_string(moreRepairs) +
                               " more lines skipped or repaired in the same way");
    }
    if (!ended && !cutLine) {
        out.repaired = true;
        out.warnings.push_back("has no end line, so it may be cut short; the " +
                               std::to_string(out.values.size()) + " settings read are kept");
    }
    return out;
}

// Takes the writers' lock on "<file>.lock"; released by closing the answer. -1 with errno on failure.
int lockForWriting(const std::string& target) {
    std::string lockPath = target + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return -1;
    // This waits as long as another writer holds the lock. The lock file is separate from the
    // settings file because the rename in save() puts a new inode under the settings name, and a
    // lock on the old inode would no longer keep later writers out.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        int error = errno;
        ::close(fd);
        // close may change errno, and the caller reports the reason flock failed.
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

// `path` with the links of its last part followed, so that a write replaces the file a link names
// and not the link. A link to a file not made yet answers that file's name. Empty, with `problem`,
// when the path cannot be looked at or the links go round in a circle.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string shownLine(const std::string& line, std::size_t shown) {
    std::string text = line.substr(0, std::min(line.size(), shown));
    // Not in the middle of a UTF-8 character.
    if (line.size() > shown) {
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xc0) == 0x80) text.pop_back();
        if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xc0) text.pop_back();
    }
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return "\"" + text + (line.size() > shown ? "...\"" : "\"");
}

std::string followFileLinks(const std::string& path, std::string& problem) {
    std::filesystem::path current(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return current.string();
            problem = "cannot be read (" + errorText(errno) + ")";
            return "";
        }
        if (!S_ISLNK(st.st_mode)) return current.string();
        std::vector<char> buffer(PATH_MAX + 1);
        ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (n < 0) {
            problem = "is a link that cannot be read (" + errorText(errno) + ")";
            return "";
        }
        std::filesystem::path next(std::string(buffer.data(), static_cast<std::size_t>(n)));
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    problem = "is a link that leads round in a circle or through too many links";
    return "";
}

// Whether `file` (which is there) lies inside the folder of `path`, with every link followed;
// `folder` answers that folder as it is named in messages.
bool isInsideFolderOf(const std::string& path, const std::string& file, std::string& folder) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) parent = ".";
    std::error_code ec;
    std::filesystem::path base = std::filesystem::canonical(parent, ec);
    folder = ec ? parent.string() : base.string();
    if (ec) return false;
    std::filesystem::path where = std::filesystem::canonical(file, ec);
    if (ec) return false;
    auto w = where.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++w) {
        if (w == where.end() || *b != *w) return false;
    }
    return w != where.end();
}

// Loading needs no lock, as no other thread can have the object yet. Problems with the file do not
// fail the construction; they leave `values_` empty.
SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { load(); }

SettingsStore& SettingsStore::getInstance() {
    // Built once, on the first call, with the path as it is then, so a later setDefaultPath has no
    // effect on it. The store is never destroyed and can still be used while other statics are
    // torn down.
    static SettingsStore* store = new SettingsStore(getDefaultPath());
    return *store;
}

void SettingsStore::setDefaultPath(const std::string& path) { defaultPathOverride() = path; }

// The first usable source wins: the override, then the data folder variable, then XDG_DATA_HOME,
// then HOME. Variables set to an empty string count as unset. With only HOME=/h the answer is
// /h/.local/share/shengji/settings.txt; without HOME the same folders are placed under the working
// directory.
std::string SettingsStore::getDefaultPath() {
    if (!defaultPathOverride().empty()) return defaultPathOverride();
    const char* dir = std::getenv(kDataDirVariable);
    if (dir != nullptr && *dir != '\0') return (std::filesystem::path(dir) / kFileName).string();
    // Only an absolute XDG_DATA_HOME is used; a relative one is passed over and HOME decides.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/') return (std::filesystem::path(xdg) / "shengji" / kFileName).string();
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home != nullptr && *home != '\0' ? home : ".";
    return (base / ".local" / "share" / "shengji" / kFileName).string();
}

// The allowed characters keep the file format unambiguous: without '=' the first '=' of a line
// ends the key, without a line break a setting stays on one line, and without a space no setting
// can look like the "end <count>" line.
bool SettingsStore::isValidKey(const std::string& key) {
    if (key.empty() || key.size() > 200) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void SettingsStore::refuse(const std::string& reason, bool valuesRead) {
    refusal_ = reason;
    std::string name = path_;
    if (isLink_ && !target_.empty()) name += " (a link to " + target_ + ")";
    struct stat st {};
    std::fprintf(stderr, "settings: %s %s; %s this run keeps its changes in memory and leaves %s\n",
                 name.c_str(), reason.c_str(),
                 valuesRead ? "its settings are read, but" : "starting from the defaults, and",
                 !isLink_                             ? "the file as it is"
                 : ::lstat(target_.c_str(), &st) == 0 ? "the link and the file it names as they are"
                                                      : "the link as it is");
}

void SettingsStore::load() {
    // A settings file that is a link is followed to read it, and written through only when it leads
    // to a good settings file inside the data folder: a link must never get a file elsewhere
    // replaced, nor lock or temporary files made or removed beside it.
    struct stat st {};
    isLink_ = ::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    std::string linkProblem;
    target_ = followFileLinks(path_, linkProblem);
    if (!linkProblem.empty()) return refuse(linkProblem);
    if (isLink_ && ::lstat(target_.c_str(), &st) != 0) return refuse("leads to no file");

    // Only a regular file of a sane size is read: a pipe would block the start-up for ever, a
    // device would never end, and neither is a file this store wrote.
    if (::stat(target_.c_str(), &st) != 0) {
        if (errno == ENOENT) return;  // no file yet: nothing stored
        return refuse("cannot be read (" + errorText(errno) + ")");
    }
    const std::string tooLarge = "is larger than " + std::to_string(kMaxFileSize >> 20) + " MB";
    if (S_ISDIR(st.st_mode)) return refuse("is a directory, not a settings file");
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileSize) return refuse(tooLarge);
    // Opened without blocking and looked at again, in case it changed since.
    int fd = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return refuse("cannot be read (" + errorText(errno) + ")");
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("is not a regular file");
    }
    std::string data;
    std::vector<char> buffer(64 * 1024);
    int readError = 0;
    while (data.size() <= kMaxFileSize) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = errno;
        if (n <= 0) break;
        data.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (readError != 0) return refuse("cannot be read (" + errorText(readError) + ")");
    if (data.size() > kMaxFileSize) return refuse(tooLarge);

    ParsedSettings parsed = parseSettings(data);
    for (const std::string& warning : parsed.warnings) {
        std::fprintf(stderr, "settings: %s %s\n", path_.c_str(), warning.c_str());
    }
    if (parsed.isSettingsFile) values_ = std::move(parsed.values);
    if (isLink_) {
        std::string folder;
        std::string why;
        if (!isInsideFolderOf(path_, target_, folder)) why = "leads outside the data folder " + folder;
        if (!parsed.isSettingsFile) {
            why +=
                (why.empty() ? "" : " and ") + std::string("is not a settings file (") + parsed.fault + ")";
        }
        if (!why.empty()) return refuse(why, parsed.isSettingsFile);
    }
    if (!parsed.isSettingsFile) {
        std::fprintf(stderr, "settings: %s is corrupt (%s); starting from the defaults\n", path_.c_str(),
                     parsed.fault.c_str());
    }
    // What needed repair is kept as it was, once, before the file is written again.
    if (parsed.repaired || !parsed.isSettingsFile) damaged_ = std::move(data);
}

std::string SettingsStore::keepDamagedCopy() {
    mode_t mode = 0600;
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) mode = st.st_mode & 0666;
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        std::string name = target_ + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;  // an earlier repair's copy stays as it is
        if (fd < 0) return "";
        bool written = writeAll(fd, damaged_) && ::fsync(fd) == 0;
        int error = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            error = errno;
        }
        if (!written) {
            ::unlink(name.c_str());
            errno = error;
            return "";
        }
        return name;
    }
    errno = EEXIST;
    return "";
}

void SettingsStore::removeStaleTemporaries() const {
    // Called with the writers' lock held: no writer is between making its temporary file and
    // renaming it, so any such file is left by one that died. The fixed name ".tmp" is what older
    // versions wrote.
    std::filesystem::path target(target_);
    std::string prefix = target.filename().string() + ".tmp";
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) return;
    while (const dirent* entry = ::readdir(folder)) {
        std::string name = entry->d_name;
        if (name.rfind(prefix, 0) != 0) continue;
        // For "settings.txt" this matches "settings.txt.tmp" and "settings.txt.tmp-Ab12Cd" but
        // leaves "settings.txt.tmpfile" alone.
        if (name.size() != prefix.size() && name[prefix.size()] != '-') continue;
        std::string stale = (std::filesystem::path(dir) / name).string();
        struct stat st {};
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stale.c_str());
    }
    ::closedir(folder);
}

bool SettingsStore::save() {
    if (!refusal_.empty()) return false;  // said once, when loading
    std::string data = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_) data += key + "=" + std::to_string(value) + "\n";
    data += "end " + std::to_string(values_.size()) + "\n";

    std::filesystem::path target(target_);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp = target_ + ".tmp-XXXXXX";
    const char* failed = nullptr;
    std::string failedOn = target_;
    int error = 0;
    auto fail = [&](const char* step, const std::string& file) {
        if (failed == nullptr) {
            failed = step;
            failedOn = file;
            error = errno;
        }
    };
    int lockFd = lockForWriting(target_);
    if (lockFd < 0) fail("lock", target_ + ".lock");
    int fd = -1;
    if (failed == nullptr) removeStaleTemporaries();
    if (failed == nullptr && !damaged_.empty()) {
        std::string copy = keepDamagedCopy();
        if (copy.empty()) {
            fail("keep a copy of", target_ + " in " + target_ + ".bad");
        } else {
            std::fprintf(stderr, "settings: %s needed repair; the file as it was is kept in %s\n",
                         path_.c_str(), copy.c_str());
            damaged_.clear();
        }
    }
    if (failed == nullptr) {
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) fail("create", temp);
    }
    // The new file keeps the permissions of the one it replaces (mkostemp makes it private).
    struct stat st {};
    mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (failed == nullptr && ::fchmod(fd, mode) != 0) fail("create", temp);
    if (failed == nullptr && !writeAll(fd, data)) fail("write", temp);
    if (failed == nullptr && ::fsync(fd) != 0) fail("flush", temp);
    if (fd >= 0 && ::close(fd) != 0) fail("close", temp);
    if (failed == nullptr && std::rename(temp.c_str(), target_.c_str()) != 0) fail("rename", temp);
    if (failed != nullptr && fd >= 0) ::unlink(temp.c_str());
    if (failed == nullptr) {
        // Make the rename itself durable.
        std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
        int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    if (lockFd >= 0) ::close(lockFd);
    if (failed != nullptr) {
        std::fprintf(stderr, "settings: cannot %s %s (%s); the stored file is unchanged\n", failed,
                     failedOn.c_str(), std::strerror(error));
        unsaved_ = true;
        return false;
    }
    unsaved_ = false;
    return true;
}

int SettingsStore::getInteger(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = values_.find(key);
    return found != values_.end() ? found->second : defaultValue;
}

bool SettingsStore::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(key) != 0;
}

bool SettingsStore::setInteger(const std::string& key, int value) {
    if (!isValidKey(key)) {
        std::fprintf(stderr, "settings: the key \"%s\" cannot be stored\n", key.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = values_.find(key);
    // An unchanged value costs no disk write, except after a failed write, when setting the same
    // value again retries the save.
    if (found != values_.end() && found->second == value && !unsaved_) return true;
    values_[key] = value;
    return save();
}

// Removing a key that is not there counts as success and writes nothing.
bool SettingsStore::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (values_.erase(key) == 0) return true;
    return save();
}

// ---- DataFolderLock

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::string& folder, std::string* error,
                                                        bool* heldElsewhere) {
    if (heldElsewhere != nullptr) *heldElsewhere = false;
    auto failWith = [&](const std::string& text) {
        if (error != nullptr) *error = text;
        return nullptr;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return failWith("cannot make the data folder " + folder + " (" + ec.message() + ")");
    std::string path = (std::filesystem::path(folder) / kFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return failWith("cannot open " + path + " (" + errorText(errno) + ")");
    int rc = 0;
    // LOCK_NB makes a held lock fail at once instead of waiting for the other process to end. Only
    // an interrupted call is repeated.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved first, since pread and close may overwrite errno. EWOULDBLOCK means that someone
        // holds the lock; any other value is a failure of the lock call itself.
        int lockError = errno;
        // The holder wrote its process id into the file; it makes the message clearer.
        char text[32] = {};
        // Reading one byte less than the buffer keeps the final zero for strtol. An empty or
        // unreadable id just leaves the process out of the message.
        ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (lockError != EWOULDBLOCK)
            return failWith("cannot lock " + path + " (" + errorText(lockError) + ")");
        if (heldElsewhere != nullptr) *heldElsewhere = true;
        std::string holder;
        if (n > 0) {
            long pid = std::strtol(text, nullptr, 10);
            if (pid > 0) holder = " (process " + std::to_string(pid) + ")";
        }
        return failWith("another copy of the game" + holder + " is already using the data folder " + folder);
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    // Done only with the lock held, so a second copy cannot erase the holder's id. Failing to
    // write the id does not give up the lock.
    if (::ftruncate(fd, 0) == 0) {
        ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;  // only a help for the message of a second copy
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd, path));
}

// Closing the descriptor releases the lock. The file itself stays in the folder and is locked
// again by the next start.
DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace engine
