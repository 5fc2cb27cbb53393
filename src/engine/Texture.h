// SPDX-License-Identifier: MIT
// Images in memory, textures shared by sprites, and the cache that loads each image file once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Pixels as 0xAARRGGBB words with the colour premultiplied by alpha, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int w, int h, uint32_t fill = 0);
    bool empty() const { return width <= 0 || height <= 0; }

    // The largest width or height an image file may have.
    static constexpr int kMaxSide = 8192;

    // Decodes a PNG, JPEG or BMP file. Its size is read from its header first: an image over
    // `kMaxSide` pixels on a side is refused before it is decoded. Only a regular file is read. An
    // unreadable, broken or refused file gives an empty image and the reason in `error`.
    static Image load(const std::string& path, std::string* error);
    // For each row, whether every pixel of it is fully opaque (so it can be copied, not blended).
    std::vector<uint8_t> opaqueRows() const;
    // Copies any SDL surface, converting and premultiplying.
    static Image fromSurface(SDL_Surface* surface);
    // A new SDL surface with straight alpha; the caller frees it.
    SDL_Surface* toSurface() const;
    // Writes a PNG through a temporary file in the same folder renamed over `path` (a device or a
    // pipe is written in place). False, with the path and the reason on standard error, when any
    // step fails; the old file is then left as it was.
    bool savePng(const std::string& path) const;
    // The colour at a pixel with straight alpha; transparent black outside the image.
    Color4B getPixel(int x, int y) const;
};

class Texture : public Ref {
  public:
    static Texture* createFromFile(const std::string& path);
    static Texture* createFromImage(Image image);
    bool init(Image image);
    ~Texture() override;

    int getWidth() const { return image_.width; }
    int getHeight() const { return image_.height; }
    Size getSize() const { return {static_cast<float>(image_.width), static_cast<float>(image_.height)}; }
    const Image& getImage() const { return image_; }
    // Unique for the life of the process, unlike the address.
    uint64_t getId() const { return id_; }
    const std::vector<uint8_t>& getOpaqueRows() const { return opaqueRows_; }

    // The copy a hardware renderer keeps of this texture; valid while `owner` lives.
    struct DeviceCopy {
        std::weak_ptr<void> owner;
        SDL_Texture* texture = nullptr;
    };
    DeviceCopy& getDeviceCopy() const { return device_; }

  private:
    Image image_;
    std::vector<uint8_t> opaqueRows_;
    uint64_t id_ = 0;
    mutable DeviceCopy device_;
};

// Loads each image file once (through the asset search path) and keeps it. A missing file is
// reported once on standard error and gives null.
class TextureCache {
  public:
    static TextureCache& getInstance();

    Texture* getTexture(const std::string& file);
    void removeAll();
    std::size_t getCount() const { return textures_.size(); }

  private:
    std::unordered_map<std::string, Texture*> textures_;
    std::unordered_set<std::string> missing_;
};

}  // namespace engine
