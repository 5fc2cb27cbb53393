// SPDX-License-Identifier: MIT
// Whether a text holds a Chinese character: the screens of the English game must not.
#pragma once

#include <cstddef>
#include <string>

namespace commontest {

// True when the UTF-8 text holds a character of the CJK blocks (their punctuation and the full-width
// forms included).
inline bool holdsChinese(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        unsigned code = c & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if ((code >= 0x3000 && code <= 0x9FFF) || (code >= 0xFF00 && code <= 0xFFEF)) return true;
        i += static_cast<std::size_t>(length);
    }
    return false;
}

}  // namespace commontest
