// SPDX-License-Identifier: MIT
#include "engine/FileUtils.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Deeper nesting than this is refused rather than read by unbounded recursion.
constexpr int kMaxDepth = 64;

// Declared ahead of its body because dictionaries and values read each other: readDict calls this
// for each value, and this calls readDict for a nested dictionary.
bool readValue(const pugi::xml_node& node, int depth, Value& out, std::string& error);

// Walks the children as strict key and value pairs, skipping nodes that are not elements. `depth`
// grows by two per directly nested dictionary, one step here and one in readValue: the top is at
// 0, the 32nd level below it at 64 is still read, and the 33rd at 66 is refused. On failure `map`
// may hold the entries read so far, so the caller has to discard it.
bool readDict(const pugi::xml_node& dict, int depth, ValueMap& map, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    pugi::xml_node child = dict.first_child();
    while (child) {
        if (child.type() != pugi::node_element) {
            child = child.next_sibling();
            continue;
        }
        if (std::string(child.name()) != "key") {
            error = "expected <key>, found <" + std::string(child.name()) + ">";
            return false;
        }
        std::string key = child.text().get();
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // Another <key> here means the value was left out. Without this test the pairing would
        // slip by one and the next key would be read as a value.
        if (!value || std::string(value.name()) == "key") {
            error = "key \"" + key + "\" has no value";
            return false;
        }
        // A repeated key reuses its entry, so the last value in the file wins.
        if (!readValue(value, depth + 1, map[key], error)) return false;
        child = value.next_sibling();
    }
    return true;
}

// Turns one element into a Value by its tag name. `out` is assigned only once the element has been
// read in full; on failure it keeps what it had and `error` says why.
bool readValue(const pugi::xml_node& node, int depth, Value& out, std::string& error) {
    std::string name = node.name();
    std::string text = node.text().get();
    // Dates and data blocks stay as the text in the file; nothing is decoded here.
    if (name == "string" || name == "date" || name == "data") {
        out = Value(text);
    } else if (name == "integer") {
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // make a good number look bad.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(text.c_str(), &end, 10);
        // The whole text must be a number: "12px" stops at 'p' and is refused. Empty text needs
        // its own test, since `end` then points at the terminator just as after a good number.
        if (text.empty() || end == nullptr || *end != '\0' || errno == ERANGE) {
            error = "bad integer \"" + text + "\"";
            return false;
        }
        out = Value(v);
    } else if (name == "real") {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end == nullptr || *end != '\0') {
            error = "bad real \"" + text + "\"";
            return false;
        }
        out = Value(v);
    } else if (name == "true" || name == "false") {
        out = Value(name == "true");
    } else if (name == "dict") {
        ValueMap map;
        if (!readDict(node, depth + 1, map, error)) return false;
        out = Value(std::move(map));
    } else if (name == "array") {
        // Only arrays are checked here, because readDict makes the same check for dictionaries. An
        // array directly inside an array adds one level, not two.
        if (depth > kMaxDepth) {
            error = "nested too deeply";
            return false;
        }
        ValueVector items;
        for (pugi::xml_node item : node.children()) {
            if (item.type() != pugi::node_element) continue;
            // The slot is added first and filled in place, which saves moving a finished item. The
            // reference stays valid because deeper calls do not touch this vector.
            items.emplace_back();
            if (!readValue(item, depth + 1, items.back(), error)) return false;
        }
        out = Value(std::move(items));
    } else {
        error = "unknown element <" + name + ">";
        return false;
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    // Never deleted, so it can still be used by destructors that run at program exit.
    static FileUtils* files = new FileUtils();
    return *files;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

std::string FileUtils::variantName(const std::string& name) const {
    if (variantFolder_.empty() || name.empty() || name.front() == '/') return name;
    const std::size_t slash = name.rfind('/');
    const std::string variant = slash == std::string::npos
                                    ? variantFolder_ + "/" + name
                                    : name.substr(0, slash + 1) + variantFolder_ + name.substr(slash);
    return findInSearchPaths(variant).empty() ? name : variant;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    return findInSearchPaths(variantName(name));
}

std::string FileUtils::findInSearchPaths(const std::string& name) const {
    if (name.empty()) return "";
    std::error_code ec;
    if (name.front() == '/') return std::filesystem::is_regular_file(name, ec) ? name : "";
    for (const std::string& root : searchPaths_) {
        std::filesystem::path candidate = std::filesystem::path(root) / name;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
}

std::optional<std::string> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file sets the fail state on `bytes`, not on `in`, so it gives an empty string and
    // not a missing result.
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

// A missing file and an empty one look the same here; getDataFromFile tells them apart.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    return getDataFromFile(name).value_or("");
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    std::optional<std::string> data = getDataFromFile(name);
    if (!data) {
        std::fprintf(stderr, "engine: cannot read property list \"%s\"; using an empty one\n", name.c_str());
        return {};
    }
    return getValueMapFromData(*data, name);
}

ValueMap FileUtils::getValueMapFromData(const std::string& data, const std::string& origin) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data.data(), data.size());
    if (!parsed) {
        std::fprintf(
            stderr,
            "engine: property list \"%s\" is not well-formed XML (%s at byte %lld); using an empty one\n",
            origin.c_str(), parsed.description(), static_cast<long long>(parsed.offset));
        return {};
    }
    pugi::xml_node root = doc.document_element();
    // A bare <dict> root is accepted as well as one wrapped in <plist>. A <plist> without a
    // dictionary gives a null node, which the next test catches.
    pugi::xml_node dict = std::string(root.name()) == "plist" ? root.child("dict") : root;
    if (!dict || std::string(dict.name()) != "dict") {
        std::fprintf(stderr, "engine: property list \"%s\" has no top-level dictionary; using an empty one\n",
                     origin.c_str());
        return {};
    }
    ValueMap map;
    std::string error;
    // One bad entry rejects the whole list: the partly filled map is dropped, so callers never see
    // half a file.
    if (!readDict(dict, 0, map, error)) {
        std::fprintf(stderr, "engine: property list \"%s\" is malformed (%s); using an empty one\n",
                     origin.c_str(), error.c_str());
        return {};
    }
    return map;
}

}  // namespace engine
