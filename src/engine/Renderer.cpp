// SPDX-License-Identifier: MIT
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Images not drawn for this many frames leave the cache; the cache never grows past the byte limit.
constexpr uint64_t kCacheFrames = 300;
// Counts pixel bytes only. The limit is applied by trimCache at the end of a frame, so the total
// can stand above it while a frame is being drawn.
constexpr std::size_t kCacheBytes = 96u << 20;

// Both pixels are premultiplied, alpha in the top byte: the source is added as it is and only the
// destination is scaled, by 255 - alpha. This relies on no source channel being larger than its
// alpha; otherwise a sum could pass 255 and carry into the next channel.
inline uint32_t blendPixel(uint32_t dst, uint32_t src) {
    uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    uint32_t ia = 255 - a;
    // Two channels at a time, divided by 255 with rounding.
    uint32_t rb = (dst & 0x00FF00FFu) * ia + 0x00800080u;
    // For a channel of 200 and ia = 127: 25400 + 128 = 25528, plus 25528 >> 8 = 99 gives 25627,
    // and >> 8 gives 100 (the exact value is 99.6).
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    // Alpha and green are moved down to leave room for the product. Their results end up in the
    // high byte of each half, already in place, so the mask is enough and no last shift is needed.
    uint32_t ag = ((dst >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return src + rb + ag;
}

// Product of two 0..255 values divided by 255, rounded to nearest without a division: 200 and 128
// give 25728, then (25728 + 100) >> 8 = 100.
inline uint32_t mul255(uint32_t c, uint32_t m) {
    uint32_t v = c * m + 128;
    return (v + (v >> 8)) >> 8;
}

// All four channels scaled by m / 255, two at a time.
inline uint32_t fade(uint32_t p, uint32_t m) {
    // Alpha is scaled along with the colours, which keeps the pixel premultiplied for blendPixel.
    uint32_t rb = (p & 0x00FF00FFu) * m + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * m + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Scales each channel by its own factor. With ma at 255 the result stays premultiplied, since no
// colour can grow; a lower ma would need the colour factors lowered with it.
inline uint32_t modulate(uint32_t p, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
    return (mul255(p >> 24, ma) << 24) | (mul255((p >> 16) & 0xFF, mr) << 16) |
           (mul255((p >> 8) & 0xFF, mg) << 8) | mul255(p & 0xFF, mb);
}

// One source pixel's share in an output pixel. The index counts from the start of the source
// rectangle, not of the image.
struct Tap {
    int index;
    float weight;
};

// For each output position along one axis, the source positions and weights: bilinear when
// enlarging, the average over the covered source span when shrinking.
std::vector<std::vector<Tap>> taps(int srcLen, int dstLen, bool flip) {
    std::vector<std::vector<Tap>> result(static_cast<std::size_t>(dstLen));
    // Source pixels per output pixel. dstLen must be above zero; drawTexture turns away empty
    // targets before it gets here.
    double ratio = static_cast<double>(srcLen) / dstLen;
    for (int o = 0; o < dstLen; ++o) {
        // Flipping changes only the slot that receives the weights, so a mirrored image is
        // filtered exactly like the plain one.
        std::vector<Tap>& t = result[static_cast<std::size_t>(flip ? dstLen - 1 - o : o)];
        if (ratio <= 1) {
            // Lines up pixel centres. Enlarging 2 pixels to 4, output 1 has c = 0.25 and takes
            // 0.75 of pixel 0 and 0.25 of pixel 1. Output 0 has c = -0.25, hence floor instead of
            // a plain cast; both of its taps are clamped to pixel 0.
            double c = (o + 0.5) * ratio - 0.5;
            int i0 = static_cast<int>(std::floor(c));
            auto f = static_cast<float>(c - i0);
            t.push_back({std::clamp(i0, 0, srcLen - 1), 1 - f});
            t.push_back({std::clamp(i0 + 1, 0, srcLen - 1), f});
        } else {
            // Shrinking 3 pixels to 2, output 0 covers 0 to 1.5: pixel 0 weighs 1 / 1.5 and pixel
            // 1 weighs 0.5 / 1.5. Dividing by the ratio brings the weights to a sum of 1.
            double from = o * ratio;
            double to = (o + 1) * ratio;
            for (int i = static_cast<int>(std::floor(from));
                 i < static_cast<int>(std::ceil(to)) && i < srcLen; ++i) {
                double cover = std::min<double>(to, i + 1) - std::max<double>(from, i);
                if (cover > 0) t.push_back({i, static_cast<float>(cover / ratio)});
            }
        }
    }
    return result;
}

// Filtering each axis by itself costs the sum of the tap counts per pixel instead of their
// product. The source rectangle must lie inside the image, as nothing is checked here.
// Premultiplied colours can be averaged directly, without transparent pixels bleeding their colour
// into the edges.
Image resample(const Image& src, int sx, int sy, int sw, int sh, int dw, int dh, bool flipX, bool flipY) {
    auto tx = taps(sw, dw, flipX);
    auto ty = taps(sh, dh, flipY);
    // Horizontal pass into floats, then vertical.
    std::vector<float> mid(static_cast<std::size_t>(dw) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const uint32_t* row = &src.pixels[static_cast<std::size_t>(sy + y) * src.width + sx];
        float* out = &mid[static_cast<std::size_t>(y) * dw * 4];
        for (int x = 0; x < dw; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (const Tap& t : tx[static_cast<std::size_t>(x)]) {
                uint32_t p = row[t.index];
                a += static_cast<float>(p >> 24) * t.weight;
                r += static_cast<float>((p >> 16) & 0xFF) * t.weight;
                g += static_cast<float>((p >> 8) & 0xFF) * t.weight;
                b += static_cast<float>(p & 0xFF) * t.weight;
            }
            out[x * 4] = a;
            out[x * 4 + 1] = r;
            out[x * 4 + 2] = g;
            out[x * 4 + 3] = b;
        }
    }
    Image dst(dw, dh);
    // Adding 0.5 before the cast rounds to nearest; the clamp catches float sums that drift past
    // 255.
    auto pack = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    for (int y = 0; y < dh; ++y) {
        uint32_t* out = &dst.pixels[static_cast<std::size_t>(y) * dw];
        for (int x = 0; x < dw; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (const Tap& t : ty[static_cast<std::size_t>(y)]) {
                const float* p = &mid[(static_cast<std::size_t>(t.index) * dw + x) * 4];
                a += p[0] * t.weight;
                r += p[1] * t.weight;
                g += p[2] * t.weight;
                b += p[3] * t.weight;
            }
            uint32_t pa = pack(a);
            // Rounding must not leave a colour brighter than its alpha allows.
            out[x] = (pa << 24) | (std::min(pack(r), pa) << 16) | (std::min(pack(g), pa) << 8) |
                     std::min(pack(b), pa);
        }
    }
    return dst;
}

}  // namespace

// ---- Viewport

Viewport Viewport::fit(const Size& design, int frameWidth, int frameHeight) {
    Viewport v;
    // A design size without area would lead to a division by zero below.
    v.design = design.width > 0 && design.height > 0 ? design : Size(1280, 720);
    v.frameWidth = std::max(1, frameWidth);
    v.frameHeight = std::max(1, frameHeight);
    // The scale that fills the width is used when the resulting height still fits the frame;
    // otherwise the height decides and the bars go left and right.
    float byWidth = static_cast<float>(v.frameWidth) / v.design.width;
    float byHeight = static_cast<float>(v.frameHeight) / v.design.height;
    // Half a pixel of slack: a frame of the design's shape must not get a bar from rounding alone.
    v.scale = v.design.height * byWidth <= static_cast<float>(v.frameHeight) + 0.5f ? byWidth : byHeight;
    // The slack above can round to one pixel more than the frame has; the clamp keeps the area
    // inside it and the bars from going negative.
    v.width = std::clamp(static_cast<int>(std::lround(v.design.width * v.scale)), 1, v.frameWidth);
    v.height = std::clamp(static_cast<int>(std::lround(v.design.height * v.scale)), 1, v.frameHeight);
    // A 1280x720 design in a 1000x1000 frame gets scale 0.78125 and an area of 1000x563. The 437
    // spare rows split into 218 above and 219 below.
    v.left = (v.frameWidth - v.width) / 2;
    v.top = (v.frameHeight - v.height) / 2;
    return v;
}

// Frame rows count down from the top while design y counts up from the bottom, hence the flip. A
// point in a bar gives coordinates outside the design.
Vec2 Viewport::frameToDesign(const Vec2& framePoint) const {
    return {(framePoint.x - static_cast<float>(left)) / scale,
            design.height - (framePoint.y - static_cast<float>(top)) / scale};
}

Vec2 Viewport::designToFrame(const Vec2& designPoint) const {
    return {static_cast<float>(left) + designPoint.x * scale,
            static_cast<float>(top) + (design.height - designPoint.y) * scale};
}

Renderer::~Renderer() = default;

bool SoftwareRenderer::Key::operator==(const Key& o) const {
    return texture == o.texture && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh && dw == o.dw &&
           dh == o.dh && flipX == o.flipX && flipY == o.flipY && tint == o.tint;
}

// Mixes in the same fields that operator== compares; a field added to Key belongs in both. The
// multiplication makes order count, so that swapped sizes tend to land apart.
std::size_t SoftwareRenderer::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<uint64_t>()(k.texture);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, (k.flipX ? 1 : 0) + (k.flipY ? 2 : 0),
                  static_cast<int>(k.tint)}) {
        h = h * 1000003u ^ std::hash<int>()(v);
    }
    return h;
}

SoftwareRenderer::SoftwareRenderer(float pixelScale) : pixelScale_(pixelScale) {}

void SoftwareRenderer::beginFrame(const Size& designSize, const Color4B& clear) {
    int w = std::max(1, static_cast<int>(std::lround(designSize.width * pixelScale_)));
    int h = std::max(1, static_cast<int>(std::lround(designSize.height * pixelScale_)));
    beginFrame(Viewport::fit(designSize, w, h), clear);
}

// Only notes the clear colour; the old picture stays in frame_ until the first draw or endFrame
// calls clearNow. That delay is what lets an opaque full-size background save the clear.
void SoftwareRenderer::beginFrame(const Viewport& viewport, const Color4B& clear) {
    viewport_ = viewport;
    // Premultiplied like every pixel that is blended into the frame.
    clearPixel_ = (uint32_t{clear.a} << 24) | (mul255(clear.r, clear.a) << 16) |
                  (mul255(clear.g, clear.a) << 8) | mul255(clear.b, clear.a);
    if (frame_.width != viewport.frameWidth || frame_.height != viewport.frameHeight) {
        frame_ = Image(viewport.frameWidth, viewport.frameHeight);
    }
    clearPending_ = true;
    // Serves as the clock for the age of cached images.
    ++frameNumber_;
}

// Does its work once per frame and must run before any pixel is written, or it would wipe what was
// drawn. Passing areaCovered is a promise to overwrite the whole design area right after;
// otherwise the last frame would show through.
void SoftwareRenderer::clearNow(bool areaCovered) {
    if (!clearPending_) return;
    clearPending_ = false;
    if (!areaCovered) {
        std::fill(frame_.pixels.begin(), frame_.pixels.end(), clearPixel_);
        return;
    }
    // Only the bars: above and below the area, then left and right of it.
    const Viewport& v = viewport_;
    auto fillRows = [this](int from, int to, int x0, int x1) {
        for (int y = from; y < to; ++y) {
            uint32_t* row = &frame_.pixels[static_cast<std::size_t>(y) * frame_.width];
            std::fill(row + x0, row + x1, clearPixel_);
        }
    };
    fillRows(0, v.top, 0, frame_.width);
    fillRows(v.top + v.height, frame_.height, 0, frame_.width);
    fillRows(v.top, v.top + v.height, 0, v.left);
    fillRows(v.top, v.top + v.height, v.left + v.width, frame_.width);
}

// `pixels` is the pixel that belongs at (x, y), and the stride is counted in pixels. The position
// may lie outside the area. `opaqueRows` is null or holds one flag per row, starting with the row
// at y.
void SoftwareRenderer::blend(const uint32_t* pixels, int stride, int x, int y, int w, int h, uint8_t opacity,
                             const uint8_t* opaqueRows) {
    // Clip against the design area.
    const Viewport& v = viewport_;
    int cx0 = std::max(x, v.left);
    int cy0 = std::max(y, v.top);
    int cx1 = std::min(x + w, v.left + v.width);
    int cy1 = std::min(y + h, v.top + v.height);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    uint32_t m = opacity;
    for (int py = cy0; py < cy1; ++py) {
        // Skips the clipped part of the source: with x = -10 and the area starting at 0, reading
        // begins 10 pixels into the row.
        const uint32_t* s = pixels + static_cast<std::ptrdiff_t>(py - y) * stride + (cx0 - x);
        uint32_t* d = &frame_.pixels[static_cast<std::size_t>(py) * frame_.width + cx0];
        int n = cx1 - cx0;
        // Copying an opaque row gives what blending would, as blendPixel returns the source at
        // alpha 255. With reduced opacity the row is no longer opaque, so the flag does not count.
        if (m == 255 && opaqueRows != nullptr && opaqueRows[py - y] != 0) {
            std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(uint32_t));
        } else if (m == 255) {
            for (int i = 0; i < n; ++i) d[i] = blendPixel(d[i], s[i]);
        } else {
            for (int i = 0; i < n; ++i) d[i] = blendPixel(d[i], fade(s[i], m));
        }
    }
}

// An unscaled, unflipped, white-tinted image is blended straight from the texture; anything else
// goes through a resampled copy in the cache. Both ways end in blend, which clips to the design
// area and applies the opacity.
void SoftwareRenderer::drawTexture(const Texture& texture, const Rect& source, const Rect& target,
                                   const Color3B& tint, uint8_t opacity, bool flipX, bool flipY) {
    const Image& image = texture.getImage();
    // Returning before clearNow leaves the clear pending for the next draw or for endFrame.
    if (image.empty() || opacity == 0) return;
    // Target in frame pixels, rows from the top. The size is rounded by itself, so a sprite keeps
    // one pixel size wherever it moves (and its prepared copy stays in the cache).
    const Viewport& v = viewport_;
    float s = v.scale;
    int x0 = v.left + static_cast<int>(std::lround(target.getMinX() * s));
    // The upper edge in design space becomes the first row: with a height of 720, scale 1 and no
    // bar, a target from y = 100 to 150 starts at row 570.
    int y0 = v.top + static_cast<int>(std::lround(static_cast<float>(v.height) - target.getMaxY() * s));
    int dw = static_cast<int>(std::lround(target.size.width * s));
    int dh = static_cast<int>(std::lround(target.size.height * s));
    // Checked before the cache is touched, so a target wholly outside the area never costs a
    // resampling.
    if (dw <= 0 || dh <= 0 || x0 + dw <= v.left || y0 + dh <= v.top || x0 >= v.left + v.width ||
        y0 >= v.top + v.height)
        return;

    // Edges are rounded and clamped to the image, and the size is their difference: columns 60 to
    // 70 of an image 64 wide leave 4. The clamp is what keeps resample and blend inside the pixel
    // data.
    int sx = std::clamp(static_cast<int>(std::lround(source.getMinX())), 0, image.width);
    int sy = std::clamp(static_cast<int>(std::lround(source.getMinY())), 0, image.height);
    int sw = std::clamp(static_cast<int>(std::lround(source.getMaxX())), 0, image.width) - sx;
    int sh = std::clamp(static_cast<int>(std::lround(source.getMaxY())), 0, image.height) - sy;
    if (sw <= 0 || sh <= 0) return;

    if (sw == dw && sh == dh && !flipX && !flipY && tint == Color3B::WHITE) {
        const std::vector<uint8_t>& rows = texture.getOpaqueRows();
        // One row that is not opaque, or any fading, needs a full clear first, because old pixels
        // would shine through.
        bool opaque = opacity == 255 && std::all_of(rows.begin() + sy, rows.begin() + sy + sh,
                                                    [](uint8_t r) { return r != 0; });
        // A first draw that covers the whole design area with opaque pixels leaves only the bars to
        // clear.
        clearNow(opaque && x0 <= v.left && y0 <= v.top && x0 + dw >= v.left + v.width &&
                 y0 + dh >= v.top + v.height);
        // The flags are offset by sy to match the first row drawn.
        blend(&image.pixels[static_cast<std::size_t>(sy) * image.width + sx], image.width, x0, y0, dw, dh,
              opacity, rows.data() + sy);
        return;
    }
    clearNow();
    // Scaled, flipped or tinted: drawn from a prepared copy, made once and kept while in use.
    uint32_t packedTint = (uint32_t{tint.r} << 16) | (uint32_t{tint.g} << 8) | tint.b;
    // Position and opacity are left out on purpose, so a sprite that moves or fades keeps using
    // the same copy.
    Key key{texture.getId(), sx, sy, sw, sh, dw, dh, flipX, flipY, packedTint};
    auto found = cache_.find(key);
    if (found == cache_.end()) {
        Image prepared = resample(image, sx, sy, sw, sh, dw, dh, flipX, flipY);
        if (!(tint == Color3B::WHITE)) {
            for (uint32_t& p : prepared.pixels) p = modulate(p, tint.r, tint.g, tint.b, 255);
        }
        // trimCache subtracts this same amount when the entry goes; the two must stay in step. Row
        // flags and map overhead are not counted.
        cacheBytes_ += prepared.pixels.size() * sizeof(uint32_t);
        // Worked out before the image is moved into the cache entry.
        std::vector<uint8_t> rows = prepared.opaqueRows();
        found = cache_.emplace(key, Cached{std::move(prepared), std::move(rows), frameNumber_}).first;
    }
    found->second.lastFrame = frameNumber_;
    blend(found->second.image.pixels.data(), dw, x0, y0, dw, dh, opacity, found->second.opaqueRows.data());
}

void SoftwareRenderer::fillRect(const Rect& target, const Color4B& color) {
    // Comes before the alpha test, so a fully transparent fill still carries out the pending
    // clear.
    clearNow();
    if (color.a == 0) return;
    const Viewport& v = viewport_;
    float s = v.scale;
    auto h = static_cast<float>(v.height);
    // Each edge is rounded by itself, unlike the size in drawTexture, so rectangles that share an
    // edge meet without gap or overlap. At scale 1.5 with no bar, 0..1 and 1..2 become columns
    // 0..2 and 2..3, end excluded.
    int x0 = std::max(v.left, v.left + static_cast<int>(std::lround(target.getMinX() * s)));
    int x1 = std::min(v.left + v.width, v.left + static_cast<int>(std::lround(target.getMaxX() * s)));
    int y0 = std::max(v.top, v.top + static_cast<int>(std::lround(h - target.getMaxY() * s)));
    int y1 = std::min(v.top + v.height, v.top + static_cast<int>(std::lround(h - target.getMinY() * s)));
    if (x0 >= x1 || y0 >= y1) return;
    // Premultiplied once for the whole rectangle, as blendPixel expects.
    uint32_t p = (uint32_t{color.a} << 24) | (mul255(color.r, color.a) << 16) |
                 (mul255(color.g, color.a) << 8) | mul255(color.b, color.a);
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = &frame_.pixels[static_cast<std::size_t>(y) * frame_.width];
        for (int x = x0; x < x1; ++x) d[x] = blendPixel(d[x], p);
    }
}

void SoftwareRenderer::endFrame() {
    clearNow();  // a frame with nothing drawn
    trimCache();
}

void SoftwareRenderer::trimCache() {
    // Sweeps on every 60th frame, or at once when over the byte limit, to spare most frames a walk
    // through the cache.
    if (frameNumber_ % 60 != 0 && cacheBytes_ <= kCacheBytes) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // An image last drawn in frame 100 is kept through frame 400; without byte pressure, the
        // sweep in frame 420 removes it.
        if (it->second.lastFrame + kCacheFrames < frameNumber_) {
            cacheBytes_ -= it->second.image.pixels.size() * sizeof(uint32_t);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    // Still too big, so the image unused for longest goes first, one per round. Even images drawn
    // in this frame may go; endFrame calls this after drawing, when their pixels are no longer
    // being read.
    while (cacheBytes_ > kCacheBytes && !cache_.empty()) {
        auto oldest = std::min_element(cache_.begin(), cache_.end(), [](const auto& a, const auto& b) {
            return a.second.lastFrame < b.second.lastFrame;
        });
        cacheBytes_ -= oldest->second.image.pixels.size() * sizeof(uint32_t);
        cache_.erase(oldest);
    }
}

// Flips y like the drawing code. The extra 1 is there because design y from 0 up to one pixel
// belongs to the last row: with height 720 and no bar, y = 0 reads row 719.
Color4B SoftwareRenderer::getPixel(const Vec2& designPoint) const {
    const Viewport& v = viewport_;
    int x = v.left + static_cast<int>(std::floor(designPoint.x * v.scale));
    int y = v.top + v.height - 1 - static_cast<int>(std::floor(designPoint.y * v.scale));
    return frame_.getPixel(x, y);
}

}  // namespace engine
