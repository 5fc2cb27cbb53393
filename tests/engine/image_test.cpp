// SPDX-License-Identifier: MIT
// Image files from outside: the size in the header is checked before any decoding, and a PNG that
// cannot be written is reported as a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include "EngineFixture.h"

namespace {

using commontest::TempDir;
using engine::Image;

using Bytes = std::string;

// Most significant byte first, as PNG stores its numbers: 8193 is 0x2001 and becomes 00 00 20 01.
void put32be(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}
// Two bytes, high one first, for JPEG sizes: 9000 is 0x2328 and becomes 23 28. Bits above the
// lowest 16 are lost, so values must stay within 65535.
void put16be(Bytes& out, uint32_t v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}
// Least significant byte first, as BMP stores its numbers: 54 becomes 36 00 00 00.
void put32le(Bytes& out, uint32_t v) {
    for (int shift = 0; shift <= 24; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. With correct checksums,
// the headers made here can only be refused for the sizes they claim.
uint32_t crc32(const Bytes& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // Goes through uint8_t because char may be signed: a byte such as 0x89 would otherwise
        // spread ones over the upper 24 bits.
        crc ^= static_cast<uint8_t>(c);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied only when a one is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers type and data. A chunk therefore
// takes 12 bytes more than its data, and IEND with no data is exactly 12.
void chunk(Bytes& out, const char* type, const Bytes& data) {
    put32be(out, static_cast<uint32_t>(data.size()));
    Bytes typed = std::string(type) + data;
    out += typed;
    put32be(out, crc32(typed));
}

// A well-formed PNG header claiming `width` x `height` RGBA pixels, with a few bytes of image data
// that could never fill it: 74 bytes in all.
Bytes pngClaiming(uint32_t width, uint32_t height) {
    Bytes png("\x89PNG\r\n\x1a\n", 8);
    Bytes header;
    put32be(header, width);
    put32be(header, height);
    // The explicit length is needed: the literal contains zero bytes, and a plain C string would
    // end after the second byte.
    header += Bytes("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, not interlaced
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", Bytes("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01\x00\x00\x00\x00\x00\x00\x00", 17));
    chunk(png, "IEND", "");
    // 8 bytes of signature, 25 for IHDR, 29 for IDAT and 12 for IEND make the 74.
    return png;
}

Bytes jpegClaiming(uint32_t width, uint32_t height) {
    Bytes jpeg("\xFF\xD8", 2);
    jpeg += Bytes("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);  // APP0
    // The segment length 0x11 is 17 and counts itself: 2 for the length, 1 for the precision, 4
    // for the size and the 10 component bytes below.
    jpeg += Bytes("\xFF\xC0\x00\x11\x08", 5);                                           // SOF0
    // JPEG puts the height before the width, the reverse of PNG.
    put16be(jpeg, height);
    put16be(jpeg, width);
    jpeg += Bytes("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    jpeg += Bytes("\xFF\xD9", 2);
    return jpeg;
}

Bytes bmpClaiming(uint32_t width, uint32_t height) {
    Bytes bmp("BM", 2);
    // File size and pixel offset are both 54, the 14-byte file header plus the 40-byte info
    // header, so the file holds no pixels at all.
    put32le(bmp, 54);
    put32le(bmp, 0);
    put32le(bmp, 54);
    put32le(bmp, 40);
    put32le(bmp, width);
    // BMP reads this field as a signed int, where a negative height means rows stored from the top
    // down. Callers pass such heights cast to uint32_t.
    put32le(bmp, height);
    bmp += Bytes("\x01\x00\x20\x00", 4);  // one plane, 32 bits
    bmp += Bytes(24, '\0');
    return bmp;
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A set of bare names, so the order in which the system lists the folder does not affect
// comparisons.
std::set<std::string> folderEntries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct BadImage {
    const char* what;
    Bytes bytes;
    const char* reason;  // words of the error
};

TEST(ImageLoadTest, TheSizeInTheHeaderIsCheckedBeforeDecoding) {
    const Bytes huge = pngClaiming(65535, 65535);
    ASSERT_EQ(huge.size(), 74u);
    const std::vector<BadImage> cases = {
        {"a 74-byte PNG claiming 65535 x 65535", huge, "65535 x 65535 pixels, more than 8192 on a side"},
        {"a PNG one pixel too wide", pngClaiming(8193, 1), "8193 x 1 pixels"},
        {"a PNG one pixel too high", pngClaiming(1, 8193), "1 x 8193 pixels"},
        {"a PNG claiming 2^32 - 1 pixels wide", pngClaiming(0xFFFFFFFFu, 1), "4294967295 x 1"},
        {"a PNG of no pixels", pngClaiming(0, 5), "no pixels"},
        {"a PNG cut in its header", huge.substr(0, 20), "header"},
        {"a JPEG claiming 9000 x 9000", jpegClaiming(9000, 9000), "9000 x 9000 pixels"},
        {"a JPEG without a frame", Bytes("\xFF\xD8\xFF\xD9", 4), "frame header"},
        {"a JPEG whose segment runs off the end", Bytes("\xFF\xD8\xFF\xE0\xFF\xFF", 6), "frame header"},
        {"a BMP claiming 10000 x -10000", bmpClaiming(10000, static_cast<uint32_t>(-10000)),
         "10000 x 10000 pixels"},
        {"a BMP of the smallest int high", bmpClaiming(4, 0x80000000u), "4 x 2147483648 pixels"},
        {"text", "just some words", "not a PNG, JPEG or BMP image"},
        {"an empty file", "", "not a PNG, JPEG or BMP image"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        writeBytes(dir.file("image"), c.bytes);
        std::string error;
        Image image = Image::load(dir.file("image"), &error);
        EXPECT_TRUE(image.empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(Image::load(dir.path(), &error).empty());
    EXPECT_NE(error.find("directory"), std::string::npos) << error;
    EXPECT_TRUE(Image::load(dir.file("absent.png"), &error).empty());
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(ImageLoadTest, RealImagesAtTheLimitLoadAndOneMoreIsRefused) {
    TempDir dir;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Image(Image::kMaxSide, 2, 0xFF102030u).savePng(dir.file("widest.png")));
    ASSERT_TRUE(Image(2, Image::kMaxSide + 1, 0xFF102030u).savePng(dir.file("too-high.png")));
    testing::internal::GetCapturedStderr();
    std::string error;
    Image widest = Image::load(dir.file("widest.png"), &error);
    EXPECT_EQ(widest.width, Image::kMaxSide) << error;
    EXPECT_EQ(widest.getPixel(Image::kMaxSide - 1, 1).g, 0x20);
    EXPECT_TRUE(Image::load(dir.file("too-high.png"), &error).empty());
    EXPECT_NE(error.find("2 x 8193 pixels"), std::string::npos) << error;
}

class ImageSpriteTest : public enginetest::EngineTest {};

TEST_F(ImageSpriteTest, AnOversizedImageLeavesTheSpriteEmptyWithAWarning) {
    writeBytes(assets_.file("huge.png"), pngClaiming(65535, 65535));
    testing::internal::CaptureStderr();
    engine::Sprite* sprite = engine::Sprite::create("huge.png");
    engine::Texture* texture = engine::Texture::createFromFile(assets_.file("huge.png"));
    std::string warnings = testing::internal::GetCapturedStderr();
    // Either outcome is accepted, no sprite or an empty one; an empty one must also get through a
    // frame.
    if (sprite != nullptr) {
        runScene()->addChild(sprite);
        EXPECT_EQ(sprite->getContentSize().width, 0);
        app_.step(1.0f / 60);
    }
    EXPECT_EQ(texture, nullptr);
    EXPECT_NE(warnings.find("huge.png"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("more than 8192 on a side"), std::string::npos) << warnings;
}

// ---- Writing

TEST(ImageSaveTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("frame.png");
    ASSERT_TRUE(Image(3, 2, 0xFF0000FFu).savePng(path));
    ASSERT_TRUE(Image(5, 4, 0xFF00FF00u).savePng(path));
    Image back = Image::load(path, nullptr);
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.getPixel(4, 3).g, 255);
    EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{"frame.png"}));

    // A link keeps its link; the file it names is written.
    std::filesystem::create_symlink("frame.png", dir.file("link.png"));
    ASSERT_TRUE(Image(7, 1, 0xFFFF0000u).savePng(dir.file("link.png")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.png")));
    EXPECT_EQ(Image::load(path, nullptr).width, 7);
    EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{"frame.png", "link.png"}));
}

struct FailedWrite {
    const char* what;
    std::string path;
    const char* reason;
};

TEST(ImageSaveTest, AFailedWriteIsAFailureWithTheReason) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder.png"));
    const std::vector<FailedWrite> cases = {
        {"a full device", "/dev/full", "No space left on device"},
        {"a missing folder", dir.file("missing/frame.png"), "No such file or directory"},
        {"a folder in the way", dir.file("folder.png"), "directory"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Image(64, 64, 0xFF808080u).savePng(c.path)) << c.what;
        std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find(c.path), std::string::npos) << c.what << ": " << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << c.what << ": " << warning;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.png")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder.png")));
    EXPECT_EQ(folderEntries(dir.path()), (std::set<std::string>{"folder.png"}));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(Image().savePng(dir.file("empty.png")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("empty"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

}  // namespace
