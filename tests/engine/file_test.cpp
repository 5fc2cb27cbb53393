// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"

namespace {

using namespace engine;

// Each test writes its files into the fixture's assets folder and reads them back through the
// shared FileUtils by short name, so the lookup along the search paths is exercised together with
// the parsing.
class FileTest : public enginetest::EngineTest {
  protected:
    // The parent folders come first because an ofstream does not create them: without that,
    // "fonts/strings.xml" would silently not be written. The stream is a temporary, so the file is
    // flushed and closed before the caller reads it.
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(assets_.file(name)).parent_path());
        std::ofstream(assets_.file(name), std::ios::binary) << text;
    }
    // Captures stderr around the read, which keeps expected warnings out of the test output.
    // GoogleTest allows one stderr capture at a time, so do not call this inside another. With a
    // null `warnings` the captured text is dropped.
    ValueMap readQuietly(const std::string& name, std::string* warnings = nullptr) {
        testing::internal::CaptureStderr();
        ValueMap map = FileUtils::getInstance().getValueMapFromFile(name);
        std::string err = testing::internal::GetCapturedStderr();
        if (warnings != nullptr) *warnings = err;
        return map;
    }
};

TEST_F(FileTest, SearchPathFindsTheFirstMatch) {
    commontest::TempDir second;
    std::ofstream(second.file("only-here.txt")) << "second";
    write("both.txt", "first");
    std::ofstream(second.file("both.txt")) << "second";
    FileUtils::getInstance().addSearchPath(second.path());
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile("both.txt"), "first");
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile("only-here.txt"), "second");
    EXPECT_FALSE(FileUtils::getInstance().getDataFromFile("absent.txt").has_value());
}

TEST_F(FileTest, WordTableWithChineseValues) {
    write("fonts/strings.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>6</key><string>下家</string>
    <key>40</key><string>恭喜，您赢了！</string>
    <key>count</key><integer>-3</integer>
    <key>ratio</key><real>0.5</real>
    <key>on</key><true/>
    <key>list</key><array><string>a</string><integer>2</integer></array>
    <key>nested</key><dict><key>k</key><string>v</string></dict>
    <key>empty</key><string></string>
</dict>
</plist>
)");
    ValueMap words = FileUtils::getInstance().getValueMapFromFile("fonts/strings.xml");
    EXPECT_EQ(words["6"].asString(), "下家");
    EXPECT_EQ(words["40"].asString(), "恭喜，您赢了！");
    EXPECT_EQ(words["count"].asInt(), -3);
    EXPECT_DOUBLE_EQ(words["ratio"].asDouble(), 0.5);
    EXPECT_TRUE(words["on"].asBool());
    // An ASSERT, because the next line indexes element 1 and must not run on a shorter list.
    ASSERT_EQ(words["list"].asValueVector().size(), 2u);
    EXPECT_EQ(words["list"].asValueVector()[1].asInt(), 2);
    EXPECT_EQ(words["nested"].asValueMap().at("k").asString(), "v");
    // An empty string element must still be stored as a String, not dropped or left without a
    // type.
    EXPECT_EQ(words["empty"].getType(), Value::Type::String);
    EXPECT_EQ(words["absent"].asString(), "");
}

TEST_F(FileTest, BrokenPropertyListsGiveAnEmptyMapAndAWarning) {
    // Each text breaks one rule. In "two keys" a lenient reader could still return 2 = x, and in
    // "bad integer" it could read 12; both must give nothing at all.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated", "<plist><dict><key>1</key><string>一"},
        {"not xml", "\x89PNG\r\n\x1a\n garbage"},
        {"no dict", "<plist><array/></plist>"},
        {"key without value", "<plist><dict><key>1</key></dict></plist>"},
        {"two keys", "<plist><dict><key>1</key><key>2</key><string>x</string></dict></plist>"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>"},
        {"bad integer", "<plist><dict><key>n</key><integer>12abc</integer></dict></plist>"},
        {"unknown element", "<plist><dict><key>n</key><blob/></dict></plist>"},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases) {
        // The same name is reused each round. Opening the stream truncates the file, so nothing of
        // a longer earlier text remains, and the last case really has zero bytes.
        write("broken.xml", text);
        std::string warnings;
        ValueMap map = readQuietly("broken.xml", &warnings);
        EXPECT_TRUE(map.empty()) << what;
        EXPECT_NE(warnings.find("broken.xml"), std::string::npos) << what;
    }
    std::string warnings;
    EXPECT_TRUE(readQuietly("fonts/missing.xml", &warnings).empty());
    EXPECT_NE(warnings.find("missing.xml"), std::string::npos);
}

TEST_F(FileTest, DeepNestingIsRefusedNotRecursedInto) {
    // The tags balance and the key has its value, so the depth of 200 arrays is the one thing left
    // to refuse.
    std::string text = "<plist><dict><key>a</key>";
    for (int i = 0; i < 200; ++i) text += "<array>";
    for (int i = 0; i < 200; ++i) text += "</array>";
    text += "</dict></plist>";
    write("deep.xml", text);
    EXPECT_TRUE(readQuietly("deep.xml").empty());
}

TEST_F(FileTest, ValuesConvertWithoutFailing) {
    EXPECT_EQ(Value("42").asInt(), 42);
    // Text that is not a number converts to 0 instead of throwing.
    EXPECT_EQ(Value("x").asInt(), 0);
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_EQ(Value().asString(), "");
    Value map(ValueMap{{"k", Value("v")}});
    Value copy = map;
    // Equality looks into the map, so a copy equals its source.
    EXPECT_EQ(copy, map);
    EXPECT_EQ(copy.asValueMap().at("k").asString(), "v");
}

}  // namespace
