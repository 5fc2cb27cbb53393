// The stored key/value settings (integers by key), kept in one file in the user's data folder.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine {

// Every change is written at once, atomically: the new contents go to a temporary file that is
// flushed to disk and then renamed over the old one, so a crash or a full disk never leaves a half
// written file. A file that fails validation when loaded is reported on standard error and the
// store starts from its defaults (nothing stored). Safe to use from several threads.
class SettingsStore {
  public:
    // The environment variable that names the data folder instead of the default one.
    static constexpr const char* kDataDirVariable = "SHENGJI_DATA_DIR";
    static constexpr const char* kFileName = "settings.txt";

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
    // '-') or the file could not be written; the value is kept in memory in the latter case.
    bool setInteger(const std::string& key, int value);
    bool removeKey(const std::string& key);

    const std::string& getPath() const { return path_; }
    static bool isValidKey(const std::string& key);

  private:
    void load();
    bool save();  // with mutex_ held

    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, int> values_;
    bool unsaved_ = false;  // the last write failed
};

}  // namespace engine
