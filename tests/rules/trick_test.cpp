// SPDX-License-Identifier: MIT
// The trick: lead shapes, who takes the trick (following, ruffing, over-ruffing, the cover rule), turns,
// points and the bottom multiplier.
#include <gtest/gtest.h>

#include <vector>

#include "common/CardFixture.h"
#include "common/CasePrinter.h"

namespace {

// Plays cards into a GameManager seat by seat and checks what it makes of the trick: the kind and
// type of the lead, whether a follow takes over, who wins and leads next, the points and the
// bottom multiplier. A play goes in through insertPlayCardSession, which judges it against the
// best play so far. setNextPlayerCardName then passes the turn and, after the fourth play, scores
// the trick and empties it, except for the last trick of the deal. The winner and lead tests need
// only the first call; the flow tests use both in that order. No hands are dealt, so a follow is
// judged by its cards alone.
struct Play {
    PlayerName seat;
    const char* cards;  // highest first
    bool won;           // what insertPlayCardSession reports for a follow
};

// The plays are listed in turn order and the first one is the lead. A case may stop before the
// fourth play; the winner is then the seat that is ahead at that point.
struct TrickCase {
    const char* name;
    CardPoint level;
    CardType call;
    std::vector<Play> plays;
    PlayerName winner;
};
SHENGJI_CASE_PRINTER(TrickCase, name)

class TrickWinner : public ::testing::TestWithParam<TrickCase> {};

TEST_P(TrickWinner, JudgesEachFollow) {
    const TrickCase& c = GetParam();
    MemoryKeyValueStore store;
    GameManager gm;
    setupDeal(gm, store, c.level, PlayerNameHuman, c.call);
    // One dealer serves the whole trick, so when two seats play AS they get the two different
    // copies.
    CardDealer dealer;
    bool lead = true;
    for (const Play& play : c.plays) {
        CardList cards = dealer.take(play.cards);
        bool won = false;
        gm.insertPlayCardSession(play.seat, cards, won);
        // The lead has nothing to beat, so its won field in the table is not compared.
        if (!lead) {
            EXPECT_EQ(won, play.won) << "seat " << play.seat << " playing " << play.cards;
        }
        lead = false;
    }
    // The turn is not passed on in this test, so the trick is still open and its winner can be
    // read directly.
    EXPECT_EQ(gm.getPlayCardSession().winner, c.winner);
}

// Short seat names for the table, in the order of the turn. S0 and S2 play together against S1 and
// S3.
constexpr PlayerName S0 = PlayerNameHuman;
constexpr PlayerName S1 = PlayerNameRight;
constexpr PlayerName S2 = PlayerNameOpposite;
constexpr PlayerName S3 = PlayerNameLeft;

// A follow must be strictly higher, so equal level cards leave the trick with the earlier seat. A
// ruff of a dump must first match its shape: three trump pairs in a row cover a two-pair tractor
// plus a pair. JH JH 4H 4H 3H 3H then fails against 10H 10H 9H 9H 8H 8H, since its tractor reaches
// only 4 despite the jacks. Where the dump has a pair, pairs decide, so 5H 5H 4H loses to 6H 6H
// 3H. With singles the top card decides, so 5H 4H merely ties with 5H 3H.
INSTANTIATE_TEST_SUITE_P(
    Tricks, TrickWinner,
    ::testing::Values(
        TrickCase{"HigherSingleInSuit",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "10S", false}, {S1, "QS", true}, {S2, "JS", false}, {S3, "AS", true}},
                  S3},
        TrickCase{"SingleRuffedThenOverRuffedByAJoker",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "AS", false}, {S1, "KS", false}, {S2, "3H", true}, {S3, "SJ", true}},
                  S3},
        TrickCase{"LowerTrumpDoesNotOverRuff",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "AS", false}, {S1, "4H", true}, {S2, "3H", false}, {S3, "KS", false}},
                  S1},
        TrickCase{"DiscardOfAnotherSuitNeverWins",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "3S", false}, {S1, "AC", false}, {S2, "AD", false}, {S3, "4S", true}},
                  S3},
        TrickCase{"EqualLevelCardsKeepTheEarlierPlay",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "2S", false}, {S1, "2C", false}, {S2, "2D", false}, {S3, "3S", false}},
                  S0},
        TrickCase{"CalledLevelCardThenJokers",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "2S", false}, {S1, "2H", true}, {S2, "SJ", true}, {S3, "BJ", true}},
                  S3},
        TrickCase{"NoCallLevelCardsAreEqual",
                  CardPoint7,
                  CardTypeNone,
                  {{S0, "7S", false}, {S1, "7H", false}, {S2, "AS", false}, {S3, "SJ", true}},
                  S3},
        TrickCase{"TrumpLeadFollowedHigher",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "AH", false}, {S1, "2C", true}, {S2, "KH", false}, {S3, "2H", true}},
                  S3},
        TrickCase{"PairLeadNeedsAPair",
                  CardPoint2,
                  CardTypeSpade,
                  {{S0, "8H 8H", false}, {S1, "9H 7H", false}, {S2, "10H 10H", true}, {S3, "QH JH", false}},
                  S2},
        TrickCase{"PairRuffNeedsAPairAndOverRuffAHigherOne",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "KS KS", false}, {S1, "6H 4H", false}, {S2, "3H 3H", true}, {S3, "5H 5H", true}},
                  S3},
        TrickCase{"TractorInSuit",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "8C 8C 7C 7C", false},
                   {S1, "10C 10C 9C 9C", true},
                   {S2, "JC JC 3C 3C", false},
                   {S3, "KC KC QC QC", true}},
                  S3},
        TrickCase{"TractorRuffedByATractorOnly",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "KS KS QS QS", false},
                   {S1, "4H 4H 3H 3H", true},
                   {S2, "9H 9H 5H 5H", false},
                   {S3, "7H 7H 6H 6H", true}},
                  S3},
        TrickCase{"DumpBeatenOnlyByRuffingThenOverRuffed",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "AS KS KS", false},
                   {S1, "AS QS QS", false},
                   {S2, "5H 5H 3H", true},
                   {S3, "6H 6H 4H", true}},
                  S3},
        TrickCase{"DumpOverRuffNeedsAHigherPairAndTheShape",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "AS KS KS", false},
                   {S1, "6H 6H 3H", true},
                   {S2, "5H 5H 4H", false},
                   {S3, "BJ SJ 3H", false}},
                  S1},
        TrickCase{"DumpRuffWithoutThePairDoesNotCover",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "AS KS KS", false},
                   {S1, "7H 5H 3H", false},
                   {S2, "KC QC JC", false},
                   {S3, "QS 4S 3S", false}},
                  S0},
        TrickCase{"DumpTractorCoveredByALongerTractor",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "KS KS QS QS 9S 9S", false},
                   {S1, "7H 7H 6H 6H 5H 5H", true},
                   {S2, "10H 10H 9H 9H 8H 8H", true},
                   {S3, "JH JH 4H 4H 3H 3H", false}},
                  S2},
        TrickCase{"DumpTractorNotCoveredByPairs",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "KS KS QS QS 3S", false}, {S1, "9H 9H 6H 6H 4H", false}},
                  S0},
        TrickCase{"DumpTractorCoveredByATractorTwoPairsLonger",
                  CardPoint10,
                  CardTypeHeart,
                  {{S0, "KS KS QS QS 6S 5S 4S 3S", false}, {S1, "9H 9H 8H 8H 7H 7H 6H 6H", true}},
                  S1},
        TrickCase{"DumpOfSinglesOverRuffedByTheHighestCard",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "AS KS", false}, {S1, "4H 3H", true}, {S2, "5H 3H", true}, {S3, "5H 4H", false}},
                  S2},
        TrickCase{"CardsOfTwoGroupsNeverWin",
                  CardPoint2,
                  CardTypeHeart,
                  {{S0, "3S", false}, {S1, "BJ", true}, {S2, "AS", false}},
                  S1}),
    [](const auto& info) { return std::string(info.param.name); });

// One lead and how it must be classified, with level 2 and hearts called, so 3H counts as trump
// and not as a heart.
struct LeadCase {
    const char* cards;
    PlayKind kind;
    CardType type;
    int multiplier;  // the bottom multiplier were this the last trick's lead
};
SHENGJI_CASE_PRINTER(LeadCase, cards)

class LeadShape : public ::testing::TestWithParam<LeadCase> {};

TEST_P(LeadShape, ClassifiesTheLead) {
    const LeadCase& c = GetParam();
    MemoryKeyValueStore store;
    GameManager gm;
    setupDeal(gm, store, CardPoint2, PlayerNameHuman, CardTypeHeart);
    CardList cards = parseCards(c.cards);
    bool won = false;
    gm.insertPlayCardSession(PlayerNameLeft, cards, won);
    const PlayCardSession& trick = gm.getPlayCardSession();
    // A lead reports no win, although its seat is entered both as leader and as the winner so far.
    EXPECT_FALSE(won);
    EXPECT_EQ(trick.kind, c.kind);
    EXPECT_EQ(trick.leadType, c.type);
    EXPECT_EQ(trick.leadCount, static_cast<int>(cards.size()));
    EXPECT_EQ(gm.getLeadCount(), static_cast<int>(cards.size()));
    EXPECT_EQ(trick.leader, PlayerNameLeft);
    EXPECT_EQ(trick.winner, PlayerNameLeft);
    EXPECT_EQ(gm.getSizeForSession(), c.multiplier);
}

// In these rows the multiplier follows the number of pairs: none gives 2, one 4, two 6, three 7
// and four 8. Whether the pairs adjoin makes no difference, as KS KS QS QS and 2S 2S 2C 2C both
// give 6. The latter is a dump because level cards outside the called suit rank equal and so form
// no run.
INSTANTIATE_TEST_SUITE_P(Leads, LeadShape,
                         ::testing::Values(LeadCase{"AS", PlayKindSingle, CardTypeSpade, 2},
                                           LeadCase{"3H", PlayKindSingle, CardTypeMain, 2},
                                           LeadCase{"AS AS", PlayKindPair, CardTypeSpade, 4},
                                           LeadCase{"KS KS QS QS", PlayKindTractor, CardTypeSpade, 6},
                                           LeadCase{"KS KS QS QS JS JS", PlayKindTractor, CardTypeSpade, 7},
                                           LeadCase{"AS KS", PlayKindDump, CardTypeSpade, 2},
                                           LeadCase{"AS KS KS", PlayKindDump, CardTypeSpade, 4},
                                           LeadCase{"AS AS KS KS 9S 9S 7S", PlayKindDump, CardTypeSpade, 7},
                                           LeadCase{"AC AC KC KC 8C 8C 6C 6C", PlayKindDump, CardTypeClub, 8},
                                           LeadCase{"2S 2S 2C 2C", PlayKindDump, CardTypeMain, 6}));

// Common start for the tests that follow the turn: level 2, hearts called, seat 0 as declarer. A
// test that needs another seat to open calls setMainName.
class TrickFlow : public ::testing::Test {
  protected:
    void SetUp() override { setupDeal(gm, store, CardPoint2, PlayerNameHuman, CardTypeHeart); }

    bool play(PlayerName seat, const std::string& cards) {
        CardList list = dealer.take(cards);
        bool won = false;
        gm.insertPlayCardSession(seat, list, won);
        // Must come after the insertion, because it closes the trick once the fourth play is in.
        // It returns true only when the whole deal has been played out.
        return gm.setNextPlayerCardName();
    }

    MemoryKeyValueStore store;
    GameManager gm;
    CardDealer dealer;
};

TEST_F(TrickFlow, TurnPassesToTheLeftAndTheWinnerLeadsNext) {
    gm.setMainName(PlayerNameRight);
    EXPECT_EQ(gm.getCurPlayName(), PlayerNameRight);
    EXPECT_FALSE(play(PlayerNameRight, "3S"));
    EXPECT_EQ(gm.getCurPlayName(), PlayerNameOpposite);
    // Places are counted from the leader, beginning with 1, so with seat 1 leading seat 0 comes
    // fourth.
    EXPECT_EQ(gm.getIndexInPlayCardSession(PlayerNameRight), 1);
    EXPECT_EQ(gm.getIndexInPlayCardSession(PlayerNameOpposite), 2);
    EXPECT_EQ(gm.getIndexInPlayCardSession(PlayerNameHuman), 4);
    EXPECT_FALSE(play(PlayerNameOpposite, "AS"));
    EXPECT_FALSE(play(PlayerNameLeft, "4S"));
    EXPECT_EQ(gm.getCurPlayName(), PlayerNameHuman);
    EXPECT_FALSE(play(PlayerNameHuman, "5S"));
    // Closed: seat 2 took it and leads; the trick is empty again.
    EXPECT_EQ(gm.getCurPlayName(), PlayerNameOpposite);
    const PlayCardSession& trick = gm.getPlayCardSession();
    EXPECT_EQ(trick.kind, PlayKindNone);
    EXPECT_EQ(trick.leadType, CardTypeNone);
    EXPECT_EQ(trick.leader, PlayerNameNone);
    // The winner survives the emptying of the trick while the leader does not; it is the seat that
    // leads next.
    EXPECT_EQ(trick.winner, PlayerNameOpposite);
    for (const auto& p : trick.plays) EXPECT_TRUE(p.empty());
    // This count runs on through the deal and is not reset with the trick.
    EXPECT_EQ(gm.getPlayCardsSize(), 4);
    // With no leader entered yet, seat 3 gets place 1 although seat 2 is the one to lead.
    EXPECT_EQ(gm.getIndexInPlayCardSession(PlayerNameLeft), 1);
}

// Seats facing each other form a side. Seat 1 takes the trick in each case, so its points count
// when seat 0 or 2 is declarer and are dropped when seat 1 or 3 is.
TEST_F(TrickFlow, DefendersScoreTheTricksTheyTake) {
    struct Case {
        PlayerName declarer;
        int expected;
    };
    // Seat 1 takes the trick, which holds K, 10 and 5: 25 points.
    const char* cards[4] = {"KS", "AS", "10S", "5S"};
    for (const Case& c : {Case{PlayerNameHuman, 25}, Case{PlayerNameOpposite, 25}, Case{PlayerNameRight, 0},
                          Case{PlayerNameLeft, 0}}) {
        // A new manager for each case keeps the score and the count of played cards from adding up
        // across cases.
        GameManager fresh;
        setupDeal(fresh, store, CardPoint2, c.declarer, CardTypeHeart);
        fresh.setMainName(c.declarer);
        for (int i = 0; i < 4; ++i) {
            const PlayerName seat = fresh.getCurPlayName();
            // The cards are picked by seat and not by turn. The opening seat changes with the
            // declarer, but seat 1 holds the ace each time.
            CardList list = parseCards(cards[seat]);
            bool won = false;
            fresh.insertPlayCardSession(seat, list, won);
            // The points have to be read before the turn is passed, since passing it after the
            // fourth play empties the trick.
            if (i == 3) {
                EXPECT_EQ(fresh.getPlayCardTotalScore(), 25);
            }
            fresh.setNextPlayerCardName();
        }
        EXPECT_EQ(fresh.getCurPlayName(), PlayerNameRight);
        EXPECT_EQ(fresh.getScore(), c.expected) << "declarer " << c.declarer;
        // The shared score must show the same value as the plain one after the trick is closed.
        EXPECT_EQ(fresh.getScoreShared()->load(), c.expected);
    }
}

TEST_F(TrickFlow, TheLastTrickSetsTheBottomMultiplierAndStays) {
    // Seat 1 opens as the declarer, which puts seat 0 on the defending side; the 30 points checked
    // at the end depend on that.
    gm.setMainName(PlayerNameRight);
    // 23 tricks of singles, all taken by seat 0 with an ace of spades over discards. The trick only
    // counts the cards played; it does not check them against a hand, so the same cards can serve again.
    for (int t = 0; t < 23; ++t) {
        for (int i = 0; i < 4; ++i) {
            const PlayerName seat = gm.getCurPlayName();
            // The first trick has to be led with a spade, since the ace of spades would be a
            // losing discard on a club. From the second trick on seat 0 leads the ace itself.
            const char* cards = seat == PlayerNameHuman ? "AS" : (t == 0 && i == 0 ? "3S" : "3C");
            CardList list = parseCards(cards);
            bool won = false;
            gm.insertPlayCardSession(seat, list, won);
            EXPECT_FALSE(gm.setNextPlayerCardName());
        }
    }
    // 23 tricks of four singles make 92 cards. The trick of pairs below adds eight and reaches
    // 100, where the deal ends.
    ASSERT_EQ(gm.getPlayCardsSize(), 92);
    ASSERT_EQ(gm.getCurPlayName(), PlayerNameHuman);
    EXPECT_EQ(gm.getScore(), 0);
    EXPECT_FALSE(play(PlayerNameHuman, "10D 10D"));
    EXPECT_FALSE(play(PlayerNameRight, "3D 3D"));
    EXPECT_FALSE(play(PlayerNameOpposite, "4D 4D"));
    // The fourth pair completes the deal, the one place in these tests where passing the turn
    // reports true.
    EXPECT_TRUE(play(PlayerNameLeft, "5D 5D"));
    EXPECT_EQ(gm.getPlayCardsSize(), 100);
    // Two tens and two fives make 30 points; the aces and threes of the earlier tricks are worth
    // nothing.
    EXPECT_EQ(gm.getScore(), 30);
    // The multiplier comes from the lead of the last trick, and a single pair gives 4.
    EXPECT_EQ(gm.getBottomTimes(), 4);
    const PlayCardSession& trick = gm.getPlayCardSession();
    // Unlike the earlier tricks, the last one is not emptied, so its kind, leader and cards can
    // still be read after the deal.
    EXPECT_EQ(trick.kind, PlayKindPair);
    EXPECT_EQ(trick.leader, PlayerNameHuman);
    EXPECT_EQ(trick.winner, PlayerNameHuman);
    EXPECT_EQ(trick.plays[PlayerNameLeft].size(), 2u);
}

// The question is answered with true when no opponent who still has to play is marked as able to
// ruff, that is, void in the suit asked about but not in trumps.
TEST_F(TrickFlow, VoidFlagsTellWhetherALaterOpponentCouldRuff) {
    // Nothing led: every opponent counts.
    EXPECT_TRUE(gm.getIsMaxInAllNextPlayer(PlayerNameHuman, CardTypeSpade));
    gm.setVoidFlag(PlayerNameLeft, CardTypeSpade);
    EXPECT_FALSE(gm.getIsMaxInAllNextPlayer(PlayerNameHuman, CardTypeSpade));
    // The flag belongs to one suit, so the void in spades says nothing about clubs.
    EXPECT_TRUE(gm.getIsMaxInAllNextPlayer(PlayerNameHuman, CardTypeClub));
    // A partner void in the suit is no threat.
    EXPECT_TRUE(gm.getIsMaxInAllNextPlayer(PlayerNameRight, CardTypeSpade));
    // Void in trumps as well: it cannot ruff.
    gm.setVoidFlag(PlayerNameLeft, CardTypeMain);
    EXPECT_TRUE(gm.getIsMaxInAllNextPlayer(PlayerNameHuman, CardTypeSpade));
    // Taking the trump flag back makes seat 3 a threat in spades again. Otherwise the next part
    // could not show that seat 3 drops out because it has already played.
    gm.setVoidFlag(PlayerNameLeft, CardTypeMain, false);

    // Seat 3 led: seat 0 plays last of the opponents' side, so seat 3 no longer counts.
    gm.setMainName(PlayerNameLeft);
    CardList lead = dealer.take("AS");
    bool won = false;
    gm.insertPlayCardSession(PlayerNameLeft, lead, won);
    gm.setNextPlayerCardName();
    // Seat 3 is still marked void in spades, but the trick runs 3, 0, 1, 2, so seat 1 is the only
    // opponent of seat 0 yet to play.
    EXPECT_TRUE(gm.getIsMaxInAllNextPlayer(PlayerNameHuman, CardTypeSpade));
    gm.setVoidFlag(PlayerNameRight, CardTypeSpade);
    // Seat 1 comes after seat 0 in this trick, so its void counts at once.
    EXPECT_FALSE(gm.getIsMaxInAllNextPlayer(PlayerNameHuman, CardTypeSpade));
}

}  // namespace
