// SPDX-License-Identifier: MIT
// Sprites: an image file, a rectangle of one (sprite sheets) or nothing; and nine-slice sprites.
#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Texture;

class Sprite : public Node {
  public:
    // An empty sprite: no texture and no size, a node that draws nothing itself.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    // `rect` is in image pixels from the image's top-left corner.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    ~Sprite() override;

    bool init() override;
    // A missing or unreadable file gives a warning and an empty sprite, so that a missing asset
    // never stops the game.
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);

    // Shows another image, or another part of one; the content size follows the rectangle.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    void setTextureRect(const Rect& rect);
    Texture* getTexture() const { return texture_; }
    const Rect& getTextureRect() const { return rect_; }
    // The image file the sprite was made from, "" for a texture or none.
    const std::string& getFile() const { return file_; }

    void setFlippedX(bool flipped) {
        if (flippedX_ != flipped) noteVisualChange();
        flippedX_ = flipped;
    }
    void setFlippedY(bool flipped) {
        if (flippedY_ != flipped) noteVisualChange();
        flippedY_ = flipped;
    }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const Transform& world, uint8_t opacity) override;

  private:
    Texture* texture_ = nullptr;
    Rect rect_;
    std::string file_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

// An image cut into nine parts: the corners keep their size, the edges stretch along their length and
// the centre stretches both ways, so the image can take any content size.
class NineSliceSprite : public Node {
  public:
    static NineSliceSprite* create(const std::string& file, const Insets& insets);
    ~NineSliceSprite() override;

    bool init() override;
    bool init(const std::string& file, const Insets& insets);
    void setInsets(const Insets& insets) {
        insets_ = insets;
        noteVisualChange();
    }
    const Insets& getInsets() const { return insets_; }
    Texture* getTexture() const { return texture_; }

    void draw(Renderer& renderer, const Transform& world, uint8_t opacity) override;

  private:
    Texture* texture_ = nullptr;
    Insets insets_;
};

}  // namespace engine
