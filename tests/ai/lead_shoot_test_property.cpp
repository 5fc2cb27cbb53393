// SPDX-License-Identifier: MIT
// Many seeded random deals played out trick by trick: every computer lead is one group of cards the seat
// holds, each once, and the human's lead check accepts it; every ruff pick names held trumps, as many as the
// lead asks for, and a ruff played first on a side-suit lead takes the trick.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AiTable.h"
#include "flow/CardPlay.h"

namespace {

using aitable::heldCards;
// Highest first in display order, as the game thread hands a play over.
using aitable::sortLikeTheGame;

// Four computer seats play whole random deals against one rules object, with each lead taken from
// the real lead code. Followers ruff with the picker's cards when they are out of the led group,
// and otherwise play random cards, led group first. lead and follow both finish through commit,
// which updates the hand, the trick and the turn together, so the next call can read whose move it
// is. Counts travels through all the deals and at the end shows that each picker was reached.
struct Counts {
    int leads = 0;
    int multiPartLeads = 0;
    int singleRuffs = 0;
    int pairRuffs = 0;
    int dumpRuffs = 0;
    int dumpRuffsRefused = 0;
};

class RandomDeal {
  public:
    // dealAtRandom works on the generator, the rules object, the store and the seats, so these are
    // declared before dealt_ and already built when the body runs.
    explicit RandomDeal(unsigned seed) : rng_(seed), gm_(&store_) {
        dealt_ = aitable::dealAtRandom(seed, rng_, gm_, store_, seats_);
    }
    // gm_ is destroyed after this body, so the shared pointer on Player is cleared while it is
    // still valid.
    ~RandomDeal() { Player::setGameManager(nullptr); }

    void playOut(Counts& counts) {
        // One lead and three follows of equal size keep the four hands level, so an empty hand at
        // the seat to move means that all are empty. An ASSERT leaves only the function it stands
        // in, which is why both loops also test for a fatal failure.
        for (int trick = 0;
             seats_[gm_.getCurPlayName()].getCardSize() > 0 && !::testing::Test::HasFatalFailure(); ++trick) {
            SCOPED_TRACE(dealt_.description + " trick " + std::to_string(trick));
            lead(counts);
            for (int i = 0; i < 3 && !::testing::Test::HasFatalFailure(); ++i) follow(counts);
        }
        for (const AiPlayer& seat : seats_) EXPECT_EQ(seat.getCardSize(), 0);
    }

  private:
    void lead(Counts& counts) {
        const PlayerName leader = gm_.getCurPlayName();
        AiPlayer& seat = seats_[leader];
        CardList out;
        seat.playCardFirst(out);
        ASSERT_FALSE(out.empty()) << "seat " << leader << " holds " << toString(heldCards(seat));
        // Pointers, not faces, are collected: both cards of a pair pass, the same card named twice
        // does not.
        std::set<const Card*> seen;
        for (const Card* c : out) {
            EXPECT_TRUE(seat.holdsCard(c)) << cardName(c) << " is not held";
            EXPECT_TRUE(seen.insert(c).second) << cardName(c) << " named twice";
        }
        ASSERT_TRUE(gm_.isSameSuit(out)) << "lead mixes groups: " << toString(out);
        ++counts.leads;

        CardList play = sortLikeTheGame(gm_, out);
        // Judged before commit, while the led cards are still in the leader's hand, since the
        // check is given the hands as they stand.
        EXPECT_TRUE(acceptedAsHumanLead(leader, play)) << "the lead check refuses " << toString(play);
        CardList singles;
        PairList pairs;
        TractorList tractors;
        gm_.analyzePlayCards(play, singles, pairs, tractors);
        // Two singles such as AC KC count as two parts, while the tractor 3C 3C 4C 4C is a single
        // part.
        if (singles.size() + pairs.size() + tractors.size() > 1) ++counts.multiPartLeads;
        commit(leader, play);
        EXPECT_NE(gm_.getPlayCardSession().kind, PlayKindNone);
        EXPECT_EQ(gm_.getPlayCardSession().leadType, gm_.getCardType(out.front()));
    }

    void follow(Counts& counts) {
        const PlayerName who = gm_.getCurPlayName();
        AiPlayer& seat = seats_[who];
        const PlayCardSession& trick = gm_.getPlayCardSession();
        const CardType group = trick.leadType;
        const int count = trick.leadCount.load();
        const PlayKind kind = trick.kind;
        const CardList leaderPlay(trick.plays[trick.leader].begin(), trick.plays[trick.leader].end());
        const std::vector<Card*>& winning = trick.plays[trick.winner];
        // Read before commit, which may change the trick's winner. A trump at the back of the
        // winning play means that a side-suit lead has already been ruffed.
        const bool ruffed = gm_.getCardType(winning.back()) == CardTypeMain;

        CardList inGroup;
        CardList others;
        for (Card* c : heldCards(seat)) (gm_.getCardType(c) == group ? inGroup : others).push_back(c);
        const bool trumps = seat.getSizeByCardType(CardTypeMain) > 0;

        CardList ruff;
        // The picker is asked even when the seat can still follow suit, which tests it on more
        // hands. Its cards are played only when the led group is empty.
        if (group != CardTypeMain && trumps) ruff = pickRuff(seat, kind, group, leaderPlay, count, counts);
        if (::testing::Test::HasFatalFailure()) return;

        CardList play;
        if (inGroup.empty() && !ruff.empty()) {
            play = ruff;
        } else {
            // With four cards led and three held in the group, those three are played plus one
            // random other card. Pairs and tractors are not matched to the lead, so these plays
            // need not be legal follows.
            std::vector<Card*> pool(inGroup.begin(), inGroup.end());
            std::shuffle(pool.begin(), pool.end(), rng_);
            std::vector<Card*> rest(others.begin(), others.end());
            std::shuffle(rest.begin(), rest.end(), rng_);
            for (Card* c : pool) {
                if (static_cast<int>(play.size()) < count) play.push_back(c);
            }
            if (static_cast<int>(pool.size()) < count) gm_.setVoidFlag(who, group);
            for (Card* c : rest) {
                if (static_cast<int>(play.size()) < count) play.push_back(c);
            }
        }
        ASSERT_EQ(static_cast<int>(play.size()), count);
        // Only the first ruff is sure to win, because a later one may meet higher trumps.
        const bool firstRuff = inGroup.empty() && !ruff.empty() && !ruffed;
        if (inGroup.empty()) gm_.setVoidFlag(who, group);
        const bool won = commit(who, sortLikeTheGame(gm_, play));
        if (firstRuff) {
            EXPECT_TRUE(won) << "first ruff " << toString(play) << " on " << toString(leaderPlay);
        }
    }

    // Asks the ruff picker for the lead's shape and checks what it names. Answers the ruff, or nothing.
    CardList pickRuff(AiPlayer& seat, PlayKind kind, CardType group, const CardList& leaderPlay, int count,
                      Counts& counts) {
        // The record's type is set before the analysis, which sorts the seat's trumps into the
        // parts the pickers choose from.
        SuitCardsMsgForPlay trumps;
        trumps.type = CardTypeMain;
        seat.analyseSuitForPlay(&trumps);
        CardList ruff;
        if (kind == PlayKindSingle) {
            Card* c = seat.getShootCardForSingle(trumps, group);
            if (c != nullptr) {
                ++counts.singleRuffs;
                ruff.push_back(c);
            }
        } else if (kind == PlayKindPair) {
            Pair pair;
            if (seat.getShootCardsForPair(trumps, &pair)) {
                ++counts.pairRuffs;
                EXPECT_TRUE(pair.first != nullptr && pair.second != nullptr &&
                            pair.first->isSameAs(*pair.second))
                    << "not a pair";
                ruff.push_back(pair.first);
                ruff.push_back(pair.second);
            }
        } else {
            // Tractors come this way too, since only singles and pairs have pickers of their own.
            // Refusing is a valid outcome and is counted, but a ruff that is given must match the
            // size of the lead.
            CardList lead = leaderPlay;
            std::vector<Card*> cards;
            if (seat.getShootCardsForDump(trumps, lead, cards)) {
                ++counts.dumpRuffs;
                ruff.assign(cards.begin(), cards.end());
                EXPECT_EQ(static_cast<int>(ruff.size()), count) << toString(ruff) << " on " << toString(lead);
            } else {
                ++counts.dumpRuffsRefused;
            }
        }
        std::set<const Card*> seen;
        for (const Card* c : ruff) {
            EXPECT_TRUE(seat.holdsCard(c)) << cardName(c) << " is not held";
            EXPECT_TRUE(seen.insert(c).second) << cardName(c) << " named twice";
            EXPECT_EQ(gm_.getCardType(c), CardTypeMain) << cardName(c) << " is no trump";
        }
        return ruff;
    }

    // The human's lead check as the judge: a table of this deal's trump context where seat 0 holds the
    // leader's hand and the other seats the other three hands. It may cut a dump down, but must accept.
    bool acceptedAsHumanLead(PlayerName leader, const CardList& play) {
        // Seats are rotated so that the leader becomes seat 0 and the turn order is kept: with
        // leader 2, the oracle's seats 0 to 3 get the hands of seats 2, 3, 0 and 1.
        MemoryKeyValueStore store;
        CardPlay oracle(&store);
        setupDeal(oracle.getGameManager(), store, dealt_.level, dealt_.declarer, dealt_.call);
        for (int k = 0; k < 4; ++k) {
            Player& seat = oracle.getPlayer(static_cast<PlayerName>(k));
            for (Card* c : heldCards(seats_[(leader + k) % 4])) seat.insertCard(c);
        }
        CardList cards = play;
        const bool accepted = oracle.checkPlayCards(cards);
        // Setting up the oracle can point Player at the oracle's rules, which die with this
        // function. The deal's own rules are put back before anything else uses them.
        Player::setGameManager(&gm_);
        return accepted;
    }

    // Answers whether the play won as the trick recorded it. Moving the turn on is part of the
    // step, because lead, follow and the loop in playOut all ask gm_ who plays next.
    bool commit(PlayerName who, CardList play) {
        EXPECT_TRUE(seats_[who].deletePlayCards(play));
        bool won = false;
        gm_.insertPlayCardSession(who, play, won);
        gm_.setNextPlayerCardName();
        return won;
    }

    // The same generator deals the cards and shuffles the followers' choices, so the seed fixes
    // the whole playout and not just the hands.
    std::mt19937 rng_;
    MemoryKeyValueStore store_;
    GameManager gm_;
    std::array<AiPlayer, 4> seats_;
    aitable::RandomDealt dealt_;
};

// A fatal failure stops the remaining seeds, while other failures are reported and the deals go
// on.
TEST(LeadShootProperty, RandomDealsPlayedOut) {
    Counts counts;
    for (unsigned seed = 1; seed <= 300 && !::testing::Test::HasFatalFailure(); ++seed) {
        RandomDeal deal(seed);
        deal.playOut(counts);
    }
    // More than 3600 leads over 300 deals means over 12 tricks a deal on average, which shows that
    // the deals really are played through.
    EXPECT_GT(counts.leads, 300 * 12);
    // The deals reach every picker and leads of several parts.
    EXPECT_GT(counts.multiPartLeads, 0);
    // A picker that gave up every time would pass all the checks on its cards, so each must have
    // produced at least one ruff.
    EXPECT_GT(counts.singleRuffs, 0);
    EXPECT_GT(counts.pairRuffs, 0);
    EXPECT_GT(counts.dumpRuffs, 0);
    EXPECT_GT(counts.dumpRuffsRefused, 0);
}

}  // namespace
