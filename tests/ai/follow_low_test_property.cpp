// SPDX-License-Identifier: MIT
// Many seeded random positions: whatever the lead, each following wrapper answers with exactly as many
// cards as were led, every one held once, and the answer passes the check the human's follows pass. The
// answering seat sits in seat 0's chair with seat 0's hand, so the human's check judges it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "AiTable.h"
#include "flow/CardPlay.h"

namespace {

using aitable::displaySorted;
using aitable::heldCards;

// Each seed builds one position, has another seat lead, and lets a computer seat holding seat 0's
// cards answer through the wrapper under test. RandomPosition draws everything from one generator
// in a fixed order, so a seed printed in a failure rebuilds the same position with the same
// standard library. The constructor deals and plays some tricks, recordLead must follow it, and
// checkAnswer then reads the lead from the trick. A Tally gathered over all the positions shows
// whether the random draws reached the cases that matter.
template <class T>
T pick(std::mt19937& rng, const std::vector<T>& from) {
    return from[rng() % from.size()];
}

// The kinds array is indexed by the trick's kind, so kind values must stay below 5. A seat holding
// exactly as many cards of the group as were led raises none of the last three counters.
struct Tally {
    int positions = 0;
    int kinds[5] = {};
    int inSuit = 0;
    int short_ = 0;
    int void_ = 0;
};

// One position: a deal part way through, a lead by seat 1, 2 or 3, and seat 0's hand copied into the
// computer seat that answers.
class RandomPosition {
  public:
    // Store before CardPlay: play_ receives a pointer to store_, so the member order below
    // matters. An extra draw from rng_ anywhere in this constructor changes what every later draw
    // gives for the same seed.
    explicit RandomPosition(unsigned seed) : rng_(seed), play_(&store_) {
        const auto level = static_cast<CardPoint>(2 + rng_() % 13);
        const auto declarer = static_cast<PlayerName>(rng_() % 4);
        store_.setIntegerForKey("PlayerPointKey", level);
        store_.setIntegerForKey("AIPOINTKEY", level);
        store_.setIntegerForKey("MAINPLAYERKEY", declarer);
        play_.prepareDeal();
        GameManager& gm = play_.getGameManager();
        // Of the six outcomes, 0 leaves the deal without a call and 1 to 5 become the card types 0
        // to 4. A joker call is recorded with two big jokers, any other with one card of the
        // level.
        const int callDraw = static_cast<int>(rng_() % 6);
        if (callDraw > 0) {
            CallMainKind call;
            call.callSuit = static_cast<CardType>(callDraw - 1);
            call.callPoint = call.callSuit == CardTypeJoker ? CardPointBigJoker : level;
            call.caller = declarer;
            call.count = call.callSuit == CardTypeJoker ? 2 : 1;
            gm.setCallMainKind(call);
        }

        std::vector<Card*> deck;
        for (int i = 0; i < kCardCount; ++i) deck.push_back(&GameManager::_cardList[i]);
        std::shuffle(deck.begin(), deck.end(), rng_);
        leader_ = static_cast<PlayerName>(1 + rng_() % 3);
        // Every other position crowds two groups into the hands of seat 0 and the leader, so that long
        // suits with several pairs and tractors on both sides are common.
        const bool crowded = rng_() % 2 == 0;
        if (crowded) {
            const auto a = static_cast<CardType>(rng_() % 6 == 0 ? 5u : rng_() % 4);
            const auto b = static_cast<CardType>(rng_() % 4);
            // Groups depend on the call, so this has to come after setCallMainKind. The partition
            // moves the chosen groups to the front and keeps the shuffled order within both parts.
            // When a and b are equal, only one group is crowded.
            std::stable_partition(deck.begin(), deck.end(), [&](const Card* c) {
                const CardType g = gm.getCardType(c);
                return g == a || g == b;
            });
        }
        std::array<int, 4> dealt{};
        std::size_t next = 0;
        if (crowded) {
            // Fifty cards dealt alternately give seat 0 and the leader 25 each, so the loop below
            // has only the other two seats left to fill.
            for (int i = 0; i < 50; ++i) {
                const PlayerName s = i % 2 == 0 ? PlayerNameHuman : leader_;
                play_.getPlayer(s).insertCard(deck[next++]);
                ++dealt[s];
            }
        }
        for (int s = 0; s < 4; ++s) {
            while (dealt[s] < 25) {
                play_.getPlayer(static_cast<PlayerName>(s)).insertCard(deck[next++]);
                ++dealt[s];
            }
        }
        // The four hands have taken 100 cards by now, and whatever remains of the deck becomes the
        // bottom.
        gm.setPressCard(CardList(deck.begin() + static_cast<long>(next), deck.end()));

        // Some tricks of single cards already played, so that the highest cards still out vary.
        const int tricks = static_cast<int>(rng_() % 20);
        // At most 19 tricks are played, so every hand keeps at least 6 of its 25 cards and both
        // the lead and the answer have something to draw on. The cards are picked at random
        // without following suit.
        for (int t = 0; t < tricks; ++t) {
            for (int i = 0; i < 4; ++i) {
                const PlayerName s = gm.getCurPlayName();
                Player& p = play_.getPlayer(s);
                CardList one{pick(rng_, toVector(heldCards(p)))};
                bool won = false;
                gm.insertPlayCardSession(s, one, won);
                EXPECT_TRUE(p.deletePlayCards(one));
                gm.setNextPlayerCardName();
            }
        }
        description_ = "seed " + std::to_string(seed) + " level " + std::to_string(level) + " call " +
                       std::to_string(callDraw == 0 ? CardTypeNone : callDraw - 1) + " tricks " +
                       std::to_string(tricks) + (crowded ? " crowded" : "");
    }
    // The rules object is set on Player through a static call and lives inside play_, which is
    // destroyed after this body. Clearing it here keeps Player from pointing at a dead object.
    ~RandomPosition() { Player::setGameManager(nullptr); }

    // A lead from seat 1, 2 or 3 in one group: a single, a pair, a tractor or a dump of several parts.
    void recordLead() {
        GameManager& gm = play_.getGameManager();
        const PlayerName leader = leader_;
        const CardList hand = heldCards(play_.getPlayer(leader));
        // Each group is listed once, so a group with one card is as likely to be led as a group
        // with ten.
        std::vector<CardType> groups;
        for (Card* c : hand) {
            if (std::find(groups.begin(), groups.end(), gm.getCardType(c)) == groups.end()) {
                groups.push_back(gm.getCardType(c));
            }
        }
        const CardType group = pick(rng_, groups);
        SuitCardsMsgForPlay parts;
        parts.type = group;
        play_.getPlayer(leader).analyseSuitForPlay(&parts);

        CardList lead;
        // Shape 0 has no branch. It falls through to the single card below, as does a pair or
        // tractor draw when the group has none, or a dump draw that takes no part.
        const int shape = static_cast<int>(rng_() % 4);
        if (shape == 1 && !parts.pairList.empty()) {
            const Pair p = pick(rng_, toVector(parts.pairList));
            lead = {p.first, p.second};
        } else if (shape == 2 && !parts.tractorList.empty()) {
            const Tractor tractor = pick(rng_, toVector(parts.tractorList));
            for (const Pair& p : tractor) {
                lead.push_back(p.first);
                lead.push_back(p.second);
            }
        } else if (shape == 3) {
            // Several parts: each single, pair and tractor is taken with even odds.
            for (Card* c : parts.singleList) {
                if (rng_() % 2 == 0) lead.push_back(c);
            }
            for (const Pair& p : parts.pairList) {
                if (rng_() % 2 == 0) lead.insert(lead.end(), {p.first, p.second});
            }
            for (const Tractor& t : parts.tractorList) {
                if (rng_() % 2 != 0) continue;
                for (const Pair& p : t) lead.insert(lead.end(), {p.first, p.second});
            }
        }
        if (lead.empty()) lead.push_back(pick(rng_, toVector(groupCards(hand, group))));
        lead = displaySorted(gm, lead);
        bool won = false;
        // The lead goes straight into the trick without the lead check, so a dump that the other
        // hands could beat is still answered as a dump.
        gm.insertPlayCardSession(leader, lead, won);
        EXPECT_TRUE(play_.getPlayer(leader).deletePlayCards(lead));
        description_ += " leader " + std::to_string(leader) + " lead " + toString(lead);
    }

    template <class Wrapper>
    void checkAnswer(Wrapper wrapper, Tally& tally) {
        SCOPED_TRACE(description_);
        GameManager& gm = play_.getGameManager();
        const PlayCardSession& trick = gm.getPlayCardSession();
        const int leadCount = trick.leadCount.load();
        const CardType group = trick.leadType;

        // A separate seat receives the same Card pointers, so whatever the wrapper does to its own
        // seat, the hand in play_ stays whole for the check at the end.
        AiPlayer seat;
        seat.setPlayerName(PlayerNameHuman);
        const CardList hand = heldCards(play_.getPlayer(PlayerNameHuman));
        for (Card* c : hand) seat.insertCard(c);
        const int held = seat.getSizeByCardType(group);
        // Cleared first, so that a flag found set after the call was set by the call.
        gm.setVoidFlag(PlayerNameHuman, group, false);

        CardList out;
        (seat.*wrapper)(group, trick.kind, leadCount, out);

        ++tally.positions;
        ++tally.kinds[trick.kind];
        if (held > leadCount) ++tally.inSuit;
        if (held > 0 && held < leadCount) ++tally.short_;
        if (held == 0) ++tally.void_;

        // Fatal on purpose: with the wrong number of cards the checks below would only add noise.
        ASSERT_EQ(static_cast<int>(out.size()), leadCount) << "answer " << toString(out);
        std::vector<Card*> seen;
        for (Card* c : out) {
            ASSERT_TRUE(std::find(hand.begin(), hand.end(), c) != hand.end()) << "not held: " << cardName(c);
            // Compared by address, because two cards of the same face are different objects and
            // may both be played.
            ASSERT_TRUE(std::find(seen.begin(), seen.end(), c) == seen.end()) << "twice: " << cardName(c);
            seen.push_back(c);
        }
        // The flag must be set exactly when the group runs out: with four cards led, holding three
        // sets it and holding four does not.
        EXPECT_EQ(gm.getVoidFlag(PlayerNameHuman, group), held < leadCount) << "held " << held;

        CardList sorted = displaySorted(gm, out);
        EXPECT_TRUE(play_.checkPlayCards(sorted))
            << "refused (" << static_cast<int>(play_.getPlayRejectReason()) << "): " << toString(sorted)
            << " from hand " << toString(displaySorted(gm, hand));
    }

  private:
    // pick indexes into a vector, so the card, pair and tractor lists are copied into one first.
    template <class List>
    static std::vector<typename List::value_type> toVector(const List& list) {
        return {list.begin(), list.end()};
    }
    CardList groupCards(const CardList& hand, CardType group) const {
        CardList out;
        for (Card* c : hand) {
            if (play_.getGameManager().getCardType(c) == group) out.push_back(c);
        }
        return out;
    }

    std::mt19937 rng_;
    MemoryKeyValueStore store_;
    CardPlay play_;
    PlayerName leader_ = PlayerNameNone;
    std::string description_;
};

// Any failure, fatal or not, ends the run, so only the first bad seed is reported. Each position
// is destroyed before the next is built, which matters because the rules object set on Player is
// shared.
template <class Wrapper>
Tally runPositions(Wrapper wrapper, unsigned firstSeed, int count) {
    Tally tally;
    for (int i = 0; i < count && !::testing::Test::HasFailure(); ++i) {
        RandomPosition position(firstSeed + static_cast<unsigned>(i));
        position.recordLead();
        position.checkAnswer(wrapper, tally);
    }
    return tally;
}

// The positions reach every lead shape and every branch of the following rule.
void expectCoverage(const Tally& tally) {
    // Without these counts the property could pass while some lead shape or holding never came up.
    // A run cut short by a failure may fail here too.
    for (int kind = PlayKindSingle; kind <= PlayKindDump; ++kind) EXPECT_GT(tally.kinds[kind], 0) << kind;
    EXPECT_GT(tally.inSuit, 0);
    EXPECT_GT(tally.short_, 0);
    EXPECT_GT(tally.void_, 0);
}

// Seeds 1000 to 3999 here and 50000 to 52999 below do not overlap, so the two wrappers meet
// different positions.
TEST(FollowProperty, PlayNoScoreCardsAnswersLegallyWithHeldCards) {
    expectCoverage(runPositions(&AiPlayer::playNoScoreCards, 1000, 3000));
}

TEST(FollowProperty, PlayScoreCardsAnswersLegallyWithHeldCards) {
    expectCoverage(runPositions(&AiPlayer::playScoreCards, 50000, 3000));
}

}  // namespace
