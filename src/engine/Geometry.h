// SPDX-License-Identifier: MIT
// Points, sizes, rectangles, colours and the scale-and-translate transforms of the node tree.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Holds positions, extents, colours and placements as small values that own no memory and share no
// state. Rect combines a Vec2 origin with a Size and works out its edges on demand, and Transform
// carries both points and rectangles from one space to another. Transforms are chained with the
// outer one on the left, and a caller checks isInvertible before mapping back with inverse.
// Equality is exact, so floats that differ only by rounding compare unequal.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    // Uses hypot so that squaring large differences cannot overflow on the way: (0, 0) to (3, 4)
    // gives 5.
    float distance(const Vec2& o) const { return std::hypot(x - o.x, y - o.y); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// The origin is the corner with the smallest x and y, which holds only while the size is not
// negative. With a negative width the maximum lies below the minimum and containsPoint is false
// for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // All four edges count as inside, so a point on the shared edge of two neighbouring rectangles
    // is in both.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates it. Touching is enough: x from 0 to 10 meets x
    // from 10 to 15, since 10 < 10 is false.
    constexpr bool intersectsRect(const Rect& o) const {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// Distances from the edges of an image to its stretchable centre (nine-slice sprites).
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }

    // Only declared here, because the struct is still incomplete inside its own body; the values
    // follow below it.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B GRAY;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

// Starts as opaque black, unlike Color3B, which starts as white.
struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// A node's placement: scale then translate (the tree has no rotation or skew).
struct Transform {
    float sx = 1;
    float sy = 1;
    float tx = 0;
    float ty = 0;

    constexpr Vec2 apply(const Vec2& p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    // This transform applied after `inner`.
    constexpr Transform operator*(const Transform& inner) const {
        // Expands sx * (inner.sx * p + inner.tx) + tx. With outer scale 2 and shift 10, inner
        // scale 3 and shift 1, the result is scale 6 and shift 12, so 1 goes to 18 either way.
        return {sx * inner.sx, sy * inner.sy, sx * inner.tx + tx, sy * inner.ty + ty};
    }
    constexpr bool isInvertible() const { return sx != 0 && sy != 0; }
    // Solves q = p * s + t for p and divides by the scale unchecked. Scale 2 and shift 10 give
    // scale 0.5 and shift -5, which takes 16 back to 3.
    constexpr Transform inverse() const { return {1 / sx, 1 / sy, -tx / sx, -ty / sy}; }
    // Maps two opposite corners and sorts them again, since a negative scale swaps them. With sx =
    // -1, x from 2 to 5 becomes -2 and -5, giving origin -5 and width 3.
    Rect apply(const Rect& r) const {
        Vec2 a = apply(r.origin);
        Vec2 b = apply(Vec2(r.getMaxX(), r.getMaxY()));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
};

}  // namespace engine
