// SPDX-License-Identifier: MIT
// The seat's picture of one suit: record orders, the highest-still-out split, and whether a partner's
// standing play is safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "rules/Random.h"
#include "rules/SuitAnalysis.h"

namespace {

// A deal with the asking seat, every card handed out at most once. `played` goes into the record of
// played cards (as one play of seat 3), `bottom` is buried.
class SuitAnalysis : public ::testing::Test {
  protected:
    // All three texts are drawn from one dealer, so the two copies of a card are shared between
    // record, bottom and hand: with AS KS in the hand and AS played, both aces are accounted for.
    // Level, call and declarer go into the manager before any card is inserted, because level and
    // call decide which cards belong to the trump group.
    void deal(CardPoint level, CardType call, const char* hand, PlayerName seatName = PlayerNameRight,
              PlayerName declarer = PlayerNameHuman, const char* played = "", const char* bottom = "") {
        setupDeal(gm, store, level, declarer, call);
        seat.setPlayerName(seatName);
        CardList p = dealer.take(played);
        // With an empty text no play is inserted, so the trick has no lead and the record of
        // played cards stays empty.
        if (!p.empty()) {
            bool won = false;
            gm.insertPlayCardSession(PlayerNameLeft, p, won);
        }
        gm.setPressCard(dealer.take(bottom));
        for (Card* c : dealer.take(hand)) seat.insertCard(c);
    }

    // The generator and the clock are set through static calls and would outlive the fixture, so a
    // fixed draw from one test could otherwise steer the next.
    void TearDown() override { Random::reset(); }

    // Members are destroyed in reverse order of declaration, so the store outlives the manager
    // that was set up with it, and the dealer outlives the seat that received its card pointers.
    MemoryKeyValueStore store;
    GameManager gm;
    CardDealer dealer;
    Player seat;
};

// One holding and the record expected for it. The texts are compared exactly, so the order inside
// each list is part of the expectation.
struct RecordCase {
    const char* name;
    CardPoint level;
    CardType call;
    const char* hand;
    CardType type;
    const char* singles;
    const char* pairs;
    const char* tractors;  // " | " between tractors, each lowest pair first
    // Counts cards, not groups: three singles and the pairs 3S3S 9S9S give 3 + 2 * 2 = 7.
    int cardSize;
};
SHENGJI_CASE_PRINTER(RecordCase, name)

class AnalyseSuitForPlay : public SuitAnalysis, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(AnalyseSuitForPlay, ListsRunLowestFirst) {
    const RecordCase& c = GetParam();
    deal(c.level, c.call, c.hand);
    SuitCardsMsgForPlay msg;
    // The type is the caller's input and selects the suit to list; the last check makes sure the
    // call leaves it unchanged.
    msg.type = c.type;
    seat.analyseSuitForPlay(&msg);
    EXPECT_EQ(toString(msg.singleList), c.singles);
    EXPECT_EQ(toString(msg.pairList), c.pairs);
    EXPECT_EQ(tractorsToString(msg.tractorList), c.tractors);
    EXPECT_EQ(msg.cardSize, c.cardSize);
    EXPECT_EQ(msg.type, c.type);
}

// The level point leaves its suit, so at level 9 the 8 and 10 of spades are neighbours and 7-8-10
// forms one tractor. The trump group runs from the called suit through the other level cards and
// the called level card to the small and big jokers. Under a heart call AH AH 2C 2C 2H 2H SJ SJ BJ
// BJ is therefore one chain of five pairs, ten cards. With CardTypeNone or CardTypeJoker as the
// call, the ace of hearts stays out of that group.
INSTANTIATE_TEST_SUITE_P(
    Holdings, AnalyseSuitForPlay,
    ::testing::Values(
        RecordCase{"VoidSuit", CardPoint2, CardTypeHeart, "AS KS 3D", CardTypeClub, "", "", "", 0},
        RecordCase{"SideSuitLowestFirst", CardPoint2, CardTypeHeart, "AS 3S 9S KS 9S 5S 3S QH", CardTypeSpade,
                   "5S KS AS", "3S3S 9S9S", "", 7},
        RecordCase{"OnePairNoTractorSearch", CardPoint2, CardTypeNone, "7C 7C 9C", CardTypeClub, "9C", "7C7C",
                   "", 3},
        RecordCase{"AdjacentPairsMakeATractor", CardPoint2, CardTypeNone, "8D 9D 9D 8D 4D", CardTypeDiamond,
                   "4D", "", "8D8D 9D9D", 5},
        RecordCase{"NonAdjacentPairsStayPairs", CardPoint2, CardTypeNone, "8D 10D 10D 8D", CardTypeDiamond,
                   "", "8D8D 10D10D", "", 4},
        RecordCase{"TractorOverTheLevelPoint", CardPoint9, CardTypeHeart, "10S 8S 10S 8S 7S 7S",
                   CardTypeSpade, "", "", "7S7S 8S8S 10S10S", 6},
        RecordCase{"LevelCardsAreNotInTheirSuit", CardPoint9, CardTypeHeart, "9S 10S 8S", CardTypeSpade,
                   "8S 10S", "", "", 2},
        RecordCase{"TrumpSuitBeforeTrumpBlock", CardPoint2, CardTypeHeart, "BJ SJ SJ 2S 2H 2D AH 5H 5H 3C",
                   CardTypeMain, "AH 2D 2S 2H BJ", "5H5H SJSJ", "", 9},
        RecordCase{"NoCallOnlyJokersAndLevelCards", CardPoint2, CardTypeNone, "BJ 2S AH 2H SJ SJ 5H",
                   CardTypeMain, "2H 2S BJ", "SJSJ", "", 5},
        RecordCase{"NoTrumpCallOnlyJokersAndLevelCards", CardPoint2, CardTypeJoker, "BJ 2S AH 2H 5H",
                   CardTypeMain, "2H 2S BJ", "", "", 3},
        RecordCase{"LevelPairChainsToJokersWithoutACall", CardPoint6, CardTypeNone, "SJ 6D SJ 6D",
                   CardTypeMain, "", "", "6D6D SJSJ", 4},
        RecordCase{"CalledSuitThroughLevelCardsToJokers", CardPoint2, CardTypeHeart,
                   "BJ AH 2C SJ 2H BJ AH 2C SJ 2H", CardTypeMain, "", "", "AHAH 2C2C 2H2H SJSJ BJBJ", 10},
        // The hand keeps level cards spades first; the called level pair still comes after the others,
        // so a spade level pair chains into the heart level pair under a heart call.
        RecordCase{"OtherLevelPairChainsIntoTheCalledLevelPair", CardPoint2, CardTypeHeart, "2H 2S 2H 2S",
                   CardTypeMain, "", "", "2S2S 2H2H", 4},
        RecordCase{"CalledLevelSingleAboveTheOthers", CardPoint2, CardTypeDiamond, "2D 2S 2C", CardTypeMain,
                   "2C 2S 2D", "", "", 3},
        RecordCase{"CalledSuitCountedOnceAsASideSuit", CardPoint2, CardTypeHeart, "AH 5H BJ", CardTypeHeart,
                   "5H AH", "", "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The lists grow with each call while cardSize is set anew: two calls on 5S 7S leave four singles
// but a size of 2. A caller that wants the picture of one suit has to start from an empty record.
TEST_F(SuitAnalysis, TheRecordIsAppendedTo) {
    deal(CardPoint2, CardTypeNone, "5S 7S");
    SuitCardsMsgForPlay msg;
    msg.type = CardTypeSpade;
    seat.analyseSuitForPlay(&msg);
    seat.analyseSuitForPlay(&msg);
    EXPECT_EQ(toString(msg.singleList), "5S 7S 5S 7S");
    EXPECT_EQ(msg.cardSize, 2);
}

// Jokers are listed under CardTypeMain, so asking for CardTypeJoker finds nothing even though this
// hand holds a big joker.
TEST_F(SuitAnalysis, ATypeThatIsNoSuitYieldsAnEmptyRecord) {
    deal(CardPoint2, CardTypeHeart, "BJ 2S AH");
    for (CardType type : {CardTypeJoker, CardTypeNone}) {
        SuitCardsMsgForPlay msg;
        msg.type = type;
        seat.analyseSuitForPlay(&msg);
        EXPECT_TRUE(msg.singleList.empty());
        EXPECT_EQ(msg.cardSize, 0);
    }
    seat.analyseSuitForPlay(nullptr);  // ignored
}

// One holding and its split in two halves. Apart from trump tractors, which stay on the other side
// in these rows, a group is max when no higher group of the same kind and length can still be out.
// Cards the seat holds or has seen played no longer count as out.
struct SplitCase {
    const char* name;
    CardPoint level;
    CardType call;
    const char* hand;
    CardType type;
    PlayerName seat;
    const char* played;
    const char* bottom;  // buried by seat 0, the declarer
    const char* maxSingles;
    const char* otherSingles;
    const char* maxPairs;
    const char* otherPairs;
    const char* maxTractors;
    const char* otherTractors;
};
SHENGJI_CASE_PRINTER(SplitCase, name)

class AnalyseSuitForPlayC : public SuitAnalysis, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(AnalyseSuitForPlayC, SplitsTheHighestStillOut) {
    const SplitCase& c = GetParam();
    deal(c.level, c.call, c.hand, c.seat, PlayerNameHuman, c.played, c.bottom);
    SuitCardsMsgForPlayC msg;
    msg.type = c.type;
    seat.analyseSuitForPlayC(&msg);
    EXPECT_EQ(toString(msg.maxSingleList), c.maxSingles);
    EXPECT_EQ(toString(msg.otherSingleList), c.otherSingles);
    EXPECT_EQ(toString(msg.maxPairList), c.maxPairs);
    EXPECT_EQ(toString(msg.otherPairList), c.otherPairs);
    EXPECT_EQ(tractorsToString(msg.maxTractorList), c.maxTractors);
    EXPECT_EQ(tractorsToString(msg.otherTractorList), c.otherTractors);

    // The same holding also goes through the plain listing, so both calls must agree on the number
    // of cards however the groups are split.
    SuitCardsMsgForPlay plain;
    plain.type = c.type;
    seat.analyseSuitForPlay(&plain);
    EXPECT_EQ(msg.cardSize, plain.cardSize);
}

// Two buried aces make the king max for seat 0, which knows the bottom, while seat 1 still has to
// reckon with them. The small joker is max once both big jokers are accounted for, here one in the
// hand and one in the record. The chain 2S2S 2H2H SJSJ BJBJ goes to the other side although every
// card above it is held, because it is a trump tractor.
INSTANTIATE_TEST_SUITE_P(
    Holdings, AnalyseSuitForPlayC,
    ::testing::Values(
        // One ace out: the king single is not max, the king pair is (a pair of aces cannot be out).
        SplitCase{"SideSuitNothingPlayed", CardPoint2, CardTypeHeart, "AS KS KS 10S 9S 9S 8S 8S 3S",
                  CardTypeSpade, PlayerNameRight, "", "", "AS", "3S 10S", "KSKS", "", "", "8S8S 9S9S"},
        SplitCase{"TopTractorIsMax", CardPoint2, CardTypeHeart, "AS AS KS KS 5S", CardTypeSpade,
                  PlayerNameRight, "", "", "", "5S", "", "", "KSKS ASAS", ""},
        SplitCase{"TractorMaxOnceTheHigherRunIsPlayed", CardPoint2, CardTypeHeart, "QS QS JS JS",
                  CardTypeSpade, PlayerNameRight, "AS AS KS KS", "", "", "", "", "", "JSJS QSQS", ""},
        // Only a two-pair run (A-K) can be out above J: it cannot beat three pairs, so the length that is
        // asked about is the tractor's own.
        SplitCase{"ThreePairTractorAboveAnyThreePairRun", CardPoint2, CardTypeHeart, "JS JS 10S 10S 9S 9S",
                  CardTypeSpade, PlayerNameRight, "QS QS", "", "", "", "", "", "9S9S 10S10S JSJS", ""},
        SplitCase{"TwoPairTractorBelowAnOutRun", CardPoint2, CardTypeHeart, "JS JS 10S 10S", CardTypeSpade,
                  PlayerNameRight, "QS QS", "", "", "", "", "", "", "10S10S JSJS"},
        SplitCase{"DeclarerCountsTheBottom", CardPoint2, CardTypeHeart, "KS 5S", CardTypeSpade,
                  PlayerNameHuman, "", "AS AS", "KS", "5S", "", "", "", ""},
        SplitCase{"OthersDoNotSeeTheBottom", CardPoint2, CardTypeHeart, "KS 5S", CardTypeSpade,
                  PlayerNameRight, "", "AS AS", "", "5S KS", "", "", "", ""},
        SplitCase{"TrumpTractorsAreNeverMax", CardPoint2, CardTypeNone, "SJ SJ BJ BJ", CardTypeMain,
                  PlayerNameRight, "", "", "", "", "", "", "", "SJSJ BJBJ"},
        // Everything above the ace of hearts is held, so it is max (the king is not: one ace is out); the
        // level pairs below the called level card are max because both heart level cards are held.
        SplitCase{"CalledSuitCountsTheTrumpBlock", CardPoint2, CardTypeHeart,
                  "BJ BJ SJ SJ 2S 2S 2C 2C 2D 2D 2H 2H AH KH", CardTypeMain, PlayerNameRight, "", "", "AH",
                  "KH", "2D2D 2C2C", "", "", "2S2S 2H2H SJSJ BJBJ"},
        SplitCase{"SmallJokerNeedsBothBigJokers", CardPoint2, CardTypeHeart, "SJ BJ 3H", CardTypeMain,
                  PlayerNameRight, "BJ", "", "SJ BJ", "3H", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct MaxCardCase {
    const char* name;
    CardType call;
    const char* hand;
    const char* played;
    const char* card;  // a card of the hand
    // With 0 the card is judged as a single, with 1 as a pair. One higher copy still out beats a
    // single king but not a pair of kings.
    int asPair;
    bool expected;
};
SHENGJI_CASE_PRINTER(MaxCardCase, name)

class GetIsMaxCard : public SuitAnalysis, public ::testing::WithParamInterface<MaxCardCase> {};

TEST_P(GetIsMaxCard, AsksTheTestOfTheCardsGroup) {
    const MaxCardCase& c = GetParam();
    deal(CardPoint2, c.call, c.hand, PlayerNameRight, PlayerNameHuman, c.played);
    const Card* asked = nullptr;
    for (CardType t : {CardTypeDiamond, CardTypeClub, CardTypeHeart, CardTypeSpade, CardTypeMain}) {
        // The question takes a card pointer, so the card is looked up by name in the hand. Singles
        // and pairs are both walked, so that a paired card is found through its pair; either copy
        // will do.
        for (const Card* h : seat.getCardListByCardType(t)) {
            if (cardName(h) == c.card) asked = h;
        }
        for (const Pair& p : seat.getPairListByCardType(t)) {
            if (cardName(p.first) == c.card) asked = p.first;
        }
    }
    // A card name in the table that is not in the hand stops the test here, before a null pointer
    // reaches the seat.
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(seat.getIsMaxCard(asked, c.asPair), c.expected);
}

// Under a heart call twelve cards rank above AH: four jokers and eight level cards. The row that
// expects true has four of them in the hand and eight in the record, 4 + 8 = 12; with none seen
// the answer is no. The hand BJ BJ SJ SJ 2S appears with two calls: CardTypeNone lets the level
// card be the highest, CardTypeJoker does not. For a pair of small jokers one big joker in the
// hand is enough, since the other cannot make a pair alone.
INSTANTIATE_TEST_SUITE_P(
    Cards, GetIsMaxCard,
    ::testing::Values(
        MaxCardCase{"SideAce", CardTypeHeart, "AS", "", "AS", 0, true},
        MaxCardCase{"SideKingOneAceOut", CardTypeHeart, "AS KS", "", "KS", 0, false},
        MaxCardCase{"SideKingPairOneAceHeld", CardTypeHeart, "AS KS KS", "", "KS", 1, true},
        MaxCardCase{"SideKingOtherAcePlayed", CardTypeHeart, "AS KS", "AS", "KS", 0, true},
        MaxCardCase{"BigJoker", CardTypeHeart, "BJ", "", "BJ", 0, true},
        MaxCardCase{"SmallJokerBothBigHeld", CardTypeHeart, "SJ BJ BJ", "", "SJ", 0, true},
        MaxCardCase{"SmallJokerPairOneBigHeld", CardTypeHeart, "SJ SJ BJ", "", "SJ", 1, true},
        MaxCardCase{"OtherLevelCardBelowCalledLevel", CardTypeHeart, "BJ BJ SJ SJ 2S", "", "2S", 0, false},
        MaxCardCase{"OtherLevelCardAllAboveHeld", CardTypeHeart, "BJ BJ SJ SJ 2H 2H 2S", "", "2S", 0, true},
        MaxCardCase{"NoTrumpLevelCardNeverMax", CardTypeJoker, "BJ BJ SJ SJ 2S", "", "2S", 0, false},
        MaxCardCase{"NoCallLevelCardAboveBothJokers", CardTypeNone, "BJ BJ SJ SJ 2S", "", "2S", 0, true},
        MaxCardCase{"CalledSuitAceBelowTheTrumpBlock", CardTypeHeart, "AH", "", "AH", 0, false},
        MaxCardCase{"CalledSuitAceTrumpsAboveSeen", CardTypeHeart, "AH 2S 2S 2C 2C",
                    "BJ BJ SJ SJ 2H 2H 2D 2D", "AH", 0, true},
        MaxCardCase{"NoTrumpHeartIsASideSuit", CardTypeJoker, "AH", "", "AH", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Seat 1 asks; its opponents are seats 2 and 0, its partner seat 3. Nothing is led.
TEST_F(SuitAnalysis, SingleIsSafeOnlyWhenNoOpponentCanRuff) {
    // The ace of spades cannot be beaten within its suit, so each change in the answers below
    // comes from the void flags.
    deal(CardPoint2, CardTypeHeart, "AS");
    const CardList ace{seat.getCardListByCardType(CardTypeSpade).front()};
    EXPECT_TRUE(seat.getIsMax(PlayKindSingle, ace));

    gm.setVoidFlag(PlayerNameLeft, CardTypeSpade);  // the partner does not count
    EXPECT_TRUE(seat.getIsMax(PlayKindSingle, ace));

    gm.setVoidFlag(PlayerNameOpposite, CardTypeSpade);
    // Seat 2 is now out of spades but may still hold trumps, which is exactly the case that counts
    // as a ruff threat.
    EXPECT_FALSE(seat.getIsMax(PlayKindSingle, ace));

    gm.setVoidFlag(PlayerNameOpposite, CardTypeMain);  // out of trumps too: it cannot ruff
    EXPECT_TRUE(seat.getIsMax(PlayKindSingle, ace));
}

// A trump cannot be ruffed, so a void that would spoil a side-suit single leaves the answer for
// the big joker alone. The hand is this one card, which lets its trump list serve as the play.
TEST_F(SuitAnalysis, TrumpSingleIgnoresVoidFlags) {
    deal(CardPoint2, CardTypeHeart, "BJ");
    gm.setVoidFlag(PlayerNameOpposite, CardTypeJoker);
    gm.setVoidFlag(PlayerNameOpposite, CardTypeSpade);
    EXPECT_TRUE(seat.getIsMax(PlayKindSingle, seat.getCardListByCardType(CardTypeMain)));
}

// The tractor passes although higher spade runs are still out, so a yes for a tractor does not
// mean that it is the highest one.
TEST_F(SuitAnalysis, TractorAndEmptyPlays) {
    deal(CardPoint2, CardTypeHeart, "3S 3S 4S 4S");
    EXPECT_TRUE(seat.getIsMax(PlayKindTractor, parseCards("4S 4S 3S 3S")));
    EXPECT_TRUE(seat.getIsMax(PlayKindNone, parseCards("4S")));
    // An empty list has no card to judge, so these three kinds answer no, whereas PlayKindNone
    // above answers yes.
    for (PlayKind kind : {PlayKindSingle, PlayKindPair, PlayKindDump}) {
        EXPECT_FALSE(seat.getIsMax(kind, CardList{}));
    }
}

// A stand-in generator: records the seed and answers a fixed draw.
struct FakeGenerator {
    // The functions are handed over as plain pointers without an object, so the state has to be
    // static. It lasts from one test to the next, and each test sets the values it reads.
    static inline int draw = 0;
    static inline unsigned seed = 0;
    static inline int seeds = 0;
    static int rand() { return draw; }
    static void srand(unsigned s) {
        seed = s;
        ++seeds;
    }
};

struct DrawCase {
    const char* name;
    bool opponentVoid;
    int asPair;
    int draw;
    // A draw shows itself by seeding the generator once, so the seed count tells whether chance
    // was involved at all.
    bool seeded;
    bool expected;
};
SHENGJI_CASE_PRINTER(DrawCase, name)

class GetIsMaxInAllSuit : public SuitAnalysis, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(GetIsMaxInAllSuit, DrawsOnlyWhenAnOpponentCouldRuffAPair) {
    const DrawCase& c = GetParam();
    deal(CardPoint2, CardTypeHeart, "AS AS");
    FakeGenerator::draw = c.draw;
    FakeGenerator::seeds = 0;
    FakeGenerator::seed = 0;
    Random::setGenerator(&FakeGenerator::rand, &FakeGenerator::srand);
    // The clock supplies the seed, so fixing it lets the test check that exactly this value
    // reaches srand.
    Random::setFixedClock(1234567);
    if (c.opponentVoid) gm.setVoidFlag(PlayerNameHuman, CardTypeSpade);

    const Card* ace = seat.getPairListByCardType(CardTypeSpade).front().first;
    EXPECT_EQ(seat.getIsMaxInAllSuit(ace, c.asPair), c.expected);
    EXPECT_EQ(FakeGenerator::seeds, c.seeded ? 1 : 0);
    if (c.seeded) {
        EXPECT_EQ(FakeGenerator::seed, 1234567u);
    }
}

// The draws fit a remainder by 6 with 4 as the limit: 9 gives 3 and fails, 4 gives 4 and 11 gives
// 5, and both pass. The rows without a draw carry values that would turn the result round if they
// were used: 0 where the answer is yes, 5 where it is no.
INSTANTIATE_TEST_SUITE_P(Draws, GetIsMaxInAllSuit,
                         ::testing::Values(DrawCase{"NoRuffThreat", false, 1, 0, false, true},
                                           DrawCase{"SingleWithRuffThreat", true, 0, 5, false, false},
                                           DrawCase{"PairDrawBelowFour", true, 1, 9, true, false},
                                           DrawCase{"PairDrawFour", true, 1, 4, true, true},
                                           DrawCase{"PairDrawFive", true, 1, 11, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuitAnalysis, PairPlayGoesThroughThePairTest) {
    deal(CardPoint2, CardTypeHeart, "AS KS KS");
    // Seat 0 being void in spades is what makes the draw matter; without the threat the kings
    // would hold for either value.
    gm.setVoidFlag(PlayerNameHuman, CardTypeSpade);
    FakeGenerator::draw = 4;
    Random::setGenerator(&FakeGenerator::rand, &FakeGenerator::srand);
    Random::setFixedClock(99);
    const Pair& kings = seat.getPairListByCardType(CardTypeSpade).front();
    const CardList play{kings.first, kings.second};
    EXPECT_TRUE(seat.getIsMax(PlayKindPair, play));  // one ace is out, a pair of them cannot be
    // Only the draw changes, from 4 to 3, so the second answer isolates the limit.
    FakeGenerator::draw = 3;
    EXPECT_FALSE(seat.getIsMax(PlayKindPair, play));
}

struct DumpCase {
    const char* name;
    CardType call;
    const char* hand;    // the asking seat, seat 1
    const char* bottom;  // buried by seat 0
    const char* played;  // a play of seat 3 recorded before
    // These cards come from the dealer and not from the asking seat's hand. Each dump is in clubs,
    // the suit for which the void flag is set.
    const char* dump;
    bool opponentVoid;
    bool expected;
};
SHENGJI_CASE_PRINTER(DumpCase, name)

class GetIsMaxCardDump : public SuitAnalysis, public ::testing::WithParamInterface<DumpCase> {};

// A dump holds if it contains a pair or is longer than the average number of trumps in the other
// three hands; otherwise an opponent void in the suit decides. In the first rows 36 - 9 - 6 = 21
// trumps are left, 7 each, so seven clubs fall to the void and eight hold. If the bottom were not
// subtracted, the average would be 9 and eight clubs would be too short. With three trumps played
// and no suit called, 12 - 3 - 3 = 6 leaves 2 each, and three clubs are enough.
TEST_P(GetIsMaxCardDump, LongDumpsAndDumpsWithPairsStand) {
    const DumpCase& c = GetParam();
    deal(CardPoint2, c.call, c.hand, PlayerNameRight, PlayerNameHuman, c.played, c.bottom);
    // Start a fresh trick, so only the recorded cards remain of the play above.
    gm.getPlayCardSession() = PlayCardSession();
    if (c.opponentVoid) gm.setVoidFlag(PlayerNameOpposite, CardTypeClub);
    EXPECT_EQ(seat.getIsMaxCardDump(dealer.take(c.dump)), c.expected);
}

// With hearts called there are 36 trumps; seat 1 holds 9 and 6 are in the bottom: the others hold 7 on
// average. With no trump suit there are 12; seat 1 holds 3: the others hold 3 on average.
INSTANTIATE_TEST_SUITE_P(
    Dumps, GetIsMaxCardDump,
    ::testing::Values(
        DumpCase{"AsLongAsTheAverageTrumpsVoidDecides", CardTypeHeart, "3H 4H 5H 6H 7H 8H 9H 10H JH",
                 "QH QH KH KH AH AH", "", "AC KC QC JC 9C 8C 7C", true, false},
        DumpCase{"AsLongAsTheAverageTrumpsNoVoid", CardTypeHeart, "3H 4H 5H 6H 7H 8H 9H 10H JH",
                 "QH QH KH KH AH AH", "", "AC KC QC JC 9C 8C 7C", false, true},
        DumpCase{"LongerThanTheAverageTrumps", CardTypeHeart, "3H 4H 5H 6H 7H 8H 9H 10H JH",
                 "QH QH KH KH AH AH", "", "AC KC QC JC 9C 8C 7C 6C", true, true},
        DumpCase{"PlayedTrumpsCount", CardTypeNone, "BJ SJ 2H", "", "2S 2S 2D", "AC KC QC", true, true},
        DumpCase{"NoTrumpSuitTwelveTrumps", CardTypeNone, "BJ SJ 2H", "", "", "AC KC QC", true, false},
        DumpCase{"APairStands", CardTypeNone, "BJ SJ 2H", "", "", "AC KC KC", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither length nor a pair can carry this dump: it is two singles, while 36 - 2 = 34 trumps leave
// about 11 for each of the other hands. It holds because the lead itself is trump and cannot be
// ruffed.
TEST_F(SuitAnalysis, DumpInATrumpTrickStands) {
    deal(CardPoint2, CardTypeHeart, "3C");
    CardList lead = dealer.take("AH KH");
    bool won = false;
    gm.insertPlayCardSession(PlayerNameLeft, lead, won);
    gm.setVoidFlag(PlayerNameOpposite, CardTypeHeart);
    EXPECT_TRUE(seat.getIsMax(PlayKindDump, lead));
}

// One highest-still-out test asked about a whole hand, card after card and suit after suit, answers as the
// seat's own test answers each card alone; so does its tractor test, and the record's size without the
// record.
struct HeldOnceCase {
    const char* name;
    CardPoint level;
    CardType call;
    PlayerName declarer;  // the asking seat is seat 1
    const char* hand;
    const char* played;
    const char* bottom;
};
SHENGJI_CASE_PRINTER(HeldOnceCase, name)

class HeldCountedOnce : public SuitAnalysis, public ::testing::WithParamInterface<HeldOnceCase> {
  protected:
    void SetUp() override {
        const HeldOnceCase& c = GetParam();
        deal(c.level, c.call, c.hand, PlayerNameRight, c.declarer, c.played, c.bottom);
    }
    // Every card of the hand once, trumps first then the suits, pairs by their first card.
    std::vector<std::pair<const Card*, int>> asked() const {
        std::vector<std::pair<const Card*, int>> out;
        for (CardType t : {CardTypeMain, CardTypeSpade, CardTypeDiamond, CardTypeHeart, CardTypeClub}) {
            for (const Card* h : seat.getCardListByCardType(t)) out.emplace_back(h, 0);
            for (const Pair& p : seat.getPairListByCardType(t)) {
                out.emplace_back(p.first, 1);
                out.emplace_back(p.first, 0);
            }
        }
        return out;
    }
};

TEST_P(HeldCountedOnce, AnswersAsTheSeatsOwnTest) {
    MaxCardTest isMax(seat);
    int yes = 0;
    for (const auto& [card, asPair] : asked()) {
        const bool expected = seat.getIsMaxCard(card, asPair);
        EXPECT_EQ(isMax(card, asPair), expected) << cardName(card) << (asPair != 0 ? " as a pair" : "");
        yes += expected ? 1 : 0;
    }
    EXPECT_GT(yes, 0) << "a case should hold some card that is the highest still out";
}

TEST_P(HeldCountedOnce, TractorTestAnswersAsTheListsTest) {
    MaxCardTest isMax(seat);
    for (CardType t : {CardTypeSpade, CardTypeDiamond, CardTypeMain, CardTypeHeart, CardTypeClub}) {
        SuitCardsMsgForPlay record;
        record.type = t;
        seat.analyseSuitForPlay(&record);
        for (const Tractor& tractor : record.tractorList) {
            const bool expected = t != CardTypeMain &&
                                  gm.getIsMaxTractor(tractor.back().first, static_cast<int>(tractor.size()),
                                                     seat.getCardListByCardType(t),
                                                     seat.getPairListByCardType(t), seat.isDeclarer());
            EXPECT_EQ(isMax.tractor(tractor, t), expected) << tractorsToString(record.tractorList);
        }
    }
}

TEST_P(HeldCountedOnce, SizeForPlayIsTheRecordsSize) {
    for (int t = CardTypeDiamond; t <= CardTypeNone; ++t) {
        SuitCardsMsgForPlay record;
        record.type = static_cast<CardType>(t);
        seat.analyseSuitForPlay(&record);
        EXPECT_EQ(seat.suitSizeForPlay(record.type), record.cardSize) << "type " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hands, HeldCountedOnce,
    ::testing::Values(HeldOnceCase{"SideSuitsEachCountTheirOwn", CardPoint2, CardTypeHeart, PlayerNameHuman,
                                   "AS KS KS QS 5D 5D AC KC 3C 3C 4C 4C", "AD AD", ""},
                      HeldOnceCase{"TractorUnderItsOwnTops", CardPoint2, CardTypeHeart, PlayerNameHuman,
                                   "AS KS QS QS JS JS 9D 9D 8D 8D", "", ""},
                      HeldOnceCase{"DeclarersBottomCountsIn", CardPoint2, CardTypeHeart, PlayerNameRight,
                                   "KS QS QS JS JS KD KD 9C 3H", "", "AS AS AD 7C 7C 8C 8C 6D"},
                      HeldOnceCase{"OthersBottomDoesNot", CardPoint2, CardTypeHeart, PlayerNameHuman,
                                   "KS QS QS JS JS KD KD AC", "", "AS AS AD 7C 7C 8C 8C 6D"},
                      HeldOnceCase{"CalledSuitBesideTrumps", CardPoint5, CardTypeHeart, PlayerNameRight,
                                   "AH KH KH QH BJ BJ SJ 5S 5S 5D AS", "SJ 5H 5H 5C 5C 5D",
                                   "AH 3S 4S 6S 7S 8S 9S 10S"},
                      HeldOnceCase{"TrumpsAndOtherLevelCards", CardPoint2, CardTypeSpade, PlayerNameHuman,
                                   "BJ SJ SJ 2S 2H 2H 2D AS KS KS AH", "BJ", ""},
                      HeldOnceCase{"NoTrumpCall", CardPoint9, CardTypeJoker, PlayerNameRight,
                                   "BJ BJ SJ 9S 9H AH AH KH KH QH QH AC 10D", "SJ",
                                   "AD AD 3C 4C 5C 6C 7C 8C"},
                      HeldOnceCase{"NoCallYet", CardPointAce, CardTypeNone, PlayerNameHuman,
                                   "AS AS SJ KS KS QS QS KH KH QH 10C", "BJ BJ", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Records of dealt hands against the records built the long way over card lists: each block read from
// its back (the trump block's other level cards, then the called suit's level cards, then the jokers),
// the tractors sought over the pairs and their pairs taken out, and the split asked card by card.
struct DealtHandCase {
    const char* name;
    CardPoint level;
    CardType call;
    int handSize;
    unsigned seed;
};
SHENGJI_CASE_PRINTER(DealtHandCase, name)

class DealtHands : public SuitAnalysis, public ::testing::WithParamInterface<DealtHandCase> {
  protected:
    // Several hands of the case, each from a fresh shuffle; `check` runs on every one.
    template <class Check>
    void forEachHand(Check check) {
        const DealtHandCase& c = GetParam();
        std::mt19937 shuffle(c.seed);
        for (int round = 0; round < 40; ++round) {
            Player hand;
            hand.setPlayerName(PlayerNameRight);
            std::vector<int> deck(kCardCount);
            for (int i = 0; i < kCardCount; ++i) deck[static_cast<std::size_t>(i)] = i;
            std::shuffle(deck.begin(), deck.end(), shuffle);
            Card* cards = GameManager::initcardlist();
            for (int i = 0; i < c.handSize; ++i) hand.insertCard(&cards[deck[static_cast<std::size_t>(i)]]);
            check(hand);
        }
    }

    void SetUp() override {
        const DealtHandCase& c = GetParam();
        setupDeal(gm, store, c.level, PlayerNameRight, c.call);
    }

    // The record the long way.
    static void longWay(const GameManager& rules, const Player& hand, CardType type, CardList& singles,
                        PairList& pairs, TractorList& tractors) {
        const CardType called = rules.getCallSuit();
        auto copyBack = [](const auto& from, auto& to) { to.insert(to.end(), from.rbegin(), from.rend()); };
        if (type == CardTypeMain && isSuitCall(called)) {
            copyBack(hand.getCardListByCardType(called), singles);
            copyBack(hand.getPairListByCardType(called), pairs);
        } else if (type != CardTypeMain) {
            copyBack(hand.getCardListByCardType(type), singles);
            copyBack(hand.getPairListByCardType(type), pairs);
        }
        if (type == CardTypeMain) {
            for (int pass = 0; pass < 3; ++pass) {
                auto kind = [called](const Card* c) {
                    return c->isJoker() ? 2 : (isSuitCall(called) && c->suit == called ? 1 : 0);
                };
                const CardList& s = hand.getCardListByCardType(CardTypeMain);
                for (auto it = s.rbegin(); it != s.rend(); ++it) {
                    if (kind(*it) == pass) singles.push_back(*it);
                }
                const PairList& p = hand.getPairListByCardType(CardTypeMain);
                for (auto it = p.rbegin(); it != p.rend(); ++it) {
                    if (kind(it->first) == pass) pairs.push_back(*it);
                }
            }
        }
        rules.getTractor(tractors, pairs);
        pairs.remove_if([&tractors](const Pair& p) {
            for (const Tractor& t : tractors) {
                for (const Pair& e : t) {
                    if (e == p) return true;
                }
            }
            return false;
        });
    }
};

constexpr CardType kRecordTypes[] = {CardTypeDiamond, CardTypeClub, CardTypeHeart, CardTypeSpade,
                                     CardTypeMain};

TEST_P(DealtHands, RecordsMatchTheLongWay) {
    int tractorsSeen = 0;
    forEachHand([&](const Player& hand) {
        for (CardType type : kRecordTypes) {
            SuitCardsMsgForPlay record;
            record.type = type;
            hand.analyseSuitForPlay(&record);
            CardList singles;
            PairList pairs;
            TractorList tractors;
            longWay(gm, hand, type, singles, pairs, tractors);
            EXPECT_EQ(toString(record.singleList), toString(singles)) << "type " << type;
            EXPECT_EQ(toString(record.pairList), toString(pairs)) << "type " << type;
            EXPECT_EQ(tractorsToString(record.tractorList), tractorsToString(tractors)) << "type " << type;
            EXPECT_EQ(record.cardSize, hand.getSizeByCardType(type)) << "type " << type;
            tractorsSeen += static_cast<int>(tractors.size());
        }
    });
    EXPECT_GT(tractorsSeen, 0) << "the hands of a case should hold tractors";
}

TEST_P(DealtHands, SplitMatchesTheLongWay) {
    forEachHand([&](const Player& hand) {
        for (CardType type : kRecordTypes) {
            SuitCardsMsgForPlayC record;
            record.type = type;
            hand.analyseSuitForPlayC(&record);
            CardList singles;
            PairList pairs;
            TractorList tractors;
            longWay(gm, hand, type, singles, pairs, tractors);
            CardList maxSingles;
            CardList otherSingles;
            for (Card* c : singles) (hand.getIsMaxCard(c, 0) ? maxSingles : otherSingles).push_back(c);
            PairList maxPairs;
            PairList otherPairs;
            for (const Pair& p : pairs) (hand.getIsMaxCard(p.first, 1) ? maxPairs : otherPairs).push_back(p);
            TractorList maxTractors;
            TractorList otherTractors;
            for (const Tractor& t : tractors) {
                const bool max = type != CardTypeMain &&
                                 gm.getIsMaxTractor(t.back().first, static_cast<int>(t.size()),
                                                    hand.getCardListByCardType(type),
                                                    hand.getPairListByCardType(type), hand.isDeclarer());
                (max ? maxTractors : otherTractors).push_back(t);
            }
            EXPECT_EQ(toString(record.maxSingleList), toString(maxSingles)) << "type " << type;
            EXPECT_EQ(toString(record.otherSingleList), toString(otherSingles)) << "type " << type;
            EXPECT_EQ(toString(record.maxPairList), toString(maxPairs)) << "type " << type;
            EXPECT_EQ(toString(record.otherPairList), toString(otherPairs)) << "type " << type;
            EXPECT_EQ(tractorsToString(record.maxTractorList), tractorsToString(maxTractors))
                << "type " << type;
            EXPECT_EQ(tractorsToString(record.otherTractorList), tractorsToString(otherTractors))
                << "type " << type;
        }
    });
}

TEST_P(DealtHands, SplitInPlaceReadsAsTheRecord) {
    forEachHand([&](const Player& hand) {
        MaxCardTest isMax(hand);
        for (CardType type : kRecordTypes) {
            SuitCardsMsgForPlayC record;
            record.type = type;
            hand.analyseSuitForPlayC(&record);
            SuitShapes split;
            hand.splitSuitForPlay(type, isMax, split);
            EXPECT_EQ(split.cardSize, record.cardSize);
            for (bool max : {true, false}) {
                const CardList& singles = max ? record.maxSingleList : record.otherSingleList;
                const PairList& pairs = max ? record.maxPairList : record.otherPairList;
                const TractorList& tractors = max ? record.maxTractorList : record.otherTractorList;
                CardList readSingles;
                split.forEachSingle(max, [&](Card* c) { readSingles.push_back(c); });
                PairList readPairs;
                split.forEachPair(max, [&](const Pair& p) { readPairs.push_back(p); });
                TractorList readTractors;
                split.forEachTractor(max, [&](int t) {
                    Tractor& tractor = readTractors.emplace_back();
                    split.forEachTractorPair(t, [&](const Pair& p) { tractor.push_back(p); });
                });
                const std::string where =
                    std::string(max ? "highest, type " : "rest, type ") + std::to_string(type);
                EXPECT_EQ(toString(readSingles), toString(singles)) << where;
                EXPECT_EQ(toString(readPairs), toString(pairs)) << where;
                EXPECT_EQ(tractorsToString(readTractors), tractorsToString(tractors)) << where;
                EXPECT_EQ(split.firstSingle(max), singles.empty() ? nullptr : singles.front()) << where;
                EXPECT_EQ(split.lastSingle(max), singles.empty() ? nullptr : singles.back()) << where;
                EXPECT_EQ(split.firstPair(max) == nullptr ? nullptr : split.firstPair(max)->first,
                          pairs.empty() ? nullptr : pairs.front().first)
                    << where;
                EXPECT_EQ(split.lastPair(max) == nullptr ? nullptr : split.lastPair(max)->first,
                          pairs.empty() ? nullptr : pairs.back().first)
                    << where;
                EXPECT_EQ(split.singlesOf(max), static_cast<int>(singles.size())) << where;
                EXPECT_EQ(split.pairsOf(max), static_cast<int>(pairs.size())) << where;
                EXPECT_EQ(split.tractorsOf(max), static_cast<int>(tractors.size())) << where;
                int tractorPairs = 0;
                for (const Tractor& t : tractors) tractorPairs += static_cast<int>(t.size());
                EXPECT_EQ(split.tractorPairsOf(max), tractorPairs) << where;
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Deals, DealtHands,
    ::testing::Values(DealtHandCase{"HeartsCalledFullHands", CardPoint2, CardTypeHeart, 25, 7},
                      DealtHandCase{"SpadesCalledDeclarersHands", CardPoint9, CardTypeSpade, 33, 11},
                      DealtHandCase{"NoTrumpCall", CardPointKing, CardTypeJoker, 25, 23},
                      DealtHandCase{"NoCallYet", CardPointAce, CardTypeNone, 25, 5},
                      DealtHandCase{"LongHandsManyPairs", CardPoint5, CardTypeDiamond, 60, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
