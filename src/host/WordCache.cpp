// SPDX-License-Identifier: MIT
#include "host/WordCache.h"

#include <cstdio>

#include "engine/FileUtils.h"
#include "host/Language.h"

namespace {

constexpr std::size_t kNamedMissing = 5;  // keys named in the warning, then "..."

}  // namespace

const std::vector<std::string>& WordCache::getShownKeys() {
    static const std::vector<std::string>* keys = new std::vector<std::string>{
        "1",   "2",   "3",   "5",   "6",   "7",   "8",   "9",   "10",  "11",  "40",  "41",  "70",
        "80",  "81",  "82",  "83",  "84",  "85",  "86",  "87",  "90",  "91",  "92",  "93",  "94",
        "95",  "96",  "97",  "300", "301", "302", "303", "310", "311", "312", "313", "320", "321",
        "322", "330", "331", "332", "340", "341", "342", "343", "345", "346", "347", "348", "350",
        "351", "352", "353", "354", "355", "356", "357", "358", "359", "360", "361", "362", "363",
        "364", "365", "366", "367", "368", "369", "370", "371", "372", "373", "374", "375", "376",
        "377", "400", "401", "402", "403", "404", "405", "406", "407", "409", "410", "411", "412",
        "413", "414", "430", "431", "432", "433", "434", "435", "436", "437", "438", "439", "440",
        "441", "442", "450", "451", "452", "453", "454", "455", "456", "457", "458", "459", "460",
        "461", "462", "463", "465", "466", "467", "468", "469", "470", "471"};
    return *keys;
}

WordCache* WordCache::getInstance() {
    static WordCache* instance = [] {
        auto* cache = new WordCache();
        cache->init();
        return cache;
    }();
    return instance;
}

bool WordCache::init() { return initFrom(wordFileOf(currentLanguage())); }

bool WordCache::initFrom(const std::string& file) {
    // The file utilities already say, in one line, why a missing or broken file reads as empty.
    words_ = engine::FileUtils::getInstance().getValueMapFromFile(file);
    if (words_.empty()) return false;
    // A file that is read but lacks words the game shows (an older or a hand-made table).
    std::size_t missing = 0;
    std::string named;
    for (const std::string& key : getShownKeys()) {
        if (words_.count(key) != 0) continue;
        if (++missing <= kNamedMissing) named += (named.empty() ? "\"" : ", \"") + key + "\"";
    }
    if (missing > 0) {
        if (missing > kNamedMissing) named += ", ...";
        std::fprintf(stderr, "words: %s lacks %zu of the %zu words the game shows (%s); they show empty\n",
                     file.c_str(), missing, getShownKeys().size(), named.c_str());
    }
    return true;
}

std::string WordCache::getChineseWord(const std::string& key) {
    // operator[] adds a missing key with an empty value, which reads as "".
    return words_[key].asString();
}
