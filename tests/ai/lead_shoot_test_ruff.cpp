// SPDX-License-Identifier: MIT
// The trumps a computer seat ruffs a side-suit lead with: a single, a pair, or a dump; points on a safe
// ruff, the careful mode when an over-ruff threatens, and the joker pair kept while tractors can do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AiTable.h"
#include "common/CasePrinter.h"

namespace {

// Seat 1 leads clubs; the ruffing seat is seat 2, with seat 3 (an opponent) still to play after it and
// seat 0 (its partner) last. `overRuff` marks seat 3 void in clubs while it still holds trumps.
struct RuffCase {
    const char* name;
    // Rank of the current level, which is trump in every suit: at CardPoint10 the 10S counts as a
    // trump but not as the ten of trumps, so the pickers don't prefer it.
    CardPoint level;
    bool overRuff;
    const char* lead;
    const char* hand;
    const char* expected;  // "" for no ruff
};
SHENGJI_CASE_PRINTER(RuffCase, name)

class RuffPosition : public AiTable {
  public:
    // Hearts are trumps, seat 1 (Right) leads and seat 2 (Opposite) is the one asked. The hands
    // hold no clubs, so any trump played is a ruff.
    explicit RuffPosition(const RuffCase& c)
        : AiTable(c.level, CardTypeHeart, PlayerNameRight, PlayerNameOpposite) {
        hold(c.hand);
        play(c.lead);
        // Only the club void is marked. Seat 3 is still taken to hold trumps, and that combination
        // is what makes it a threat.
        if (c.overRuff) gm.setVoidFlag(PlayerNameLeft, CardTypeClub);
    }
};

// ---- a single led ----

const std::vector<RuffCase> kSingleCases = {
    {"SafeTrumpTenFirst", CardPoint2, false, "AC", "10H KH 5H 3H", "10H"},
    {"SafeThenKing", CardPoint2, false, "AC", "KH 5H 3H", "KH"},
    {"SafeThenFive", CardPoint2, false, "AC", "5H 3H 9H", "5H"},
    {"SafeThenLowestSingle", CardPoint2, false, "AC", "3H 7H", "3H"},
    {"SafeBigJokerSingleKeptPairBroken", CardPoint2, false, "AC", "BJ 4H 4H", "4H"},
    {"SafeNoSinglesLowestPair", CardPoint2, false, "AC", "4H 4H 9H 9H", "4H"},
    {"SafeOnlyATractor", CardPoint2, false, "AC", "7H 7H 8H 8H", "7H"},
    {"SafeLevelTenIsNoTrumpTen", CardPoint10, false, "AC", "10S 3H", "3H"},
    {"OverRuffHighestSingleButTenKingBigJoker", CardPoint2, true, "AC", "3H 9H 10H KH BJ", "9H"},
    {"OverRuffFiveIsFine", CardPoint2, true, "AC", "5H 3H", "5H"},
    {"OverRuffBreaksNoPair", CardPoint2, true, "AC", "10H KH BJ 4H 4H", ""},
    {"NoTrumps", CardPoint2, false, "AC", "3S 4D", ""},
};

class SingleRuff : public ::testing::TestWithParam<RuffCase> {};

// With no threat the order is ten, king, five, then the lowest single, and a pair is broken only
// when no other single will do: BJ 4H 4H gives 4H. Under threat the highest single goes, leaving
// out ten, king and big joker, so 3H 9H 10H KH BJ gives 9H. If only those and pairs remain, the
// seat does not ruff.
TEST_P(SingleRuff, Picks) {
    const RuffCase& c = GetParam();
    RuffPosition pos(c);
    SuitCardsMsgForPlay trumps = pos.trumpRecord();
    const Card* pick = pos.seat.getShootCardForSingle(trumps, CardTypeClub);
    // A null pick means no ruff and is turned into the empty string, so it matches the "" in the
    // table.
    EXPECT_EQ(pick == nullptr ? std::string() : cardName(pick), c.expected);
    if (pick != nullptr) {
        // Cards come in two copies with the same name, so the name alone does not show that the
        // pick is from this hand.
        EXPECT_TRUE(pos.seat.holdsCard(pick));
    }
}

// The case name becomes the test name, so it must be unique in its table and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, SingleRuff, ::testing::ValuesIn(kSingleCases),
                         [](const ::testing::TestParamInfo<RuffCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SingleRuffSafety, AnOpponentVoidInTrumpsTooCannotOverRuff) {
    // Name and expected text stay empty because the check is written out below; the table has no
    // column for a second void flag.
    RuffCase c{"", CardPoint2, true, "AC", "10H 9H 3H", ""};
    RuffPosition pos(c);
    // With clubs and trumps both gone, seat 3 can only discard, so the threat that overRuff set up
    // is lifted.
    pos.gm.setVoidFlag(PlayerNameLeft, CardTypeMain);
    SuitCardsMsgForPlay trumps = pos.trumpRecord();
    // The hand tells the two modes apart: the safe order takes 10H, while the careful one would
    // pass over the ten and give 9H.
    EXPECT_EQ(cardName(pos.seat.getShootCardForSingle(trumps, CardTypeClub)), "10H");
}

TEST(SingleRuffSafety, OnlyOpponentsStillToPlayMatter) {
    // The partner (seat 0) and the leader (seat 1) have shown out of clubs: neither can over-ruff seat 2.
    RuffCase c{"", CardPoint2, false, "AC", "10H 9H 3H", ""};
    // overRuff is false, so seat 3 stays unmarked and the two voids set next are the only ones. If
    // either counted as a threat, the answer would be 9H instead of 10H.
    RuffPosition pos(c);
    pos.gm.setVoidFlag(PlayerNameHuman, CardTypeClub);
    pos.gm.setVoidFlag(PlayerNameRight, CardTypeClub);
    SuitCardsMsgForPlay trumps = pos.trumpRecord();
    EXPECT_EQ(cardName(pos.seat.getShootCardForSingle(trumps, CardTypeClub)), "10H");
}

// ---- a pair led ----

const std::vector<RuffCase> kPairCases = {
    {"TrumpTenPair", CardPoint2, false, "AC AC", "3H 3H 10H 10H", "10H 10H"},
    {"ThenKingPair", CardPoint2, false, "AC AC", "KH KH 5H 5H 3H 3H", "KH KH"},
    {"ThenFivePair", CardPoint2, false, "AC AC", "5H 5H 3H 3H", "5H 5H"},
    {"ThenLowestPair", CardPoint2, false, "AC AC", "3H 3H 9H 9H", "3H 3H"},
    {"JokerPairKeptForTheTractor", CardPoint2, false, "AC AC", "SJ SJ 7H 7H 8H 8H", "7H 7H"},
    {"ScorePairInsideATractor", CardPoint2, false, "AC AC", "SJ SJ 3H 3H 4H 4H 5H 5H", "5H 5H"},
    {"JokerPairWithoutTractor", CardPoint2, false, "AC AC", "SJ SJ 3H", "SJ SJ"},
    {"OnlyATractor", CardPoint2, false, "AC AC", "9H 9H 10H 10H", "10H 10H"},
    {"LevelTenPairIsNoTrumpTen", CardPoint10, false, "AC AC", "10S 10S 3H 3H", "3H 3H"},
    {"NoPair", CardPoint2, false, "AC AC", "3H 4H BJ", ""},
};

class PairRuff : public ::testing::TestWithParam<RuffCase> {};

// The order is ten pair, king pair, five pair, then the lowest, even when the scoring pair sits
// inside a tractor: 3H 3H 4H 4H 5H 5H gives the fives. A joker pair is held back while there is a
// tractor to draw on, and played when it is the only pair.
TEST_P(PairRuff, Picks) {
    const RuffCase& c = GetParam();
    RuffPosition pos(c);
    SuitCardsMsgForPlay trumps = pos.trumpRecord();
    Pair pair;
    const bool found = pos.seat.getShootCardsForPair(trumps, &pair);
    EXPECT_EQ(found, std::string(c.expected) != "");
    // The pair is read only after success; on failure nothing here relies on what it holds.
    if (!found) return;
    EXPECT_EQ(cardName(pair.first) + " " + cardName(pair.second), c.expected);
    // Both cards have the same name, so the pointers must differ to prove that one card was not
    // returned twice.
    EXPECT_NE(pair.first, pair.second);
    EXPECT_TRUE(pos.seat.holdsCard(pair.first));
    EXPECT_TRUE(pos.seat.holdsCard(pair.second));
}

INSTANTIATE_TEST_SUITE_P(Cases, PairRuff, ::testing::ValuesIn(kPairCases),
                         [](const ::testing::TestParamInfo<RuffCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- a dump led ----

const std::vector<RuffCase> kDumpCases = {
    // Singles only, ten points in the trick and an opponent after this seat who may over-ruff: the
    // highest single goes first.
    {"CarefulHighestSingleFirst", CardPoint2, true, "AC KC QC", "3H 4H 10H BJ 7H 7H", "BJ 10H 3H"},
    {"CarefulButSafe", CardPoint2, false, "AC KC QC", "3H 4H 10H BJ 7H 7H", "10H 3H 4H"},
    {"NoPointsNotCareful", CardPoint2, true, "AC QC JC", "3H 4H 10H BJ 7H 7H", "10H 3H 4H"},
    {"PairAndSingle", CardPoint2, false, "AC AC KC", "3H 3H 10H 10H 5H 9H", "10H 10H 5H"},
    {"TractorFromOneLongerHighestPairs", CardPoint2, false, "KC KC QC QC 9C", "3H 3H 4H 4H 5H 5H",
     "5H 5H 4H 4H 3H"},
    {"TractorFromTwoLongerLowestPairs", CardPoint2, false, "KC KC QC QC 9C", "3H 3H 4H 4H 5H 5H 6H 6H 9H",
     "3H 3H 4H 4H 9H"},
    {"ShortestTractorThatWillDo", CardPoint2, false, "KC KC QC QC 9C", "3H 3H 4H 4H 5H 5H 7H 8H 8H 9H 9H",
     "9H 9H 8H 8H 7H"},
    {"NoTractorLongEnough", CardPoint2, false, "KC KC QC QC JC JC 9C", "3H 3H 4H 4H 7H 7H 9H", ""},
    {"JokerPairKeptForTractors", CardPoint2, false, "AC AC QC QC 3C", "SJ SJ 7H 7H 8H 8H 9H 9H 3H",
     "7H 7H 8H 8H 3H"},
    {"JokerPairUsedWithoutTractors", CardPoint2, false, "AC AC QC QC", "SJ SJ 3H 3H 6H", "3H 3H SJ SJ"},
    {"TooFewPairs", CardPoint2, false, "AC AC QC QC", "3H 3H 4H 6H", ""},
    {"TooFewTrumps", CardPoint2, false, "AC KC QC", "3H 4H", ""},
    {"ScorePairBrokenBigJokerKept", CardPoint2, false, "AC QC JC 9C", "KH KH 3H 3H 6H 6H BJ", "KH KH 3H 3H"},
    {"TractorCardsBeforeJokers", CardPoint2, false, "AC QC JC", "SJ SJ 7H 7H 8H 8H BJ", "7H 7H 8H"},
    {"JokersLast", CardPoint2, false, "AC QC JC", "SJ SJ BJ", "SJ SJ BJ"},
    {"LevelTenIsNoTrumpTen", CardPoint10, false, "AC QC JC", "10S 3H 4H 5H", "5H 3H 4H"},
};

class DumpRuff : public ::testing::TestWithParam<RuffCase> {};

// The answer must copy the shape of the lead. For KC KC QC QC 9C that is a two-pair tractor and a
// single: from 3H 3H 4H 4H 5H 5H, one pair longer, the top pairs 5H 5H 4H 4H go and a 3H is split
// off. From a tractor two pairs longer the lowest pairs go. Careful mode needs both points and a
// threat: AC KC QC has ten points and gives BJ first, while AC QC JC has none and gives 10H first.
TEST_P(DumpRuff, Picks) {
    const RuffCase& c = GetParam();
    RuffPosition pos(c);
    SuitCardsMsgForPlay trumps = pos.trumpRecord();
    CardList lead = pos.leaderPlay();
    std::vector<Card*> cards;
    const bool found = pos.seat.getShootCardsForDump(trumps, lead, cards);
    // False means the trumps cannot match the shape, through too few cards, too few pairs or no
    // tractor long enough.
    EXPECT_EQ(found, std::string(c.expected) != "");
    if (!found) return;
    // The text is compared in order, so the sequence in which the cards were chosen is checked as
    // well as the set.
    EXPECT_EQ(toString(cards), c.expected);
    EXPECT_EQ(cards.size(), lead.size());
    for (const Card* card : cards) {
        EXPECT_TRUE(pos.seat.holdsCard(card)) << cardName(card);
        // Jokers and level cards count as CardTypeMain too, so this holds for SJ or an off-suit
        // level ten as well as for hearts.
        EXPECT_EQ(pos.gm.getCardType(card), CardTypeMain) << cardName(card);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DumpRuff, ::testing::ValuesIn(kDumpCases),
                         [](const ::testing::TestParamInfo<RuffCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DumpRuffLead, EmptyLeadIsNoDump) {
    // The table is built directly because RuffPosition would play a lead. The hand does hold
    // trumps, so only the empty lead can cause the refusal.
    AiTable pos(CardPoint2, CardTypeHeart, PlayerNameRight, PlayerNameOpposite);
    pos.hold("3H 4H");
    SuitCardsMsgForPlay trumps = pos.trumpRecord();
    CardList lead;
    std::vector<Card*> cards;
    EXPECT_FALSE(pos.seat.getShootCardsForDump(trumps, lead, cards));
    EXPECT_TRUE(cards.empty());
}

}  // namespace
