// SPDX-License-Identifier: MIT
// The highest-still-out tests over the record of played cards, and the count of trumps seen.
#include <gtest/gtest.h>

#include "common/CardFixture.h"
#include "common/CasePrinter.h"

namespace {

// A deal at level 2 with hearts called (unless a case says otherwise) and seat 0 declaring. `played`
// goes into the record of played cards, `bottom` is buried, `hand` is the asking seat's holding.
class StillOut : public ::testing::Test {
  protected:
    // All three strings are drawn from one dealer, so the cards are distinct objects and the
    // strings together can name a card at most twice. A card named in none of them is still out as
    // far as the asking seat can tell.
    void deal(CardPoint level, CardType call, const char* played, const char* bottom, const char* hand) {
        // The level and the call come first, because the record files played cards by them: a
        // level card is counted apart from its suit.
        setupDeal(gm, store, level, PlayerNameHuman, call);
        gm.setMainName(PlayerNameHuman);
        CardList p = dealer.take(played);
        // An empty string means nothing has been played yet, so no lead is recorded at all.
        if (!p.empty()) {
            bool won = false;
            // The whole string is recorded as a single lead by seat 1, whatever its cards are.
            // Only the record of played cards matters here.
            gm.insertPlayCardSession(PlayerNameRight, p, won);
        }
        gm.setPressCard(dealer.take(bottom));
        for (Card* c : dealer.take(hand)) seat.insertCard(c);
    }

    MemoryKeyValueStore store;
    GameManager gm;
    CardDealer dealer;
    Player seat;
};

// Hearts are called in each of these cases and spades are asked about, so the card in question
// belongs to a side suit.
struct SideCase {
    const char* name;
    CardPoint level;
    const char* played;
    const char* bottom;
    const char* hand;
    const char* card;
    // True when the card is meant as a pair, which is easier to prove highest than a single.
    bool asPair;
    // The seat that asks. Seat 0 declares, so it is the one that may count the buried cards.
    PlayerName seat;
    bool expected;
};
SHENGJI_CASE_PRINTER(SideCase, name)

class SideSuitStillOut : public StillOut, public ::testing::WithParamInterface<SideCase> {};

// A single is highest when both copies of every higher card are accounted for. For a pair one copy
// of each is enough, because the copy left over cannot form a pair.
TEST_P(SideSuitStillOut, GetCardIsMaxNoMain) {
    const SideCase& c = GetParam();
    deal(c.level, CardTypeHeart, c.played, c.bottom, c.hand);
    EXPECT_EQ(gm.getCardIsMaxNoMain(card(c.card), seat.getCardListByCardType(CardTypeSpade),
                                    seat.getPairListByCardType(CardTypeSpade), c.asPair, c.seat),
              c.expected);
}

// Played cards and the seat's own cards add up: one ace played and one held make two, so KS is
// highest. With one ace played and the other buried, seat 0 counts two and gets true, while seat 1
// counts one and gets false. At level K the king is no spade any more, so QS has only the aces
// above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SideSuitStillOut,
    ::testing::Values(
        SideCase{"BothAcesGone", CardPoint2, "AS AS", "", "KS", "KS", false, PlayerNameRight, true},
        SideCase{"OneAceOut", CardPoint2, "AS", "", "KS", "KS", false, PlayerNameRight, false},
        SideCase{"PairNeedsOneAceGone", CardPoint2, "AS", "", "KS KS", "KS", true, PlayerNameRight, true},
        SideCase{"PairWithBothAcesOut", CardPoint2, "", "", "KS KS", "KS", true, PlayerNameRight, false},
        SideCase{"TheAce", CardPoint2, "", "", "AS", "AS", false, PlayerNameRight, true},
        SideCase{"LevelPointSkipped", CardPointKing, "AS AS", "", "QS", "QS", false, PlayerNameRight, true},
        SideCase{"OwnCardsCount", CardPoint2, "AS", "", "AS KS", "KS", false, PlayerNameRight, true},
        SideCase{"DeclarerKnowsTheBottom", CardPoint2, "AS", "AS", "KS", "KS", false, PlayerNameHuman, true},
        SideCase{"OthersDoNotKnowTheBottom", CardPoint2, "AS", "AS", "KS", "KS", false, PlayerNameRight,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TrumpCase {
    const char* name;
    CardType call;
    const char* played;
    const char* bottom;
    const char* hand;
    const char* card;
    bool asPair;
    // Here the caller says whether the bottom counts, instead of the check working it out from the
    // seat.
    bool withBottom;
    bool expected;
};
SHENGJI_CASE_PRINTER(TrumpCase, name)

class TopTrumpStillOut : public StillOut, public ::testing::WithParamInterface<TrumpCase> {};

// This check covers cards of the trump block, jokers and level cards. Cards of the called suit
// have their own check below, because they are kept in another block.
TEST_P(TopTrumpStillOut, GetCardIsMaxIsMain) {
    const TrumpCase& c = GetParam();
    deal(CardPoint2, c.call, c.played, c.bottom, c.hand);
    EXPECT_EQ(gm.getCardIsMaxIsMain(card(c.card), seat.getCardListByCardType(CardTypeMain),
                                    seat.getPairListByCardType(CardTypeMain), c.asPair, c.withBottom),
              c.expected);
}

// SJ needs both big jokers gone, or one of them when it is asked as a pair. 2H needs all four
// jokers gone. 2S needs the two 2H gone as well, but not 2C or 2D, which only equal it. Without a
// call there is no called level card, so the four jokers are enough for 2S; in no-trump the answer
// for a level card is false even with all of these gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopTrumpStillOut,
    ::testing::Values(
        TrumpCase{"BigJokerAlways", CardTypeHeart, "", "", "BJ", "BJ", false, false, true},
        TrumpCase{"SmallJokerUnderOneBigJoker", CardTypeHeart, "BJ", "", "SJ", "SJ", false, false, false},
        TrumpCase{"SmallJokerBothBigJokersGone", CardTypeHeart, "BJ BJ", "", "SJ", "SJ", false, false, true},
        TrumpCase{"SmallJokerPair", CardTypeHeart, "BJ", "", "SJ SJ", "SJ", true, false, true},
        TrumpCase{"CalledLevelCardAfterTheJokers", CardTypeHeart, "BJ BJ SJ SJ", "", "2H", "2H", false, false,
                  true},
        TrumpCase{"CalledLevelCardOneJokerOut", CardTypeHeart, "BJ BJ SJ", "", "2H", "2H", false, false,
                  false},
        TrumpCase{"OtherLevelCardUnderTheCalledOnes", CardTypeHeart, "BJ BJ SJ SJ", "", "2S", "2S", false,
                  false, false},
        TrumpCase{"OtherLevelCardCalledOnesGone", CardTypeHeart, "BJ BJ SJ SJ 2H 2H", "", "2S", "2S", false,
                  false, true},
        TrumpCase{"NoTrumpLevelCardNeverJudgedHighest", CardTypeJoker, "BJ BJ SJ SJ 2H 2H", "", "2S", "2S",
                  false, false, false},
        TrumpCase{"NoCallLevelCardAfterTheJokers", CardTypeNone, "BJ BJ SJ SJ", "", "2S", "2S", false, false,
                  true},
        TrumpCase{"BottomCountsWhenAsked", CardTypeHeart, "BJ BJ SJ", "SJ", "2H", "2H", false, true, true},
        TrumpCase{"BottomIgnoredOtherwise", CardTypeHeart, "BJ BJ SJ", "SJ", "2H", "2H", false, false,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

class CalledSuitStillOut : public StillOut, public ::testing::WithParamInterface<TrumpCase> {};

// The blocks of the called suit and of trumps are both passed in, since the cards above a
// called-suit card lie partly in each.
TEST_P(CalledSuitStillOut, GetCardIsMaxHM) {
    const TrumpCase& c = GetParam();
    deal(CardPoint2, c.call, c.played, c.bottom, c.hand);
    EXPECT_EQ(
        gm.getCardIsMaxHM(card(c.card), seat.getCardListByCardType(CardTypeHeart),
                          seat.getPairListByCardType(CardTypeHeart), seat.getCardListByCardType(CardTypeMain),
                          seat.getPairListByCardType(CardTypeMain), c.asPair, c.withBottom),
        c.expected);
}

// A single AH has 4 jokers and 8 level cards above it, so all 12 must be known; with 11 the answer
// is false. For a pair one of each kind is enough, which makes 6. The seat's own 2D pair completes
// the 10 cards played. KH needs the two aces too: one is played and the other is buried, which
// helps only when the bottom is counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalledSuitStillOut,
    ::testing::Values(TrumpCase{"AceAfterJokersAndEveryLevelCard", CardTypeHeart,
                                "BJ BJ SJ SJ 2S 2S 2H 2H 2C 2C 2D 2D", "", "AH", "AH", false, false, true},
                      TrumpCase{"OneLevelCardOut", CardTypeHeart, "BJ BJ SJ SJ 2S 2S 2H 2H 2C 2C 2D", "",
                                "AH", "AH", false, false, false},
                      TrumpCase{"PairNeedsOneOfEach", CardTypeHeart, "BJ SJ 2S 2H 2C 2D", "", "AH AH", "AH",
                                true, false, true},
                      TrumpCase{"OwnLevelPairCounts", CardTypeHeart, "BJ BJ SJ SJ 2S 2S 2H 2H 2C 2C", "",
                                "AH 2D 2D", "AH", false, false, true},
                      TrumpCase{"KingUnderAnAceOut", CardTypeHeart, "BJ BJ SJ SJ 2S 2S 2H 2H 2C 2C 2D 2D AH",
                                "", "KH", "KH", false, false, false},
                      TrumpCase{"KingBothAcesKnown", CardTypeHeart, "BJ BJ SJ SJ 2S 2S 2H 2H 2C 2C 2D 2D AH",
                                "AH", "KH", "KH", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct TractorCase {
    const char* name;
    CardPoint level;
    const char* played;
    const char* bottom;
    const char* hand;
    const char* top;  // first card of the tractor's highest pair
    // Counted in pairs, so KS KS QS QS has length 2.
    int length;
    bool withBottom;
    bool expected;
};
SHENGJI_CASE_PRINTER(TractorCase, name)

class TractorStillOut : public StillOut, public ::testing::WithParamInterface<TractorCase> {};

// The question is whether a run of as many pairs could still be out above the tractor. One missing
// copy at a point rules out the pair there, and with it each run through that point.
TEST_P(TractorStillOut, GetIsMaxTractor) {
    const TractorCase& c = GetParam();
    deal(c.level, CardTypeHeart, c.played, c.bottom, c.hand);
    EXPECT_EQ(gm.getIsMaxTractor(card(c.top), c.length, seat.getCardListByCardType(CardTypeSpade),
                                 seat.getPairListByCardType(CardTypeSpade), c.withBottom),
              c.expected);
}

// Above QS QS the only run of two is ace and king, so one ace gone settles it. Above 10S at length
// 3 the runs are J Q K and Q K A; both need the king, so one KS gone blocks them. At level 10 with
// AS and QS gone, the king has no neighbour left, yet the jack beside the level's place still
// keeps the answer at false; one JS gone turns it to true.
INSTANTIATE_TEST_SUITE_P(
    Cases, TractorStillOut,
    ::testing::Values(
        TractorCase{"KingHighNoRoomAbove", CardPoint2, "", "", "KS KS QS QS", "KS", 2, false, true},
        TractorCase{"AceKingMayBeOut", CardPoint2, "", "", "QS QS JS JS", "QS", 2, false, false},
        TractorCase{"OneAceGoneBlocksIt", CardPoint2, "AS", "", "QS QS JS JS", "QS", 2, false, true},
        TractorCase{"BottomKnownToTheDeclarer", CardPoint2, "", "AS", "QS QS JS JS", "QS", 2, true, true},
        TractorCase{"BottomNotAsked", CardPoint2, "", "AS", "QS QS JS JS", "QS", 2, false, false},
        TractorCase{"LevelPlaceCountsAsEmpty", CardPoint10, "AS QS", "", "9S 9S 8S 8S", "9S", 2, false,
                    false},
        TractorCase{"LevelPlaceReadsOneLower", CardPoint10, "AS QS JS", "", "9S 9S 8S 8S", "9S", 2, false,
                    true},
        TractorCase{"LongerRunNeedsMoreRoom", CardPoint2, "KS", "", "10S 10S 9S 9S 8S 8S", "10S", 3, false,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// Of the played cards BJ, 2S, AH and 3H are trumps and AS is not, which makes 4; the bottom adds
// SJ and KH but not KS. With hearts called there are 4 jokers, 8 level cards and 24 other hearts,
// 36 in all, so 36 - 4 = 32 and 36 - 6 = 30 are unseen.
TEST_F(StillOut, TrumpsSeenCountJokersLevelCardsAndTheCalledSuit) {
    deal(CardPoint2, CardTypeHeart, "BJ 2S AH 3H AS", "SJ KH KS", "");
    EXPECT_EQ(gm.getMainSizeHasPlay(false), 4);
    EXPECT_EQ(gm.getMainSizeHasPlay(true), 6);
    EXPECT_EQ(gm.getNoPlayMainSize(false), 32);
    EXPECT_EQ(gm.getNoPlayMainSize(true), 30);
}

TEST_F(StillOut, TrumpsSeenWithoutATrumpSuit) {
    // No call and a no-trump call must count alike: neither makes a suit trump.
    for (CardType call : {CardTypeNone, CardTypeJoker}) {
        // A new manager for each call, so that the record of the first round does not add to the
        // second.
        GameManager fresh;
        setupDeal(fresh, store, CardPoint2, PlayerNameHuman, call);
        CardList p = parseCards("BJ 2S AH 3H AS");
        bool won = false;
        fresh.insertPlayCardSession(PlayerNameRight, p, won);
        fresh.setPressCard(parseCards("SJ KH"));
        EXPECT_EQ(fresh.getMainSizeHasPlay(false), 2) << call;
        EXPECT_EQ(fresh.getMainSizeHasPlay(true), 3) << call;
        // Only the 4 jokers and 8 level cards are trumps here. BJ, 2S and the buried SJ have been
        // seen, which leaves 12 - 3 = 9; the hearts do not count.
        EXPECT_EQ(fresh.getNoPlayMainSize(true), 9) << call;
    }
}

// Nine cards go in, and each is counted under one kind: 1 + 2 jokers, 1 + 2 level cards, 2 aces of
// hearts and 1 three of clubs.
TEST_F(StillOut, RecordCountsEachKindOfCard) {
    deal(CardPoint2, CardTypeHeart, "BJ SJ SJ 2H 2S 2S AH AH 3C", "", "");
    const PlayCardsOver& r = gm.getPlayCardsOver();
    EXPECT_EQ(r.bigJoker.count, 1);
    EXPECT_EQ(r.smallJoker.count, 2);
    EXPECT_EQ(r.levelCards[CardTypeHeart].count, 1);
    EXPECT_EQ(r.levelCards[CardTypeSpade].count, 2);
    // The level cards are also summed by rank: 2H is the called suit's, and the two 2S belong to
    // the others. These sums repeat the counts per suit above and are not added to the total
    // again.
    EXPECT_EQ(r.calledLevelCount, 1);
    EXPECT_EQ(r.otherLevelCount, 2);
    EXPECT_EQ(r.getSuitEntry(CardTypeHeart, CardPointAce).count, 2);
    EXPECT_EQ(r.getSuitEntry(CardTypeClub, CardPoint3).count, 1);
    EXPECT_EQ(r.getSuitEntry(CardTypeSpade, CardPoint2).count, 0);  // the level point's entry stays empty
    EXPECT_EQ(r.total, 9);
    EXPECT_EQ(gm.getPlayCardsSize(), 9);
}

}  // namespace
