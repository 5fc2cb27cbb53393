// SPDX-License-Identifier: MIT
// The hand on the table: its order during the deal and once trump settles, what the game's messages do
// to it, and raising and lowering cards by taps and drags.
#include <gtest/gtest.h>

#include "TableFixture.h"

namespace {

using tabletest::TableTest;

class HandTest : public TableTest {
  protected:
    // A held table at `level`, the human declaring.
    GameLayer* open(int level) {
        tabletest::storeLevels(levels_, level);
        GameLayer* layer = openHeldTable();
        EXPECT_EQ(layer->getCardPlay().getGameManager().getMainPoint(), level);
        app_->getAudio().clearLog();
        return layer;
    }
    void settle(CardType suit, int point, int count = 1) {
        auto call = std::make_unique<CallMainKind>();
        call->callSuit = suit;
        call->callPoint = static_cast<CardPoint>(point);
        call->caller = PlayerNameHuman;
        call->count = count;
        post(CmdMsg(CmdType::CallMainOver, *call));
        frames(1);
    }
    std::string markedText() {
        std::string out;
        for (CardSprite* s : table().getHandSprites()) {
            if (!s->hasMainCardFlag()) continue;
            if (!out.empty()) out += ' ';
            out += cardName(s->getCard());
        }
        return out;
    }
    void expectLaidOut() {
        const auto& hand = table().getHandSprites();
        const int n = static_cast<int>(hand.size());
        float x = CardPosManager::getCardStartPos(n);
        int z = 0;
        for (CardSprite* s : hand) {
            EXPECT_NEAR(s->getPositionX(), x, 1e-3) << cardName(s->getCard());
            EXPECT_FLOAT_EQ(s->getPositionY(), s->getBringOut() ? 20 : 0) << cardName(s->getCard());
            EXPECT_EQ(s->getLocalZOrder(), z++);
            x += CardPosManager::getCardInterval(n);
        }
    }
};

// ---- order ----

TEST_F(HandTest, DealtCardsAreSortedTrumpsFirstThenSuitsFromSpadesDown) {
    open(2);
    dealToHand(parseCards("3D AS 2H BJ KS 2S SJ 10C 2D AS 9C BJ 2H"));
    // At level 2 the jokers come first, then the twos by suit, 2S before 2H and 2D, then the rest
    // by suit with high cards first.
    EXPECT_EQ(handText(), "BJ BJ SJ 2S 2H 2H 2D AS AS KS 10C 9C 3D");
    // Jokers and level cards carry the trump marker from the start.
    EXPECT_EQ(markedText(), "BJ BJ SJ 2S 2H 2H 2D");
    expectLaidOut();
}

TEST_F(HandTest, OfTwoIdenticalCardsTheLaterOneGoesAfter) {
    open(2);
    const CardList aces = parseCards("AS AS");
    dealToHand(aces);
    // The text would read "AS AS" either way, so the pointers are compared.
    EXPECT_EQ(handCard(0)->getCard(), aces.front());
    EXPECT_EQ(handCard(1)->getCard(), aces.back());
}

TEST_F(HandTest, TrumpInHeartsAtSevenMovesHeartsForward) {
    open(7);
    dealToHand(parseCards("5D 7C KH BJ 7H AS 2H 9C SJ 7D QS AH 7S 3C"));
    // Before trump settles the sevens stand in plain suit order and the hearts wait behind the
    // spades.
    EXPECT_EQ(handText(), "BJ SJ 7S 7H 7C 7D AS QS AH KH 2H 9C 3C 5D");
    settle(CardTypeHeart, 7);
    // Now 7H leads the sevens and AH KH 2H move ahead of AS QS. At level 7 the 2H is an ordinary
    // trump and comes last among them.
    EXPECT_EQ(handText(), "BJ SJ 7H 7S 7C 7D AH KH 2H AS QS 9C 3C 5D");
    // Six jokers and sevens were marked already; the three remaining hearts join them.
    EXPECT_EQ(markedText(), "BJ SJ 7H 7S 7C 7D AH KH 2H");
    EXPECT_EQ(table().getSettledCall().callSuit, CardTypeHeart);
    expectLaidOut();
}

TEST_F(HandTest, AllTrumpHandPutsTheTrumpSuitAtTheEndAndStaysSelectable) {
    open(2);
    dealToHand(parseCards("AH SJ 2S KH BJ 2H"));
    settle(CardTypeHeart, 2);
    EXPECT_EQ(handText(), "BJ SJ 2H 2S AH KH");
    // Taps raise cards just in certain statuses, so this has to come before the first one.
    setStatus(GameStatusHumanPlay);
    for (int i = 0; i < 6; ++i) app_->tap(onCard(i));
    EXPECT_EQ(table().countRaisedCards(), 6);
}

TEST_F(HandTest, NoTrumpOrNobodyCallingKeepsTheDealOrder) {
    for (CardType suit : {CardTypeJoker, CardTypeNone}) {
        // A new table for each suit, so the second round does not start from a settled call.
        open(2);
        dealToHand(parseCards("AH SJ 2S KS 3D"));
        const std::string before = handText();
        // The call's point of 15 is not the table's level: 2S stays marked and in its place, which
        // shows that the level itself still counts.
        settle(suit, 15);
        EXPECT_EQ(handText(), before) << suit;
        EXPECT_EQ(markedText(), "SJ 2S") << suit;
    }
}

// ---- the game's messages ----

TEST_F(HandTest, BottomCardsSlideIntoTheirSortedPlacesWithNothingSelected) {
    open(7);
    dealToHand(parseCards("5D 7C KH BJ AS 2H 9C QS"));
    settle(CardTypeHeart, 7);
    ASSERT_EQ(handText(), "BJ 7C KH 2H AS QS 9C 5D");
    setStatus(GameStatusHumanPress);
    const CardList bottom = parseCards("7H 3H SJ KS 4C 6D 8D 10S");
    postCards(CmdType::PressCards, bottom);
    frames(1);
    EXPECT_EQ(handText(), "BJ SJ 7H 7C KH 3H 2H AS KS QS 10S 9C 4C 8D 6D 5D");
    EXPECT_EQ(table().countRaisedCards(), 0);
    // The new cards start 20 up in their places and settle into the row over two seconds.
    for (CardSprite* s : table().getHandSprites()) {
        const bool isNew = std::find(bottom.begin(), bottom.end(), s->getCard()) != bottom.end();
        EXPECT_NEAR(s->getPositionY(), isNew ? 20 : 0, 0.5) << cardName(s->getCard());
    }
    app_->advance(1.0f);
    EXPECT_NEAR(table().getHandSprites().front()->getPositionY(), 0, 1e-3);
    EXPECT_NEAR(handCard(1)->getPositionY(), 10, 0.5);
    app_->advance(1.1f);
    expectLaidOut();
    // Jokers, level cards and the trump suit are marked.
    EXPECT_EQ(markedText(), "BJ SJ 7H 7C KH 3H 2H");
}

TEST_F(HandTest, BottomCardsBeforeTrumpHasSettledKeepTheWholeHand) {
    open(2);
    dealToHand(parseCards("AS KH 3D"));
    setStatus(GameStatusHumanPress);
    postCards(CmdType::PressCards, parseCards("BJ 2C QS 4H 5H 6H 7H 8H"));
    frames(1);
    // Three dealt and eight bottom cards are all there, eleven in number. Without a trump suit the
    // hearts stay behind the spades, and 2C leads as a level card.
    EXPECT_EQ(handText(), "BJ 2C AS QS KH 8H 7H 6H 5H 4H 3D");
    app_->advance(2.1f);
    expectLaidOut();
}

TEST_F(HandTest, BuryingTakesTheRaisedCardsInHandOrder) {
    open(2);
    dealToHand(parseCards("AS KS QS JS 10S 9S"));
    setStatus(GameStatusHumanPress);
    // The right card is tapped first, so "KS 10S" below can come from the hand's order but not
    // from the order of the taps.
    app_->tap(onCard(4));
    app_->tap(onCard(1));
    EXPECT_EQ(tabletest::cardsText(table().removeRaisedCards()), "KS 10S");
    EXPECT_EQ(handText(), "AS QS JS 9S");
    expectLaidOut();
}

TEST_F(HandTest, PlayedCardsLeaveTheHandByIdentity) {
    open(2);
    const CardList dealt = parseCards("AS AS KS QD");
    dealToHand(dealt);
    setStatus(GameStatusPlaying);
    // The second ace of spades is played, plus a card the hand does not hold.
    postCards(CmdType::PlayerPlayCards, {dealt.back(), *std::next(dealt.begin()), card("3C")});
    frames(1);
    EXPECT_EQ(handText(), "AS KS");
    EXPECT_EQ(handCard(0)->getCard(), dealt.front());
    EXPECT_FALSE(table().isHumanTurn());
    expectLaidOut();
}

TEST_F(HandTest, ForcedCardsAreRaisedOnceAndOthersLeftAlone) {
    open(2);
    const CardList dealt = parseCards("AS KS QS JD");
    dealToHand(dealt);
    setStatus(GameStatusPlaying);
    app_->tap(onCard(1));  // KS raised by the player
    ASSERT_EQ(raisedText(), "KS");
    postCards(CmdType::ForcePlayCards, {card("KS"), card("AS"), card("5H")});
    frames(1);
    EXPECT_EQ(raisedText(), "AS KS");
    EXPECT_FLOAT_EQ(handCard(0)->getPositionY(), 20);
    EXPECT_FLOAT_EQ(handCard(1)->getPositionY(), 20);
    EXPECT_FLOAT_EQ(handCard(2)->getPositionY(), 0);
}

// ---- touches ----

TEST_F(HandTest, TapFlipsOneCardAndClicks) {
    open(2);
    dealToHand(parseCards("AS KS QS"));
    setStatus(GameStatusHumanPlay);
    app_->tap(onCard(1));
    EXPECT_EQ(raisedText(), "KS");
    EXPECT_FLOAT_EQ(handCard(1)->getPositionY(), 20);
    // The grey of the touch must be gone again after the release.
    EXPECT_EQ(handCard(1)->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(effectCount("sound/chosecard.mp3"), 1);
    // Raised, the card takes the tap 20 higher; a tap there lowers it.
    app_->tap(onCard(1, 185));
    EXPECT_EQ(raisedText(), "");
    EXPECT_FLOAT_EQ(handCard(1)->getPositionY(), 0);
    EXPECT_EQ(effectCount("sound/chosecard.mp3"), 2);
    // A release that flips nothing is silent.
    app_->tap({640, 400});
    EXPECT_EQ(effectCount("sound/chosecard.mp3"), 2);
    SoundManager::getInstance()->setGameMusicPlay(false);
    app_->tap(onCard(0));
    EXPECT_EQ(raisedText(), "AS");
    // With the effects off the card is still raised, but the count stays at 2.
    EXPECT_EQ(effectCount("sound/chosecard.mp3"), 2);
}

TEST_F(HandTest, OfTwoIdenticalCardsATapSelectsTheOneOnTop) {
    open(2);
    const CardList dealt = parseCards("AS AS KS");
    dealToHand(dealt);
    setStatus(GameStatusHumanPlay);
    // On the second ace, over the part of the first it covers.
    const engine::Vec2 p = onCard(0) + engine::Vec2(60, 0);
    app_->tap(p);
    // Fatal, because front() below needs a card to be there.
    ASSERT_EQ(table().getRaisedCards().size(), 1u);
    EXPECT_EQ(table().getRaisedCards().front(), *std::next(dealt.begin()));
    EXPECT_FALSE(handCard(0)->getBringOut());
}

TEST_F(HandTest, DragRightAcrossFiveAndBackAcrossTwoFlipsThree) {
    open(2);
    dealToHand(parseCards("AS KS QS JS 10S 9S 8S"));
    setStatus(GameStatusHumanPlay);
    app_->touchBegan(onCard(0));
    // The finger reaches the fifth card, so indexes 0 to 4 are marked at this point.
    for (int i = 1; i < 5; ++i) app_->touchMoved(onCard(i));
    // The cards crossed are marked grey until the release.
    EXPECT_EQ(handCard(2)->getColor(), (engine::Color3B{200, 200, 200}));
    EXPECT_EQ(raisedText(), "");
    // Turning back onto index 3 drops both it and index 4 from the sweep: five less two leaves the
    // three cards checked below.
    app_->touchMoved(onCard(3));
    // Released away from the hand: the flip still happens.
    app_->touchEnded({640, 400});
    EXPECT_EQ(raisedText(), "AS KS QS");
    // Covers the two cards dropped on the way back as well as the three flipped.
    for (CardSprite* s : table().getHandSprites()) EXPECT_EQ(s->getColor(), engine::Color3B::WHITE);
    // One click for the whole drag, not one per card.
    EXPECT_EQ(effectCount("sound/chosecard.mp3"), 1);

    // The same sweep again lowers the three and raises nothing else.
    app_->touchBegan(onCard(0, 80));
    app_->touchMoved(onCard(1, 80));
    app_->touchMoved(onCard(2, 80));
    app_->touchEnded(onCard(2, 80));
    EXPECT_EQ(raisedText(), "");
}

TEST_F(HandTest, TouchesDuringTheDealNeverRaiseACard) {
    open(2);
    dealToHand(parseCards("AS KS QS"));
    for (GameStatus status :
         {GameStatusDealing, GameStatusCallWindow, GameStatusLastCall, GameStatusPress, GameStatusOver}) {
        // The same table runs through all five statuses, so a card raised in one of them would
        // show at once.
        setStatus(status);
        app_->tap(onCard(1));
        app_->drag(onCard(0), onCard(2), 2);
        EXPECT_EQ(raisedText(), "") << status;
        EXPECT_EQ(handCard(1)->getColor(), engine::Color3B::WHITE) << status;
    }
}

TEST_F(HandTest, TouchesAreHonouredWhileBuryingPlayingAndLookingBack) {
    open(2);
    dealToHand(parseCards("AS KS QS JS"));
    int index = 0;
    for (GameStatus status :
         {GameStatusHumanPress, GameStatusHumanPlay, GameStatusPlaying, GameStatusLookBack}) {
        setStatus(status);
        // Each status gets the next card. Raised cards stay up, so a status that ignored its tap
        // would leave a gap in the final text.
        app_->tap(onCard(index++));
    }
    EXPECT_EQ(raisedText(), "AS KS QS JS");
}

TEST_F(HandTest, ACardPlayedUnderTheFingerIsForgotten) {
    open(2);
    const CardList dealt = parseCards("AS KS QS JS");
    dealToHand(dealt);
    setStatus(GameStatusPlaying);
    // The finger goes down on KS, and the play that follows takes exactly that card away, sprite
    // and all.
    app_->touchBegan(onCard(1));
    postCards(CmdType::PlayerPlayCards, {card("KS")});
    frames(1);
    ASSERT_EQ(handText(), "AS QS JS");
    // The drag goes on over what is left; the card that left plays no part in it.
    app_->touchMoved(onCard(2));
    app_->touchEnded(onCard(2));
    // Index 2 is JS once KS has gone. QS, now at index 1 where the touch began, stays down.
    EXPECT_EQ(raisedText(), "JS");
}

TEST_F(HandTest, CancelledTouchFlipsNothing) {
    open(2);
    dealToHand(parseCards("AS KS QS"));
    setStatus(GameStatusHumanPlay);
    app_->touchBegan(onCard(0));
    app_->touchMoved(onCard(1));
    app_->touchCancelled();
    EXPECT_EQ(raisedText(), "");
    // The marks of the sweep must go as well, or a later release could still flip those cards.
    for (CardSprite* s : table().getHandSprites()) EXPECT_FALSE(s->getTouchMark());
    app_->tap(onCard(2));
    // Just the tapped card is up: nothing of the cancelled sweep carries over into the next touch.
    EXPECT_EQ(raisedText(), "QS");
}

}  // namespace
