// SPDX-License-Identifier: MIT
// The card counter's arithmetic: which copies are still out, and the order of its lines in the deal's
// trump order.
#include <gtest/gtest.h>

#include <filesystem>

#include "AidsFixture.h"
#include "common/CardFixture.h"
#include "ui/aids/CardCounter.h"

namespace {

// Copies only the pointers, so the cards must outlive the local list.
std::vector<const Card*> handOf(const std::string& text) {
    const CardList cards = parseCards(text);
    return std::vector<const Card*>(cards.begin(), cards.end());
}

// A line as the panel would write it: each kind still out, once per copy.
std::string lineText(const CardCounter::Row& row) {
    std::string out;
    for (std::size_t i = 0; i < row.kinds.size(); ++i) {
        for (int c = 0; c < row.out[i]; ++c) {
            if (!out.empty()) out += ' ';
            out += CardCounter::rankText(row.kinds[i], "SJ", "BJ");
        }
    }
    return out;
}

TEST(CardCounterTest, ACopyIsOutUntilPlayedHeldOrBuried) {
    CardCounter counter;
    counter.setTrump(CardPoint7, CardTypeHeart);
    const int aceOfSpades = CardCounter::kindOf(card("AS"));
    EXPECT_EQ(counter.outOf(aceOfSpades, {}), 2);
    EXPECT_EQ(counter.outOf(aceOfSpades, handOf("AS")), 1);
    counter.played(card("AS", 1));
    // Two copies, less one played and one held, leave 0. With an empty hand only the play counts,
    // which leaves 1.
    EXPECT_EQ(counter.outOf(aceOfSpades, handOf("AS")), 0);
    EXPECT_EQ(counter.outOf(aceOfSpades, {}), 1) << "the copy held is played later: one is out";

    const int bigJoker = CardCounter::kindOf(card("BJ"));
    counter.buried(card("BJ"));
    EXPECT_EQ(counter.outOf(bigJoker, {}), 1);
    // A count never goes below nothing, whatever is reported twice.
    counter.played(card("BJ"));
    counter.played(card("BJ", 1));
    // One burial, two plays and one held copy would make 2 - 1 - 2 - 1 = -2, so this passes only
    // if the count stops at 0.
    EXPECT_EQ(counter.outOf(bigJoker, handOf("BJ")), 0);
    counter.reset();
    // The reset must forget the burial as well as the plays, or fewer than 2 would be out.
    EXPECT_EQ(counter.outOf(bigJoker, {}), 2);
    EXPECT_EQ(CardCounter::kindOf(nullptr), -1);
    // -1 and kKinds lie just outside the valid kinds, 0 to kKinds - 1, and both must answer 0.
    EXPECT_EQ(counter.outOf(-1, {}), 0);
    EXPECT_EQ(counter.outOf(CardCounter::kKinds, {}), 0);
}

// One deal's level and trump with the rows expected for it, top to bottom. Rows are compared by
// index, so their order matters as much as their text.
struct OrderCase {
    const char* name;
    CardPoint level;
    CardType trump;
    std::vector<std::pair<CardType, std::string>> lines;  // group and its kinds, every copy out
};

class CardCounterOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CardCounterOrderTest, TrumpsFirstInTheDealsOrderThenTheSideSuitsFromSpadesDown) {
    const OrderCase& c = GetParam();
    CardCounter counter;
    counter.setTrump(c.level, c.trump);
    // Both copies of everything are out but one spade ace, held.
    const std::vector<CardCounter::Row> rows = counter.rows(handOf("AS"));
    // Fatal on purpose: the loop indexes c.lines by the rows' count.
    ASSERT_EQ(rows.size(), c.lines.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].group, c.lines[i].first) << "line " << i;
        EXPECT_EQ(lineText(rows[i]), c.lines[i].second) << "line " << i;
    }
}

// With hearts trump at seven, all eight sevens and the other hearts join the main line, so hearts
// get no line of their own and four remain. CardTypeJoker leaves no suit trump, hence five lines.
// The held spade ace is missing from the spade line in the first deal, but from the main line in
// the second, where aces are the level cards: seven, not eight.
INSTANTIATE_TEST_SUITE_P(
    Deals, CardCounterOrderTest,
    ::testing::Values(
        OrderCase{
            "HeartsAtSeven",
            CardPoint7,
            CardTypeHeart,
            {{CardTypeMain, "BJ BJ SJ SJ 7 7 7 7 7 7 7 7 A A K K Q Q J J 10 10 9 9 8 8 6 6 5 5 4 4 3 3 2 2"},
             {CardTypeSpade, "A K K Q Q J J 10 10 9 9 8 8 6 6 5 5 4 4 3 3 2 2"},
             {CardTypeClub, "A A K K Q Q J J 10 10 9 9 8 8 6 6 5 5 4 4 3 3 2 2"},
             {CardTypeDiamond, "A A K K Q Q J J 10 10 9 9 8 8 6 6 5 5 4 4 3 3 2 2"}}},
        OrderCase{"NoTrumpAtAce",
                  CardPointAce,
                  CardTypeJoker,
                  {{CardTypeMain, "BJ BJ SJ SJ A A A A A A A"},
                   {CardTypeSpade, "K K Q Q J J 10 10 9 9 8 8 7 7 6 6 5 5 4 4 3 3 2 2"},
                   {CardTypeHeart, "K K Q Q J J 10 10 9 9 8 8 7 7 6 6 5 5 4 4 3 3 2 2"},
                   {CardTypeClub, "K K Q Q J J 10 10 9 9 8 8 7 7 6 6 5 5 4 4 3 3 2 2"},
                   {CardTypeDiamond, "K K Q Q J J 10 10 9 9 8 8 7 7 6 6 5 5 4 4 3 3 2 2"}}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Compares kinds instead of text, because rankText writes level cards of different suits alike and
// the lines above can't show their order.
TEST(CardCounterTest, TheTrumpSuitsLevelCardComesBeforeTheOtherLevelCards) {
    CardCounter counter;
    counter.setTrump(CardPoint2, CardTypeClub);
    const std::vector<CardCounter::Row> rows = counter.rows({});
    ASSERT_FALSE(rows.empty());
    const std::vector<int>& kinds = rows[0].kinds;
    ASSERT_GE(kinds.size(), 6u);
    EXPECT_EQ(kinds[0], CardCounter::kindOf(card("BJ")));
    EXPECT_EQ(kinds[1], CardCounter::kindOf(card("SJ")));
    EXPECT_EQ(kinds[2], CardCounter::kindOf(card("2C")));
    // The other level cards follow in the side suits' order: spades, hearts, diamonds.
    EXPECT_EQ(kinds[3], CardCounter::kindOf(card("2S")));
    EXPECT_EQ(kinds[4], CardCounter::kindOf(card("2H")));
    EXPECT_EQ(kinds[5], CardCounter::kindOf(card("2D")));
    // The trump suit's remaining cards start only after all four level cards, from the ace.
    EXPECT_EQ(kinds[6], CardCounter::kindOf(card("AC")));
}

// ---- the panel's text on a short, wide window ----

struct CounterScreen {
    const char* name;
    tabletest::ScreenSize madeAt;   // the table is made on this screen
    tabletest::ScreenSize shownAt;  // and shown on this one (the window resized meanwhile)
};

class CounterTextTest : public aidstest::AidsTest, public ::testing::WithParamInterface<CounterScreen> {};

// The height in frame pixels of the ink of a label of the panel (light letters on a dark panel).
int inkHeight(engine::HeadlessApp& app, const engine::Node* label) {
    const engine::Viewport view = app.getDirector()->getViewport();
    const engine::Rect box = label->getWorldBoundingBox();
    const engine::Vec2 topLeft = view.designToFrame({box.getMinX(), box.getMaxY()});
    const engine::Vec2 bottomRight = view.designToFrame({box.getMaxX(), box.getMinY()});
    int top = -1;
    int bottom = -1;
    for (int y = static_cast<int>(topLeft.y); y <= static_cast<int>(bottomRight.y); ++y) {
        for (int x = static_cast<int>(topLeft.x); x <= static_cast<int>(bottomRight.x); ++x) {
            const engine::Color4B c = app.framePixelAt(x, y);
            if (c.r + c.g + c.b > 400) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// However small the window, the counter's letters stay readable: a capital is at least ten window
// pixels high (a 15-point letter on a full-size window is eleven).
TEST_P(CounterTextTest, TheLettersKeepAReadableSizeInWindowPixels) {
    const CounterScreen& c = GetParam();
    openApp(c.madeAt);
    ASSERT_NE(openHeldTable(), nullptr);
    if (c.shownAt.width != c.madeAt.width || c.shownAt.height != c.madeAt.height) {
        app_->resizeFrame(c.shownAt.width, c.shownAt.height);
    }
    app_->keyTap(engine::KeyCode::C);
    frames(2);
    ASSERT_TRUE(aids().isCounterOpen());
    engine::Node* panel = engine::findNodeByName(&aids(), "counterPanel");
    ASSERT_NE(panel, nullptr);
    engine::Node* ace = engine::findNodeByName(panel, "counterRank0");
    ASSERT_NE(ace, nullptr);
    app_->render();
    EXPECT_GE(inkHeight(*app_, ace), 10);
    // The panel stays inside the design area.
    const engine::Rect box = panel->getWorldBoundingBox();
    const engine::Size win = app_->getDirector()->getWinSize();
    EXPECT_GE(box.getMinX(), 0);
    EXPECT_LE(box.getMaxX(), win.width);
    EXPECT_GE(box.getMinY(), 0);
    EXPECT_LE(box.getMaxY(), win.height);
    std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
    EXPECT_TRUE(app_->savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/aids-counter-" + c.name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Screens, CounterTextTest,
                         ::testing::Values(CounterScreen{"1280x720", {1280, 720}, {1280, 720}},
                                           CounterScreen{"1280x500", {1280, 500}, {1280, 500}},
                                           CounterScreen{"resized-1280x500", {1280, 720}, {1280, 500}}),
                         [](const ::testing::TestParamInfo<CounterScreen>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == '-') ch = '_';
                             }
                             return name;
                         });

}  // namespace
