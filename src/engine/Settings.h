// SPDX-License-Identifier: MIT
// The stored key/value settings (integers by key), kept in one file in the user's data folder.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

// Every change is written at once, atomically: the new contents go to a temporary file of a unique
// name that is flushed to disk and then renamed over the old one, so a crash or a full disk never
// leaves a half written file. Writers take an advisory lock on "<file>.lock" beside the file, so two
// copies of the game on one folder never interleave their writes, and a temporary file left by a
// writer that died is removed. Safe to use from several threads.
//
// Reading is tolerant: CRLF line ends, a UTF-8 byte order mark, blank lines and "#" comments are
// passed over. A line that cannot be read is skipped and a key given twice keeps its last value,
// each with one warning naming the line; the other settings are kept. A file that needed such a
// repair, or that is not a settings file at all, is copied once as it was to "<file>.bad" (or
// "<file>.bad.2" and on, when an earlier copy is there) before the next change rewrites it; when no
// copy can be made the file is not rewritten.
//
// A settings file that is a link is followed to read it. It is written through, keeping the link,
// only when it leads to a settings file inside the data folder (the folder of the path, links
// followed). A link that leads outside that folder, to no file, or to a file that is not a settings
// file is left as it is, and so is what it leads to: one warning says so and the changes of this run
// are kept in memory only (the settings of a good file outside the folder are still read).
//
// The stored levels live in this file, so a file that is there but cannot be used is never
// replaced: when it cannot be read (permissions, an I/O error), is not a regular file (a folder, a
// pipe, a device) or is larger than `kMaxFileSize`, one warning on standard error names it and the
// reason, the store starts from its defaults and keeps every change in memory only, and the file is
// not written during this run.
class SettingsStore {
  public:
    // The environment variable that names the data folder instead of the default one.
    static constexpr const char* kDataDirVariable = "SHENGJI_DATA_DIR";
    static constexpr const char* kFileName = "settings.txt";
    static constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;
    // Copies of damaged files kept beside the file: "<file>.bad", then ".bad.2" up to this number.
    static constexpr int kMaxDamagedCopies = 20;

    explicit SettingsStore(std::string path);

    // The store of the process, on the file `getDefaultPath()`.
    static SettingsStore& getInstance();
    // Chooses the file of `getInstance()` (a command-line option); only before its first use.
    static void setDefaultPath(const std::string& path);
    // $SHENGJI_DATA_DIR/settings.txt, else $XDG_DATA_HOME/shengji/settings.txt, else
    // ~/.local/share/shengji/settings.txt.
    static std::string getDefaultPath();

    int getInteger(const std::string& key, int defaultValue = 0) const;
    bool hasKey(const std::string& key) const;
    // False when the key is unusable (empty, or a character other than letters, digits, '_', '.',
    // '-') or the file could not be written (or is not written this run, see above); the value is
    // kept in memory in the latter case.
    bool setInteger(const std::string& key, int value);
    bool removeKey(const std::string& key);

    const std::string& getPath() const { return path_; }
    // The file written: the path with its links followed.
    const std::string& getTargetPath() const { return target_; }
    // Why the file is left alone during this run; empty when changes are written to it.
    const std::string& getWriteRefusal() const { return refusal_; }
    static bool isValidKey(const std::string& key);

  private:
    void load();
    // Says once why the file is left alone this run; `valuesRead` when its settings were read.
    void refuse(const std::string& reason, bool valuesRead = false);
    bool save();  // with mutex_ held
    // Writes `damaged_` to the first free "<target>.bad" name; that name, or empty with errno.
    std::string keepDamagedCopy();
    void removeStaleTemporaries() const;

    std::string path_;
    std::string target_;
    std::string refusal_;  // set once by load, then only read
    bool isLink_ = false;  // the path is a link
    std::string damaged_;  // the file as read, until a copy is kept; when it needed repair
    mutable std::mutex mutex_;
    std::map<std::string, int> values_;
    bool unsaved_ = false;  // the last write failed
};

// The rules of the settings file for links, shared with the game's other files of the data folder.
// `path` with the links of its last part followed, so that a write replaces the file a link names and
// not the link; a link to a file not made yet answers that file's name. Empty, with `problem`, when the
// path cannot be looked at or the links go round in a circle.
std::string followFileLinks(const std::string& path, std::string& problem);
// Whether `file` (which is there) lies inside the folder of `path`, with every link followed; `folder`
// answers that folder as it is named in messages.
bool isInsideFolderOf(const std::string& path, const std::string& file, std::string& folder);

// Writes all of `data` to `fd`, again after an interrupted write; false on any failure.
bool writeAll(int fd, const std::string& data);
// One line of a stored file as a warning shows it: quoted, control bytes as '?', cut after `shown`
// bytes (not inside a UTF-8 character) with "..." when longer.
std::string shownLine(const std::string& line, std::size_t shown);

// One copy of the game per data folder: the app takes this lock at start-up and holds it while it
// runs, so a second copy started on the same folder stops instead of playing against the same
// stored match. The lock is an advisory `flock` on "<folder>/instance.lock"; the system drops it
// when the process ends, however it ends, so a crash never leaves the folder locked.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "instance.lock";

    // Null when the lock cannot be had, with the reason in `error` (one line) and `heldElsewhere`
    // set when another process holds it (otherwise the folder could not be made or opened). The
    // folder is made when missing.
    static std::unique_ptr<DataFolderLock> acquire(const std::string& folder, std::string* error,
                                                   bool* heldElsewhere = nullptr);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::string& getPath() const { return path_; }

  private:
    DataFolderLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_;
    std::string path_;
};

}  // namespace engine
