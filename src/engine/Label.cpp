// SPDX-License-Identifier: MIT
#include "engine/Label.h"

#include <SDL_ttf.h>

#include <cmath>

#include "engine/Font.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Turns text into a texture once and then draws that texture like any other image. The setters
// store a value and call render only when the picture could change, and render replaces both the
// texture and the content size. Glyphs are made white and tinted at drawing time, so a new colour
// needs no new texture. Measuring and rendering share one rounding to whole points, at least 1, so
// they use the same font: 12.4 gives 12 and 12.5 gives 13.
int pointSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

}  // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    return createAutoreleased<Label>(text, fontName, fontSize);
}

Label::~Label() {
    if (texture_ != nullptr) texture_->release();
}

bool Label::init() { return init("", "Arial", 12); }

// Rendering comes last because it reads all three fields. A font that cannot be opened is no
// failure: the label exists, blank and with no size.
bool Label::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Node::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    render();
}

void Label::setFontSize(float fontSize) {
    // Going from 12.2 to 12.4 opens the same font, so only the number is stored.
    if (pointSize(fontSize) == pointSize(fontSize_)) {
        fontSize_ = fontSize;
        return;
    }
    fontSize_ = fontSize;
    render();
}

void Label::setAlignment(Alignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    // Alignment shows only between lines. For a single line it is just kept for the next text that
    // has a line break.
    if (text_.find('\n') != std::string::npos) render();
}

// Drops the old texture and size first, so each early return leaves a blank label, not the
// previous text. The label then stays blank until a setter renders again.
void Label::render() {
    if (texture_ != nullptr) {
        texture_->release();
        texture_ = nullptr;
    }
    setContentSize(Size());
    if (text_.empty()) return;
    TTF_Font* font = FontLibrary::getInstance().getFont(fontName_, pointSize(fontSize_));
    if (font == nullptr) return;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (text_.find('\n') != std::string::npos) {
        // The font object is shared by all labels of this name and size, so the alignment another
        // label left on it has to be overwritten before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, alignment_ == Alignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : alignment_ == Alignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_LEFT);
        // A wrap width of 0 breaks lines only at the newlines in the text.
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), white, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, text_.c_str(), white);
    }
    if (surface == nullptr) return;
    Image image = Image::fromSurface(surface);
    SDL_FreeSurface(surface);
    ++renderCount_;
    texture_ = Texture::createFromImage(std::move(image));
    // This one reference is given back by the next render or by the destructor.
    texture_->retain();
    setContentSize(texture_->getSize());
}

// Asks the font for the size without making a texture. No font, empty text and a failed
// measurement all give a zero size.
Size Label::measure(const std::string& text, const std::string& fontName, float fontSize) {
    TTF_Font* font = FontLibrary::getInstance().getFont(fontName, pointSize(fontSize));
    if (font == nullptr || text.empty()) return {};
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Label::lineHeight(const std::string& fontName, float fontSize) {
    TTF_Font* font = FontLibrary::getInstance().getFont(fontName, pointSize(fontSize));
    return font != nullptr ? static_cast<float>(TTF_FontHeight(font)) : 0;
}

float Label::descent(const std::string& fontName, float fontSize) {
    TTF_Font* font = FontLibrary::getInstance().getFont(fontName, pointSize(fontSize));
    // SDL_ttf reports the descent as a negative offset from the baseline; the sign is turned so
    // that -5 becomes a distance of 5.
    return font != nullptr ? static_cast<float>(-TTF_FontDescent(font)) : 0;
}

void Label::draw(Renderer& renderer, const Transform& world, uint8_t opacity) {
    if (texture_ == nullptr) return;
    const Size& size = getContentSize();
    // The whole texture is fitted to the content size, so a size set from outside after rendering
    // stretches the text.
    renderer.drawTexture(*texture_, Rect(Vec2(), texture_->getSize()),
                         world.apply(Rect(0, 0, size.width, size.height)), getColor(), opacity, false, false);
}

}  // namespace engine
