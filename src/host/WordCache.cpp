// SPDX-License-Identifier: MIT
#include "host/WordCache.h"

#include "engine/FileUtils.h"

namespace {

constexpr const char* kWordFile = "fonts/strings.xml";

}  // namespace

WordCache* WordCache::getInstance() {
    static WordCache* instance = [] {
        auto* cache = new WordCache();
        cache->init();
        return cache;
    }();
    return instance;
}

bool WordCache::init() {
    // The file utilities already say, in one line, why a missing or broken file reads as empty.
    words_ = engine::FileUtils::getInstance().getValueMapFromFile(kWordFile);
    return !words_.empty();
}

std::string WordCache::getChineseWord(const std::string& key) {
    // operator[] adds a missing key with an empty value, which reads as "".
    return words_[key].asString();
}
