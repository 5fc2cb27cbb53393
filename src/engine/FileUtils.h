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

    // A folder of variants (a language's own images): with "en", a relative "images/x.png" is first
    // looked for as "images/en/x.png" in every search folder, and only then as it is. "" for none.
    void setVariantFolder(std::string folder) { variantFolder_ = std::move(folder); }
    const std::string& getVariantFolder() const { return variantFolder_; }
    // The name a file is found under: its variant when one exists, else the name itself.
    std::string variantName(const std::string& name) const;

    // The path of an existing file (its variant first), or "" when there is none. An absolute name is
    // taken as it is.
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
    // The path of `name` exactly as given, or "".
    std::string findInSearchPaths(const std::string& name) const;

    std::vector<std::string> searchPaths_;
    std::string variantFolder_;
};

}  // namespace engine
