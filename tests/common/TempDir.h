// SPDX-License-Identifier: MIT
// A folder of a test's own: made under a unique name in the system's temporary folder (or in the
// folder given), and removed with all that is in it when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace commontest {

class TempDir {
  public:
    // A new folder in `parent`, the system's temporary folder by default.
    explicit TempDir(const std::string& parent = std::filesystem::temp_directory_path().string()) {
        std::string pattern = (std::filesystem::path(parent) / "shengji-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path_ = made != nullptr ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

  private:
    std::string path_;
};

}  // namespace commontest
