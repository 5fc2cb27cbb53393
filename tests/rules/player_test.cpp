// SPDX-License-Identifier: MIT
// The seat's hand: blocks, singles and pairs, counts and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CardFixture.h"

// The tests share one manager and one empty hand. Each of them calls deal() before inserting
// cards, because the level must be known when a card is sorted into its block.
class PlayerHand : public ::testing::Test {
  protected:
    void deal(CardPoint level, CardType call = CardTypeNone) {
        setupDeal(gm, store, level, PlayerNameHuman, call);
    }

    MemoryKeyValueStore store;
    GameManager gm;
    Player player;
};

// Level cards of every suit join the jokers, so 9S is the only spade left in the spade block. The
// list comes out highest first whatever the order of arrival.
TEST_F(PlayerHand, LevelCardsAndJokersGoToTheTrumpBlock) {
    deal(CardPoint7);
    fillPlayer(player, "7S BJ 9S 7D SJ 7H");
    EXPECT_EQ(toString(player.getCardListByCardType(CardTypeMain)), "BJ SJ 7S 7H 7D");
    EXPECT_EQ(toString(player.getCardListByCardType(CardTypeSpade)), "9S");
    EXPECT_EQ(player.getSizeByCardType(CardTypeMain), 5);
    EXPECT_EQ(player.getSizeByCardType(CardTypeSpade), 1);
    EXPECT_EQ(player.getCardSize(), 6);
}

TEST_F(PlayerHand, ACalledSuitStaysInItsBlockButCountsAsTrump) {
    deal(CardPoint7);
    fillPlayer(player, "7S BJ AH 3H 3H KS");
    CallMainKind call;
    call.callSuit = CardTypeHeart;
    call.callPoint = CardPoint7;
    call.caller = PlayerNameRight;
    call.count = 1;
    // The call comes after the cards are in hand. It moves none of them between blocks; it only
    // changes what the trump counts add up.
    gm.setCallMainKind(call);

    // This list holds singles only, so the 3H pair does not appear in it, although the size below
    // counts it: 1 + 2 = 3.
    EXPECT_EQ(toString(player.getCardListByCardType(CardTypeHeart)), "AH");
    EXPECT_EQ(toString(player.getCardListByCardType(CardTypeMain)), "BJ 7S");
    EXPECT_EQ(player.getSizeByCardType(CardTypeHeart), 3);
    EXPECT_EQ(player.getSizeByCardType(CardTypeMain), 5);  // trump block 2 + hearts 3
    // The 3H pair counts as a trump pair while it stays in the hearts block.
    EXPECT_EQ(player.getPairSizeByCardType(CardTypeMain), 1);
    EXPECT_EQ(player.getSizeByCardType(CardTypeJoker), 2);  // any other type: the trump block alone
}

// The trump block holds 7S, BJ and the two SJ, which makes 4 cards and 1 pair. A no-trump call
// names no suit, so the three hearts and their pair are not added.
TEST_F(PlayerHand, ANoTrumpCallCountsTheTrumpBlockOnly) {
    deal(CardPoint7, CardTypeJoker);
    fillPlayer(player, "7S BJ AH 3H 3H KS SJ SJ");
    EXPECT_EQ(player.getSizeByCardType(CardTypeMain), 4);
    EXPECT_EQ(player.getPairSizeByCardType(CardTypeMain), 1);
}

TEST_F(PlayerHand, SuitBlockKeepsSinglesAndPairsHighestFirst) {
    deal(CardPoint2);
    fillPlayer(player, "5S KS 9S 5S AS 9S 10S KS 3S");
    EXPECT_EQ(toString(player.getCardListByCardType(CardTypeSpade)), "AS 10S 3S");
    EXPECT_EQ(toString(player.getPairListByCardType(CardTypeSpade)), "KSKS 9S9S 5S5S");
    // Three singles and three pairs: 3 + 2 * 3 = 9.
    EXPECT_EQ(player.getSizeByCardType(CardTypeSpade), 9);
    EXPECT_EQ(player.getPairSizeByCardType(CardTypeSpade), 3);
}

TEST_F(PlayerHand, TrumpPairsRunJokersThenLevelPairsBySuitWhateverTheirArrival) {
    deal(CardPoint2);
    // Small jokers pair up before big jokers do.
    fillPlayer(player, "2D 2D SJ SJ 2S BJ 2S BJ 2H");
    EXPECT_EQ(toString(player.getPairListByCardType(CardTypeMain)), "BJBJ SJSJ 2S2S 2D2D");
    EXPECT_EQ(toString(player.getCardListByCardType(CardTypeMain)), "2H");
}

TEST_F(PlayerHand, SecondCopyMakesAPairAndDeletingOneLeavesASingle) {
    deal(CardPoint2);
    Card* first = card("QH", 0);
    Card* second = card("QH", 1);
    player.insertCard(first);
    EXPECT_EQ(player.getCardListByCardType(CardTypeHeart).size(), 1u);
    player.insertCard(second);
    ASSERT_EQ(player.getPairListByCardType(CardTypeHeart).size(), 1u);
    // The pair keeps the two copies in the order they arrived.
    EXPECT_EQ(player.getPairListByCardType(CardTypeHeart).front().first, first);
    EXPECT_EQ(player.getPairListByCardType(CardTypeHeart).front().second, second);
    EXPECT_TRUE(player.getCardListByCardType(CardTypeHeart).empty());

    ASSERT_TRUE(player.deletePlayCards(CardList{first}));
    EXPECT_TRUE(player.getPairListByCardType(CardTypeHeart).empty());
    ASSERT_EQ(player.getCardListByCardType(CardTypeHeart).size(), 1u);
    // The copy that stays goes back to the singles as the same object; the remaining card is not
    // exchanged for its twin.
    EXPECT_EQ(player.getCardListByCardType(CardTypeHeart).front(), second);
    EXPECT_EQ(player.getCardSize(), 1);
}

TEST_F(PlayerHand, DeletesTheExactCardObjects) {
    deal(CardPoint2);
    CardDealer dealer;
    CardList hand = dealer.take("AS KS KS 2H BJ");
    for (Card* c : hand) player.insertCard(c);
    ASSERT_TRUE(player.deletePlayCards(CardList{hand.front(), hand.back()}));
    EXPECT_FALSE(player.holdsCard(hand.front()));
    EXPECT_FALSE(player.holdsCard(hand.back()));
    EXPECT_EQ(player.getCardSize(), 3);
}

TEST_F(PlayerHand, RejectsCardsNotHeldAndLeavesTheHandAsItWas) {
    deal(CardPoint2);
    CardDealer dealer;
    CardList hand = dealer.take("AS KS KS 2H BJ");
    for (Card* c : hand) player.insertCard(c);
    // The dealer has already handed out one ace of spades, so this is a different object with the
    // same face. Removal goes by the object and not by the face.
    Card* otherAce = dealer.take("AS").front();  // the same card from the other deck

    struct Case {
        const char* what;
        CardList cards;
    };
    // The first case puts a held card before one that is not held, so a removal done card by card
    // would lose the first before failing on the second. Naming one card twice must fail too,
    // since it is held only once.
    const Case cases[] = {
        {"the other deck's copy", CardList{hand.front(), otherAce}},
        {"a card of a void suit", CardList{card("3D")}},
        {"the same card twice", CardList{hand.back(), hand.back()}},
        {"a null card", CardList{nullptr}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(player.deletePlayCards(c.cards)) << c.what;
        EXPECT_EQ(player.getCardSize(), 5) << c.what;
        // All the cases run on the same hand, so it has to be whole again after each refusal, and
        // not merely the right size.
        for (Card* held : hand) EXPECT_TRUE(player.holdsCard(held)) << c.what;
    }
}

// Several cards taken at once, singles and members of pairs mixed and in every order: the hand keeps
// each remaining card where it belongs, a pair's survivor among the singles in its place.
TEST_F(PlayerHand, TakingSeveralCardsLeavesEachRemainingCardInItsPlace) {
    deal(CardPoint2);
    // The hand, dealt in this order; a removal names cards by their place here.
    const char* const kHand = "AS KS KS QS 9S 9S 3S 2H 2H BJ";
    struct Case {
        const char* what;
        std::vector<int> taken;
        const char* singles;  // spades, then trumps, after the removal
        const char* pairs;
    };
    const Case cases[] = {
        {"a pair with a single between its cards", {1, 3, 2}, "AS 3S|BJ", "9S9S|2H2H"},
        {"a single, then one card of a pair", {3, 1}, "AS KS 3S|BJ", "9S9S|2H2H"},
        {"both cards of a pair, the second first", {2, 1}, "AS QS 3S|BJ", "9S9S|2H2H"},
        {"a pair's card, then its partner now a single", {4, 5, 0}, "QS 3S|BJ", "KSKS|2H2H"},
        {"the singles at both ends and a pair's card", {0, 6, 8}, "QS|BJ 2H", "KSKS 9S9S|"},
        {"trumps and spades together", {9, 7, 5, 6}, "AS QS 9S|2H", "KSKS|"},
    };
    for (const Case& c : cases) {
        Player hand;
        CardDealer dealer;
        const CardList dealt = dealer.take(kHand);
        const std::vector<Card*> cards(dealt.begin(), dealt.end());
        for (Card* card : cards) hand.insertCard(card);
        CardList taken;
        for (int i : c.taken) taken.push_back(cards[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(hand.deletePlayCards(taken)) << c.what;
        const std::string singles = toString(hand.getCardListByCardType(CardTypeSpade)) + "|" +
                                    toString(hand.getCardListByCardType(CardTypeMain));
        const std::string pairs = toString(hand.getPairListByCardType(CardTypeSpade)) + "|" +
                                  toString(hand.getPairListByCardType(CardTypeMain));
        EXPECT_EQ(singles, c.singles) << c.what;
        EXPECT_EQ(pairs, c.pairs) << c.what;
        EXPECT_EQ(hand.getCardSize(), 10 - static_cast<int>(c.taken.size())) << c.what;
        for (Card* card : taken) EXPECT_FALSE(hand.holdsCard(card)) << c.what;
    }
}
