// SPDX-License-Identifier: MIT
#include "engine/Sprite.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new (std::nothrow) Sprite();
    // The sprite is handed to autorelease only after it is initialised, so on failure it is still
    // owned here and can be deleted directly. A null `sprite` skips the init, and deleting null
    // does nothing.
    if (sprite != nullptr && sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite != nullptr && sprite->initWithFile(file, rect)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite != nullptr && sprite->initWithTexture(texture)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite != nullptr && sprite->initWithTexture(texture, rect)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite::~Sprite() {
    // Gives back the reference taken by setTexture.
    if (texture_ != nullptr) texture_->release();
}

bool Sprite::init() { return Node::init(); }

// A texture that cannot be had is not a failure: the result is still true, and the sprite has no
// texture and draws nothing. Callers of create(file) therefore cannot use null to detect a missing
// image.
bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    if (!init()) return false;
    setTexture(file);
    // setTexture has just selected the whole image, so the part must be set after it. Without a
    // texture the rectangle is ignored and the default one stays.
    if (texture_ != nullptr) setTextureRect(rect);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!init()) return false;
    setTexture(texture);
    if (texture_ != nullptr) setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance().getTexture(file));
    // Must follow the call above, which clears `file_`. A sprite given a texture directly thus
    // keeps no file name from an earlier image.
    file_ = file;
}

void Sprite::setTexture(Texture* texture) {
    // Retain comes before release so that setting the texture the sprite already has cannot drop
    // its last reference in between.
    if (texture != nullptr) texture->retain();
    if (texture_ != nullptr) texture_->release();
    texture_ = texture;
    file_.clear();
    // A new texture resets the part shown to the whole image and the content size with it, so a
    // custom rectangle or size has to be set again afterwards.
    setTextureRect(texture_ != nullptr ? Rect(Vec2(), texture_->getSize()) : Rect());
}

// The content size follows the part: a 32 x 16 rectangle makes the node 32 x 16. A size set later
// stretches the same part, since draw() maps `rect_` onto the content size.
void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Transform& world, uint8_t opacity) {
    if (texture_ == nullptr) return;
    const Size& size = getContentSize();
    Transform t = world;
    // A negative scale already mirrors the image, so it cancels a requested flip: flippedX_ with
    // sx = -1 gives false, and either one alone gives true.
    bool flipX = flippedX_ != (t.sx < 0);
    bool flipY = flippedY_ != (t.sy < 0);
    renderer.drawTexture(*texture_, rect_, t.apply(Rect(0, 0, size.width, size.height)), getColor(), opacity,
                         flipX, flipY);
}

// ---- NineSliceSprite

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Insets& insets) {
    return createAutoreleased<NineSliceSprite>(file, insets);
}

NineSliceSprite::~NineSliceSprite() {
    if (texture_ != nullptr) texture_->release();
}

bool NineSliceSprite::init() { return Node::init(); }

bool NineSliceSprite::init(const std::string& file, const Insets& insets) {
    if (!Node::init()) return false;
    texture_ = TextureCache::getInstance().getTexture(file);
    // Without a texture init still succeeds; the content size is left as it was and draw() returns
    // at once.
    if (texture_ != nullptr) {
        texture_->retain();
        setContentSize(texture_->getSize());
    }
    insets_ = insets;
    return true;
}

void NineSliceSprite::draw(Renderer& renderer, const Transform& world, uint8_t opacity) {
    if (texture_ == nullptr) return;
    float iw = static_cast<float>(texture_->getWidth());
    float ih = static_cast<float>(texture_->getHeight());
    const Size& size = getContentSize();
    // Caps larger than the content shrink in proportion.
    float capX =
        std::min(1.0f, insets_.left + insets_.right > 0 ? size.width / (insets_.left + insets_.right) : 1);
    // With top and bottom insets of 20 and a height of 30 the factor is 30 / 40 = 0.75, so each
    // cap is 15 high and the middle row vanishes. Zero insets give 1 and avoid a division by zero.
    float capY =
        std::min(1.0f, insets_.top + insets_.bottom > 0 ? size.height / (insets_.top + insets_.bottom) : 1);
    // Columns and rows: source spans in image pixels (rows from the top), target spans in content
    // units (rows from the bottom).
    float srcX[4] = {0, insets_.left, iw - insets_.right, iw};
    float srcY[4] = {0, insets_.top, ih - insets_.bottom, ih};
    // Caps keep their size and the middle takes the rest: insets of 10 at width 100 give 0, 10,
    // 90, 100.
    float dstX[4] = {0, insets_.left * capX, size.width - insets_.right * capX, size.width};
    // Runs downwards to pair the image's top row with the top of the content: insets of 10 at
    // height 60 give 60, 50, 10, 0.
    float dstY[4] = {size.height, size.height - insets_.top * capY, insets_.bottom * capY, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect source(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            // As dstY falls, the lower edge of a row is at row + 1; row 0 above starts at 50 and
            // is 60 - 50 = 10 high.
            Rect target(dstX[col], dstY[row + 1], dstX[col + 1] - dstX[col], dstY[row] - dstY[row + 1]);
            // Drops cells with no area, such as the left column when that inset is 0, or the
            // middle when the caps fill the content.
            if (source.size.width <= 0 || source.size.height <= 0 || target.size.width <= 0 ||
                target.size.height <= 0) {
                continue;
            }
            renderer.drawTexture(*texture_, source, world.apply(target), getColor(), opacity, false, false);
        }
    }
}

}  // namespace engine
