// SPDX-License-Identifier: MIT
// Checks the built asset tree against assets/manifest.txt: every image has its stated pixel size, every
// sound is a real MP3, the word table is a property-list dictionary holding every key, every page is a
// whole HTML document with a title, and the card sheet has its faces where the table cuts them out.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/AssetManifest.h"

namespace shengji_assets {
// Names the asset in test output instead of dumping its bytes.
void PrintTo(const AssetEntry& e, std::ostream* os) { *os << e.path; }
}  // namespace shengji_assets

namespace fs = std::filesystem;
using shengji_assets::AssetEntry;
using shengji_assets::AssetKind;
using shengji_assets::Manifest;

namespace {

// Both paths come from macros that the build has to define. Asset paths in the manifest are
// relative to the first.
const std::string kAssetDir = SHENGJI_ASSET_DIR;
const std::string kManifest = SHENGJI_ASSET_MANIFEST;

// The list is parsed once, on the first call, and that one copy serves the manifest test and the
// four suite instantiations. A file that cannot be opened still gives a Manifest, with no entries
// and one error, so the failure shows up in IsReadableAndEveryPathAppearsOnce.
const Manifest& manifest() {
    static const Manifest m = shengji_assets::readManifest(kManifest);
    return m;
}

// Expects a path without a leading slash, as the manifest writes them.
std::string fullPath(const std::string& rel) { return kAssetDir + "/" + rel; }

// Returns at most `limit` bytes from the start of the file. The buffer is cut back to the count
// really read, so a short file gives fewer bytes and a missing one gives none. Callers tell both
// cases by the size.
std::vector<unsigned char> readBytes(const std::string& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 01 2C gives 256 + 44 = 300.
// Each shifted byte is widened to unsigned first, because a byte of 0x80 or more shifted by 24
// would not fit a signed int.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// GoogleTest takes only letters, digits and underscores in a parameter name, so "cards/card.png"
// becomes "cards_card_png". Names must also be unique within a suite, so two paths of one kind may
// not differ in punctuation alone.
std::string testName(const testing::TestParamInfo<AssetEntry>& info) {
    std::string name;
    for (char c : info.param.path) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// ---- the manifest itself ----

TEST(AssetManifest, IsReadableAndEveryPathAppearsOnce) {
    const Manifest& m = manifest();
    // Each unreadable line is reported as its own failure without stopping, so one run shows them
    // all.
    for (const auto& e : m.errors) ADD_FAILURE() << kManifest << ": " << e;
    // An empty list would leave the parameterised suites below with nothing to check.
    ASSERT_FALSE(m.entries.empty());
    std::set<std::string> seen;
    for (const auto& e : m.entries) EXPECT_TRUE(seen.insert(e.path).second) << "listed twice: " << e.path;
    EXPECT_TRUE(m.has("cards/card.png"));
    EXPECT_TRUE(m.has("fonts/strings.xml"));
}

// Of the eleven lines after the comment and the blank one... three are good and six are bad; the
// comment and the blank line count as neither.
TEST(AssetManifest, ParserRejectsMalformedLines) {
    std::istringstream in(
        "# comment\n\n"
        "image images/a.png 10 20\n"
        "image images/b.png 10\n"    // missing height
        "image images/c.png 0 5\n"   // empty image
        "sound sound/a.mp3 extra\n"  // trailing field
        "words fonts/strings.xml\n"  // no keys
        "movie intro.mp4\n"          // unknown kind
        "page docs/a.html extra\n"   // trailing field
        "words fonts/w.xml 1 2 3\n"
        "page docs/b.html\n");
    // Good entries keep their order in the text, so index 0 is a.png, 1 is w.xml and 2 is b.html.
    Manifest m = shengji_assets::parseManifest(in);
    ASSERT_EQ(m.entries.size(), 3u);
    EXPECT_EQ(m.entries[0].width, 10);
    EXPECT_EQ(m.entries[0].height, 20);
    // Keys stay text even when they look like numbers.
    EXPECT_EQ(m.entries[1].keys, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(m.entries[2].kind, AssetKind::Page);
    EXPECT_EQ(m.entries[2].path, "docs/b.html");
    EXPECT_EQ(m.errors.size(), 6u);
}

// ---- images ----

class ImageAsset : public testing::TestWithParam<AssetEntry> {};

TEST_P(ImageAsset, ExistsWithStatedSize) {
    const AssetEntry& e = GetParam();
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height. The picture itself is not decoded here.
    auto bytes = readBytes(fullPath(e.path), 24);
    ASSERT_EQ(bytes.size(), 24u) << "missing or truncated: " << fullPath(e.path);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_TRUE(std::equal(kSignature, kSignature + 8, bytes.begin())) << "not a PNG: " << e.path;
    // PNG requires IHDR to be the first chunk, which is what fixes the width at offset 16 and the
    // height at 20.
    ASSERT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR") << e.path;
    // The cast cannot wrap, since the parser accepts an image only with both sizes above zero.
    EXPECT_EQ(bigEndian32(&bytes[16]), static_cast<std::uint32_t>(e.width)) << e.path << " width";
    EXPECT_EQ(bigEndian32(&bytes[20]), static_cast<std::uint32_t>(e.height)) << e.path << " height";
}

INSTANTIATE_TEST_SUITE_P(Manifest, ImageAsset, testing::ValuesIn(manifest().ofKind(AssetKind::Image)),
                         testName);

// ---- sounds ----

class SoundAsset : public testing::TestWithParam<AssetEntry> {};

TEST_P(SoundAsset, IsANonEmptyMp3) {
#if !SHENGJI_SOUNDS_BUILT
    // The skip returns from the test, so nothing below runs when the macro is 0 or undefined.
    GTEST_SKIP() << "sounds are not built in this configuration";
#endif
    const std::string file = fullPath(GetParam().path);
    ASSERT_TRUE(fs::exists(file)) << "missing: " << file;
    // Only this much is searched, so a leading tag has to end inside the first 4096 bytes for the
    // checks below to find the audio.
    auto bytes = readBytes(file, 4096);
    ASSERT_GE(bytes.size(), 4u) << "empty: " << file;
    std::size_t frame = 0;
    // Moves `frame` past the tag. Size bytes 00 00 02 01 mean 2 * 128 + 1 = 257, so the audio
    // starts at 267. Without a tag it stays at 0.
    if (bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3' && bytes.size() >= 10) {
        // an ID3v2 tag: 10-byte header, then a 28-bit size of seven bits per byte
        frame = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 |
                      (bytes[9] & 0x7f));
    }
    // Two bytes are read at `frame`, so the second must exist too. This has to stop the test
    // before the indexing below.
    ASSERT_LT(frame + 1, bytes.size()) << "no audio after the tag: " << file;
    // An MPEG frame opens with eleven set bits: all of the first byte and the top three of the
    // second. FF FB passes, since FB & E0 is E0.
    EXPECT_EQ(bytes[frame], 0xff) << "no MPEG frame sync: " << file;
    EXPECT_EQ(bytes[frame + 1] & 0xe0, 0xe0) << "no MPEG frame sync: " << file;
    EXPECT_GT(fs::file_size(file), 1000u) << "too short to hold a sound: " << file;
}

INSTANTIATE_TEST_SUITE_P(Manifest, SoundAsset, testing::ValuesIn(manifest().ofKind(AssetKind::Sound)),
                         testName);

// ---- word table ----

class WordTable : public testing::TestWithParam<AssetEntry> {};

// Walks the dictionary once into a map, checking its shape on the way, then looks up the keys
// named on the manifest line. Further keys in the table are allowed as long as they are well
// formed.
TEST_P(WordTable, IsADictionaryWithEveryKey) {
    const AssetEntry& e = GetParam();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(fullPath(e.path).c_str());
    ASSERT_TRUE(parsed) << fullPath(e.path) << ": " << parsed.description();
    // A missing child in pugixml is an empty node whose own children are empty too, so the one
    // check below covers a missing <plist> as well as a missing <dict>.
    pugi::xml_node dict = doc.child("plist").child("dict");
    ASSERT_TRUE(dict) << "no <plist><dict> in " << e.path;
    ASSERT_FALSE(dict.next_sibling("dict")) << "more than one top-level dictionary";

    std::map<std::string, std::string> words;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // Takes whatever element follows, not the next <string>. Two keys in a row therefore fail
        // the name check instead of the first one borrowing the second one's word.
        pugi::xml_node value = key.next_sibling();
        ASSERT_TRUE(value) << "key " << key.text().get() << " has no value";
        EXPECT_STREQ(value.name(), "string") << "key " << key.text().get();
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // caught.
        EXPECT_TRUE(words.emplace(key.text().get(), value.text().get()).second)
            << "key listed twice: " << key.text().get();
    }
    for (const auto& k : e.keys) {
        auto it = words.find(k);
        ASSERT_NE(it, words.end()) << "missing key " << k;
        EXPECT_FALSE(it->second.empty()) << "empty word for key " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Manifest, WordTable, testing::ValuesIn(manifest().ofKind(AssetKind::Words)),
                         testName);

// ---- pages ----

class PageAsset : public testing::TestWithParam<AssetEntry> {};

// The start screen opens these in the browser: a page cut short or without its title is a fault.
TEST_P(PageAsset, IsAWholeHtmlDocumentWithATitle) {
    const AssetEntry& e = GetParam();
    std::ifstream in(fullPath(e.path), std::ios::binary);
    ASSERT_TRUE(in) << "missing: " << fullPath(e.path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    // rfind with position 0 can match only at the very start, so even a blank line or byte order
    // mark before the doctype fails. The comparison is case-sensitive.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << e.path;
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos) << e.path;
    std::size_t open = page.find("<title>");
    std::size_t close = page.find("</title>");
    ASSERT_NE(open, std::string::npos) << e.path;
    ASSERT_NE(close, std::string::npos) << e.path;
    // "<title>" is 7 characters long. With it at 40, an empty title puts "</title>" at 47, and 47
    // > 47 fails; a closing tag before the opening one fails too.
    EXPECT_GT(close, open + 7) << "empty title in " << e.path;
    EXPECT_NE(page.find("</html>"), std::string::npos) << "cut short: " << e.path;
}

INSTANTIATE_TEST_SUITE_P(Manifest, PageAsset, testing::ValuesIn(manifest().ofKind(AssetKind::Page)),
                         testName);

// ---- card sheet ----

struct Rgba {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    // Pixels lie row by row, four bytes each in the order R, G, B, A. In a sheet 1442 wide, (2, 1)
    // starts at byte (1442 + 2) * 4 = 5776. Neither coordinate is checked, so callers must stay
    // inside the picture.
    const unsigned char* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

bool loadRgba(const std::string& file, Rgba& out) {
    png_image image{};
    // libpng's simplified API wants a zeroed struct with the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    // Asking for RGBA here makes libpng convert whatever the file holds. It must come before
    // PNG_IMAGE_SIZE, which works out the buffer from the format.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which Rgba::at relies on.
    bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// The size of one cell in pixels. Fourteen columns and four rows make a sheet of 1442 by 544.
constexpr int kCellW = 103, kCellH = 136;

// Counts strongly red and dark opaque pixels in the top-left corner of a cell, where the rank and
// suit of a face are printed (the only part that shows in the fanned hand).
struct Corner {
    int red = 0, dark = 0;
};
// Looks at 25 by 44 = 1100 pixels. Red needs a red channel above 150 and dark one below 80, so no
// pixel counts as both, and a white background counts as neither.
Corner cornerInk(const Rgba& img, int col, int row) {
    Corner c;
    for (int y = 4; y < 48; ++y)
        for (int x = 3; x < 28; ++x) {
            const unsigned char* p = img.at(col * kCellW + x, row * kCellH + y);
            if (p[3] < 200) continue;
            if (p[0] > 150 && p[1] < 90 && p[2] < 90) ++c.red;
            if (p[0] < 80 && p[1] < 80 && p[2] < 80) ++c.dark;
        }
    return c;
}

class CardSheet : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests never
        // index an empty picture.
        ASSERT_TRUE(loadRgba(fullPath("cards/card.png"), sheet)) << "cannot decode the sheet";
    }
    Rgba sheet;
};

TEST_F(CardSheet, FacesFillTheirCellsAndTheSpareCellsAreEmpty) {
    // The size is settled first because the loops below index pixels by cell.
    ASSERT_EQ(sheet.width, 14 * kCellW);
    ASSERT_EQ(sheet.height, 4 * kCellH);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 14; ++col) {
            // Column 13 holds the two jokers in rows 0 and 1 and nothing below them.
            bool spare = col == 13 && row >= 2;
            int opaque = 0;
            for (int y = 0; y < kCellH; y += 4)
                for (int x = 0; x < kCellW; x += 4)
                    if (sheet.at(col * kCellW + x, row * kCellH + y)[3] > 200) ++opaque;
            // The number of points the loops visit, rounded up: 34 * 26 = 884. A face needs more
            // than 884 * 9 / 10 = 795 opaque points, which leaves room for see-through edges.
            int samples = ((kCellH + 3) / 4) * ((kCellW + 3) / 4);
            if (spare)
                EXPECT_EQ(opaque, 0) << "cell " << col << "," << row << " should be empty";
            else
                EXPECT_GT(opaque, samples * 9 / 10) << "cell " << col << "," << row << " is not a full face";
        }
}

TEST_F(CardSheet, CornersAreRedForDiamondsAndHeartsAndTheBigJoker) {
    // Rows by suit from the top: diamonds, clubs, hearts, spades.
    const bool redRow[4] = {true, false, true, false};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 13; ++col) {
            Corner c = cornerInk(sheet, col, row);
            if (redRow[row]) {
                // The limits are pixel counts out of 1100, with a few stray pixels of the other
                // colour allowed.
                EXPECT_GT(c.red, 40) << "cell " << col << "," << row << " should carry a red index";
                EXPECT_LT(c.dark, 10) << "cell " << col << "," << row;
            } else {
                EXPECT_GT(c.dark, 40) << "cell " << col << "," << row << " should carry a black index";
                EXPECT_LT(c.red, 10) << "cell " << col << "," << row;
            }
        }
    Corner big = cornerInk(sheet, 13, 0), small = cornerInk(sheet, 13, 1);
    EXPECT_GT(big.red, 40) << "the big joker's corner is red";
    EXPECT_LT(big.dark, 10);
    EXPECT_GT(small.dark, 40) << "the small joker's corner is black";
    EXPECT_LT(small.red, 10);
}

// Compares the 78 pairs of columns in each row, jokers left out, at every second pixel both ways.
// The first differing pixel clears `same` and ends both loops.
TEST_F(CardSheet, EveryFaceInARowIsDifferent) {
    // A face copied into two cells (a slipped column) shows up as two identical cells.
    for (int row = 0; row < 4; ++row)
        for (int a = 0; a < 13; ++a)
            for (int b = a + 1; b < 13; ++b) {
                bool same = true;
                for (int y = 0; y < kCellH && same; y += 2)
                    for (int x = 0; x < kCellW && same; x += 2)
                        same = std::equal(sheet.at(a * kCellW + x, row * kCellH + y),
                                          sheet.at(a * kCellW + x, row * kCellH + y) + 4,
                                          sheet.at(b * kCellW + x, row * kCellH + y));
                EXPECT_FALSE(same) << "row " << row << ": columns " << a << " and " << b
                                   << " are the same face";
            }
}

}  // namespace
