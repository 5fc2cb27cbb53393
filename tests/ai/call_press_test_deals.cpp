// SPDX-License-Identifier: MIT
// Seeded random deals played through calling and burying: every computer call is legal by the order of
// calls, and every computer bury is exactly eight held cards, taken out of the hand and stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "call_press_test.h"
#include "flow/CallMain.h"
#include "flow/GamePlayer.h"

using aitable::heldCards;

namespace {

// The deck's generator; the computer seats re-seed it from the (frozen) clock before they draw.
unsigned gDeckState = 1;
// Unsigned arithmetic wraps, so the sequence depends on nothing but the seed; the result is taken
// from bits 16 to 30 of the state and lies between 0 and 32767.
int deckRand() {
    gDeckState = gDeckState * 1103515245u + 12345u;
    return static_cast<int>((gDeckState >> 16) & 0x7fff);
}
void deckSeed(unsigned seed) { gDeckState = seed; }

// One tally is shared by reference across all the deals, so the test can check at the end that
// each kind of decision really came up.
struct Tally {
    int firstCalls = 0;
    int doubles = 0;
    int overcalls = 0;
    int buries = 0;
};

bool holdsLevelCard(const Player& seat, CardType suit, CardPoint level) {
    for (const Card* c : heldCards(seat)) {
        if (c->suit == suit && c->point == level) return true;
    }
    return false;
}

// Looks in the trump pair list, so it has to run once the call is in force. Checking the first
// card is enough, since both cards of a pair have the same suit and point.
bool holdsTrumpPair(const Player& seat, CardType suit, CardPoint point) {
    const PairList& pairs = seat.getPairListByCardType(CardTypeMain);
    return std::any_of(pairs.begin(), pairs.end(),
                       [&](const Pair& p) { return p.first->suit == suit && p.first->point == point; });
}

// One deal from the first card to the bury. Its own generator picks level, declarer and human
// presses, while the cards come through the global deck generator. The store is declared before
// the manager that receives its address, so it is built first and destroyed last.
class SeededDeal {
  public:
    SeededDeal(unsigned seed, Tally& tally) : rng_(seed), tally_(tally), gm_(&store_) {
        // The remainder is 0 to 12, so levels run from 2 to 14: a draw of 25 gives 12 and level
        // 14.
        level_ = static_cast<CardPoint>(2 + rng_() % 13);
        const auto declarer = static_cast<PlayerName>(rng_() % 5);  // 4: the first deal of a match
        setupDeal(gm_, store_, level_, declarer);
        human_.setPlayerName(PlayerNameHuman);
        for (int s = 1; s < 4; ++s) seats_[s].setPlayerName(static_cast<PlayerName>(s));
        // The multiplication wraps and spreads neighbouring seeds far apart in the deck's state.
        deckSeed(seed * 2654435761u);
        // Deals start 1000 seconds apart and each advances the clock ten times (steps 3 to 24,
        // then two ticks), so no two deals set the same time.
        clock_ = 1000000 + static_cast<std::int64_t>(seed) * 1000;
    }

    void play() {
        Player* hands[4] = {&human_, &seats_[1], &seats_[2], &seats_[3]};
        // Twenty-five rounds of four cards deal 100; the declarer draws the remaining eight in
        // bury().
        for (int step = 1; step <= 25; ++step) {
            for (Player* hand : hands) hand->insertCard(gm_.getRandCard());
            if (step % 3 == 0) Random::setFixedClock(++clock_);  // a second passes every few steps
            // The human goes before the computer seats, so they may have to answer a call made in
            // this same step.
            humanMayCall();
            if (step % 3 == 0) {
                for (int s : {1, 2, 3}) ask(s);
            }
        }
        // Two more rounds with all 25 cards in hand. An accepted call ends its own round, and the
        // next tick starts again from seat 1.
        for (int tick : {20, 40}) {
            (void)tick;
            Random::setFixedClock(++clock_);
            for (int s : {1, 3, 2}) {
                if (ask(s)) break;
            }
        }
        // Without a declarer so far, the caller in force takes the role, or the human if nobody
        // called. A human declarer buries nothing here.
        if (gm_.getMainName() == PlayerNameNone) {
            CallMainKind call;
            gm_.setMainName(gm_.getCallMainKind(&call) ? call.caller : PlayerNameHuman);
        }
        const PlayerName declarer = gm_.getMainName();
        if (declarer != PlayerNameHuman) bury(seats_[declarer]);
    }

  private:
    // Now and then the human presses a call button; only accepted calls are put in force.
    void humanMayCall() {
        if (rng_() % 3 != 0) return;
        CallMainKind call;
        CallMainKindE kindE = CallMainKindEUnused;
        if (human_.getCallMainByCardType(static_cast<CardType>(rng_() % 5), &call, kindE)) {
            gm_.setCallMainKind(call);
        }
    }

    // Compares the call in force before and after the seat is asked. The seat puts its own call in
    // force, unlike the human's, which humanMayCall() has to set. Returns whether the seat acted.
    bool ask(int s) {
        AiPlayer& seat = seats_[s];
        const auto me = static_cast<PlayerName>(s);
        CallMainKind before;
        const bool had = gm_.getCallMainKind(&before);
        const int handSize = seat.getCardSize();

        CallMainKindE what = CallMainKindEUnused;
        const bool acted = seat.isCallMain(what);
        CallMainKind after;
        const bool has = gm_.getCallMainKind(&after);
        // A seat that declines must leave the call in force and the reported kind untouched.
        if (!acted) {
            EXPECT_EQ(has, had);
            EXPECT_EQ(what, CallMainKindEUnused);
            if (had && has) {
                EXPECT_EQ(after.callSuit, before.callSuit);
                EXPECT_EQ(after.caller, before.caller);
                EXPECT_EQ(after.count, before.count);
            }
            return false;
        }

        SCOPED_TRACE(::testing::Message() << "seat " << s << " with " << handSize << " cards");
        // Seats are asked at every third step, so with this bound the earliest possible call comes
        // at step 15, with 15 cards.
        EXPECT_GE(handSize, 13);
        EXPECT_TRUE(has);
        if (!has) return true;
        EXPECT_EQ(after.caller, me);
        EXPECT_TRUE(isCallMainAllowed(had ? &before : nullptr, after))
            << "call " << after.callSuit << "/" << after.count << " over "
            << (had ? std::to_string(before.callSuit) + "/" + std::to_string(before.count) : "nothing");

        // The seat shows cards it holds.
        if (after.callSuit == CardTypeJoker) {
            EXPECT_EQ(after.count, 2);
            EXPECT_TRUE(holdsTrumpPair(seat, CardTypeJoker, after.callPoint));
        } else {
            EXPECT_EQ(after.callPoint, level_);
            if (after.count == 2) {
                EXPECT_TRUE(holdsTrumpPair(seat, after.callSuit, level_));
            } else {
                EXPECT_TRUE(holdsLevelCard(seat, after.callSuit, level_));
            }
        }

        // The previous call decides the expected kind: none makes it a first call, the seat's own
        // makes it a double (same suit, now two cards), and an opponent's makes it an overcall.
        if (!had) {
            EXPECT_EQ(what, CallMainKindEFirst);
            EXPECT_NE(after.callSuit, CardTypeJoker) << "a first call is never made with jokers";
            ++tally_.firstCalls;
        } else if (before.caller == me) {
            EXPECT_EQ(what, CallMainKindEDouble);
            EXPECT_EQ(after.callSuit, before.callSuit);
            EXPECT_EQ(after.count, 2);
            ++tally_.doubles;
        } else {
            EXPECT_EQ(what, CallMainKindEOver);
            EXPECT_FALSE(GameManager::isPartner(before.caller, me)) << "overcalled the partner";
            EXPECT_NE(before.callSuit, CardTypeJoker) << "overcalled a joker call";
            ++tally_.overcalls;
        }
        return true;
    }

    void bury(AiPlayer& seat) {
        for (int i = 0; i < 8; ++i) seat.insertCard(gm_.getRandCard());
        const CardList before = heldCards(seat);
        // 25 dealt cards plus the eight just drawn.
        ASSERT_EQ(before.size(), 33u);
        // Trump singles before burying: trump pairs may only go once all of them are buried.
        CardList trumpSingles = seat.getCardListByCardType(CardTypeMain);
        CardList trumpPairCards;
        auto addPairs = [&trumpPairCards](const PairList& pairs) {
            for (const Pair& p : pairs) {
                trumpPairCards.push_back(p.first);
                trumpPairCards.push_back(p.second);
            }
        };
        addPairs(seat.getPairListByCardType(CardTypeMain));
        // With a suit called, that suit's own lists count as trumps too; otherwise the main list
        // is all there is. Everything is gathered before pressCard() changes the hand.
        const CardType called = gm_.getCallSuit();
        if (called >= CardTypeDiamond && called <= CardTypeSpade) {
            const CardList& suitSingles = seat.getCardListByCardType(called);
            trumpSingles.insert(trumpSingles.end(), suitSingles.begin(), suitSingles.end());
            addPairs(seat.getPairListByCardType(called));
        }

        seat.pressCard();
        ++tally_.buries;

        const CardList& bottom = gm_.getPressCard();
        ASSERT_EQ(bottom.size(), 8u);
        EXPECT_EQ(seat.getCardSize(), 25);
        bool buriedTrumpPairCard = false;
        for (const Card* c : bottom) {
            EXPECT_NE(std::find(before.begin(), before.end(), c), before.end())
                << cardName(c) << " was not held";
            EXPECT_FALSE(seat.holdsCard(c)) << cardName(c) << " is still held";
            EXPECT_EQ(std::count(bottom.begin(), bottom.end(), c), 1) << cardName(c) << " buried twice";
            // Cards are compared by address, so the two copies of the same card stay distinct.
            if (std::find(trumpPairCards.begin(), trumpPairCards.end(), c) != trumpPairCards.end()) {
                buriedTrumpPairCard = true;
            }
        }
        if (buriedTrumpPairCard) {
            for (const Card* c : trumpSingles) {
                EXPECT_NE(std::find(bottom.begin(), bottom.end(), c), bottom.end())
                    << "a trump pair was buried while the trump single " << cardName(c) << " stayed";
            }
        }
        // The size was asserted above, so taking the next element of the first is valid; seven
        // neighbouring pairs are compared.
        for (auto it = bottom.begin(); std::next(it) != bottom.end(); ++it) {
            EXPECT_TRUE(gm_.CompareCardWithOtherSuit(*it, *std::next(it))) << toString(bottom);
        }
    }

    std::mt19937 rng_;
    Tally& tally_;
    MemoryKeyValueStore store_;
    GameManager gm_;
    GamePlayer human_;
    AiPlayer seats_[4];  // 1..3 used
    CardPoint level_ = CardPoint2;
    std::int64_t clock_ = 0;
};

}  // namespace

TEST(AiCallPressDeals, CallsFollowTheOrderAndEveryBuryIsEightHeldCards) {
    Random::setGenerator(&deckRand, &deckSeed);
    Tally tally;
    // Stops at the first failing deal, so the trace names a single seed. A failed ASSERT leaves
    // bury() but not this test, so the resets below still run.
    for (unsigned seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE(::testing::Message() << "deal seed " << seed);
        SeededDeal deal(seed, tally);
        deal.play();
        if (::testing::Test::HasFailure()) break;
    }
    Random::reset();
    Player::setGameManager(nullptr);

    // The deals must have reached the kinds of decision checked above, or the properties prove little.
    // (A no-trump overcall needs two or three strong side suits and a pair of jokers: too rare in dealt
    // hands; the call tables cover it.)
    EXPECT_GT(tally.firstCalls, 0);
    EXPECT_GT(tally.doubles, 0);
    EXPECT_GT(tally.overcalls, 0);
    // Deals with a human declarer add no bury, hence a bound well under 600. After an early stop
    // these counts can fail as well, merely as a consequence.
    EXPECT_GT(tally.buries, 100);
}
