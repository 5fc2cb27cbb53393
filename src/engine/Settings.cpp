#include "engine/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// The file: this first line, one "key=value" line per setting in key order, and a last line
// "end <count>" that tells a complete file from a truncated one.
constexpr const char* kHeader = "# shengji settings 1";

std::string& defaultPathOverride() {
    static std::string* path = new std::string();
    return *path;
}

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

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { load(); }

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore* store = new SettingsStore(getDefaultPath());
    return *store;
}

void SettingsStore::setDefaultPath(const std::string& path) { defaultPathOverride() = path; }

std::string SettingsStore::getDefaultPath() {
    if (!defaultPathOverride().empty()) return defaultPathOverride();
    const char* dir = std::getenv(kDataDirVariable);
    if (dir != nullptr && *dir != '\0') return (std::filesystem::path(dir) / kFileName).string();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/') return (std::filesystem::path(xdg) / "shengji" / kFileName).string();
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home != nullptr && *home != '\0' ? home : ".";
    return (base / ".local" / "share" / "shengji" / kFileName).string();
}

bool SettingsStore::isValidKey(const std::string& key) {
    if (key.empty() || key.size() > 200) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void SettingsStore::load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // no file yet: nothing stored
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string data = bytes.str();

    std::map<std::string, int> values;
    std::string problem;
    std::istringstream lines(data);
    std::string line;
    int number = 0;
    bool ended = false;
    while (problem.empty() && std::getline(lines, line)) {
        ++number;
        if (ended) {
            problem = "text after the end line";
        } else if (number == 1) {
            if (line != kHeader) problem = "not a settings file";
        } else if (line.rfind("end ", 0) == 0) {
            int count = -1;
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
                problem = "setting \"" + key + "\" appears twice";
            }
        }
    }
    if (problem.empty() && !ended) problem = number == 0 ? "the file is empty" : "the file is cut short";
    if (problem.empty() && (data.empty() || data.back() != '\n')) problem = "the file is cut short";
    if (!problem.empty()) {
        std::fprintf(stderr, "settings: %s is corrupt (line %d: %s); starting from the defaults\n",
                     path_.c_str(), number, problem.c_str());
        return;
    }
    values_ = std::move(values);
}

bool SettingsStore::save() {
    std::string data = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_) data += key + "=" + std::to_string(value) + "\n";
    data += "end " + std::to_string(values_.size()) + "\n";

    std::filesystem::path target(path_);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp = path_ + ".tmp";
    const char* failed = nullptr;
    int error = 0;
    auto fail = [&](const char* step) {
        if (failed == nullptr) {
            failed = step;
            error = errno;
        }
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("create");
    if (failed == nullptr && !writeAll(fd, data)) fail("write");
    if (failed == nullptr && ::fsync(fd) != 0) fail("flush");
    if (fd >= 0 && ::close(fd) != 0) fail("close");
    if (failed == nullptr && std::rename(temp.c_str(), path_.c_str()) != 0) fail("rename");
    if (failed != nullptr) {
        std::fprintf(stderr, "settings: cannot %s %s (%s); the stored file is unchanged\n", failed,
                     temp.c_str(), std::strerror(error));
        if (fd >= 0) ::unlink(temp.c_str());
        unsaved_ = true;
        return false;
    }
    unsaved_ = false;
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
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
    if (found != values_.end() && found->second == value && !unsaved_) return true;
    values_[key] = value;
    return save();
}

bool SettingsStore::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (values_.erase(key) == 0) return true;
    return save();
}

}  // namespace engine
