// SPDX-License-Identifier: MIT
// The computer declarer's burying: the buryable scan, the three strength ways, the no-trump way, the
// completion with trumps and the stored, ordered bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "call_press_test.h"

using aitable::heldCards;
using aitable::sortedNames;
using aitable::sortedText;

namespace {

struct ScanCase {
    const char* name;
    CardPoint level;
    const char* spades;
    const char* singles;  // buryable singles, lowest first
    const char* pairs;    // buryable pairs, lowest first
};

}  // namespace

TEST_F(AiSeatTest, BuryableScanKeepsTheTopsOfASuit) {
    const ScanCase cases[] = {
        // Bp ends at 13 (the aces are a pair, the king is not), Bs at 11 (the jack is missing).
        {"A A K Q 7", CardPoint2, "AS AS KS QS 7S", "7S QS", ""},
        // Every rank above the nines is held: Bs ends at 8 and the pair stays; the ace alone stays.
        {"pair of 9s below A K Q J 10", CardPoint2, "9S 9S AS KS QS JS 10S", "10S JS QS KS", ""},
        // The level rank lowers both bars after the pair run has closed.
        {"A K J at level Q", CardPointQueen, "AS KS JS", "JS", ""},
        // At level A the kings are the top of the suit.
        {"K K Q at level A", CardPointAce, "KS KS QS", "", ""},
        // Tractors are never buried; a low loose pair is.
        {"tractor and a low pair", CardPoint2, "3S 3S 4S 4S 8S 8S 9S", "9S", "8S8S"},
        {"pairs above 9 stay", CardPoint2, "JS JS 5S", "5S", ""},
        {"A A K K tractor, Q stays", CardPoint2, "AS AS KS KS 6S 6S QS", "", "6S6S"},
        {"void", CardPoint2, "", "", ""},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        AiTable table(c.level, CardTypeNone, PlayerNameRight, PlayerNameRight);
        AiPlayer& hand = table.seat;
        fillPlayer(hand, c.spades);
        CardList singles;
        PairList pairs;
        hand.getUnmaxCard(CardTypeSpade, singles, pairs);
        EXPECT_EQ(toString(singles), c.singles);
        EXPECT_EQ(toString(pairs), c.pairs);
    }
    Player::setGameManager(&gm);
}

TEST_F(AiSeatTest, SuitSummaryCountsPointsAndCards) {
    deal(CardPoint2);
    fillPlayer(seat, "KS KS 10S 5S 5S 3S 7H");
    AiPlayer::CardMsg msg;
    msg.type = CardTypeSpade;
    seat.getCardMsgByCardType(&msg);
    EXPECT_EQ(msg.score, 40);
    EXPECT_EQ(msg.cardSize, 6);
    EXPECT_EQ(toString(msg.unmaxSingleList), "3S 10S");
    EXPECT_EQ(toString(msg.unmaxPairList), "5S5S");
}

namespace {

struct BuryCase {
    const char* name;
    const char* hand;
    const char* buried;
};

// Side cards shared by the strength cases: clubs without points, diamonds with a 5, spades with 10 and 5.
constexpr const char* kSides = "3C 4C 6C 5D 3D 4D 10S 5S 3S 4S 6S";

}  // namespace

class AiBuryTest : public AiSeatTest {
  protected:
    // Deals the hand to a fresh seat 1, declarer at level 2 with `suit` called (6 for no call), buries
    // and checks what every bury must satisfy: eight distinct held cards, gone from the hand, stored as
    // the bottom from highest to lowest.
    void bury(const std::string& hand, CardType suit = CardTypeHeart) {
        table.reset();  // a table uninstalls the rules object as it goes: the old one goes first
        table = std::make_unique<AiTable>(CardPoint2, suit, PlayerNameRight, PlayerNameRight);
        declarer = &table->seat;
        fillPlayer(*declarer, hand);
        const CardList before = heldCards(*declarer);
        declarer->pressCard();
        const CardList& buried = table->gm.getPressCard();
        ASSERT_EQ(buried.size(), 8u);
        for (const Card* c : buried) {
            EXPECT_NE(std::find(before.begin(), before.end(), c), before.end())
                << cardName(c) << " was not held";
            EXPECT_FALSE(declarer->holdsCard(c)) << cardName(c) << " is still held";
            EXPECT_EQ(std::count(buried.begin(), buried.end(), c), 1) << cardName(c) << " buried twice";
        }
        EXPECT_EQ(declarer->getCardSize(), static_cast<int>(before.size()) - 8);
        for (auto it = buried.begin(); std::next(it) != buried.end(); ++it) {
            EXPECT_TRUE(table->gm.CompareCardWithOtherSuit(*it, *std::next(it)))
                << "bottom out of order: " << toString(buried);
        }
    }

    const CardList& bottom() const { return table->gm.getPressCard(); }

    void TearDown() override {
        AiSeatTest::TearDown();
        declarer = nullptr;
        table.reset();
    }

    std::unique_ptr<AiTable> table;
    AiPlayer* declarer = nullptr;
};

TEST_F(AiBuryTest, StrengthChoosesTheWay) {
    // Trump points 8 (big jokers and a level card), hearts called.
    const std::string trumps = "BJ BJ 2S ";
    const std::string sides = std::string(" ") + kSides;
    const BuryCase cases[] = {
        // Suit score 6.0 + 8 = 14 with 12 trumps: score cards first, then the suits that fit.
        {"strong", "3H 4H 5H 6H 7H 8H 9H 9H KH", "5D 5S 10S 3C 4C 6C 3D 4D"},
        // The same strength with 11 trumps: empty whole suits, fewest points first.
        {"medium", "3H 4H 5H 6H 9H 9H KH 10H", "3C 4C 6C 3D 4D 5D 3S 4S"},
        // 10 trumps: cards without points first, suit by suit.
        {"weak", "3H 4H 9H 9H KH 7H 7H", "3C 4C 6C 3D 4D 3S 4S 6S"},
        // Strength exactly 13 is not strong, even with 12 trumps.
        {"13 is medium", "3H 4H 5H 6H 7H 8H 9H JH KH", "3C 4C 6C 3D 4D 5D 3S 4S"},
    };
    for (const BuryCase& c : cases) {
        SCOPED_TRACE(c.name);
        bury(trumps + c.hand + sides);
        EXPECT_EQ(sortedNames(bottom()), sortedText(c.buried));
    }
}

TEST_F(AiBuryTest, StrengthTenWithElevenTrumpsIsWeak) {
    // Trump points 4 (small joker, two level cards) + suit score 6.0.
    bury(std::string("SJ 2S 2C 3H 4H 5H 6H 9H 9H KH 10H ") + kSides);
    EXPECT_EQ(sortedNames(bottom()), sortedText("3C 4C 6C 3D 4D 3S 4S 6S"));
}

TEST_F(AiBuryTest, WeakTrumpsBuryScoreCardsLast) {
    // Only four side cards without points: then the 5s, 10s and kings, then a pair of 5s, split at the end.
    bury("2S 3H 4H 6S 7S 3D 5D 10D 4C KC 5C 5C");
    EXPECT_EQ(sortedNames(bottom()), sortedText("6S 7S 3D 4C 5D 10D KC 5C"));
    EXPECT_EQ(toString(declarer->getCardListByCardType(CardTypeClub)), "5C");
}

TEST_F(AiBuryTest, NoTrumpSuitEmptiesShortSuitsFirst) {
    const std::string sides = " 3D 4D 3C 5C 6C 7C 3H 4H 6H 7H 8H 9H 3S 4S 6S 7S 8S 9S 10S";
    const struct {
        const char* name;
        const char* trumps;
        CardType call;
        const char* buried;
    } cases[] = {
        // Weak jokers and level cards: the 5 of clubs is passed over.
        {"no call, weak", "SJ 2S 2H", CardTypeNone, "3D 4D 3C 6C 7C 3H 4H 6H"},
        {"joker call, weak", "SJ 2S 2H", CardTypeJoker, "3D 4D 3C 6C 7C 3H 4H 6H"},
        // Trump points above 6 and five of them: score cards are buried like any other.
        {"no call, strong", "BJ BJ SJ 2S 2H", CardTypeNone, "3D 4D 3C 5C 6C 7C 3H 4H"},
        // Trump points 12 but only four cards: still careful.
        {"four jokers", "BJ BJ SJ SJ", CardTypeNone, "3D 4D 3C 6C 7C 3H 4H 6H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bury(std::string(c.trumps) + sides, c.call);
        EXPECT_EQ(sortedNames(bottom()), sortedText(c.buried));
    }
}

TEST_F(AiBuryTest, ShortSideSuitsAreCompletedWithTrumpSinglesThenTrumpPairs) {
    // Nothing of the side suits may be buried. Trump singles go from the lowest heart up, then the level
    // cards, then the small joker; the last two places take the lowest trump pair.
    bury("AS AS KS AC AC KC AD AD KD 3H 7H 9H 2C 2S SJ BJ BJ 5H 5H");
    EXPECT_EQ(toString(bottom()), "SJ 2S 2C 9H 7H 5H 5H 3H");
    EXPECT_EQ(toString(declarer->getPairListByCardType(CardTypeMain)), "BJBJ");
}

TEST_F(AiBuryTest, WithoutTrumpPairsTheLowestTopsComplete) {
    bury("AS AS KS AC AC KC AD AD KD 3H 2S");
    EXPECT_EQ(sortedNames(bottom()), sortedText("3H 2S KD KC KS AD AD AC"));
}

TEST_F(AiSeatTest, ScoreCardsFirstTakesTensAndFivesThenKings) {
    deal(CardPoint2);
    CardList press;
    CardList singles = parseCards("3S 10S KS");
    PairList pairs;
    const CardList fives = parseCards("5S 5S");
    pairs.push_back(Pair{fives.front(), fives.back()});
    seat.pressScoreCard(press, singles, pairs);
    EXPECT_EQ(toString(press), "10S 5S 5S KS");
    EXPECT_EQ(toString(singles), "3S");
    EXPECT_TRUE(pairs.empty());
}

TEST_F(AiSeatTest, OnePlaceLeftNeverSplitsThePairOfFives) {
    deal(CardPoint2);
    CardList press = dealer.take("3D 4D 6D 7D 8D 9D JD");
    CardList singles = dealer.take("KS");
    const CardList fives = dealer.take("5S 5S");
    PairList pairs{Pair{fives.front(), fives.back()}};
    seat.pressScoreCard(press, singles, pairs);
    EXPECT_EQ(press.size(), 7u);  // the pair does not fit, and the king is not looked at
    EXPECT_EQ(toString(singles), "KS");
    EXPECT_EQ(pairs.size(), 1u);

    // Filling from the side suits splits it.
    AiPlayer::CardMsg msgs[4];
    for (int s = 0; s < 4; ++s) msgs[s].type = static_cast<CardType>(s);
    msgs[CardTypeSpade].unmaxPairList = pairs;
    seat.pressCardWhenCannotOver(CardTypeHeart, msgs, press);
    ASSERT_EQ(press.size(), 8u);
    EXPECT_EQ(press.back(), fives.front());
}

TEST_F(AiSeatTest, SeveralSuitsGoFewestPointsFirstAndFillFromTheNextOne) {
    deal(CardPoint2);
    AiPlayer::CardMsg msgs[4];
    for (int s = 0; s < 4; ++s) msgs[s].type = static_cast<CardType>(s);
    msgs[CardTypeSpade].unmaxSingleList = dealer.take("3S 4S");
    msgs[CardTypeSpade].score = 0;
    msgs[CardTypeDiamond].unmaxSingleList = dealer.take("3D 5D 6D 7D 8D");
    msgs[CardTypeDiamond].score = 5;
    msgs[CardTypeClub].unmaxSingleList = dealer.take("3C 4C");
    const CardList sixes = dealer.take("6C 6C");
    msgs[CardTypeClub].unmaxPairList.push_back(Pair{sixes.front(), sixes.back()});
    msgs[CardTypeClub].score = 0;
    std::vector<int> suits{CardTypeDiamond, CardTypeClub, CardTypeSpade};
    CardList press;
    seat.pressCardWhenTwo(suits, CardTypeHeart, msgs, press);
    // Clubs (0 points) and spades (0) fit and are emptied in their order; diamonds fill the last two
    // places from the bottom and keep their list.
    EXPECT_EQ(toString(press), "3C 4C 6C 6C 3S 4S 3D 5D");
    EXPECT_TRUE(msgs[CardTypeClub].unmaxSingleList.empty());
    EXPECT_TRUE(msgs[CardTypeClub].unmaxPairList.empty());
    EXPECT_EQ(msgs[CardTypeDiamond].unmaxSingleList.size(), 5u);
}
