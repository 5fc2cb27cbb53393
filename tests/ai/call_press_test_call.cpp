// SPDX-License-Identifier: MIT
// The computer seat's trump calling: the three scores, first calls, reinforcing, overcalls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "call_press_test.h"

using callpress::fixedDraw;
using callpress::standingCall;

namespace {

struct ScoreCase {
    const char* hand;
    float score;
};

}  // namespace

TEST_F(AiSeatTest, MainCardsScoreCountsJokersAndLevelCards) {
    deal(CardPoint2);
    const struct {
        const char* hand;
        int points;
    } cases[] = {
        {"BJ", 3},
        {"SJ", 2},
        {"2S", 1},
        {"BJ BJ", 7},
        {"SJ SJ", 5},
        {"2H 2H", 4},
        {"AS KS", 0},  // side cards count nothing
        {"BJ SJ SJ 2H 2D 2D 5S", 13},
    };
    for (const auto& c : cases) {
        AiPlayer hand;
        fillPlayer(hand, c.hand);
        EXPECT_EQ(hand.getMainCardsScore(), c.points) << c.hand;
    }
}

TEST_F(AiSeatTest, SuitScoreWeighsTensAndKingsAndPairs) {
    deal(CardPoint2);
    const ScoreCase cases[] = {
        {"10H KH 3H", 2.5f},      {"10H 10H 5H 5H", 5.0f},
        {"AH AH KH KH 7H", 5.5f}, {"2H 2H BJ", 0.0f},  // level cards are trump, not hearts
        {"AS AS", 0.0f},
    };
    for (const ScoreCase& c : cases) {
        AiPlayer hand;
        fillPlayer(hand, c.hand);
        EXPECT_FLOAT_EQ(hand.calScoreByCardTypeForMain(CardTypeHeart), c.score) << c.hand;
    }
}

TEST_F(AiSeatTest, SideSuitScoreAddsRanksAndLength) {
    deal(CardPoint2);
    const ScoreCase cases[] = {
        {"AS AS KS 5S 3S", 8.5f},  // 6 + 1.5 + 0.5 + 0, length 5 gives 0.5
        {"", 6.0f},                // a void suit scores its length term alone
        {"2S 2S", 6.0f},           // level cards are not spades: still void
        {"3S 4S 6S 7S 8S 9S", 0.0f},
        {"AS", 5.0f},
        {"5S 5S 10S JS QS KS", 5.0f},
        {"7S 8S 9S 3S 4S 6S JS", 1.0f},  // J 0.5, length 7 gives 0.5
        // Every spade but the level rank, all pairs: 24 for the pairs, 12 for 24 cards.
        {"3S 3S 4S 4S 5S 5S 6S 6S 7S 7S 8S 8S 9S 9S 10S 10S JS JS QS QS KS KS AS AS", 36.0f},
    };
    for (const ScoreCase& c : cases) {
        AiPlayer hand;
        fillPlayer(hand, c.hand);
        EXPECT_FLOAT_EQ(hand.getSocreSecondCard(CardTypeSpade), c.score) << c.hand;
    }
}

TEST_F(AiSeatTest, NoTrumpTestNeedsTwoStrongOrThreeMiddlingSuits) {
    deal(CardPoint2);
    const struct {
        const char* hand;
        bool strong;
    } cases[] = {
        {"AS AS KS KS QS QS AH AH KH KH QH QH", true},           // two suits of 12
        {"AS AS KS KS QS QS AH AH 3H", false},                   // 12 and 7.5
        {"AS AS KS AH AH KH AC AC KC", true},                    // three of 9
        {"AS AS KS AH AH KH", false},                            // two of 9, the voids score 6
        {"AS AS KS KS QS QS AH AH KH AC AC KC 3D", false},       // one strong, two middling
        {"AS AS KS KS QS QS AH AH KH AC AC KC AD AD KD", true},  // one strong, three middling
    };
    for (const auto& c : cases) {
        AiPlayer hand;
        fillPlayer(hand, c.hand);
        EXPECT_EQ(hand.isCallMainNoMain(), c.strong) << c.hand;
    }
}

TEST_F(AiSeatTest, CandidateMapsHoldLevelCardsOnly) {
    deal(CardPoint2);
    fillPlayer(seat, "2H 2S 2S BJ BJ SJ AH AH");
    std::map<Card*, float> singles;
    std::map<Pair*, float> pairs;
    seat.getScoreSingleMap(singles);
    seat.getScorePairMap(pairs);
    ASSERT_EQ(singles.size(), 1u);
    EXPECT_EQ(cardName(singles.begin()->first), "2H");
    EXPECT_FLOAT_EQ(singles.begin()->second, 2.0f);  // the pair of hearts aces
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(cardName(pairs.begin()->first->first), "2S");
    EXPECT_FLOAT_EQ(pairs.begin()->second, 0.0f);
}

namespace {

struct FirstCallCase {
    const char* name;
    const char* hand;
    bool calls;
    CardType suit;
    int count;
};

// 10 side cards with no level card and nothing that scores for a call.
constexpr const char* kSide10 = "3S 4S 5S 6S 7S 8S 9S 3C 4C 5C";

}  // namespace

TEST_F(AiSeatTest, FirstCallByStrengthAndLength) {
    const std::string side10 = kSide10;
    const std::string hearts9 = "3H 4H 5H 6H 7H 9H JH 8H 8H";  // suit score 5.5
    const FirstCallCase cases[] = {
        // 21 cards: (5.5 + 3) * 25 / 21 = 10.12 and 9 hearts + 2 trumps.
        {"21 cards, trump points 3", nullptr, true, CardTypeHeart, 1},
        // The same with the small joker swapped for a side card: (5.5 + 1) * 25 / 21 = 7.74.
        {"21 cards, trump points 1", nullptr, false, CardTypeNone, 0},
        // 25 cards: s + trump points exactly 9 is not enough, 9.5 is.
        {"25 cards, strength 9", "3H 4H 5H 6H 7H 8H 9H JH KH 2H BJ 3S 4S 5S 6S 7S 8S 9S 3C 4C 5C 6C 7C 8C 9C",
         false, CardTypeNone, 0},
        {"25 cards, strength 9.5",
         "3H 4H 5H 6H 7H 8H 9H JH KH QH 2H BJ 3S 4S 5S 6S 7S 8S 9S 3C 4C 5C 6C 7C 8C", true, CardTypeHeart,
         1},
        // Strong, but the hearts and the trump block hold only 9 cards; one heart more is enough.
        {"too short", "2H BJ BJ SJ SJ AH AH KH KH 3S 4S 5S 6S", false, CardTypeNone, 0},
        {"just long enough", "2H BJ BJ SJ SJ AH AH KH KH 3H 3S 4S 5S", true, CardTypeHeart, 1},
        // Below the 13-card floor nothing happens, however strong.
        {"12 cards", "2H 2H BJ BJ AH AH KH KH 10H 10H QH QH", false, CardTypeNone, 0},
        {"13 cards", "2H 2H BJ BJ AH AH KH KH 10H 10H QH QH JH", true, CardTypeHeart, 2},
        // Level cards whose suits are empty score 0 and are never chosen.
        {"empty suits", "2H 2H 2S BJ BJ SJ 3C 4C 5C 6C 7C 8C 9C 3D 4D", false, CardTypeNone, 0},
        // Equal scores: the candidate met first in the card array, suit 0 before suit 3.
        {"tie of singles", "2D 2S 3D 4D 5D 6D 7D 8D 3S 4S 5S 6S 7S 8S BJ BJ SJ", true, CardTypeDiamond, 1},
        // A pair must score strictly more than the best single.
        {"pair ties single", "2D 2S 2S 3D 4D 5D 6D 7D 8D 3S 4S 5S 6S 7S 8S BJ SJ", true, CardTypeDiamond, 1},
        {"pair beats single", "2D 2S 2S 3D 4D 5D 6D 7D 8D 3S 4S 5S 6S 7S 8S 9S BJ SJ", true, CardTypeSpade,
         2},
    };
    const std::string hands[] = {hearts9 + " 2H SJ " + side10, hearts9 + " 2H 6C " + side10};
    int fixed = 0;
    for (const FirstCallCase& c : cases) {
        SCOPED_TRACE(c.name);
        AiTable table(CardPoint2, CardTypeNone, PlayerNameRight, PlayerNameRight);
        AiPlayer& hand = table.seat;
        fillPlayer(hand, c.hand != nullptr ? std::string(c.hand) : hands[fixed++]);

        CallMainKindE what = CallMainKindEUnused;
        EXPECT_EQ(hand.isCallMain(what), c.calls);
        CallMainKind now;
        const bool inForce = table.gm.getCallMainKind(&now);
        EXPECT_EQ(inForce, c.calls);
        if (!c.calls || !inForce) {
            EXPECT_EQ(what, CallMainKindEUnused);
            continue;
        }
        EXPECT_EQ(what, CallMainKindEFirst);
        EXPECT_EQ(now.callSuit, c.suit);
        EXPECT_EQ(now.callPoint, CardPoint2);
        EXPECT_EQ(now.count, c.count);
        EXPECT_EQ(now.caller, PlayerNameRight);
    }
    Player::setGameManager(&gm);
}

TEST_F(AiSeatTest, TieGoesToTheFirstDecksCopy) {
    // Equal scores; the 2 of diamonds is the second deck's copy, the 2 of spades the first deck's, so the
    // spade stands earlier in the card array.
    deal(CardPoint2);
    seat.insertCard(card("2D", 1));
    seat.insertCard(card("2S", 0));
    fillPlayer(seat, "3D 4D 5D 6D 7D 8D 3S 4S 5S 6S 7S 8S BJ BJ SJ");
    CallMainKindE what = CallMainKindEUnused;
    ASSERT_TRUE(seat.isCallMain(what));
    CallMainKind now;
    ASSERT_TRUE(gm.getCallMainKind(&now));
    EXPECT_EQ(now.callSuit, CardTypeSpade);
}

namespace {

struct StandingCase {
    const char* name;
    const char* hand;
    CardType standingSuit;
    PlayerName standingCaller;
    int standingCount;
    int draw;  // r is draw % 4
    bool acts;
    CallMainKindE what;
    CardType suit;
    CardPoint point;
    int count;
};

constexpr const char* kWeakPair13 = "2H 2H 3H 3S 4S 5S 6S 7S 8S 9S 3C 4C 5C";  // (0.5 + 4) * 25 / 13 = 8.65
constexpr const char* kStrongPair13 = "2H 2H AH AH KH KH 3S 4S 5S 6S 7S 8S 9S";
constexpr const char* kStrongSidesBigJokers = "AS AS KS KS QS QS AH AH KH KH QH QH BJ BJ";
constexpr const char* kWeakSidesBigJokers = "AS AS 3S 4S 5S 6S 7S 8S 9S 3H 4H 5H BJ BJ";

}  // namespace

TEST_F(AiSeatTest, AnswerToAStandingCall) {
    // Seat 1 is asked; its partner is seat 3, its opponents seats 0 and 2.
    const StandingCase cases[] = {
        {"never over the partner", kStrongPair13, CardTypeSpade, PlayerNameLeft, 1, 0, false,
         CallMainKindEUnused, CardTypeSpade, CardPoint2, 1},
        {"own single reinforced", kWeakPair13, CardTypeHeart, PlayerNameRight, 1, 1, true,
         CallMainKindEDouble, CardTypeHeart, CardPoint2, 2},
        {"own single, pair of another suit", "2S 2S 2H 3S 4S 5S 6S 7S 8S 9S 3C 4C 5C", CardTypeHeart,
         PlayerNameRight, 1, 0, false, CallMainKindEUnused, CardTypeHeart, CardPoint2, 1},
        {"own pair stays", kStrongPair13, CardTypeHeart, PlayerNameRight, 2, 0, false, CallMainKindEUnused,
         CardTypeHeart, CardPoint2, 2},
        {"weak pair over a single when r is 0", kWeakPair13, CardTypeSpade, PlayerNameHuman, 1, 0, true,
         CallMainKindEOver, CardTypeHeart, CardPoint2, 2},
        {"weak pair keeps quiet when r is not 0", kWeakPair13, CardTypeSpade, PlayerNameHuman, 1, 1, false,
         CallMainKindEUnused, CardTypeSpade, CardPoint2, 1},
        {"strong pair over a single whatever r", kStrongPair13, CardTypeSpade, PlayerNameOpposite, 1, 3, true,
         CallMainKindEOver, CardTypeHeart, CardPoint2, 2},
        {"same suit pair over a single", kWeakPair13, CardTypeHeart, PlayerNameHuman, 1, 0, true,
         CallMainKindEOver, CardTypeHeart, CardPoint2, 2},
        {"pair of an empty suit is no candidate", "2D 2D 3S 4S 5S 6S 7S 8S 9S 3C 4C 5C 6C", CardTypeSpade,
         PlayerNameHuman, 1, 0, false, CallMainKindEUnused, CardTypeSpade, CardPoint2, 1},
        {"level pair over a pair call: never", kStrongPair13, CardTypeSpade, PlayerNameHuman, 2, 0, false,
         CallMainKindEUnused, CardTypeSpade, CardPoint2, 2},
        {"jokers over a pair call", kStrongSidesBigJokers, CardTypeSpade, PlayerNameHuman, 2, 0, true,
         CallMainKindEOver, CardTypeJoker, CardPointBigJoker, 2},
        {"jokers need r 0", kStrongSidesBigJokers, CardTypeSpade, PlayerNameHuman, 2, 2, false,
         CallMainKindEUnused, CardTypeSpade, CardPoint2, 2},
        {"jokers need strong side suits", kWeakSidesBigJokers, CardTypeSpade, PlayerNameHuman, 2, 0, false,
         CallMainKindEUnused, CardTypeSpade, CardPoint2, 2},
        {"jokers over a single", kStrongSidesBigJokers, CardTypeClub, PlayerNameOpposite, 1, 4, true,
         CallMainKindEOver, CardTypeJoker, CardPointBigJoker, 2},
        {"small jokers", "AS AS KS KS QS QS AH AH KH KH QH QH SJ SJ", CardTypeClub, PlayerNameHuman, 1, 0,
         true, CallMainKindEOver, CardTypeJoker, CardPointSmallJoker, 2},
        {"big jokers before small ones", "AS AS KS KS QS QS AH AH KH KH QH QH SJ SJ BJ BJ", CardTypeClub,
         PlayerNameHuman, 2, 0, true, CallMainKindEOver, CardTypeJoker, CardPointBigJoker, 2},
        {"a joker call stands", kStrongSidesBigJokers, CardTypeJoker, PlayerNameHuman, 2, 0, false,
         CallMainKindEUnused, CardTypeJoker, CardPointSmallJoker, 2},
    };
    for (const StandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        AiTable table(CardPoint2, CardTypeNone, PlayerNameRight, PlayerNameRight);
        standingCall(table.gm, c.standingSuit, c.standingCaller, c.standingCount,
                     c.standingSuit == CardTypeJoker ? CardPointSmallJoker : CardPoint2);
        fixedDraw() = c.draw;

        AiPlayer& hand = table.seat;
        fillPlayer(hand, c.hand);
        CallMainKindE what = CallMainKindEUnused;
        EXPECT_EQ(hand.isCallMain(what), c.acts);
        EXPECT_EQ(what, c.what);

        CallMainKind now;
        ASSERT_TRUE(table.gm.getCallMainKind(&now));
        EXPECT_EQ(now.callSuit, c.suit);
        EXPECT_EQ(now.callPoint, c.point);
        EXPECT_EQ(now.count, c.count);
        EXPECT_EQ(now.caller, c.acts ? PlayerNameRight : c.standingCaller);
    }
    Player::setGameManager(&gm);
}

TEST_F(AiSeatTest, OvercallDrawIsReseededFromTheClock) {
    // With the C generator and a frozen clock, the seat's r is rand() % 4 right after srand(clock),
    // whatever the generator did before. A weak pair overcalls exactly when that r is 0.
    Random::reset();
    int zeroAt = -1;
    int nonZeroAt = -1;
    for (int second = 1; second < 200 && (zeroAt < 0 || nonZeroAt < 0); ++second) {
        std::srand(static_cast<unsigned>(second));
        (std::rand() % 4 == 0 ? zeroAt : nonZeroAt) = second;
    }
    ASSERT_GE(zeroAt, 0);
    ASSERT_GE(nonZeroAt, 0);

    for (const int second : {zeroAt, nonZeroAt}) {
        SCOPED_TRACE(second);
        AiTable table(CardPoint2, CardTypeNone, PlayerNameRight, PlayerNameRight);
        standingCall(table.gm, CardTypeSpade, PlayerNameHuman, 1, CardPoint2);
        AiPlayer& hand = table.seat;
        fillPlayer(hand, kWeakPair13);

        Random::setFixedClock(second);
        std::srand(12345);  // some other sequence in between; the seat re-seeds before it draws
        std::rand();
        CallMainKindE what = CallMainKindEUnused;
        EXPECT_EQ(hand.isCallMain(what), second == zeroAt);
    }
    Player::setGameManager(&gm);
}
