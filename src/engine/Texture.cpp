// SPDX-License-Identifier: MIT
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

// ---- Reading an image file

enum class Format { Png, Jpeg, Bmp };

uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t le16(const uint8_t* p) { return (uint32_t{p[1]} << 8) | p[0]; }
uint32_t le32(const uint8_t* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// The size a JPEG says it has: the first frame header (SOF0 to SOF15, but not DHT, JPG or DAC),
// found by walking the marker segments before the image data.
bool jpegSize(const std::vector<uint8_t>& data, long long& width, long long& height) {
    std::size_t pos = 2;
    while (pos + 4 <= data.size()) {
        if (data[pos] != 0xFF) return false;
        uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        pos += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;                  // image data before a frame
        uint32_t length = be16(&data[pos]);
        if (length < 2) return false;
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || pos + 7 > data.size()) return false;
            height = be16(&data[pos + 3]);
            width = be16(&data[pos + 5]);
            return true;
        }
        pos += length;
    }
    return false;
}

// The format and the size in pixels an image file says it has, read from its header before any
// decoding, so that a small file claiming a huge size is refused before the decoder allocates it.
bool readHeader(const std::vector<uint8_t>& data, Format& format, long long& width, long long& height,
                std::string& problem) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() >= 8 && std::memcmp(data.data(), kPng, 8) == 0) {
        format = Format::Png;
        // The first chunk is always IHDR: length, type, width, height.
        if (data.size() < 24 || std::memcmp(&data[12], "IHDR", 4) != 0) {
            problem = "a PNG file without its header";
            return false;
        }
        width = be32(&data[16]);
        height = be32(&data[20]);
        return true;
    }
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        format = Format::Jpeg;
        if (!jpegSize(data, width, height)) {
            problem = "a JPEG file without a readable frame header";
            return false;
        }
        return true;
    }
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        format = Format::Bmp;
        if (data.size() < 26) {
            problem = "a BMP file without its header";
            return false;
        }
        if (le32(&data[14]) == 12) {  // the old OS/2 header: 16-bit sizes
            width = le16(&data[18]);
            height = le16(&data[20]);
        } else {
            // Signed 32-bit; a negative height means rows from the top.
            width = static_cast<int32_t>(le32(&data[18]));
            height = static_cast<int32_t>(le32(&data[22]));
            if (width < 0) width = -width;
            if (height < 0) height = -height;
        }
        return true;
    }
    problem = "not a PNG, JPEG or BMP image";
    return false;
}

// The whole file, when it is a regular file of at most `limit` bytes. Opened without blocking, so
// that a pipe in place of an image cannot hang the loader.
bool readImageFile(const std::string& path, std::size_t limit, std::vector<uint8_t>& data,
                   std::string& problem) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = S_ISDIR(st.st_mode) ? "a directory, not an image" : "not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        problem = "the file is larger than any image of the largest allowed size";
        ::close(fd);
        return false;
    }
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = std::strerror(errno);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    data.resize(done);  // a file that shrank meanwhile is checked as it is now
    return problem.empty();
}

// ---- Writing a PNG

// An SDL stream that writes to a file descriptor and keeps the first error, so that a full disk
// is reported with its reason instead of hidden in a buffer.
struct FdStream {
    int fd = -1;
    int error = 0;
};

size_t SDLCALL fdWrite(SDL_RWops* rw, const void* bytes, size_t size, size_t count) {
    auto* stream = static_cast<FdStream*>(rw->hidden.unknown.data1);
    if (stream->error != 0 || size == 0) return 0;
    const auto* p = static_cast<const uint8_t*>(bytes);
    std::size_t total = size * count;
    std::size_t done = 0;
    while (done < total) {
        ssize_t n = ::write(stream->fd, p + done, total - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            stream->error = n < 0 ? errno : EIO;
            return done / size;
        }
        done += static_cast<std::size_t>(n);
    }
    return count;
}

size_t SDLCALL fdRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
Sint64 SDLCALL fdSize(SDL_RWops*) { return -1; }
Sint64 SDLCALL fdSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* stream = static_cast<FdStream*>(rw->hidden.unknown.data1);
    int how = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return ::lseek(stream->fd, static_cast<off_t>(offset), how);
}
int SDLCALL fdClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);  // the descriptor is closed by its owner
    return 0;
}

}  // namespace

Image::Image(int w, int h, uint32_t fill)
    : width(w),
      height(h),
      pixels(w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) : 0, fill) {}

Image Image::load(const std::string& path, std::string* error) {
    auto fail = [error](const std::string& problem) {
        if (error != nullptr) *error = problem;
        return Image();
    };
    // No file of an allowed image is larger than its pixels stored plainly (BMP), plus headers.
    const std::size_t limit = std::size_t{kMaxSide} * kMaxSide * 4 + (std::size_t{1} << 20);
    std::vector<uint8_t> data;
    std::string problem;
    if (!readImageFile(path, limit, data, problem)) return fail(problem);
    Format format = Format::Png;
    long long width = 0;
    long long height = 0;
    if (!readHeader(data, format, width, height, problem)) return fail(problem);
    if (width <= 0 || height <= 0) return fail("the image has no pixels");
    if (width > kMaxSide || height > kMaxSide) {
        return fail("the image is " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, more than " + std::to_string(kMaxSide) + " on a side");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (rw == nullptr) return fail(SDL_GetError());
    // The decoder of the format the header shows, not whichever one the contents happen to suit.
    SDL_Surface* surface = format == Format::Png    ? IMG_LoadPNG_RW(rw)
                           : format == Format::Jpeg ? IMG_LoadJPG_RW(rw)
                                                    : IMG_LoadBMP_RW(rw);
    SDL_RWclose(rw);
    if (surface == nullptr) return fail(IMG_GetError());
    if (surface->w > kMaxSide || surface->h > kMaxSide) {  // the decoder read another size
        SDL_FreeSurface(surface);
        return fail("the image is larger than its header says");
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
    auto fail = [&path](const std::string& why) {
        std::fprintf(stderr, "engine: cannot write %s: %s\n", path.c_str(), why.c_str());
        return false;
    };
    if (empty()) return fail("the image is empty");

    // A regular file (or none yet) is replaced whole: the PNG goes to a temporary file beside it
    // that is renamed over it, so a failed write leaves the old file and never an empty one. A link
    // keeps its link. A device or a pipe (/dev/stdout) is written in place.
    std::string target = path;
    bool inPlace = false;
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail("it is a directory");
        if (S_ISREG(st.st_mode)) {
            mode = st.st_mode & 07777;
            std::error_code ec;
            if (std::filesystem::is_symlink(path, ec)) target = std::filesystem::canonical(path, ec).string();
            if (ec) target = path;
        } else {
            inPlace = true;
        }
    }
    std::string temp;
    int fd = -1;
    if (inPlace) {
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else {
        std::filesystem::path where(target);
        // Appended piece by piece: GCC 12 at -O2 sees a false overlap in `"." + std::string`.
        std::string name = ".";
        name += where.filename().string();
        name += ".tmp-XXXXXX";
        temp = (where.parent_path() / name).string();
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd >= 0 && ::fchmod(fd, mode) != 0) {
            int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return fail(std::strerror(error));
        }
    }
    if (fd < 0) return fail(std::strerror(errno));

    std::string problem;
    SDL_Surface* surface = toSurface();
    FdStream stream{fd, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (surface == nullptr || rw == nullptr) {
        problem = SDL_GetError();
        if (rw != nullptr) SDL_FreeRW(rw);
    } else {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &stream;
        rw->size = fdSize;
        rw->seek = fdSeek;
        rw->read = fdRead;
        rw->write = fdWrite;
        rw->close = fdClose;
        int rc = IMG_SavePNG_RW(surface, rw, 1);
        if (stream.error != 0) {
            problem = std::strerror(stream.error);
        } else if (rc != 0) {
            problem = IMG_GetError();
        }
    }
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    if (problem.empty() && !inPlace && std::rename(temp.c_str(), target.c_str()) != 0) {
        problem = std::strerror(errno);
    }
    if (!problem.empty()) {
        if (!inPlace) ::unlink(temp.c_str());
        return fail(problem);
    }
    return true;
}

// ---- Texture

Texture* Texture::createFromFile(const std::string& path) {
    std::string error;
    Image image = Image::load(path, &error);
    if (image.empty()) {
        std::fprintf(stderr, "engine: cannot load image \"%s\": %s\n", path.c_str(), error.c_str());
        return nullptr;
    }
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

Texture* TextureCache::getTexture(const std::string& name) {
    // Kept by the name it is found under, so a language's own image and the common one never mix.
    const std::string file = FileUtils::getInstance().variantName(name);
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
