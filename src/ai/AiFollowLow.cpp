// SPDX-License-Identifier: MIT
// Following low in the led suit: the seat holds more cards of the suit than were led and wants neither to
// win nor to give points.
//
// It follows the shape of the lead as the rules ask, with the cheapest cards: plain cards below the level
// cards and jokers first, then a 5 before a 10 or a king, and the level cards and jokers last. Everything
// works on the seat's own record of the suit; a card played is taken out of it so that no later step plays
// it again. Where the ladder for a lead runs dry (a suit held only as tractors of 5s, 10s and kings, or
// mostly as level pairs and jokers) the answer is completed with the cheapest cards that keep it legal.
#include <algorithm>
#include <iterator>
#include <vector>

#include "ai/AiCards.h"
#include "ai/AiPlayer.h"
#include "rules/GameManager.h"
#include "rules/SuitAnalysis.h"

namespace {

using aicards::isBigJoker;
using aicards::isScoreRank;
using aicards::isTenOrKing;

// One suit record being spent, with the deal's level at hand.
class FollowLow {
  public:
    FollowLow(const GameManager& gm, SuitCardsMsgForPlay& record, CardList& out)
        : gm_(gm), r_(record), out_(out) {}

    bool isLevelOrJoker(const Card* card) const { return card->isJoker() || gm_.isLevelCard(card); }

    void play(Card* card) { out_.push_back(card); }
    void playPair(const Pair& pair) {
        out_.push_back(pair.first);
        out_.push_back(pair.second);
    }

    // The next pair of the plain-pair walk from `it` on: score pairs are passed over, and the walk ends at
    // the first level or joker pair.
    PairList::iterator nextPlainPair(PairList::iterator it) {
        for (; it != r_.pairList.end(); ++it) {
            if (isLevelOrJoker(it->first)) return r_.pairList.end();
            if (!isScoreRank(it->first)) return it;
        }
        return it;
    }

    // The plain-single walk: plain cards from the lowest up to the first level card or joker, tens and
    // kings passed over, a 5 kept for last. Plays at most `wanted` cards; answers how many it played.
    int plainSingleWalk(int wanted) {
        int played = 0;
        auto five = r_.singleList.end();
        for (auto it = r_.singleList.begin(); it != r_.singleList.end() && played < wanted;) {
            Card* card = *it;
            if (isLevelOrJoker(card)) break;
            if (isTenOrKing(card)) {
                ++it;
            } else if (card->point == CardPoint5) {
                five = it++;
            } else {
                play(card);
                it = r_.singleList.erase(it);
                ++played;
            }
        }
        if (played < wanted && five != r_.singleList.end()) {
            play(*five);
            r_.singleList.erase(five);
            ++played;
        }
        return played;
    }

    // The lowest remaining singles that are not jokers, then the jokers: at most `wanted` cards.
    int lowSinglesThenJokers(int wanted) {
        int played = 0;
        for (auto it = r_.singleList.begin(); it != r_.singleList.end() && played < wanted;) {
            if ((*it)->isJoker()) {
                ++it;
                continue;
            }
            play(*it);
            it = r_.singleList.erase(it);
            ++played;
        }
        while (played < wanted && !r_.singleList.empty()) {
            play(r_.singleList.front());
            r_.singleList.pop_front();
            ++played;
        }
        return played;
    }

    // The first pair in the tractors, each from its lowest pair, that is not of 5s, 10s or kings.
    const Pair* tractorPlainPair() const {
        for (const Tractor& tractor : r_.tractorList) {
            for (const Pair& pair : tractor) {
                if (!isScoreRank(pair.first)) return &pair;
            }
        }
        return nullptr;
    }

    // Whole pairs from the tractors, the first tractor first and each from its lowest pair, while `wanted`
    // (in cards) is above zero. When the wish is met inside a tractor its rest is tidied: a lone pair goes
    // back among the loose pairs, two or more stay a tractor.
    void pairsFromTractors(int& wanted) {
        while (wanted > 0 && !r_.tractorList.empty()) {
            Tractor& tractor = r_.tractorList.front();
            playPair(tractor.front());
            tractor.pop_front();
            wanted -= 2;
            if (tractor.empty()) {
                r_.tractorList.pop_front();
            } else if (wanted <= 0 && tractor.size() == 1) {
                gm_.insertPair(r_.pairList, tractor.front());
                r_.tractorList.pop_front();
            }
        }
    }

    // Whole loose pairs: the plain-pair walk, then the level pairs, then whatever pairs remain, each from
    // the lowest, while `wanted` (in cards) is above zero.
    void loosePairs(int& wanted) {
        for (auto it = nextPlainPair(r_.pairList.begin()); wanted > 0 && it != r_.pairList.end();) {
            playPair(*it);
            wanted -= 2;
            it = nextPlainPair(r_.pairList.erase(it));
        }
        for (auto it = r_.pairList.begin(); wanted > 0 && it != r_.pairList.end();) {
            if (!gm_.isLevelCard(it->first)) {
                ++it;
                continue;
            }
            playPair(*it);
            wanted -= 2;
            it = r_.pairList.erase(it);
        }
        while (wanted > 0 && !r_.pairList.empty()) {
            playPair(r_.pairList.front());
            r_.pairList.pop_front();
            wanted -= 2;
        }
    }

    void single();
    void pair();
    void tractor(int leadCount);
    void dump(const CardList& leaderPlay);

  private:
    const GameManager& gm_;
    SuitCardsMsgForPlay& r_;
    CardList& out_;
};

void FollowLow::single() {
    if (plainSingleWalk(1) > 0) return;
    if (auto it = nextPlainPair(r_.pairList.begin()); it != r_.pairList.end()) {
        play(it->first);
        return;
    }
    if (!r_.singleList.empty() && !r_.singleList.front()->isJoker()) {
        play(r_.singleList.front());
        return;
    }
    if (!r_.pairList.empty() && !isLevelOrJoker(r_.pairList.front().first)) {
        play(r_.pairList.front().first);
        return;
    }
    if (const Pair* pair = tractorPlainPair()) {
        play(pair->first);
        return;
    }
    if (!r_.pairList.empty() && !isBigJoker(r_.pairList.front().first)) {
        play(r_.pairList.front().first);
    } else if (!r_.singleList.empty()) {
        play(r_.singleList.front());
    } else if (!r_.pairList.empty()) {
        play(r_.pairList.front().first);
    }
    // Nothing yet means the suit lies only in tractors of 5s, 10s and kings: the caller completes the
    // answer with the cheapest of them.
}

void FollowLow::pair() {
    if (auto it = nextPlainPair(r_.pairList.begin()); it != r_.pairList.end()) {
        playPair(*it);
        return;
    }
    if (const Pair* pair = tractorPlainPair()) {
        playPair(*pair);
        return;
    }
    if (!r_.pairList.empty()) {
        auto level = std::find_if(r_.pairList.begin(), r_.pairList.end(),
                                  [this](const Pair& p) { return gm_.isLevelCard(p.first); });
        playPair(level != r_.pairList.end() ? *level : r_.pairList.front());
        return;
    }
    // Pairs that lie only in tractors of 5s, 10s and kings still oblige the seat to answer with a pair:
    // the lowest of them, rather than two single cards.
    if (!r_.tractorList.empty()) {
        playPair(r_.tractorList.front().front());
        return;
    }
    const int played = plainSingleWalk(2);
    lowSinglesThenJokers(2 - played);
}

void FollowLow::tractor(int leadCount) {
    int wanted = leadCount;
    const auto pairsWanted = static_cast<std::size_t>(leadCount / 2);
    // Taking the tractors lowest first can end in a lone pair of the next tractor. When the seat holds a
    // tractor long enough to answer on its own, the answer must then be made of tractors only: the lowest
    // pairs of the first such tractor are played instead.
    std::size_t left = pairsWanted;
    bool loneTail = false;
    for (const Tractor& t : r_.tractorList) {
        if (left == 0) break;
        if (t.size() >= left) {
            loneTail = left == 1;
            left = 0;
        } else {
            left -= t.size();
        }
    }
    if (loneTail) {
        auto longEnough = std::find_if(r_.tractorList.begin(), r_.tractorList.end(),
                                       [pairsWanted](const Tractor& t) { return t.size() >= pairsWanted; });
        if (longEnough != r_.tractorList.end()) {
            auto pair = longEnough->begin();
            for (std::size_t i = 0; i < pairsWanted; ++i, ++pair) playPair(*pair);
            return;
        }
    }

    pairsFromTractors(wanted);
    loosePairs(wanted);
    if (wanted > 0) {
        const int played = plainSingleWalk(wanted);
        lowSinglesThenJokers(wanted - played);
    }
}

void FollowLow::dump(const CardList& leaderPlay) {
    CardList leadSingles;
    PairList leadPairs;
    TractorList leadTractors;
    gm_.analyzePlayCards(leaderPlay, leadSingles, leadPairs, leadTractors);

    int tractorCards = 0;
    for (const Tractor& t : leadTractors) tractorCards += 2 * static_cast<int>(t.size());
    pairsFromTractors(tractorCards);

    int pairCards = tractorCards + 2 * static_cast<int>(leadPairs.size());
    loosePairs(pairCards);
    pairsFromTractors(pairCards);

    int s = pairCards + static_cast<int>(leadSingles.size());
    if (s <= 0) return;
    s -= plainSingleWalk(s);

    // Plain pairs broken card by card.
    for (auto it = nextPlainPair(r_.pairList.begin()); s > 0 && it != r_.pairList.end();) {
        play(it->first);
        if (--s == 0) return;
        play(it->second);
        --s;
        it = nextPlainPair(r_.pairList.erase(it));
    }
    for (auto it = r_.singleList.begin(); s > 0 && it != r_.singleList.end();) {
        if ((*it)->isJoker()) {
            ++it;
            continue;
        }
        play(*it);
        it = r_.singleList.erase(it);
        --s;
    }
    // The tractors, each from its lowest pair: a pair of 5s, 10s or kings goes back among the loose pairs
    // unplayed, any other pair gives its cards one at a time. The walk goes on inside the same tractor.
    while (s > 0 && !r_.tractorList.empty()) {
        Tractor& tractor = r_.tractorList.front();
        while (s > 0 && !tractor.empty()) {
            const Pair pair = tractor.front();
            tractor.pop_front();
            if (isScoreRank(pair.first)) {
                gm_.insertPair(r_.pairList, pair);
                continue;
            }
            play(pair.first);
            if (--s == 0) return;
            play(pair.second);
            --s;
        }
        if (tractor.empty()) r_.tractorList.pop_front();
    }
    // Loose pairs card by card, score pairs included, up to the first level or joker pair.
    while (s > 0 && !r_.pairList.empty() && !isLevelOrJoker(r_.pairList.front().first)) {
        const Pair pair = r_.pairList.front();
        r_.pairList.pop_front();
        play(pair.first);
        if (--s == 0) return;
        play(pair.second);
        --s;
    }
    if (s > 0 && !r_.pairList.empty()) {
        const Pair pair = r_.pairList.front();
        r_.pairList.pop_front();
        if (!isBigJoker(pair.first)) {
            play(pair.first);
            if (--s > 0) {
                play(pair.second);
                --s;
            }
        }
    }
    if (s > 0 && !r_.singleList.empty()) {
        play(r_.singleList.front());
        r_.singleList.pop_front();
        --s;
    }
    if (s > 0 && !r_.pairList.empty()) {
        const Pair pair = r_.pairList.front();
        r_.pairList.pop_front();
        play(pair.first);
        if (--s > 0) play(pair.second);
    }
}

// How dear a card is to give away when following low: plain cards, then 5s, then 10s and kings, then
// level cards, then small and big jokers.
int followCost(const GameManager& gm, const Card* card) {
    if (card->point == CardPointBigJoker) return 5;
    if (card->point == CardPointSmallJoker) return 4;
    if (gm.isLevelCard(card)) return 3;
    if (isTenOrKing(card)) return 2;
    if (card->point == CardPoint5) return 1;
    return 0;
}

// Tops the answer up to `leadCount` cards of the led suit, cheapest first. Only reached where the ladder
// above ran dry; every card of the suit still held and not yet chosen is a candidate.
void completeFollowLow(const Player& seat, const GameManager& gm, CardType leadSuit, int leadCount,
                       CardList& out) {
    if (static_cast<int>(out.size()) >= leadCount) return;
    SuitCardsMsgForPlay record;
    record.type = leadSuit;
    seat.analyseSuitForPlay(&record);

    std::vector<Card*> spare;
    auto offer = [&](Card* card) {
        if (std::find(out.begin(), out.end(), card) == out.end()) spare.push_back(card);
    };
    for (Card* card : record.singleList) offer(card);
    for (const Pair& pair : record.pairList) {
        offer(pair.first);
        offer(pair.second);
    }
    for (const Tractor& tractor : record.tractorList) {
        for (const Pair& pair : tractor) {
            offer(pair.first);
            offer(pair.second);
        }
    }
    // Cheapest first; within one kind the lower card first.
    std::stable_sort(spare.begin(), spare.end(), [&gm](const Card* a, const Card* b) {
        const int costA = followCost(gm, a);
        const int costB = followCost(gm, b);
        if (costA != costB) return costA < costB;
        return gm.CompareCard(a, b) == 2;
    });
    for (auto it = spare.begin(); it != spare.end() && static_cast<int>(out.size()) < leadCount; ++it) {
        out.push_back(*it);
    }
}

}  // namespace

void AiPlayer::playNoScoreCardsInSuit(CardType leadSuit, PlayKind leadKind, int leadCount,
                                      CardList& out) const {
    if (leadKind < PlayKindSingle || leadKind > PlayKindDump) return;
    const GameManager& gm = *getGameManager();
    SuitCardsMsgForPlay record;
    record.type = leadSuit;
    analyseSuitForPlay(&record);

    FollowLow low(gm, record, out);
    switch (leadKind) {
        case PlayKindSingle:
            low.single();
            break;
        case PlayKindPair:
            low.pair();
            break;
        case PlayKindTractor:
            low.tractor(leadCount);
            break;
        default: {
            const PlayCardSession& trick = gm.getPlayCardSession();
            CardList leaderPlay;
            if (trick.leader >= PlayerNameHuman && trick.leader < PlayerNameNone) {
                const auto& cards = trick.plays[trick.leader];
                leaderPlay.assign(cards.begin(), cards.end());
            }
            low.dump(leaderPlay);
            break;
        }
    }
    completeFollowLow(*this, gm, leadSuit, leadCount, out);
}
