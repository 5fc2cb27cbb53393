// SPDX-License-Identifier: MIT
// The help page: F1 and the "?" button open it on the table and on the start screen; F1, Escape,
// Backspace, Enter and its close button close it; nothing beneath reacts while it is up; its words
// name every key and every rule it should, and it fits the screen at any height.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "app/shell/GameReadyLayer.h"
#include "app/shell/GameReadyScene.h"
#include "engine/Query.h"
#include "engine/RichText.h"
#include "ui/dialogs/HelpPage.h"

namespace {

using tabletest::TableTest;

// Opens the help page from a held table or from the start screen, sends it keys and taps, then
// searches the running scene for the page again. The page is not kept between steps: page() looks
// it up each time, so a null result means it has left the scene. Helpers inherited from the table
// fixture open the app, deal the hand, and collect what the table sent to its game. The last test
// needs no app and checks only how plain text becomes the page's markup.
class HelpTest : public TableTest {
  protected:
    HelpPage* page() { return HelpPage::find(runningScene()); }
    // Taps the middle of the node's box in world coordinates. For a null node the ASSERT ends only
    // this helper, so the calling test goes on to its next check.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getWorldBoundingBox();
        app_->tap({box.getMidX(), box.getMidY()});
    }
    void savePicture(const std::string& name) {
        app_->step();
        std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
        EXPECT_TRUE(app_->savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/" + name));
    }
};

// The number of each value appears in the failure trace: "button, close 4" means opened by the
// button and closed by the close button.
enum class Close { F1, Escape, Backspace, Enter, Button };

TEST_F(HelpTest, OnTheTableF1AndTheButtonOpenItAndEveryWayClosesIt) {
    GameLayer* layer = openHeldTable();
    ASSERT_NE(layer, nullptr);
    dealToHand(parseCards("3S 5H 9C KD"));
    setStatus(GameStatusHumanPlay);
    // All ten rounds share one table, so each must end with the page closed: were it still up, the
    // next F1 would close it rather than open it.
    for (bool byButton : {false, true}) {
        for (Close how : {Close::F1, Close::Escape, Close::Backspace, Close::Enter, Close::Button}) {
            SCOPED_TRACE(std::string(byButton ? "button" : "F1") + ", close " +
                         std::to_string(static_cast<int>(how)));
            if (byButton) {
                tapNode(engine::findNodeByName(layer, "helpItem"));
            } else {
                app_->keyTap(engine::KeyCode::F1);
            }
            ASSERT_NE(page(), nullptr) << "no help page";
            EXPECT_EQ(page()->getParent(), layer->getParent()) << "not over the input layer";
            // Nothing beneath reacts: not the hand, not the back key.
            app_->tap(onCard(1));
            EXPECT_EQ(layer->countRaisedCards(), 0);
            switch (how) {
                case Close::F1:
                    app_->keyTap(engine::KeyCode::F1);
                    break;
                case Close::Escape:
                    app_->keyTap(engine::KeyCode::Escape);
                    break;
                case Close::Backspace:
                    app_->keyTap(engine::KeyCode::Backspace);
                    break;
                case Close::Enter:
                    app_->keyTap(engine::KeyCode::Return);
                    break;
                case Close::Button:
                    tapNode(page()->getCloseItem());
                    break;
            }
            EXPECT_EQ(page(), nullptr) << "the page stayed up";
            // Escape and Backspace also mean "leave" at the table, so the page has to use up the
            // key that closes it.
            EXPECT_EQ(layer->getLeaveDialog(), nullptr) << "the closing key reached the table";
            EXPECT_TRUE(takeSentToGame().empty());
        }
    }
    // Back at the table the hand takes touches again.
    app_->tap(onCard(1));
    // The same tap raised nothing under the page, so the zero above came from the page and not
    // from a point that misses the card.
    EXPECT_EQ(layer->countRaisedCards(), 1);
}

TEST_F(HelpTest, TheWindowsCloseButtonAsksOverThePage) {
    GameLayer* layer = openHeldTable();
    ASSERT_NE(layer, nullptr);
    app_->keyTap(engine::KeyCode::F1);
    ASSERT_NE(page(), nullptr);
    // True means the close is held back until the question is answered.
    EXPECT_TRUE(layer->requestWindowClose());
    ASSERT_NE(layer->getLeaveDialog(), nullptr);
    // The question is on top: Escape answers it and leaves the page up; the next closes the page.
    app_->keyTap(engine::KeyCode::Escape);
    EXPECT_EQ(layer->getLeaveDialog(), nullptr);
    EXPECT_NE(page(), nullptr);
    // Staying drops the held close: no exit may be requested.
    EXPECT_FALSE(app_->getDirector()->isExitRequested());
    app_->keyTap(engine::KeyCode::Escape);
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(layer->getLeaveDialog(), nullptr);
}

TEST_F(HelpTest, OnTheStartScreenItOpensAndEscapeClosesItBeforeItLeavesTheApp) {
    app_->getDirector()->runWithScene(GameReadyScene::create(1));
    app_->step();
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "button" : "F1");
        if (byButton) {
            tapNode(engine::findNodeByName(runningScene(), "helpItem"));
        } else {
            app_->keyTap(engine::KeyCode::F1);
        }
        ASSERT_NE(page(), nullptr);
        if (byButton) savePicture("help-start-screen.png");
        // Escape closes the page; only the next one asks the host to end the app.
        app_->keyTap(engine::KeyCode::Escape);
        EXPECT_EQ(page(), nullptr);
        EXPECT_EQ(host_.count("onAppExit()"), 0);
    }
    app_->keyTap(engine::KeyCode::Escape);
    // Both rounds above ended with a count of 0, so this one call comes from the last Escape
    // alone.
    EXPECT_EQ(host_.count("onAppExit()"), 1);
}

TEST_F(HelpTest, TheWordsNameEveryKeyAndEveryRule) {
    openHeldTable();
    app_->keyTap(engine::KeyCode::F1);
    ASSERT_NE(page(), nullptr);
    const std::string keys = page()->getKeys()->getPlainText();
    for (const char* key : {"← →", "↑ ↓", "空格", "回车", "鼠标右键", "R", "H", "A", "P", "B", "C", "F1",
                            "Esc", "退格", "F11"}) {
        // The search is for an exact substring, so the page must spell each key as listed here,
        // including the space between the arrows. EXPECT lets one run report every missing name.
        EXPECT_NE(keys.find(key), std::string::npos) << "the keys do not name " << key;
    }
    const std::string rules = page()->getRules()->getPlainText();
    for (const char* term : {"级别", "主牌", "叫主", "对子", "拖拉机", "甩牌", "分数", "底牌", "80分"}) {
        EXPECT_NE(rules.find(term), std::string::npos) << "the rules do not explain " << term;
    }
}

TEST_F(HelpTest, ThePageFitsTheScreenAtAnyHeight) {
    for (int height : {720, 800, 548, 270}) {
        SCOPED_TRACE(height);
        openApp({1280, height});
        GameLayer* layer = openHeldTable();
        ASSERT_NE(layer, nullptr);
        app_->keyTap(engine::KeyCode::F1);
        ASSERT_NE(page(), nullptr);
        const engine::Size& screen = page()->getContentSize();
        const engine::Rect panel = page()->getPanel()->getWorldBoundingBox();
        EXPECT_GE(panel.getMinY(), 0);
        EXPECT_LE(panel.getMaxY(), screen.height);
        EXPECT_GE(panel.getMinX(), 0);
        EXPECT_LE(panel.getMaxX(), screen.width);
        // Both columns end above the panel's lower edge.
        for (engine::RichText* column : {page()->getKeys(), page()->getKeyWords(), page()->getRules()}) {
            EXPECT_GT(column->getWorldBoundingBox().getMinY(), panel.getMinY()) << column->getName();
        }
        if (height == 720) savePicture("help-table.png");
    }
}

// The key names stand in one column and their words start at one x: in every line of the keys the
// first white (the words; the names are green) starts at the same place, drawn on a full-size table.
TEST_F(HelpTest, TheKeysWordsStartAtOneX) {
    openHeldTable();
    app_->keyTap(engine::KeyCode::F1);
    ASSERT_NE(page(), nullptr);
    app_->render();
    const engine::RichText* keys = page()->getKeys();
    const engine::Rect box = keys->getWorldBoundingBox();
    const std::size_t lines = keys->getLineCount();
    ASSERT_GT(lines, 10u);
    const float line = box.size.height / static_cast<float>(lines);
    const float scale = page()->getPanel()->getScale();
    std::vector<int> starts;
    // The first line is the heading.
    for (std::size_t i = 1; i < lines; ++i) {
        const float top = box.getMaxY() - line * static_cast<float>(i);
        int first = -1;
        for (int x = static_cast<int>(box.getMinX());
             x < static_cast<int>(box.getMinX() + 360 * scale) && first < 0; ++x) {
            for (float y = top - 2; y > top - line + 2; --y) {
                const engine::Color4B c = app_->pixelAt({static_cast<float>(x), y});
                if (c.r > 215 && c.g > 215 && c.b > 215) {
                    first = x;
                    break;
                }
            }
        }
        starts.push_back(first);
    }
    // Line for line: no words wrapped onto a second line, and none run into the rules.
    const engine::RichText* words = page()->getKeyWords();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getLineCount(), lines);
    EXPECT_LT(words->getWorldBoundingBox().getMaxX(),
              page()->getRules()->getWorldBoundingBox().getMinX() - 10);
    const auto [low, high] = std::minmax_element(starts.begin(), starts.end());
    EXPECT_GT(*low, box.getMinX() + 20) << "a line has no key name before its words";
    EXPECT_LE(*high - *low, 3) << "the words of the keys start between x " << *low << " and " << *high;
}

// The first line becomes the gold heading and each later line follows a <br/>. A term is coloured
// up to and including its full-width colon or full-width space: "主牌：大王" colours "主牌：" and leaves
// "大王" plain. Ordinary spaces mark no term, as "no term here" shows. The characters &, < and > are
// escaped in heading and body alike.
TEST(HelpMarkup, HeadingTermsAndEscapes) {
    struct Case {
        const char* text;
        const char* markup;
    };
    const Case cases[] = {
        {"规则", "<font color=\"#F2C14E\">规则</font>"},
        {"按键\nR　重选", "<font color=\"#F2C14E\">按键</font><br/><font color=\"#9FE3B8\">R　</font>重选"},
        {"规则\n主牌：大王",
         "<font color=\"#F2C14E\">规则</font><br/><font color=\"#9FE3B8\">主牌：</font>大王"},
        {"a\nno term here", "<font color=\"#F2C14E\">a</font><br/>no term here"},
        {"<b>&\n1 < 2", "<font color=\"#F2C14E\">&lt;b&gt;&amp;</font><br/>1 &lt; 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpPage::toMarkup(c.text), c.markup) << c.text;
    }
}

}  // namespace
