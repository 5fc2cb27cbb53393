#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "engine/FileUtils.h"

namespace engine {

namespace {

uint64_t nextTextureId = 0;

inline uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto mul = [a](uint8_t c) {
        unsigned v = unsigned{c} * a + 128;
        return (v + (v >> 8)) >> 8;
    };
    return (uint32_t{a} << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

}  // namespace

Image::Image(int w, int h, uint32_t fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0), fill) {}

Image Image::load(const std::string& path, std::string* error) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) {
        if (error != nullptr) *error = IMG_GetError();
        return {};
    }
    Image image = fromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

Image Image::fromSurface(SDL_Surface* surface) {
    if (surface == nullptr) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return {};
    Image image(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * argb->pitch);
        uint32_t* out = &image.pixels[static_cast<std::size_t>(y) * image.width];
        for (int x = 0; x < argb->w; ++x) {
            uint32_t p = row[x];
            out[x] = premultiply(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                 static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24));
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
    auto a = static_cast<uint8_t>(p >> 24);
    if (a == 0) return {0, 0, 0, 0};
    auto un = [a](uint32_t c) { return static_cast<uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
    return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), a};
}

std::vector<uint8_t> Image::opaqueRows() const {
    std::vector<uint8_t> rows(static_cast<std::size_t>(std::max(height, 0)), 1);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = &pixels[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 255) {
                rows[static_cast<std::size_t>(y)] = 0;
                break;
            }
        }
    }
    return rows;
}

SDL_Surface* Image::toSurface() const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < width; ++x) {
            Color4B c = getPixel(x, y);
            row[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) return false;
    SDL_Surface* surface = toSurface();
    if (surface == nullptr) return false;
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) std::fprintf(stderr, "engine: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return rc == 0;
}

// ---- Texture

Texture* Texture::createFromFile(const std::string& path) {
    std::string error;
    Image image = Image::load(path, &error);
    if (image.empty()) return nullptr;
    return createFromImage(std::move(image));
}

Texture* Texture::createFromImage(Image image) { return createAutoreleased<Texture>(std::move(image)); }

bool Texture::init(Image image) {
    image_ = std::move(image);
    opaqueRows_ = image_.opaqueRows();
    id_ = ++nextTextureId;
    return true;
}

Texture::~Texture() {
    // A device copy is freed only while its renderer lives; the renderer frees the rest itself.
    if (device_.texture != nullptr && device_.owner.lock()) SDL_DestroyTexture(device_.texture);
}

// ---- TextureCache

TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::getTexture(const std::string& file) {
    auto found = textures_.find(file);
    if (found != textures_.end()) return found->second;
    if (missing_.count(file) != 0) return nullptr;
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    std::string error = "no such file in the asset search path";
    Image image;
    if (!path.empty()) image = Image::load(path, &error);
    if (image.empty()) {
        std::fprintf(stderr, "engine: cannot load image \"%s\": %s\n", file.c_str(), error.c_str());
        missing_.insert(file);
        return nullptr;
    }
    Texture* texture = Texture::createFromImage(std::move(image));
    texture->retain();
    textures_[file] = texture;
    return texture;
}

void TextureCache::removeAll() {
    for (auto& [file, texture] : textures_) texture->release();
    textures_.clear();
    missing_.clear();
}

}  // namespace engine
