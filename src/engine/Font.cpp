// SPDX-License-Identifier: MIT
#include "engine/Font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

#include "engine/FileUtils.h"

namespace engine {

namespace {

// A character every face chosen for the game must have: the first of "中文".
constexpr FcChar32 kChineseProbe = 0x4E2D;

bool isFontFile(const std::string& name) {
    auto ends = [&name](const char* suffix) {
        std::string s(suffix);
        return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return ends(".ttf") || ends(".ttc") || ends(".otf") || ends(".TTF") || ends(".TTC") || ends(".OTF");
}

bool coversChinese(FcPattern* font) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && charset != nullptr &&
           FcCharSetHasChar(charset, kChineseProbe);
}

FontLibrary::Face faceOf(FcPattern* font) {
    FontLibrary::Face face;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        face.file = reinterpret_cast<const char*>(file);
    }
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    return face;
}

// The best match for the name among the fonts that cover Chinese: the name first, then a Chinese
// language preference, then the whole sorted list.
FontLibrary::Face lookUp(const std::string& name) {
    FontLibrary::Face found;
    static const bool ready = FcInit() != 0;
    if (!ready) return found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern == nullptr) return found;
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr && coversChinese(match)) found = faceOf(match);
    if (match != nullptr) FcPatternDestroy(match);
    if (found.file.empty()) {
        FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
        for (int i = 0; sorted != nullptr && i < sorted->nfont && found.file.empty(); ++i) {
            if (coversChinese(sorted->fonts[i])) found = faceOf(sorted->fonts[i]);
        }
        if (sorted != nullptr) FcFontSetDestroy(sorted);
    }
    if (found.file.empty()) {
        // No Chinese font installed: any font beats no text.
        match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            found = faceOf(match);
            FcPatternDestroy(match);
        }
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

FontLibrary& FontLibrary::getInstance() {
    static FontLibrary* library = new FontLibrary();
    return *library;
}

FontLibrary::Face FontLibrary::resolve(const std::string& name) {
    auto known = faces_.find(name);
    if (known != faces_.end()) return known->second;
    Face face;
    if (isFontFile(name)) face.file = FileUtils::getInstance().fullPathForFilename(name);
    if (face.file.empty()) face = lookUp(name.empty() ? "sans-serif" : name);
    faces_[name] = face;
    return face;
}

TTF_Font* FontLibrary::getFont(const std::string& name, int size) {
    if (size < 1) size = 1;
    auto key = std::make_pair(name, size);
    auto open = fonts_.find(key);
    if (open != fonts_.end()) return open->second;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        if (!warned_) std::fprintf(stderr, "engine: cannot start the font renderer: %s\n", TTF_GetError());
        warned_ = true;
        return nullptr;
    }
    Face face = resolve(name);
    TTF_Font* font = face.file.empty() ? nullptr : TTF_OpenFontIndex(face.file.c_str(), size, face.index);
    if (font == nullptr) {
        if (!warned_)
            std::fprintf(stderr, "engine: no usable font for \"%s\"; text is not drawn\n", name.c_str());
        warned_ = true;
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

void FontLibrary::clear() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    faces_.clear();
}

}  // namespace engine

// For AddressSanitizer's leak checker in every program that draws text: fontconfig loses one block
// while it reads its own configuration (a plain FcInit and FcFini show it); not a fault of the game.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
