// SPDX-License-Identifier: MIT
// The expert seat's worlds and decisions: what it knows and nothing more, plays the game accepts, the same
// thoughts from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <set>
#include <string>

#include "ai/expert/ExpertPlayer.h"
#include "ai/expert/ExpertWorlds.h"
#include "expert_test.h"
#include "rules/CardText.h"
#include "rules/PlayRules.h"

using experttest::StoppedDeal;

namespace {

#ifdef SHENGJI_SANITIZED_BUILD
// Each seed is tried at every stop in kStops, so 2 seeds give at most 16 positions per test and 10
// seeds at most 80.
constexpr unsigned kDeals = 2;
#else
constexpr unsigned kDeals = 10;
#endif

// Small budgets: the tests are about what the seat does with what it knows, not about its strength.
constexpr ExpertBudget kSmall{3, 4};

// Counts by suit and point instead of comparing pointers, so order doesn't matter and the two
// copies of a card are interchangeable: both fives of spades give one entry with the count 2.
std::map<std::pair<int, int>, int> kindCounts(const std::vector<Card*>& cards) {
    std::map<std::pair<int, int>, int> out;
    for (const Card* card : cards) ++out[{card->suit, card->point}];
    return out;
}

// The display order makes the text depend on which cards are played, not on the order they were
// chosen in. It reads the rules object through Player, so a StoppedDeal must be alive when this is
// called.
std::string playText(const CardList& cards) {
    return cardsText(AiDeal::displayOrder(*Player::getGameManager(), cards));
}

// Turns are single plays, four to a trick. 0 to 3 put the deciding seat in each place of the first
// trick; 9 is two closed tricks and one play, 22 is five and two, 37 nine and one, 50 twelve and
// two.
const int kStops[] = {0, 1, 2, 3, 9, 22, 37, 50};

TEST(ExpertWorlds, TheUnseenCardsAreExactlyTheOtherHandsAndTheBottom) {
    for (unsigned seed = 1; seed <= kDeals; ++seed) {
        for (int turns : kStops) {
            StoppedDeal deal(seed, turns);
            ASSERT_TRUE(deal.ok);
            if (deal.over) continue;
            const PlayerName me = deal.gm.getCurPlayName();
            const SeatView view = viewOf(deal.gm, deal.seats[me], {});
            const DealPicture truth = deal.truth();
            std::vector<Card*> hidden;
            for (int s = 0; s < 4; ++s) {
                if (s != me) hidden.insert(hidden.end(), truth.hands[s].begin(), truth.hands[s].end());
            }
            // The declarer buried the bottom and so knows it; for the other three seats those
            // cards are as unseen as the hands.
            if (deal.gm.getMainName() != me)
                hidden.insert(hidden.end(), truth.bottom.begin(), truth.bottom.end());
            EXPECT_EQ(kindCounts(view.unseen), kindCounts(hidden)) << "seed " << seed << ", turn " << turns;
            for (int s = 0; s < 4; ++s) {
                if (s == me) continue;
                // The hands need not be equally long in the middle of a trick, since seats that
                // have already played are shorter, so each size is checked against the real hand.
                EXPECT_EQ(view.sizes[s], static_cast<int>(truth.hands[s].size()));
            }
            // Both sides hold closed tricks only; the plays of the trick still on the table are
            // kept apart from them.
            EXPECT_EQ(kindCounts(view.base.played), kindCounts(truth.played));
        }
    }
}

TEST(ExpertWorlds, EveryWorldKeepsTheSizesTheVoidsAndTheCallCards) {
    for (unsigned seed = 1; seed <= kDeals; ++seed) {
        for (int turns : kStops) {
            StoppedDeal deal(seed, turns);
            if (deal.over) continue;
            const PlayerName me = deal.gm.getCurPlayName();
            // A call shown by another seat: its cards stay with the caller (the caller holds them).
            CallMainKind call;
            std::vector<CallMainKind> calls;
            const PlayerName other = static_cast<PlayerName>((me + 1) % 4);
            // A copy played since the call might have been the caller's: take a card none of whose copies
            // has been played.
            std::vector<Card*> gone = deal.truth().played;
            // The deal adds a trick to its played cards only once it closes. After 9 turns that
            // covers eight plays, and the ninth has to come from the trick in progress.
            for (const std::vector<Card*>& play : deal.gm.getPlayCardSession().plays)
                gone.insert(gone.end(), play.begin(), play.end());
            for (Card* card : AiDeal::heldCards(deal.seats[other])) {
                const bool played =
                    std::any_of(gone.begin(), gone.end(), [&](const Card* c) { return c->isSameAs(*card); });
                // Any trump except a joker will do as the shown card, and the break keeps it to
                // one call. If the seat has no such card, calls stays empty and the call check
                // below has nothing to test.
                if (!played && deal.gm.getCardType(card) == CardTypeMain && !card->isJoker()) {
                    call.callSuit = card->suit;
                    call.callPoint = card->point;
                    call.caller = other;
                    call.count = 1;
                    calls.push_back(call);
                    break;
                }
            }
            const SeatView view = viewOf(deal.gm, deal.seats[me], calls);
            // One view is drawn with five seeds, because a rule broken by chance could stay hidden
            // in a single world.
            for (std::uint64_t w = 0; w < 5; ++w) {
                const DealPicture world = drawWorld(view, w);
                std::set<Card*> seen;
                for (int s = 0; s < 4; ++s) {
                    const std::vector<Card*>& hand = world.hands[s];
                    if (s != me) {
                        EXPECT_EQ(static_cast<int>(hand.size()), view.sizes[s]);
                    }
                    for (Card* card : hand) {
                        // The set holds pointers, so two copies of the same kind are fine; it
                        // fails only when one card object lies in two places.
                        EXPECT_TRUE(seen.insert(card).second) << cardText(card) << " twice";
                        EXPECT_FALSE(
                            deal.gm.getVoidFlag(static_cast<PlayerName>(s), deal.gm.getCardType(card)))
                            << "seat " << s << " is void in the group of " << cardText(card);
                    }
                }
                // The bottom goes into the same set as the hands, so a card can't be both held and
                // buried. Its groups are not checked against any void, as it may hold any group.
                for (Card* card : world.bottom) EXPECT_TRUE(seen.insert(card).second);
                EXPECT_EQ(world.bottom.size(), 8u);
                for (const CallMainKind& shown : calls) {
                    const std::vector<Card*>& hand = world.hands[shown.caller];
                    // Matching is by kind, so either copy of the called card in the caller's hand
                    // is enough.
                    const bool holds = std::any_of(hand.begin(), hand.end(), [&](const Card* c) {
                        return c->suit == shown.callSuit && c->point == shown.callPoint;
                    });
                    EXPECT_TRUE(holds) << "the caller lost its call card, seed " << seed;
                }
            }
        }
    }
}

TEST(ExpertWorlds, TheSameViewAndSeedDrawTheSameWorld) {
    StoppedDeal deal(3, 9);
    const PlayerName me = deal.gm.getCurPlayName();
    const SeatView view = viewOf(deal.gm, deal.seats[me], {});
    // The hands are compared pointer by pointer and in order, which is stricter than holding the
    // same kinds. The deal is fixed by its seed, so the inequality below gives the same answer on
    // every run.
    EXPECT_EQ(drawWorld(view, 11).hands, drawWorld(view, 11).hands);
    EXPECT_NE(drawWorld(view, 11).hands, drawWorld(view, 12).hands);
}

// Swaps hidden cards between the other seats (and the bottom, when it is hidden) many times over, each
// swap keeping every seat out of the groups it has shown void in and the call in force's cards with the
// caller.
void permuteHidden(StoppedDeal& deal, PlayerName me, unsigned seed, bool swapBottom) {
    std::mt19937 rng(seed);
    CallMainKind call;
    const bool called = deal.gm.getCallMainKind(&call);
    // Pins every copy of the called kind while the caller holds it. Without a call in force the
    // first test fails and call is never read.
    auto pinned = [&](const Card* card, int seat) {
        return called && seat == call.caller && card->suit == call.callSuit && card->point == call.callPoint;
    };
    std::vector<int> others;
    for (int s = 0; s < 4; ++s) {
        if (s != me) others.push_back(s);
    }
    // 300 is the number of attempts, not of swaps: equal seats, pinned cards and voids each use up
    // a round. The hands are read again every round because earlier swaps have changed them.
    for (int i = 0; i < 300; ++i) {
        const int a = others[rng() % 3];
        const int b = others[rng() % 3];
        if (a == b) continue;
        const CardList ha = AiDeal::heldCards(deal.seats[a]);
        const CardList hb = AiDeal::heldCards(deal.seats[b]);
        if (ha.empty() || hb.empty()) continue;
        Card* x = *std::next(ha.begin(), static_cast<long>(rng() % ha.size()));
        Card* y = *std::next(hb.begin(), static_cast<long>(rng() % hb.size()));
        if (pinned(x, a) || pinned(y, b)) continue;
        // Each card is tested against the seat that would receive it: x goes to b and y goes to a.
        if (deal.gm.getVoidFlag(static_cast<PlayerName>(b), deal.gm.getCardType(x)) ||
            deal.gm.getVoidFlag(static_cast<PlayerName>(a), deal.gm.getCardType(y)))
            continue;
        // About one in four of the pairs that get this far trades x with the bottom instead; y and
        // seat b are then left alone.
        if (swapBottom && rng() % 4 == 0) {
            // The bottom is hidden from every seat but the declarer, and holds any group.
            CardList& bottom = deal.gm.getPressCard();
            auto z = std::next(bottom.begin(), static_cast<long>(rng() % bottom.size()));
            if (deal.gm.getVoidFlag(static_cast<PlayerName>(a), deal.gm.getCardType(*z))) continue;
            ASSERT_TRUE(deal.seats[a].deletePlayCards(CardList{x}));
            // The bottom card must reach the hand before its place is overwritten with x, or it
            // would be lost and x would be in both places.
            deal.seats[a].insertCard(*z);
            *z = x;
            continue;
        }
        // One card leaves and one enters each hand, so the sizes the deciding seat can count stay
        // the same.
        ASSERT_TRUE(deal.seats[a].deletePlayCards(CardList{x}));
        ASSERT_TRUE(deal.seats[b].deletePlayCards(CardList{y}));
        deal.seats[a].insertCard(y);
        deal.seats[b].insertCard(x);
    }
}

// Asks for a decision, rebuilds the same position from the same seed, moves the hidden cards about
// and asks again with the same thinking seed. A choice that rested on cards the seat can't see
// could come out differently.
TEST(ExpertDecision, HiddenHandsPermutedWithinTheVoidsGiveTheSameDecision) {
    const ExpertPlayer expert(kSmall);
    int differentHands = 0;
    for (unsigned seed = 1; seed <= kDeals; ++seed) {
        for (int turns : kStops) {
            std::string first;
            std::vector<Card*> handsBefore;
            {
                StoppedDeal deal(seed, turns);
                if (deal.over) continue;
                const PlayerName me = deal.gm.getCurPlayName();
                first = playText(expert.choosePlay(deal.seats[me], deal.gm, 99));
                for (int s = 0; s < 4; ++s) {
                    const CardList held = AiDeal::heldCards(deal.seats[s]);
                    handsBefore.insert(handsBefore.end(), held.begin(), held.end());
                }
            }
            // The first deal has gone out of scope by now, which matters because both use the same
            // generator and set Player's one game manager. It needs no check for being over, since
            // the same seed and turns were tested above.
            StoppedDeal deal(seed, turns);
            const PlayerName me = deal.gm.getCurPlayName();
            // The bottom takes part only when the deciding seat is not the declarer; changing it
            // for the declarer would change what that seat knows.
            permuteHidden(deal, me, seed * 31 + static_cast<unsigned>(turns), deal.gm.getMainName() != me);
            std::vector<Card*> handsAfter;
            for (int s = 0; s < 4; ++s) {
                const CardList held = AiDeal::heldCards(deal.seats[s]);
                handsAfter.insert(handsAfter.end(), held.begin(), held.end());
            }
            if (handsAfter != handsBefore) ++differentHands;
            EXPECT_EQ(playText(expert.choosePlay(deal.seats[me], deal.gm, 99)), first)
                << "seed " << seed << ", after " << turns << " turns, seat " << me;
        }
    }
    EXPECT_GT(differentHands, 0);  // the permutations did move cards
}

TEST(ExpertDecision, TheSameSeedThinksTheSameAndTheGameIsLeftAsItWas) {
    const ExpertPlayer expert(kSmall);
    for (int turns : {0, 5, 30}) {
        StoppedDeal deal(7, turns);
        const PlayerName me = deal.gm.getCurPlayName();
        const CardList before = AiDeal::heldCards(deal.seats[me]);
        const int played = deal.gm.getPlayCardsSize();
        const int score = deal.gm.getScore();
        const std::string a = playText(expert.choosePlay(deal.seats[me], deal.gm, 5));
        const std::string b = playText(expert.choosePlay(deal.seats[me], deal.gm, 5));
        EXPECT_EQ(a, b);
        EXPECT_EQ(AiDeal::heldCards(deal.seats[me]), before);
        EXPECT_EQ(deal.gm.getPlayCardsSize(), played);
        EXPECT_EQ(deal.gm.getScore(), score);
        // Player's game manager is shared by all seats, so thinking must leave it pointing at this
        // deal for later plays to be judged by the right rules object.
        EXPECT_EQ(Player::getGameManager(), &deal.gm);
    }
}

// A game that is stopping (the window closed, a signal) does not wait for the expert: with its flag
// down it takes the seat's own choice at once, as an expert without worlds does, while thinking on
// would have chosen otherwise somewhere in these deals.
TEST(ExpertDecision, AStoppingGameTakesTheSeatsOwnChoiceAtOnce) {
    const ExpertPlayer thinking(kSmall);
    ExpertPlayer stopping(kSmall);
    const std::atomic<bool> keepThinking{false};
    stopping.setKeepThinking(&keepThinking);
    const ExpertPlayer own(ExpertBudget{0, 4});
    int differs = 0;
    for (int turns : {0, 3, 8, 17, 30, 44}) {
        StoppedDeal deal(11, turns);
        ASSERT_TRUE(deal.ok);
        const PlayerName me = deal.gm.getCurPlayName();
        const std::string ownChoice = playText(own.choosePlay(deal.seats[me], deal.gm, 5));
        EXPECT_EQ(playText(stopping.choosePlay(deal.seats[me], deal.gm, 5)), ownChoice) << "turn " << turns;
        differs += playText(thinking.choosePlay(deal.seats[me], deal.gm, 5)) != ownChoice ? 1 : 0;
    }
    EXPECT_GT(differs, 0) << "thinking never changed the seat's own choice here: the test shows nothing";
}

// Whole deals with the expert at every seat: each decision passes the game's own checks (cards held, the
// lead of one group, the follow rule), and the deal ends with every card played.
TEST(ExpertDecision, EveryDecisionOfWholeDealsPassesTheGamesChecks) {
    const ExpertPlayer expert(ExpertBudget{2, 6});
    for (unsigned seed = 1; seed <= kDeals; ++seed) {
        // Starts with no turns played and drives the deal by hand instead of through step(), so
        // that the expert chooses for all four seats. This loop doesn't fill deal.played, so
        // deal.truth() would lack the closed tricks here.
        StoppedDeal deal(seed + 100, 0);
        ASSERT_TRUE(deal.ok);
        const SeatHands hands = {&deal.seats[0], &deal.seats[1], &deal.seats[2], &deal.seats[3]};
        int turns = 0;
        // Four hands of 25 cards last at most 100 turns, when every play is a single card; the
        // limit ends the loop if the deal never finishes.
        while (!deal.over && turns < 100) {
            const PlayerName who = deal.gm.getCurPlayName();
            AiPlayer& seat = deal.seats[who];
            const CardList chosen = expert.choosePlay(
                seat, deal.gm, ExpertPlayer::decisionSeed(seed, deal.gm.getPlayCardsSize(), who));
            ASSERT_EQ(AiDeal::checkContract(deal.gm, seat, chosen), "")
                << "seed " << seed << ", turn " << turns << ", seat " << who << ": " << playText(chosen);
            CardList cards = AiDeal::displayOrder(deal.gm, chosen);
            const PlayCardSession& trick = deal.gm.getPlayCardSession();
            if (trick.kind == PlayKindNone) {
                // Leads and follows are checked while the cards are still in the hand, so this
                // comes before deletePlayCards. A follow that shows a void is recorded, and the
                // worlds drawn on later turns have to respect it.
                checkDumpCards(deal.gm, hands, who, cards);
            } else if (checkFollowCards(deal.gm, seat, cards).showsVoid) {
                deal.gm.setVoidFlag(who, trick.leadType);
            }
            ASSERT_TRUE(seat.deletePlayCards(cards));
            bool won = false;
            deal.gm.insertPlayCardSession(who, cards, won);
            deal.over = deal.gm.setNextPlayerCardName();
            ++turns;
        }
        EXPECT_TRUE(deal.over) << "seed " << seed;
        for (const AiPlayer& seat : deal.seats) EXPECT_EQ(seat.getCardSize(), 0);
    }
}

TEST(ExpertDecision, CandidatesAreDistinctLegalAndLeadWithTheSeatsOwnChoice) {
    const ExpertPlayer expert(ExpertBudget{1, 5});
    for (unsigned seed = 1; seed <= kDeals; ++seed) {
        for (int turns : kStops) {
            StoppedDeal deal(seed, turns);
            if (deal.over) continue;
            const PlayerName me = deal.gm.getCurPlayName();
            CardList own;
            // The seat's choice is taken once and passed on, so the first candidate is compared
            // with that very answer and not with a second one that might use other random draws.
            deal.seats[me].playCard(own);
            const std::vector<CardList> plays = expert.candidates(deal.seats[me], deal.gm, own);
            ASSERT_FALSE(plays.empty());
            // The budget allows five plays, and the seat's own choice counts as one of them.
            EXPECT_LE(plays.size(), 5u);
            EXPECT_EQ(playText(plays.front()), playText(own));
            std::set<std::string> texts;
            for (const CardList& play : plays) {
                EXPECT_EQ(AiDeal::checkContract(deal.gm, deal.seats[me], play), "") << playText(play);
                // The text is in display order, so the same cards listed in another order count as
                // a repeat.
                EXPECT_TRUE(texts.insert(playText(play)).second) << playText(play) << " twice";
            }
        }
    }
}

}  // namespace
