// SPDX-License-Identifier: MIT
// Combination analysis: singles, pairs and tractors of a play, the cut-down of a failed dump, score pickers.
#include <gtest/gtest.h>

#include "common/CardFixture.h"
#include "common/CasePrinter.h"

// One row gives the deal context, the played cards and the three parts expected back as text. A
// pair prints as its two cards run together, so "9S9S QSQS" is two pairs, and a part that should
// come out empty is written "".
struct AnalysisCase {
    // Also becomes part of the GoogleTest test name, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    const char* name;
    CardPoint level;
    // CardTypeNone means nobody called and CardTypeJoker means no-trump. The two are not
    // interchangeable, because a level pair chains into the small jokers under the first but not
    // under the second.
    CardType call;
    const char* cards;  // highest first, as the hand and the computer seats hand them over
    const char* singles;
    const char* pairs;
    const char* tractors;  // tractors separated by " | ", each lowest pair first
};
SHENGJI_CASE_PRINTER(AnalysisCase, name)

class AnalyzePlayCards : public ::testing::TestWithParam<AnalysisCase> {};

// The level and call must be set before the split, since they decide which cards are trumps and
// which ranks are neighbours. All three lists are compared in every case, so a card that went into
// a tractor and also stayed behind in the pairs or singles would show up.
TEST_P(AnalyzePlayCards, SplitsLowestFirst) {
    const AnalysisCase& c = GetParam();
    MemoryKeyValueStore store;
    GameManager gm;
    setupDeal(gm, store, c.level, PlayerNameHuman, c.call);
    CardList singles;
    PairList pairs;
    TractorList tractors;
    gm.analyzePlayCards(parseCards(c.cards), singles, pairs, tractors);
    EXPECT_EQ(toString(singles), c.singles);
    EXPECT_EQ(toString(pairs), c.pairs);
    EXPECT_EQ(tractorsToString(tractors), c.tractors);
}

// Neighbours follow the trump order, not the printed rank. At level 9 the nines leave their suit,
// so 8S8S and 10S10S touch. With hearts called at level 2 the ladder climbs AH, 2S, 2H, SJ, BJ, so
// five pairs form one tractor. Pairs of equal rank, such as 2C2C and 2S2S, do not chain. Without a
// call the level pair sits right below the small jokers, so 6D6D with BJBJ leaves a gap and stays
// two pairs.
INSTANTIATE_TEST_SUITE_P(
    Plays, AnalyzePlayCards,
    ::testing::Values(
        AnalysisCase{"Empty", CardPoint2, CardTypeNone, "", "", "", ""},
        AnalysisCase{"ThreePairRun", CardPoint5, CardTypeHeart, "AS AS KS KS QS QS", "", "",
                     "QSQS KSKS ASAS"},
        AnalysisCase{"SingleAndPairs", CardPoint10, CardTypeNone, "QS QS JS 9S 9S", "JS", "9S9S QSQS", ""},
        AnalysisCase{"SkipsTheLevelInACalledSuit", CardPoint9, CardTypeSpade, "10S 10S 8S 8S", "", "",
                     "8S8S 10S10S"},
        AnalysisCase{"SkipsTheLevelInASideSuit", CardPoint9, CardTypeHeart, "10S 10S 8S 8S", "", "",
                     "8S8S 10S10S"},
        AnalysisCase{"SkipsTheLevelWithNoCall", CardPoint9, CardTypeNone, "10S 10S 8S 8S", "", "",
                     "8S8S 10S10S"},
        AnalysisCase{"TwoSeparateTractors", CardPoint2, CardTypeNone, "KS KS QS QS 9S 9S 8S 8S", "", "",
                     "8S8S 9S9S | QSQS KSKS"},
        AnalysisCase{"CalledSuitThroughLevelCardsToJokers", CardPoint2, CardTypeHeart,
                     "BJ BJ SJ SJ 2H 2H 2S 2S AH AH", "", "", "AHAH 2S2S 2H2H SJSJ BJBJ"},
        AnalysisCase{"LevelPairsOfTwoOtherSuits", CardPoint2, CardTypeHeart, "2S 2S 2C 2C", "", "2C2C 2S2S",
                     ""},
        AnalysisCase{"CalledLevelPairThenSmallJokers", CardPoint2, CardTypeHeart, "SJ SJ 2H 2H", "", "",
                     "2H2H SJSJ"},
        AnalysisCase{"OtherLevelPairThenSmallJokers", CardPoint2, CardTypeHeart, "SJ SJ 2S 2S", "",
                     "2S2S SJSJ", ""},
        AnalysisCase{"KingUnderAceLevelReachesLevelCards", CardPointAce, CardTypeDiamond,
                     "BJ BJ SJ SJ AD AD AS AS KD KD", "", "", "KDKD ASAS ADAD SJSJ BJBJ"},
        AnalysisCase{"NoCallLevelPairThenSmallJokers", CardPoint6, CardTypeNone, "SJ SJ 6D 6D", "", "",
                     "6D6D SJSJ"},
        AnalysisCase{"NoTrumpLevelPairThenSmallJokers", CardPoint6, CardTypeJoker, "SJ SJ 6D 6D", "",
                     "6D6D SJSJ", ""},
        AnalysisCase{"NoTrumpJokerPairs", CardPoint6, CardTypeJoker, "BJ BJ SJ SJ", "", "", "SJSJ BJBJ"},
        AnalysisCase{"NoCallTopPairsStayPairs", CardPoint6, CardTypeNone, "BJ BJ 6D 6D", "", "6D6D BJBJ", ""},
        AnalysisCase{"PairsOfTwoSuitsNeverChain", CardPoint2, CardTypeNone, "4H 4H 3S 3S", "", "3S3S 4H4H",
                     ""},
        AnalysisCase{"AcesDoNotChainIntoJokers", CardPoint2, CardTypeNone, "SJ SJ AS AS", "", "ASAS SJSJ",
                     ""},
        AnalysisCase{"LevelPairAboveItsOwnSuit", CardPoint5, CardTypeNone, "5S 5S 4S 4S", "", "4S4S 5S5S",
                     ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls getTractor directly on pairs built by hand. One pair yields nothing, two neighbouring
// pairs yield one tractor of size 2, and the pair list keeps both entries, so a caller that wants
// the used pairs gone has to remove them itself.
TEST(GetTractor, NeedsTwoPairsAndLeavesThePairsInPlace) {
    MemoryKeyValueStore store;
    GameManager gm;
    setupDeal(gm, store, CardPoint2);
    const CardList c = parseCards("3S 3S 4S 4S");
    PairList one{Pair{c.front(), *std::next(c.begin())}};
    TractorList tractors;
    gm.getTractor(tractors, one);
    EXPECT_TRUE(tractors.empty());

    // The pairs go in lowest first, 3S3S and then 4S4S, the same order in which the analysis cases
    // list their results.
    PairList two{Pair{*c.begin(), *std::next(c.begin())}, Pair{*std::next(c.begin(), 2), c.back()}};
    // The tractor list is reused from the first call, which left it empty, so the single tractor
    // found here comes from this call.
    gm.getTractor(tractors, two);
    ASSERT_EQ(tractors.size(), 1u);
    EXPECT_EQ(tractors.front().size(), 2u);
    EXPECT_EQ(two.size(), 2u);
}

// dump is the failed throw and expected is the one part that remains of it, in the order
// getMinCards writes it.
struct MinCase {
    const char* name;
    CardPoint level;
    CardType call;
    const char* dump;
    const char* expected;
};
SHENGJI_CASE_PRINTER(MinCase, name)

class GetMinCards : public ::testing::TestWithParam<MinCase> {};

// The dump has to be split first, because getMinCards picks among the three lists it is handed. It
// writes its choice back into cards, which is why that list is not const here.
TEST_P(GetMinCards, CutsAFailedDumpToItsSmallestPart) {
    const MinCase& c = GetParam();
    MemoryKeyValueStore store;
    GameManager gm;
    setupDeal(gm, store, c.level, PlayerNameHuman, c.call);
    CardList cards = parseCards(c.dump);
    CardList singles;
    PairList pairs;
    TractorList tractors;
    gm.analyzePlayCards(cards, singles, pairs, tractors);
    gm.getMinCards(cards, singles, pairs, tractors);
    EXPECT_EQ(toString(cards), c.expected);
}

// Smallest means lowest in rank, not fewest cards: "AS KS KS" is cut to the pair of kings because
// a king is below the ace, while "AS AS 3S" is cut to the lone 3. When ranks tie, as 2H2H and 2S
// do without a call, the single wins. A tractor comes back lowest pair first even though it was
// thrown highest first.
INSTANTIATE_TEST_SUITE_P(
    Dumps, GetMinCards,
    ::testing::Values(
        MinCase{"PairBelowSingle", CardPoint2, CardTypeHeart, "AS KS KS", "KS KS"},
        MinCase{"SingleBelowPair", CardPoint2, CardTypeHeart, "AS AS 3S", "3S"},
        MinCase{"TractorBelowSingle", CardPoint2, CardTypeHeart, "AS KS KS QS QS", "QS QS KS KS"},
        MinCase{"SingleBelowTractor", CardPoint2, CardTypeHeart, "10S 10S 9S 9S 3S", "3S"},
        MinCase{"TractorAlone", CardPoint2, CardTypeHeart, "10S 10S 9S 9S 8S 8S", "8S 8S 9S 9S 10S 10S"},
        MinCase{"EqualLevelCardsTakeTheSingle", CardPoint2, CardTypeNone, "2H 2H 2S", "2S"},
        MinCase{"TrumpPairBelowJoker", CardPoint2, CardTypeHeart, "BJ 3H 3H", "3H 3H"}),
    [](const auto& info) { return std::string(info.param.name); });

// Slot 0 is for fives, slot 1 for tens and slot 2 for kings. In "KS 10S 9S 5S 10S" the tens stand
// at places 1 and 4, and the later one overwrites the earlier, leaving 4.
TEST(ScorePickers, NotMainTakesTheLastPlaceOfEachScoreCard) {
    int positions[3] = {-1, -1, -1};
    GameManager::getScoreCardForNotMain(parseCards("KS 10S 9S 5S 10S"), positions);
    EXPECT_EQ(positions[0], 3);
    EXPECT_EQ(positions[1], 4);
    EXPECT_EQ(positions[2], 0);

    // A slot whose rank is absent is not written at all, so the 7 survives. Callers must preset
    // the array to be able to tell "not found" from a place.
    int untouched[3] = {-1, -1, 7};
    GameManager::getScoreCardForNotMain(parseCards("AS 5S"), untouched);
    EXPECT_EQ(untouched[0], 1);
    EXPECT_EQ(untouched[1], -1);
    EXPECT_EQ(untouched[2], 7);

    const CardList c = parseCards("10S 10S 7S 7S KS KS");
    PairList pairs;
    // Steps two cards at a time, so the text must hold an even number of cards with equal ones
    // side by side. An odd count would move the iterator past the end.
    for (auto it = c.begin(); it != c.end(); std::advance(it, 2)) pairs.push_back(Pair{*it, *std::next(it)});
    int pairPositions[3] = {-1, -1, -1};
    // Places now count pairs, not cards: the tens are pair 0, the sevens pair 1 and the kings pair
    // 2.
    GameManager::getScorePairForNotMain(pairs, pairPositions);
    EXPECT_EQ(pairPositions[0], -1);
    EXPECT_EQ(pairPositions[1], 0);
    EXPECT_EQ(pairPositions[2], 2);
}

// Uses the same three slots, but each is a list that collects every match instead of keeping the
// last. Suit plays no part: 5H, 5D and 5S all land in slot 0, and the joker at place 5 lands in
// none.
TEST(ScorePickers, MainListsEveryPlaceInOrder) {
    std::list<int> positions[3];
    GameManager::getScoreCardForMain(parseCards("5H 10H KH 5D 10H BJ 5S"), positions);
    EXPECT_EQ(positions[0], (std::list<int>{0, 3, 6}));
    EXPECT_EQ(positions[1], (std::list<int>{1, 4}));
    EXPECT_EQ(positions[2], (std::list<int>{2}));

    const CardList c = parseCards("KH KH 5H 5H KD KD");
    PairList pairs;
    for (auto it = c.begin(); it != c.end(); std::advance(it, 2)) pairs.push_back(Pair{*it, *std::next(it)});
    std::list<int> pairPositions[3];
    // Pair places again: KH is 0, 5H is 1 and KD is 2, so the kings give 0 and 2 and the list for
    // tens stays empty.
    GameManager::getScorePairForMain(pairs, pairPositions);
    EXPECT_EQ(pairPositions[0], (std::list<int>{1}));
    EXPECT_TRUE(pairPositions[1].empty());
    EXPECT_EQ(pairPositions[2], (std::list<int>{0, 2}));
}
