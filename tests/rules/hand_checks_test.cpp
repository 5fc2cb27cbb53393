// SPDX-License-Identifier: MIT
// Whether a seat holds a higher single, pair or tractor than a part of a dump.
#include <gtest/gtest.h>

#include "common/CardFixture.h"
#include "common/CasePrinter.h"

namespace {

// One question put to a seat. Cards are written as point then suit, so 10S is the ten of spades;
// SJ and BJ are the small and the big joker.
struct HandCheckCase {
    const char* name;
    CardPoint level;
    CardType call;
    const char* hand;
    const char* part;  // the single, the pair or the tractor checked (highest first)
    bool expected;     // true: the seat holds nothing higher
};
SHENGJI_CASE_PRINTER(HandCheckCase, name)

class HandCheck : public ::testing::TestWithParam<HandCheckCase> {
  protected:
    // Deals the hand and returns the part, as cards distinct from the hand's.
    CardList setUpCase() {
        const HandCheckCase& c = GetParam();
        // The level has to be set before cards are inserted, since it decides which of them go to
        // the trump block.
        setupDeal(gm, store, c.level, PlayerNameHuman, c.call);
        // The hand and the part come from one dealer, so a card named in both uses up its two
        // copies. Hand and part together can therefore name a card at most twice.
        for (Card* card : dealer.take(c.hand)) seat.insertCard(card);
        return dealer.take(c.part);
    }

    // Declared before gm, so it is destroyed after it.
    MemoryKeyValueStore store;
    GameManager gm;
    CardDealer dealer;
    Player seat;
};

// Each of the three checks has its own class, because a parameterized suite is tied to its class
// name and the tables must not be run against each other's checks.
class CheckSingleMax : public HandCheck {};

TEST_P(CheckSingleMax, NoHeldCardStrictlyHigherInTheGroup) {
    const CardList part = setUpCase();
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(seat.checkSingleMax(part.front()), GetParam().expected);
}

// Within trumps the order, lowest first, is called suit, level cards of the other suits, the
// called suit's level card, small joker, big joker. So 2H beats 2S, while 2C and 2D only equal it.
// Without a call all level cards are equal, and in no-trump hearts are a side suit, so neither 2H
// nor BJ counts against AH. Trumps never count against a side-suit card: BJ 2S AH leave KS
// standing.
INSTANTIATE_TEST_SUITE_P(
    Singles, CheckSingleMax,
    ::testing::Values(
        HandCheckCase{"OtherAceIsNotHigher", CardPoint2, CardTypeHeart, "AS 3S", "AS", true},
        HandCheckCase{"SideAceAboveKing", CardPoint2, CardTypeHeart, "AS", "KS", false},
        HandCheckCase{"SidePairAboveKing", CardPoint2, CardTypeHeart, "AS AS", "KS", false},
        HandCheckCase{"TrumpsDoNotCountForASideSuit", CardPoint2, CardTypeHeart, "BJ 2S AH AD", "KS", true},
        HandCheckCase{"CalledSuitHigherCard", CardPoint2, CardTypeHeart, "7H", "5H", false},
        HandCheckCase{"CalledSuitLowerCard", CardPoint2, CardTypeHeart, "3H 3H", "5H", true},
        HandCheckCase{"CalledSuitPairAbove", CardPoint2, CardTypeHeart, "7H 7H", "5H", false},
        HandCheckCase{"LevelCardAboveCalledSuit", CardPoint2, CardTypeHeart, "2S", "AH", false},
        HandCheckCase{"JokerPairAboveCalledSuit", CardPoint2, CardTypeHeart, "SJ SJ", "AH", false},
        HandCheckCase{"CalledSuitBelowLevelCard", CardPoint2, CardTypeHeart, "AH AH", "2S", true},
        HandCheckCase{"CalledLevelAboveOtherLevel", CardPoint2, CardTypeHeart, "2H", "2S", false},
        HandCheckCase{"OtherLevelCardsAreEqual", CardPoint2, CardTypeHeart, "2C 2D", "2S", true},
        HandCheckCase{"NoCallLevelCardsAreEqual", CardPoint2, CardTypeNone, "2H 2H", "2S", true},
        HandCheckCase{"NoCallJokerAboveLevel", CardPoint2, CardTypeNone, "SJ", "2S", false},
        HandCheckCase{"NoTrumpJokerAboveLevel", CardPoint2, CardTypeJoker, "SJ SJ", "2S", false},
        HandCheckCase{"NoTrumpHeartIsASideSuit", CardPoint2, CardTypeJoker, "2H BJ", "AH", true},
        HandCheckCase{"BigJokerIsTop", CardPoint2, CardTypeHeart, "BJ", "BJ", true}),
    [](const auto& info) { return std::string(info.param.name); });

class CheckPairMax : public HandCheck {};

// Only pairs in the hand count. A higher single, even an ace or a joker, does not beat a pair.
TEST_P(CheckPairMax, NoHeldPairStrictlyHigherInTheGroup) {
    const CardList part = setUpCase();
    ASSERT_EQ(part.size(), 2u);
    // The part has exactly two cards, as asserted above, so front and back are the whole pair.
    EXPECT_EQ(seat.checkPairMax(Pair{part.front(), part.back()}), GetParam().expected);
}

// AS QS does not beat KS KS, and the single BJ beside 3H 3H does not beat 5H 5H. Level pairs rank
// above pairs of the called suit, so 2S 2S beats 5H 5H but AH AH does not beat 2S 2S.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CheckPairMax,
    ::testing::Values(
        HandCheckCase{"SingleAceDoesNotBeatAPair", CardPoint2, CardTypeHeart, "AS QS", "KS KS", true},
        HandCheckCase{"AcePairAboveKingPair", CardPoint2, CardTypeHeart, "AS AS", "KS KS", false},
        HandCheckCase{"LowerPairIsFine", CardPoint2, CardTypeHeart, "3S 3S", "KS KS", true},
        HandCheckCase{"LevelPairAboveCalledSuitPair", CardPoint2, CardTypeHeart, "2S 2S", "5H 5H", false},
        HandCheckCase{"CalledSuitPairAbove", CardPoint2, CardTypeHeart, "7H 7H", "5H 5H", false},
        HandCheckCase{"CalledSuitPairBelow", CardPoint2, CardTypeHeart, "3H 3H BJ", "5H 5H", true},
        HandCheckCase{"CalledSuitPairBelowLevelPair", CardPoint2, CardTypeHeart, "AH AH", "2S 2S", true},
        HandCheckCase{"NoCallLevelPairsAreEqual", CardPoint2, CardTypeNone, "2H 2H", "2S 2S", true},
        HandCheckCase{"NoCallJokerPairAboveLevelPair", CardPoint2, CardTypeNone, "SJ SJ", "2S 2S", false}),
    [](const auto& info) { return std::string(info.param.name); });

class CheckTractorMax : public HandCheck {};

TEST_P(CheckTractorMax, NoHeldTractorAsLongAndHigher) {
    const CardList part = setUpCase();
    CardList singles;
    PairList pairs;
    TractorList tractors;
    // The tractor is built by the game's own analysis instead of by hand. If the part broke into
    // several tractors, front() would be only a piece of it, hence the check for exactly one.
    gm.analyzePlayCards(part, singles, pairs, tractors);
    ASSERT_EQ(tractors.size(), 1u);
    EXPECT_EQ(seat.checkTractorMax(tractors.front()), GetParam().expected);
}

// A held run must be in the same group, have at least as many pairs, and be higher. 10S 9S has two
// pairs and cannot beat the three of 7S 6S 5S, but AS KS QS JS contains a run of three that does.
// AS and QS do not chain because the king is missing. In trumps the level pairs chain too: 2H
// above 2S, and 2S directly above AH.
INSTANTIATE_TEST_SUITE_P(
    Tractors, CheckTractorMax,
    ::testing::Values(
        HandCheckCase{"HigherTractor", CardPoint2, CardTypeHeart, "8S 8S 7S 7S", "6S 6S 5S 5S", false},
        HandCheckCase{"LowerTractor", CardPoint2, CardTypeHeart, "4S 4S 3S 3S", "6S 6S 5S 5S", true},
        HandCheckCase{"HigherPairsThatDoNotChain", CardPoint2, CardTypeHeart, "AS AS QS QS", "6S 6S 5S 5S",
                      true},
        HandCheckCase{"HigherButShorter", CardPoint2, CardTypeHeart, "10S 10S 9S 9S", "7S 7S 6S 6S 5S 5S",
                      true},
        HandCheckCase{"HigherAndLonger", CardPoint2, CardTypeHeart, "AS AS KS KS QS QS JS JS",
                      "7S 7S 6S 6S 5S 5S", false},
        HandCheckCase{"OtherSuitTractor", CardPoint2, CardTypeHeart, "8D 8D 7D 7D", "6S 6S 5S 5S", true},
        HandCheckCase{"TrumpTractorThroughTheLevelCards", CardPoint2, CardTypeHeart, "2S 2S 2H 2H",
                      "4H 4H 3H 3H", false},
        HandCheckCase{"CalledSuitTractorBelow", CardPoint2, CardTypeHeart, "4H 4H 3H 3H", "2S 2S AH AH",
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
