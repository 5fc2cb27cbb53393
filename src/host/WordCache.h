// SPDX-License-Identifier: MIT
// The table of display words, looked up by short keys ("6" is the right-hand seat's name, and so on).
// The words live in the asset "fonts/strings.xml" (Chinese) or "fonts/strings_en.xml" (English), each a
// property-list dictionary of strings with the same keys; the language in force chooses the file.
// One instance, created on first use and never destroyed; UI thread only, so it takes no lock.
#pragma once

#include <string>
#include <vector>

#include "engine/Value.h"

class WordCache {
  public:
    // Creates the table and loads the word file on the first call.
    static WordCache* getInstance();

    // (Re)loads the word file, replacing the whole table. A missing or broken file gives one warning on
    // standard error and leaves the table empty, so every word reads as "". False in that case (and for
    // a file that holds no words), true when words were loaded. A file that lacks some of the keys
    // the game shows gives one warning too, with how many and the first five.
    bool init();
    // The same for a given word file: the loader's rules are one for every language.
    bool initFrom(const std::string& file);

    // The keys of the words the table, the dialogs and the result screen show: the word file holds
    // each of them.
    static const std::vector<std::string>& getShownKeys();

    // The word under the key. A key the table lacks is added with an empty word, and "" is returned.
    std::string getChineseWord(const std::string& key);

    // Words in the table, including the empty ones added by lookups.
    std::size_t size() const { return words_.size(); }

  private:
    WordCache() = default;

    engine::ValueMap words_;
};
