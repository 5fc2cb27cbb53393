// SPDX-License-Identifier: MIT
// System fonts: a font name (such as "Arial") is resolved through fontconfig to an installed font that
// also covers Chinese, and opened once per size.
#pragma once

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace engine {

class FontLibrary {
  public:
    struct Face {
        std::string file;
        int index = 0;  // the face within a font collection
    };

    static FontLibrary& getInstance();

    // The installed font for a name. A name that is itself a font file (found directly or through
    // the asset search path) is used as it is. Empty when no font at all can be found.
    Face resolve(const std::string& name);
    // An open font, or null (with one warning) when there is none.
    _TTF_Font* getFont(const std::string& name, int size);
    // Closes every font.
    void clear();

  private:
    std::map<std::string, Face> faces_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    bool warned_ = false;
};

}  // namespace engine
