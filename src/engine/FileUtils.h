// SPDX-License-Identifier: MIT
// Asset files: a search path of asset roots, reading files, and property-list dictionaries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace engine {

class FileUtils {
  public:
    static FileUtils& getInstance();

    // Relative names are looked up in these folders, first match wins.
    void setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of an existing file, or "" when there is none. An absolute name is taken as it is.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // The bytes of a file; nothing when it is missing or unreadable.
    std::optional<std::string> getDataFromFile(const std::string& name) const;
    // The text of a file; "" when missing.
    std::string getStringFromFile(const std::string& name) const;

    // Reads a property list whose top level is a dictionary. A missing or malformed file gives an empty
    // map and a warning on standard error.
    ValueMap getValueMapFromFile(const std::string& name) const;
    // The same for a property list already in memory; `origin` names it in warnings.
    static ValueMap getValueMapFromData(const std::string& data, const std::string& origin);

  private:
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
