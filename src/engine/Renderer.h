// SPDX-License-Identifier: MIT
// The drawing interface the node tree draws through, and the software renderer used headless (and by
// a window without graphics acceleration).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Geometry.h"
#include "engine/Texture.h"

namespace engine {

// Where a scene's design area lies in the picture: scaled to fit the frame, centred, with bars on the
// two sides it does not fill (a scene keeps its design size while the window changes shape).
struct Viewport {
    Size design{1280, 720};  // the scene's size in design units
    int frameWidth = 1280;   // the whole picture in pixels
    int frameHeight = 720;
    float scale = 1;  // pixels per design unit
    // The design area in the picture, in pixels from its top-left corner.
    int left = 0;
    int top = 0;
    int width = 1280;
    int height = 720;

    // `design` fitted into a frame of that many pixels. The width fills the frame whenever the height
    // fits, so a frame of the design's own shape gives no bars at all.
    static Viewport fit(const Size& design, int frameWidth, int frameHeight);
    bool hasBars() const { return width < frameWidth || height < frameHeight; }
    // A point of the picture (pixels from its top-left corner) in design units from the bottom-left
    // corner of the design area; points on the bars fall outside the design size.
    Vec2 frameToDesign(const Vec2& framePoint) const;
    Vec2 designToFrame(const Vec2& designPoint) const;
};

// Coordinates: `source` rectangles are in texture pixels from the texture's top-left corner; `target`
// rectangles are in design units from the bottom-left corner of the design area. Nothing is drawn
// outside the design area: the bars keep the clear colour.
class Renderer {
  public:
    virtual ~Renderer();
    // Clears the whole picture (the bars as well) to `clear`.
    virtual void beginFrame(const Viewport& viewport, const Color4B& clear) = 0;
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

    void beginFrame(const Viewport& viewport, const Color4B& clear) override;
    // A frame of exactly the design size at the pixel scale, without bars.
    void beginFrame(const Size& designSize, const Color4B& clear);
    void drawTexture(const Texture& texture, const Rect& source, const Rect& target, const Color3B& tint,
                     uint8_t opacity, bool flipX, bool flipY) override;
    void fillRect(const Rect& target, const Color4B& color) override;
    void endFrame() override;

    const Image& getFrame() const { return frame_; }
    // The colour under a point in design units (straight alpha).
    Color4B getPixel(const Vec2& designPoint) const;
    // The colour of a pixel of the picture, counted from its top-left corner (straight alpha).
    Color4B getFramePixel(int x, int y) const { return frame_.getPixel(x, y); }
    const Viewport& getViewport() const { return viewport_; }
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
    // `areaCovered`: the first draw hides the whole design area, so only the bars need clearing.
    void clearNow(bool areaCovered = false);
    void trimCache();

    float pixelScale_ = 1;
    Viewport viewport_;
    Image frame_;
    uint32_t clearPixel_ = 0;
    bool clearPending_ = false;  // done by the first draw, unless that draw covers the whole frame
    std::unordered_map<Key, Cached, KeyHash> cache_;
    std::size_t cacheBytes_ = 0;
    uint64_t frameNumber_ = 0;
};

}  // namespace engine
