// SPDX-License-Identifier: MIT
#pragma once

// Random positions for the feeding tests, and what every answer must be.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "feed_test_table.h"

// One random position: the follower is the human's seat of a CardPlay, so that the answer can be put
// through the human's follow check, and a computer seat holds exactly the same cards and answers. The
// follower's partner (seat 2) has led.
class RandomFeedPosition : public FeedTable {
  public:
    explicit RandomFeedPosition(unsigned seed) : rng(seed) {
        static const CardType kCalls[] = {CardTypeNone,  CardTypeDiamond, CardTypeClub,
                                          CardTypeHeart, CardTypeSpade,   CardTypeJoker};
        const auto level = static_cast<CardPoint>(pick(2, 14));
        const CardType call = kCalls[pick(0, 5)];
        deal(level, call, static_cast<PlayerName>(pick(0, 3)));

        Card* all = GameManager::initcardlist();
        std::vector<Card*> deck;
        for (int i = 0; i < kCardCount; ++i) deck.push_back(&all[i]);
        std::shuffle(deck.begin(), deck.end(), rng);

        // Some groups are thinned out, so that voids, long suits, pairs and tractors all turn up.
        std::array<int, 6> keepPercent{};
        for (int& k : keepPercent) k = pick(0, 2) == 0 ? 10 : 100;
        const int handSize = pick(6, 25);
        std::vector<Card*> rest;
        for (Card* c : deck) {
            const bool take =
                static_cast<int>(hand.size()) < handSize && pick(1, 100) <= keepPercent[gm().getCardType(c)];
            (take ? hand : rest).push_back(c);
        }
        while (hand.size() < 6) {
            hand.push_back(rest.back());
            rest.pop_back();
        }
        for (Card* c : hand) give(c);

        led = aitable::displaySorted(gm(), makeLead(rest, static_cast<int>(hand.size())));
        partnerLeads(led);
    }

    std::string describe() {
        std::ostringstream os;
        const CardList held = aitable::displaySorted(gm(), CardList(hand.begin(), hand.end()));
        os << "level " << gm().getMainPoint() << ", called suit " << gm().getCallSuit()
           << "\nhand: " << toString(held) << "\nlead: " << toString(led) << " (kind " << trick().kind
           << ", group " << trick().leadType << ")";
        return os.str();
    }

    std::vector<Card*> hand;
    CardList led;

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // A lead of one group from the cards the follower does not hold: a single, a pair, a tractor or a
    // dump of singles and pairs; never longer than the follower's hand.
    CardList makeLead(const std::vector<Card*>& rest, int maxCards) {
        std::array<std::vector<Card*>, 6> byGroup;
        for (Card* c : rest) byGroup[gm().getCardType(c)].push_back(c);
        std::vector<int> groups;
        for (int g = 0; g < 6; ++g) {
            if (!byGroup[g].empty()) groups.push_back(g);
        }
        std::vector<Card*> cards = byGroup[groups[pick(0, static_cast<int>(groups.size()) - 1)]];
        const CardList sorted = aitable::displaySorted(gm(), CardList(cards.begin(), cards.end()));
        CardList singles;
        PairList pairs;
        TractorList tractors;
        gm().analyzePlayCards(sorted, singles, pairs, tractors);
        for (const Tractor& t : tractors) pairs.insert(pairs.end(), t.begin(), t.end());

        CardList out;
        const int shape = pick(1, 4);
        if (shape == 3 && !tractors.empty()) {
            const Tractor& t = tractors.front();
            const int length = std::min(pick(2, static_cast<int>(t.size())), maxCards / 2);
            auto it = t.begin();
            for (int i = 0; i < length; ++i, ++it) {
                out.push_back(it->first);
                out.push_back(it->second);
            }
            if (!out.empty()) return out;
        }
        if (shape == 4) {
            std::shuffle(cards.begin(), cards.end(), rng);
            const int size = std::min({pick(2, 7), maxCards, static_cast<int>(cards.size())});
            out.assign(cards.begin(), cards.begin() + size);
            // Often with a pair in it.
            if (!pairs.empty() && pick(0, 1) == 0 && size + 2 <= maxCards) {
                const Pair& p = pairs.front();
                out.remove(p.first);
                out.remove(p.second);
                out.push_back(p.first);
                out.push_back(p.second);
            }
            return out;
        }
        if (shape >= 2 && !pairs.empty() && maxCards >= 2) {
            const Pair& p = pairs.front();
            return CardList{p.first, p.second};
        }
        return CardList{cards.front()};
    }

    std::mt19937 rng;
};

// What every answer must be: `count` cards, all held, none twice.
inline void expectHeldAndDistinct(const AiPlayer& seat, const CardList& out, int count,
                                  const std::string& where) {
    EXPECT_EQ(static_cast<int>(out.size()), count) << where;
    std::set<const Card*> seen;
    for (const Card* c : out) {
        EXPECT_TRUE(seat.holdsCard(c)) << cardName(c) << " is not held\n" << where;
        EXPECT_TRUE(seen.insert(c).second) << cardName(c) << " is given twice\n" << where;
    }
}

// The answer passes the human's follow check unchanged.
inline void expectLegalFollow(RandomFeedPosition& pos, const CardList& out, const std::string& where) {
    CardList checked = aitable::sortLikeTheGame(pos.gm(), out);
    const CardList before = checked;
    EXPECT_TRUE(pos.play.checkPlayCards(checked))
        << "refused (reason " << static_cast<int>(pos.play.getPlayRejectReason()) << ")\n"
        << where;
    EXPECT_EQ(checked, before) << where;
}

inline constexpr unsigned kPositions = 5000;
