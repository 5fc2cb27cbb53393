// The drawing interface the node tree draws through, and the software renderer used headless (and by
// a window without graphics acceleration).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Geometry.h"
#include "engine/Texture.h"

namespace engine {

// Coordinates: `source` rectangles are in texture pixels from the texture's top-left corner; `target`
// rectangles are in design units from the bottom-left corner of the screen.
class Renderer {
  public:
    virtual ~Renderer();
    virtual void beginFrame(const Size& designSize, const Color4B& clear) = 0;
    // Draws a part of a texture stretched over a rectangle, tinted (white leaves it as it is) and
    // faded by `opacity`.
    virtual void drawTexture(const Texture& texture, const Rect& source, const Rect& target,
                             const Color3B& tint, uint8_t opacity, bool flipX, bool flipY) = 0;
    // Fills a rectangle; the colour's alpha blends it over what is there.
    virtual void fillRect(const Rect& target, const Color4B& color) = 0;
    virtual void endFrame() = 0;
};

class SoftwareRenderer : public Renderer {
  public:
    // Frame pixels per design unit; 1 draws the design resolution itself.
    explicit SoftwareRenderer(float pixelScale = 1);

    void setPixelScale(float pixelScale) { pixelScale_ = pixelScale; }
    float getPixelScale() const { return pixelScale_; }

    void beginFrame(const Size& designSize, const Color4B& clear) override;
    void drawTexture(const Texture& texture, const Rect& source, const Rect& target, const Color3B& tint,
                     uint8_t opacity, bool flipX, bool flipY) override;
    void fillRect(const Rect& target, const Color4B& color) override;
    void endFrame() override;

    const Image& getFrame() const { return frame_; }
    // The colour under a point in design units (straight alpha).
    Color4B getPixel(const Vec2& designPoint) const;
    bool savePng(const std::string& path) const { return frame_.savePng(path); }

    // Prepared copies of scaled, flipped or tinted images are kept between frames; what was not
    // drawn for a while goes.
    std::size_t getCachedImageCount() const { return cache_.size(); }

  private:
    struct Key {
        uint64_t texture;
        int sx, sy, sw, sh, dw, dh;
        bool flipX, flipY;
        uint32_t tint;
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Cached {
        Image image;
        std::vector<uint8_t> opaqueRows;
        uint64_t lastFrame = 0;
    };

    // `opaqueRows` (may be null) tells, per source row, that the row has no transparent pixel.
    void blend(const uint32_t* pixels, int stride, int x, int y, int w, int h, uint8_t opacity,
               const uint8_t* opaqueRows);
    void clearNow();
    void trimCache();

    float pixelScale_ = 1;
    Image frame_;
    uint32_t clearPixel_ = 0;
    bool clearPending_ = false;  // done by the first draw, unless that draw covers the whole frame
    std::unordered_map<Key, Cached, KeyHash> cache_;
    std::size_t cacheBytes_ = 0;
    uint64_t frameNumber_ = 0;
};

}  // namespace engine
