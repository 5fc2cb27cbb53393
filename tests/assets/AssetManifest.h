// SPDX-License-Identifier: MIT
#pragma once
// Reads assets/manifest.txt, the list of every file the game loads. Other tests include this to check
// the names their code uses against the list.
//
// Lines: "image <path> <width> <height>", "sound <path>", "words <path> <key>...", "page <path>";
// blank lines and lines starting with '#' are skipped.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace shengji_assets {

enum class AssetKind { Image, Sound, Words, Page };

struct AssetEntry {
    AssetKind kind = AssetKind::Image;
    std::string path;
    int width = 0;                  // images only
    int height = 0;                 // images only
    std::vector<std::string> keys;  // word tables only
};

struct Manifest {
    std::vector<AssetEntry> entries;
    std::vector<std::string> errors;  // one per line that could not be read, with its line number

    std::vector<AssetEntry> ofKind(AssetKind kind) const {
        std::vector<AssetEntry> out;
        for (const auto& e : entries)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    bool has(const std::string& path) const {
        for (const auto& e : entries)
            if (e.path == path) return true;
        return false;
    }
};

inline Manifest parseManifest(std::istream& in) {
    Manifest m;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        AssetEntry e;
        bool ok = static_cast<bool>(words >> e.path);
        if (kind == "image") {
            e.kind = AssetKind::Image;
            ok = ok && (words >> e.width >> e.height) && e.width > 0 && e.height > 0;
        } else if (kind == "sound") {
            e.kind = AssetKind::Sound;
        } else if (kind == "page") {
            e.kind = AssetKind::Page;
        } else if (kind == "words") {
            e.kind = AssetKind::Words;
            for (std::string k; words >> k;) e.keys.push_back(k);
            ok = ok && !e.keys.empty();
        } else {
            ok = false;
        }
        std::string rest;
        if (e.kind != AssetKind::Words && (words >> rest)) ok = false;
        if (ok)
            m.entries.push_back(e);
        else
            m.errors.push_back("line " + std::to_string(number) + ": " + line);
    }
    return m;
}

inline Manifest readManifest(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        Manifest m;
        m.errors.push_back("cannot open " + file);
        return m;
    }
    return parseManifest(in);
}

}  // namespace shengji_assets
