// SPDX-License-Identifier: MIT
#include "engine/Settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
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

// A single write may take only part of the data, so the loop goes on from `done` until all is out.
// A call interrupted by a signal is repeated; any other error, or a write of zero bytes, ends it
// with false and may leave the file partly written, which is why save() uses this on a temporary
// file.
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

std::string errorText(int error) { return std::strerror(error); }

// `path` with the links of its last part followed, so that a write replaces the file a link names
// and not the link. A link to a file not made yet answers that file's name. Empty, with `problem`,
// when the path cannot be looked at or the links go round in a circle.
std::string followLinks(const std::string& path, std::string& problem) {
    std::filesystem::path current(path);
    // The hop limit is what ends a circle of links: a -> b -> a would otherwise loop for ever. A
    // plain file returns in the first round.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return current.string();
            problem = "cannot be read (" + errorText(errno) + ")";
            return "";
        }
        if (!S_ISLNK(st.st_mode)) return current.string();
        // readlink adds no terminating zero, so the text is built from the returned length `n`.
        std::vector<char> buffer(PATH_MAX + 1);
        ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (n < 0) {
            problem = "is a link that cannot be read (" + errorText(errno) + ")";
            return "";
        }
        std::filesystem::path next(std::string(buffer.data(), static_cast<std::size_t>(n)));
        // A relative link is resolved against the folder that holds the link, not the working
        // directory: "data/settings.txt" pointing to "../real.txt" becomes "data/../real.txt".
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    problem = "is a link that leads round in a circle or through too many links";
    return "";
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

// A non-empty `refusal_` is the switch that makes save() return before it touches the disk. The
// warning names the link's target too when the path is a link, since that is the file with the
// problem.
void SettingsStore::refuse(const std::string& reason) {
    refusal_ = reason;
    std::string name = path_;
    if (target_ != path_ && !target_.empty()) name += " (a link to " + target_ + ")";
    std::fprintf(stderr,
                 "settings: %s %s; starting from the defaults, and this run keeps its changes in memory "
                 "and leaves the file as it is\n",
                 name.c_str(), reason.c_str());
}

// There are two kinds of failure. refuse() blocks writing for this run, whereas a file that fails
// the parsing below leaves `refusal_` empty, so the next save() replaces it. In both cases
// `values_` stays empty.
void SettingsStore::load() {
    std::string linkProblem;
    target_ = followLinks(path_, linkProblem);
    if (!linkProblem.empty()) return refuse(linkProblem);

    // Only a regular file of a sane size is read: a pipe would block the start-up for ever, a
    // device would never end, and neither is a file this store wrote.
    struct stat st {};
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
    // fstat looks at the file that was really opened, so the type check holds for what is read
    // next, even if the name was given to another file after the stat above.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("is not a regular file");
    }
    std::string data;
    std::vector<char> buffer(64 * 1024);
    int readError = 0;
    // The size is limited again while reading, because the file may have grown since stat. The
    // loop stops once the data passes the limit, so it holds at most one buffer more than
    // kMaxFileSize.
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

    std::map<std::string, int> values;
    std::string problem;
    std::istringstream lines(data);
    std::string line;
    int number = 0;
    bool ended = false;
    // Stops at the first problem, which leaves `number` at the offending line for the message.
    while (problem.empty() && std::getline(lines, line)) {
        ++number;
        if (ended) {
            problem = "text after the end line";
        } else if (number == 1) {
            if (line != kHeader) problem = "not a settings file";
        } else if (line.rfind("end ", 0) == 0) {
            int count = -1;
            // The count must equal the settings read so far: after "a=1" and "b=2" only 2 is
            // accepted. A lost line in the middle is found this way even though the end line is
            // there.
            if (!parseInt(line.substr(4), count) || count != static_cast<int>(values.size())) {
                problem = "the end line does not match the settings before it";
            }
            ended = true;
        } else {
            std::size_t eq = line.find('=');
            int value = 0;
            std::string key = eq == std::string::npos ? "" : line.substr(0, eq);
            if (eq == std::string::npos || !isValidKey(key) || !parseInt(line.substr(eq + 1), value)) {
                problem = "unreadable setting";
            } else if (!values.emplace(key, value).second) {
                // emplace does not overwrite, so a repeated key is reported rather than one of its
                // values being picked silently.
                problem = "setting \"" + key + "\" appears twice";
            }
        }
    }
    if (problem.empty() && !ended) problem = number == 0 ? "the file is empty" : "the file is cut short";
    // getline also returns a last line that has no line break, so a file cut right after "end 2"
    // would pass the checks above; the missing '\n' gives it away.
    if (problem.empty() && (data.empty() || data.back() != '\n')) problem = "the file is cut short";
    if (!problem.empty()) {
        std::fprintf(stderr, "settings: %s is corrupt (line %d: %s); starting from the defaults\n",
                     path_.c_str(), number, problem.c_str());
        return;
    }
    // Values are taken over only after the whole file has passed, so a damaged file never
    // contributes some of its settings.
    values_ = std::move(values);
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

// Each step runs only while `failed` is null, so the first failure skips the rest and falls
// through to the shared clean-up and message. The rename comes last: until it succeeds, the stored
// file has not been touched.
bool SettingsStore::save() {
    if (!refusal_.empty()) return false;  // said once, when loading
    std::string data = std::string(kHeader) + "\n";
    // The map is sorted by key, so equal settings give an identical file. For a=1 and b=2 the
    // lines after the header are "a=1", "b=2" and "end 2".
    for (const auto& [key, value] : values_) data += key + "=" + std::to_string(value) + "\n";
    data += "end " + std::to_string(values_.size()) + "\n";

    std::filesystem::path target(target_);
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, taking the lock inside it
    // fails and names the path.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target because rename is atomic only within one file
    // system. mkostemp writes the unique name over the X's, so `temp` holds the real name
    // afterwards.
    std::string temp = target_ + ".tmp-XXXXXX";
    const char* failed = nullptr;
    std::string failedOn = target_;
    int error = 0;
    // Keeps the first failure and its errno, before the closing and unlinking below can change
    // errno.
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
    if (failed == nullptr) {
        removeStaleTemporaries();
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) fail("create", temp);
    }
    // The new file keeps the permissions of the one it replaces (mkostemp makes it private).
    struct stat st {};
    mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (failed == nullptr && ::fchmod(fd, mode) != 0) fail("create", temp);
    if (failed == nullptr && !writeAll(fd, data)) fail("write", temp);
    // The data must be on disk before the rename; otherwise a power cut could leave the new name
    // on an empty or partial file.
    if (failed == nullptr && ::fsync(fd) != 0) fail("flush", temp);
    // Runs after an earlier failure too, so the descriptor does not leak. A close error counts as
    // a failed write and prevents the rename.
    if (fd >= 0 && ::close(fd) != 0) fail("close", temp);
    if (failed == nullptr && std::rename(temp.c_str(), target_.c_str()) != 0) fail("rename", temp);
    if (failed != nullptr && fd >= 0) ::unlink(temp.c_str());
    if (failed == nullptr) {
        // Make the rename itself durable.
        std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
        int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Best effort: the new file is already in place, so a failure here does not turn the save
        // into an error.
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
