// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

using namespace engine;

// Checks how text is measured, drawn and broken into lines. The first tests work on Label and its
// static measure function; the RichText tests put a scene on screen, build a text from markup and
// read back its plain text, lines, links and child nodes. Most sizes are compared with other
// measurements rather than with fixed pixel counts, so the results do not hang on the exact font
// file that "Arial" resolves to.
class TextTest : public enginetest::EngineTest {};

TEST_F(TextTest, ArialResolvesToAFontThatCoversChinese) {
    FontLibrary::Face face = FontLibrary::getInstance().resolve("Arial");
    // Stops the test when no file was found, as the widths measured below would then prove nothing
    // about the font.
    ASSERT_FALSE(face.file.empty());
    // Chinese characters get real glyphs: wider than a Latin letter, and the same size as each other.
    Size han = Label::measure("中文", "Arial", 30);
    // Two characters on each side, so the comparison is of width per character.
    Size latin = Label::measure("ab", "Arial", 30);
    EXPECT_GT(han.width, latin.width);
    // The 2 pixels leave room for rounding each measurement on its own.
    EXPECT_NEAR(Label::measure("中", "Arial", 30).width * 2, han.width, 2);
}

TEST_F(TextTest, LabelRendersOnlyWhenTextFontOrSizeChange) {
    Label* label = Label::createWithSystemFont("10", "Arial", 30);
    // Creating the label already counts as one render, so the later counts start from 1.
    EXPECT_EQ(label->getRenderCount(), 1u);
    Size first = label->getContentSize();
    EXPECT_GT(first.width, 0);
    label->setString("10");
    label->setColor(Color3B::RED);
    // A change from 30 to 30.2 has to count as the same size. Together with the unchanged string
    // and the colour change it must leave the count at 1.
    label->setFontSize(30.2f);
    EXPECT_EQ(label->getRenderCount(), 1u);
    label->setString("100");
    EXPECT_EQ(label->getRenderCount(), 2u);
    EXPECT_GT(label->getContentSize().width, first.width);
    label->setFontSize(60);
    EXPECT_EQ(label->getRenderCount(), 3u);
    // The size doubles, but only a factor of 1.5 is asked for, as line metrics need not scale
    // exactly.
    EXPECT_GT(label->getContentSize().height, first.height * 1.5f);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
}

TEST_F(TextTest, SeveralLinesStackUp) {
    Label* one = Label::createWithSystemFont("一", "Arial", 20);
    Label* three = Label::createWithSystemFont("一\n二\n三", "Arial", 20);
    // Asks for 2.5 times rather than 3, since the height of a block need not be an exact multiple
    // of a single line's.
    EXPECT_GT(three->getContentSize().height, one->getContentSize().height * 2.5f);
}

// ---- rich text

class RichTextTest : public enginetest::EngineTest {
  protected:
    void SetUp() override { scene_ = runScene(); }
    Scene* scene_ = nullptr;
};

TEST_F(RichTextTest, MarkupGivesRunsWithTheirColoursAndSizes) {
    // The 20 is the size for text without its own: "plain" uses it, while the font tag gives "red"
    // 40.
    RichText* text = RichText::create(
        "plain <font color=\"#FF0000\" size=\"40\">red</font><br/>second <a "
        "href=\"https://a.example\">link</a>",
        20);
    EXPECT_EQ(text->getPlainText(), "plain red\nsecond link");
    EXPECT_EQ(text->getLineCount(), 2u);
    Label* red = findLabelByText(text, "red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getColor(), Color3B::RED);
    EXPECT_EQ(red->getFontSize(), 40);
    ASSERT_EQ(text->getLinks().size(), 1u);
    EXPECT_EQ(text->getLinks()[0].url, "https://a.example");
}

TEST_F(RichTextTest, FixedWidthWrapsChineseBetweenCharactersAndKeepsPunctuationOnTheLine) {
    std::string body = "为了维护游戏的健康环境，保障您的身心健康，我们郑重提醒您，本游戏严禁赌博行为。";
    RichText* text = RichText::create(body, 30);
    // Has to be read before the width is fixed, while the sentence still lies on one line.
    float natural = text->getContentSize().width;
    text->setFixedWidth(530);
    EXPECT_FLOAT_EQ(text->getContentSize().width, 530);
    // A lower bound only: a natural width of 1200 gives 1200 / 530 = 2.26, cut to 2, though such a
    // text needs at least 3 lines.
    EXPECT_GE(text->getLineCount(), static_cast<std::size_t>(natural / 530));
    std::string plain = text->getPlainText();
    std::string joined;
    // Going byte by byte is enough, because no byte of a multi-byte UTF-8 character equals '\n'.
    for (char c : plain) {
        if (c != '\n') joined += c;
    }
    EXPECT_EQ(joined, body);  // nothing lost or added
    // No line starts with a comma or a full stop.
    std::size_t at = 0;
    while ((at = plain.find('\n', at)) != std::string::npos) {
        // Steps onto the first byte of the next line, which also lets the next find move on. The
        // compares take 3 bytes, the UTF-8 length of either mark, and stay valid even if the text
        // ends in a line break.
        ++at;
        EXPECT_NE(plain.compare(at, 3, "，"), 0);
        EXPECT_NE(plain.compare(at, 3, "。"), 0);
    }
    for (Node* child : text->getChildren()) EXPECT_LE(child->getBoundingBox().getMaxX(), 530.5f);
}

TEST_F(RichTextTest, LatinWrapsBetweenWordsAndDropsTheBlankAtTheBreak) {
    RichText* text = RichText::create("alpha beta gamma delta", 20);
    float width = std::max(Label::measure("alpha beta", "Arial", 20).width,
                           Label::measure("gamma delta", "Arial", 20).width);
    // Guards the premise: the width holds either expected line but not a third word on the first
    // one, so the break must come after "beta" in whatever font is used.
    ASSERT_GT(Label::measure("alpha beta gamma", "Arial", 20).width, width + 1);
    text->setFixedWidth(width + 1);
    // The blank at the break stays in the plain text, at the end of the first line and not at the
    // start of the second.
    EXPECT_EQ(text->getPlainText(), "alpha beta \ngamma delta");
}

TEST_F(RichTextTest, TouchOnAnAnchorCallsBackWithItsAddress) {
    RichText* text = RichText::create(
        "<a href=\"https://example.com/agreement\">《用户协议》</a> <a "
        "href=\"https://example.com/privacy\">《隐私政策》</a> ",
        30);
    text->setAnchorsUnderlined(true);
    text->setFixedWidth(400);
    text->setPosition(1000, 200);
    scene_->addChild(text);
    std::vector<std::string> opened;
    text->setLinkHandler([&](const std::string& url) { opened.push_back(url); });
    ASSERT_EQ(text->getLinks().size(), 2u);
    // A link's rect is in the text's own coordinates, so the width, position and parent must be
    // set before this is called.
    auto centreOf = [text](const RichText::Link& link) {
        return text->convertToWorldSpace(Vec2(link.rect.getMidX(), link.rect.getMidY()));
    };
    Vec2 agreement = centreOf(text->getLinks()[0]);
    Vec2 privacy = centreOf(text->getLinks()[1]);
    app_.tap(agreement);
    app_.tap(privacy);
    app_.drag(agreement, privacy);                      // began on one anchor, ended on the other: nothing
    app_.tap(text->convertToWorldSpace(Vec2(395, 2)));  // beside the anchors
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.com/agreement", "https://example.com/privacy"}));
    // The underlines are drawn as thin bars.
    EXPECT_EQ(findNodesOfType<ColorLayer>(text).size(), 2u);
}

TEST_F(RichTextTest, EscapedTextAndAddressesComeBackAsTheyWere) {
    EXPECT_EQ(RichText::escape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    EXPECT_EQ(RichText::escape("升级 plain"), "升级 plain");

    const std::string text = "<u>Tom & \"Jerry\"</u> 'x' > 升级";
    const std::string address = "file:///tmp/a b/\"q\"&x=<1>'.html";
    RichText* rich = RichText::create(
        RichText::escape(text) + " <a href=\"" + RichText::escape(address) + "\">link</a>", 20);
    EXPECT_EQ(rich->getPlainText(), text + " link");
    ASSERT_EQ(rich->getLinks().size(), 1u);
    EXPECT_EQ(rich->getLinks()[0].url, address);
}

TEST_F(RichTextTest, BrokenMarkupIsShownAsPlainTextWithAWarning) {
    testing::internal::CaptureStderr();
    RichText* text = RichText::create("a <font color=\"#FF0000\">b", 20);
    // Ends the capture, so it has to come after the text is created and before the checks.
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("not well-formed"), std::string::npos);
    EXPECT_EQ(text->getPlainText(), "a <font color=\"#FF0000\">b");
}

}  // namespace
