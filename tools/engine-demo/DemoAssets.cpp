// SPDX-License-Identifier: MIT
#include "DemoAssets.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/Texture.h"

namespace demo {

namespace {

using engine::Image;

// Draws the demo's pictures in memory and saves them as PNG files. paint asks a shape function
// about sample points and blends the result into premultiplied ARGB pixels, while the shape
// functions know only their own box with its origin at the top left. writeDemoAssets builds the
// card sheet, the table and the buttons from these and writes them to a given folder.
// PrivateFolder can supply that folder, and has to outlive each use of the files because its
// destructor deletes them.
uint32_t argb(int r, int g, int b, int a = 255) {
    // Colours are stored multiplied by their alpha, rounded down: 200 at alpha 127 becomes 200 *
    // 127 / 255 = 99.
    auto p = [a](int c) { return static_cast<uint32_t>(c * a / 255); };
    return (static_cast<uint32_t>(a) << 24) | (p(r) << 16) | (p(g) << 8) | p(b);
}

// Paints a shape given as "is this point inside", with 4 x 4 samples per pixel for smooth edges.
void paint(Image& image, int x0, int y0, int w, int h, int r, int g, int b,
           const std::function<bool(float, float)>& inside) {
    // The loops are clipped to the image, but samples are still measured from x0 and y0, so a
    // shape that overlaps an edge is cut off and not shifted.
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // The samples lie at 0.125, 0.375, 0.625 and 0.875 of the pixel in each
                    // direction, so none falls on its border.
                    if (inside(static_cast<float>(x - x0) + (static_cast<float>(sx) + 0.5f) / 4,
                               static_cast<float>(y - y0) + (static_cast<float>(sy) + 0.5f) / 4)) {
                        ++hits;
                    }
                }
            }
            if (hits == 0) continue;
            // Coverage becomes alpha: all 16 samples give 255, 8 of them give 127.
            int a = hits * 255 / 16;
            uint32_t src = argb(r, g, b, a);
            uint32_t& dst = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            uint32_t ia = 255 - static_cast<uint32_t>(a);
            auto ch = [&](int shift) {
                // The source is already multiplied by its alpha, so only the old pixel is scaled.
                // Alpha 127 over an opaque pixel gives 127 + 255 * 128 / 255 = 255, still opaque.
                // The cap keeps a channel from spilling into the next one.
                return std::min<uint32_t>(255, ((src >> shift) & 0xFF) + ((dst >> shift) & 0xFF) * ia / 255)
                       << shift;
            };
            dst = ch(24) | ch(16) | ch(8) | ch(0);
        }
    }
}

bool inRoundedRect(float x, float y, float w, float h, float radius) {
    // Finds the nearest point of the inner rectangle that is left after taking the radius off each
    // side; the shape is all that lies within the radius of it. Width and height must be at least
    // twice the radius, as std::clamp needs ordered limits.
    float cx = std::clamp(x, radius, w - radius);
    float cy = std::clamp(y, radius, h - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && x >= 0 && y >= 0 && x <= w &&
           y <= h;
}

bool inCircle(float x, float y, float cx, float cy, float radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Suit shapes in a box of side s, top-left origin.
bool diamond(float x, float y, float s) {
    // The two distances from the centre are weighed by the half axes and added, which gives
    // straight edges: in a box of 64 the tips are about 24 sideways and 32 up and down.
    return std::fabs(x - s / 2) / (s * 0.38f) + std::fabs(y - s / 2) / (s * 0.5f) <= 1;
}

// Two circles form the lobes, and below them a triangle narrows to a point at 0.92 of the height,
// as y grows downwards.
bool heart(float x, float y, float s) {
    return inCircle(x, y, s * 0.3f, s * 0.35f, s * 0.22f) || inCircle(x, y, s * 0.7f, s * 0.35f, s * 0.22f) ||
           (y >= s * 0.38f && y <= s * 0.92f && std::fabs(x - s / 2) <= (s * 0.92f - y) * 0.83f);
}

// The triangle widens from a point at 0.08 down to the two circles, and the stem from a half width
// of 0.0175 to 0.14 of the box.
bool spade(float x, float y, float s) {
    bool body = inCircle(x, y, s * 0.3f, s * 0.6f, s * 0.2f) ||
                inCircle(x, y, s * 0.7f, s * 0.6f, s * 0.2f) ||
                (y >= s * 0.08f && y <= s * 0.6f && std::fabs(x - s / 2) <= (y - s * 0.08f) * 0.8f);
    bool stem = y >= s * 0.6f && y <= s * 0.95f && std::fabs(x - s / 2) <= (y - s * 0.55f) * 0.35f;
    return body || stem;
}

bool club(float x, float y, float s) {
    bool leaves = inCircle(x, y, s * 0.5f, s * 0.28f, s * 0.19f) ||
                  inCircle(x, y, s * 0.28f, s * 0.58f, s * 0.19f) ||
                  inCircle(x, y, s * 0.72f, s * 0.58f, s * 0.19f);
    bool stem = y >= s * 0.5f && y <= s * 0.95f && std::fabs(x - s / 2) <= (y - s * 0.45f) * 0.3f;
    return leaves || stem;
}

}  // namespace

std::unique_ptr<PrivateFolder> PrivateFolder::create(const std::string& prefix, std::string* error) {
    // Returning nullptr lets each failure become an empty unique_ptr in one statement; the caller
    // may pass no error string.
    auto fail = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return nullptr;
    };
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        const char* named = std::getenv("TMPDIR");
        return fail("the temporary folder " + std::string(named != nullptr ? named : "") +
                    " cannot be used (" + ec.message() + "); set TMPDIR to a folder that exists");
    }
    // mkdtemp needs a writable name ending in six X and replaces them in place, so afterwards the
    // pattern is the real path.
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return fail("cannot make a folder in " + base.string() + " (" + std::strerror(errno) + ")");
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<PrivateFolder>(new PrivateFolder(pattern));
}

PrivateFolder::~PrivateFolder() {
    std::error_code ec;
    // The error code overload reports failure without throwing a filesystem error from the
    // destructor; whatever cannot be deleted is left behind.
    std::filesystem::remove_all(path_, ec);
}

bool writeDemoAssets(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    auto path = [&dir](const char* name) { return (std::filesystem::path(dir) / name).string(); };

    // Card sheet.
    Image sheet(kCardWidth * 4, kCardHeight);
    using Suit = bool (*)(float, float, float);
    // This order fixes the columns of the sheet and has to agree with the one given in the header;
    // the test for red below relies on it too.
    const Suit suits[4] = {diamond, club, heart, spade};
    for (int i = 0; i < 4; ++i) {
        int x0 = i * kCardWidth;
        float w = kCardWidth;
        float h = kCardHeight;
        paint(sheet, x0, 0, kCardWidth, kCardHeight, 150, 150, 160,
              [=](float x, float y) { return inRoundedRect(x, y, w, h, 9); });
        // Painted over the grey shape and inset by 2 on each side, so a grey rim of 2 pixels
        // remains; the radius shrinks from 9 to 7 to match.
        paint(sheet, x0, 0, kCardWidth, kCardHeight, 252, 252, 248,
              [=](float x, float y) { return inRoundedRect(x - 2, y - 2, w - 4, h - 4, 7); });
        bool red = i == 0 || i == 2;
        int size = 64;
        Suit suit = suits[i];
        paint(sheet, x0 + (kCardWidth - size) / 2, (kCardHeight - size) / 2, size, size, red ? 214 : 30,
              red ? 40 : 30, red ? 40 : 36,
              [=](float x, float y) { return suit(x, y, static_cast<float>(size)); });
        int small = 20;
        paint(sheet, x0 + 8, 8, small, small, red ? 214 : 30, red ? 40 : 30, red ? 40 : 36,
              [=](float x, float y) { return suit(x, y, static_cast<float>(small)); });
    }

    // Table: a green felt with a soft light in the middle.
    Image table(1280, 720);
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            float dx = (static_cast<float>(x) - 640) / 640;
            float dy = (static_cast<float>(y) - 360) / 360;
            // Full light in the centre falls to 1 - 0.35 * 2 = 0.3 in the corners, turning the
            // green of 110 into about 33.
            float light = std::clamp(1.0f - 0.35f * (dx * dx + dy * dy), 0.0f, 1.0f);
            table.pixels[static_cast<std::size_t>(y) * 1280 + x] = argb(
                static_cast<int>(20 * light), static_cast<int>(110 * light), static_cast<int>(60 * light));
        }
    }

    // Buttons.
    auto button = [](int r, int g, int b) {
        Image image(160, 56);
        paint(image, 0, 0, 160, 56, r, g, b,
              [](float x, float y) { return inRoundedRect(x, y, 160, 56, 18); });
        return image;
    };
    // The chain stops at the first file that fails, so a false result can leave earlier images in
    // the folder.
    return sheet.savePng(path("sheet.png")) && table.savePng(path("table.png")) &&
           button(40, 110, 230).savePng(path("button.png")) &&
           button(20, 70, 170).savePng(path("button_down.png")) &&
           button(120, 120, 130).savePng(path("button_off.png"));
}

}  // namespace demo
