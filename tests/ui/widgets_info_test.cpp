// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Headless.h"
#include "host/WordCache.h"
#include "ui/widgets/InfoWidgets.h"

namespace {

// A headless app on the generated assets, with the word table read from them.
class WidgetTest : public ::testing::Test {
  protected:
    // The member app_ is built before the body runs, so the asset folder is set by the time the
    // word table is read.
    WidgetTest() : app_(config()) { WordCache::getInstance()->init(); }
    // Static because it is called while app_ is still being initialised, before the fixture's
    // members are complete.
    static engine::HeadlessConfig config() {
        engine::HeadlessConfig c;
        c.assetPaths = {SHENGJI_ASSET_DIR};
        return c;
    }

    // A widget kept alive for the test, as the table layer keeps it by adding it.
    template <class T>
    T* keep(T* node) {
        kept_.emplace_back(node);
        return node;
    }

    engine::HeadlessApp app_;
    // Declared after app_ and so destroyed before it: the widgets are released while the app still
    // exists.
    std::vector<engine::RefPtr<engine::Node>> kept_;
};

// The image children of a node, in the order they were added, with their position.
struct Placed {
    std::string file;
    float x;
    float y;
    // Positions are compared exactly, without a tolerance; the expected values are whole numbers
    // that a float holds precisely.
    bool operator==(const Placed& o) const { return file == o.file && x == o.x && y == o.y; }
};

// GoogleTest picks this function up by its name and argument, so a failed comparison prints files
// and positions instead of raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << p.file << " @ (" << p.x << ", " << p.y << ")"; }

std::vector<Placed> images(const engine::Node* node, const std::string& prefix) {
    std::vector<Placed> out;
    for (engine::Node* child : node->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Searching backwards from index 0 can match only at the start, which makes this a "begins
        // with" test. The prefix "images/ck_" takes all digits, a full file name just that image.
        if (sprite != nullptr && sprite->getFile().rfind(prefix, 0) == 0) {
            out.push_back({sprite->getFile(), sprite->getPositionX(), sprite->getPositionY()});
        }
    }
    return out;
}

std::vector<engine::Label*> labels(const engine::Node* node) {
    std::vector<engine::Label*> out;
    for (engine::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label);
    }
    return out;
}

// ---- points

struct Points {
    // The value handed to setScore, followed by the digit images it should produce, from left to
    // right.
    int points;
    std::vector<Placed> digits;
};

class ScoreDigitsTest : public WidgetTest, public ::testing::WithParamInterface<Points> {};

// The digit images are 60 x 80: the first sits at x 30, the step is 50 before the tens of a
// three-digit number and 52 before the units.
TEST_P(ScoreDigitsTest, DigitsLeftToRightFromTheWidgetsPosition) {
    ScoreSprite* score = keep(ScoreSprite::create());
    ASSERT_NE(score, nullptr);
    score->setScore(GetParam().points);
    EXPECT_EQ(images(score, "images/ck_"), GetParam().digits);
    // Equal counts prove that the widget has no children besides the digits, which the prefix
    // filter alone would not reveal.
    EXPECT_EQ(score->getChildrenCount(), GetParam().digits.size());
    EXPECT_FLOAT_EQ(score->getScale(), 0.4f);
    EXPECT_EQ(score->getContentSize().width, 0.0f);
}

// Three digits stand at 30, 30 + 50 = 80 and 80 + 52 = 132; two stand at 30 and 30 + 52 = 82. A
// negative value is drawn as a single 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ScoreDigitsTest,
    ::testing::Values(
        Points{0, {{"images/ck_0.png", 30, 40}}}, Points{5, {{"images/ck_5.png", 30, 40}}},
        Points{40, {{"images/ck_4.png", 30, 40}, {"images/ck_0.png", 82, 40}}},
        Points{95, {{"images/ck_9.png", 30, 40}, {"images/ck_5.png", 82, 40}}},
        Points{105, {{"images/ck_1.png", 30, 40}, {"images/ck_0.png", 80, 40}, {"images/ck_5.png", 132, 40}}},
        Points{200, {{"images/ck_2.png", 30, 40}, {"images/ck_0.png", 80, 40}, {"images/ck_0.png", 132, 40}}},
        Points{-15, {{"images/ck_0.png", 30, 40}}}));

TEST_F(WidgetTest, ShowingNewPointsReplacesTheDigits) {
    ScoreSprite* score = keep(ScoreSprite::create());
    score->setScore(105);
    // Going from three digits to one shows up leftovers: a digit of 105 that stayed behind would
    // appear in the list.
    score->setScore(5);
    EXPECT_EQ(images(score, "images/ck_"), (std::vector<Placed>{{"images/ck_5.png", 30, 40}}));
}

// ---- info bar

TEST_F(WidgetTest, TheBarStartsAtZeroPointsAndOnlyANewValueReplacesTheNumber) {
    BaseInfoSprite* bar = keep(BaseInfoSprite::create());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getFile(), "images/tractor_navigation.png");
    ScoreSprite* first = bar->getScoreSprite();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), bar);
    EXPECT_EQ(first->getPosition(), engine::Vec2(640, 33));
    EXPECT_EQ(images(first, "images/ck_"), (std::vector<Placed>{{"images/ck_0.png", 30, 40}}));

    // The return value tells whether the number changed. The bar already shows 0, so nothing
    // happens and the sprite stays the same object.
    EXPECT_FALSE(bar->setScore(0));
    EXPECT_EQ(bar->getScoreSprite(), first);

    EXPECT_TRUE(bar->setScore(40));
    ScoreSprite* second = bar->getScoreSprite();
    // From here on the first sprite is only compared by address and never read, since the bar may
    // have released it.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getParent(), bar);
    // The bar is 70 high: the number sits at b/2 - 2.
    EXPECT_EQ(second->getPosition(), engine::Vec2(640, 33));
    EXPECT_EQ(images(second, "images/ck_").size(), 2u);
    int numbers = 0;
    // Each comparison adds 0 or 1, so this counts the score sprites; a total of 1 proves that the
    // old one has left the bar.
    for (engine::Node* child : bar->getChildren()) numbers += dynamic_cast<ScoreSprite*>(child) != nullptr;
    EXPECT_EQ(numbers, 1);

    EXPECT_FALSE(bar->setScore(40));
    EXPECT_EQ(bar->getScoreSprite(), second);
    EXPECT_EQ(bar->getScore(), 40);
}

struct Icons {
    // How many cards the call was made with, and thus how many icons are expected.
    int count;
    // Selects the image: 0 to 3 give s, h, c and d, 4 gives nt, and the other values tried give no
    // icon.
    int callType;
    std::vector<Placed> icons;
};

class TrumpIconsTest : public WidgetTest, public ::testing::WithParamInterface<Icons> {};

TEST_P(TrumpIconsTest, OneIconPerCardOfTheCall) {
    BaseInfoSprite* bar = keep(BaseInfoSprite::create());
    // The bar has children of its own, such as the score, so the icons are counted from this
    // number on.
    const std::size_t before = bar->getChildrenCount();
    bar->setInfo(GetParam().count, GetParam().callType);
    std::vector<Placed> icons;
    for (const char* file :
         {"images/s.png", "images/h.png", "images/c.png", "images/d.png", "images/nt.png"}) {
        for (const Placed& p : images(bar, file)) icons.push_back(p);
    }
    EXPECT_EQ(icons, GetParam().icons);
    // The total also catches an icon whose file is not in the list above, which the search by name
    // would miss.
    EXPECT_EQ(bar->getChildrenCount(), before + GetParam().icons.size());
    for (std::size_t i = before; i < bar->getChildrenCount(); ++i) {
        EXPECT_FLOAT_EQ(bar->getChildren()[i]->getScale(), 0.75f);
    }
}

// One icon stands at x 555, two at 540 and 575; the nt image sits 3 higher than the suits. A count
// of 0 or a type outside 0 to 4 adds no child at all.
INSTANTIATE_TEST_SUITE_P(
    Calls, TrumpIconsTest,
    ::testing::Values(Icons{1, 0, {{"images/s.png", 555, 45}}},
                      Icons{2, 0, {{"images/s.png", 540, 45}, {"images/s.png", 575, 45}}},
                      Icons{1, 1, {{"images/h.png", 555, 45}}},
                      Icons{2, 2, {{"images/c.png", 540, 45}, {"images/c.png", 575, 45}}},
                      Icons{1, 3, {{"images/d.png", 555, 45}}},
                      Icons{2, 4, {{"images/nt.png", 540, 48}, {"images/nt.png", 575, 48}}},
                      Icons{1, 4, {{"images/nt.png", 555, 48}}}, Icons{1, 5, {}}, Icons{2, 5, {}},
                      Icons{0, 0, {}}, Icons{1, 6, {}}, Icons{1, -1, {}}));

struct Level {
    int level;
    const char* text;
};

class LevelLabelTest : public WidgetTest, public ::testing::WithParamInterface<Level> {};

TEST_P(LevelLabelTest, BothTeamsLevelsAsTheTableWritesThem) {
    EXPECT_EQ(levelText(GetParam().level), GetParam().text);
    BaseInfoSprite* bar = keep(BaseInfoSprite::create());
    // The second argument goes to the left label and the third to the right one; neither label
    // shows the first.
    bar->setVS(3, GetParam().level, 2);
    std::vector<engine::Label*> shown = labels(bar);
    // Two labels are expected even for a level without a text, such as 15, where the left one is
    // simply empty. The assertion also guards the indexing below.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getString(), GetParam().text);
    EXPECT_EQ(shown[0]->getPosition(), engine::Vec2(350, 45));
    EXPECT_EQ(shown[1]->getString(), "2");
    EXPECT_EQ(shown[1]->getPosition(), engine::Vec2(450, 45));
    for (engine::Label* label : shown) {
        EXPECT_EQ(label->getFontName(), "Arial");
        EXPECT_EQ(label->getFontSize(), 30.0f);
        EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    }
}

// 2 to 10 are written as numbers and 11 to 14 as J, Q, K and A; values on either side, such as 1
// and 15, give an empty text.
INSTANTIATE_TEST_SUITE_P(Levels, LevelLabelTest,
                         ::testing::Values(Level{2, "2"}, Level{9, "9"}, Level{10, "10"}, Level{11, "J"},
                                           Level{12, "Q"}, Level{13, "K"}, Level{14, "A"}, Level{15, ""},
                                           Level{1, ""}, Level{0, ""}, Level{-2, ""}));

TEST_F(WidgetTest, ShowingTheLevelsAgainReplacesTheLabels) {
    BaseInfoSprite* bar = keep(BaseInfoSprite::create());
    bar->setVS(0, 5, 9);
    bar->setVS(0, 6, 13);
    std::vector<engine::Label*> shown = labels(bar);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getString(), "6");
    EXPECT_EQ(shown[1]->getString(), "K");
    EXPECT_EQ(bar->getLevelA(), 6);
    EXPECT_EQ(bar->getLevelB(), 13);
}

// ---- portrait, name, clock

TEST_F(WidgetTest, APortraitSitsInTheMiddleOfItsFrame) {
    HeadSprite* head = keep(HeadSprite::create());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getContentSize(), engine::Size(90, 90));
    EXPECT_NE(head->getTexture(), nullptr);
    EXPECT_EQ(head->getInsets().left, 10.0f);
    EXPECT_EQ(head->getInsets().bottom, 10.0f);
    head->addHead("images/head3.png");
    std::vector<Placed> pictures = images(head, "images/head3.png");
    ASSERT_EQ(pictures.size(), 1u);
    // 45 is half of the frame's 90, so the picture is centred in both directions.
    EXPECT_EQ(pictures[0], (Placed{"images/head3.png", 45, 45}));
    EXPECT_FLOAT_EQ(head->getChildren()[0]->getScale(), 0.3f);
}

TEST_F(WidgetTest, SeatNamesComeFromTheWordTableWithTheirBottomLeftAt0And25) {
    for (int index = 0; index < 4; ++index) {
        UserNameSprite* name = keep(UserNameSprite::create(index));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getContentSize(), engine::Size());
        engine::Label* label = name->getLabel();
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(name->getChildrenCount(), 1u);
        // Seats 0 to 3 use the keys "6" to "9" of the word table.
        const std::string word = WordCache::getInstance()->getChineseWord(std::to_string(index + 6));
        // Without this check a missing key could go unnoticed, as an empty word would equal an
        // empty label.
        EXPECT_FALSE(word.empty()) << "key " << index + 6;
        EXPECT_EQ(label->getString(), word);
        EXPECT_EQ(label->getFontName(), "Arial");
        EXPECT_EQ(label->getFontSize(), 22.0f);
        EXPECT_EQ(label->getColor(), (engine::Color3B{255, 215, 0}));
        // The bounding box gives the corner directly, so the check holds whatever anchor point the
        // label uses.
        engine::Rect box = label->getBoundingBox();
        EXPECT_FLOAT_EQ(box.origin.x, 0.0f);
        EXPECT_FLOAT_EQ(box.origin.y, 25.0f);
        EXPECT_GT(box.size.width, 0.0f);
    }
    // Indexes just outside 0 to 3 yield null rather than a widget without a name.
    EXPECT_EQ(UserNameSprite::create(-1), nullptr);
    EXPECT_EQ(UserNameSprite::create(4), nullptr);
}

TEST_F(WidgetTest, TheClockShowsOneNumberAboveItsFace) {
    ClockSprite* clock = keep(ClockSprite::create());
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getFile(), "images/timer.png");
    const engine::Size c = clock->getContentSize();
    ASSERT_GT(c.width, 0.0f);
    for (int n : {3, 2, 1, 0}) {
        clock->setNum(n);
        std::vector<engine::Label*> shown = labels(clock);
        // Each pass must leave exactly one label, so a new number takes the place of the last one
        // instead of covering it.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], clock->getNumLabel());
        EXPECT_EQ(shown[0]->getString(), std::to_string(n));
        // Taken from the face's own size: centred across, and 5 below the middle.
        EXPECT_EQ(shown[0]->getPosition(), engine::Vec2(c.width / 2, c.height / 2 - 5));
        EXPECT_EQ(shown[0]->getLocalZOrder(), 10);
        EXPECT_EQ(shown[0]->getColor(), engine::Color3B::RED);
        EXPECT_EQ(shown[0]->getFontSize(), 25.0f);
        EXPECT_EQ(shown[0]->getFontName(), "Arial");
    }
}

}  // namespace
