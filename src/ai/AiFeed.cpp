// SPDX-License-Identifier: MIT
// Feeding points: the partner holds the trick safely, so the seat puts as many points on it as it can.
//
// In the led suit the answer still follows the lead's shape, but wherever there is a choice it gives the
// ten first, then the king, then the five. From the other suits it gives the side suits' score cards, then
// low cards that are not sure winners, keeps its sure winners as long as it can, and spends trumps last:
// trump score cards first, then low trumps, then level cards, the jokers at the very end and the big
// jokers after everything else. A level card is never given as a point card in trumps: it is worth more
// as a trump than the points on it.
#include <algorithm>
#include <iterator>
#include <vector>

#include "ai/AiCards.h"
#include "ai/AiPlayer.h"
#include "rules/GameManager.h"
#include "rules/SuitAnalysis.h"

namespace {

// Slots of the score-card pickers: 0 the five, 1 the ten, 2 the king; the feeding order is ten, king, five.
constexpr int kPickOrder[3] = {1, 2, 0};
using aicards::kSlotPoints;

using aicards::isBigJoker;
using aicards::isScoreRank;

// Hands out the answer and counts what is still owed. Every card handed out has already been taken out
// of (or is being taken out of) the record it came from, so it is never given twice.
class Feeder : public aicards::OwedCards {
  public:
    Feeder(const GameManager& gm, CardList& out, int owed, bool trump)
        : OwedCards(out, owed), gm_(gm), trump_(trump), level_(gm.getMainPoint()) {}

    bool isTrump() const { return trump_; }
    const GameManager& gm() const { return gm_; }

    bool isLevel(const Card* card) const { return !card->isJoker() && card->point == level_; }
    bool isLevelOrJoker(const Card* card) const { return card->isJoker() || card->point == level_; }
    // A score card this record may give for its points (never a level card in trumps).
    bool isFeedable(const Card* card) const {
        return isScoreRank(card) && !(trump_ && card->point == level_);
    }

    // The ten, the king and the five of the list, in that order, each at most once, while cards are
    // owed. In trumps it is the highest card of the rank, and a rank equal to the level is left alone.
    void scorePickSingles(CardList& singles) {
        for (int slot : kPickOrder) {
            if (done()) return;
            auto it = findPick(singles, slot);
            if (it == singles.end()) continue;
            give(*it);
            singles.erase(it);
        }
    }
    // The same over pairs; each pair picked is given card by card.
    void scorePickPairs(PairList& pairs) {
        for (int slot : kPickOrder) {
            if (done()) return;
            auto it = findPick(pairs, slot);
            if (it == pairs.end()) continue;
            const Pair pair = *it;
            pairs.erase(it);
            give(pair);
        }
    }

    // Singles from the lowest while `keepGoing` holds for the lowest one.
    template <class Pred>
    void singlesFromLowestWhile(CardList& singles, Pred keepGoing) {
        while (!done() && !singles.empty() && keepGoing(singles.front())) {
            give(singles.front());
            singles.pop_front();
        }
    }
    // Pairs from the lowest, card by card, while `keepGoing` holds for the lowest pair's first card.
    template <class Pred>
    void pairsFromLowestWhile(PairList& pairs, Pred keepGoing) {
        while (!done() && !pairs.empty() && keepGoing(pairs.front().first)) {
            const Pair pair = pairs.front();
            pairs.pop_front();
            give(pair);
        }
    }

  private:
    // The highest card (pair) of the slot's rank; in trumps a rank equal to the level is left alone.
    template <class T>
    typename PooledList<T>::iterator findPick(PooledList<T>& list, int slot) const {
        if (trump_ && kSlotPoints[slot] == level_) return list.end();
        return aicards::lastOfPoint(list, kSlotPoints[slot]);
    }

    const GameManager& gm_;
    bool trump_;
    CardPoint level_;
};

// What is left of a tractor once the answer stops inside it: nothing, and it goes; one pair, and that
// pair joins the loose pairs; two or more, and it stays a tractor.
void tidyTractor(const GameManager& gm, SuitCardsMsgForPlay& r, TractorList::iterator it) {
    if (it->size() == 1) gm.insertPair(r.pairList, it->front());
    if (it->size() <= 1) r.tractorList.erase(it);
}

// The first pair of a tractor that may be given for its points.
Tractor::iterator findFeedablePair(const Feeder& f, Tractor& tractor) {
    return std::find_if(tractor.begin(), tractor.end(),
                        [&f](const Pair& p) { return f.isFeedable(p.first); });
}

// ---- following the lead ----

void feedSingleLead(Feeder& f, SuitCardsMsgForPlay& r) {
    if (!r.singleList.empty()) {
        f.scorePickSingles(r.singleList);
        if (!f.done()) {
            f.give(r.singleList.front());
            r.singleList.pop_front();
        }
        return;
    }
    // No singles: break the lowest pair rather than give a point pair away whole.
    if (f.isTrump() && !r.pairList.empty() && isBigJoker(r.pairList.front().first)) {
        f.give(r.pairList.front().first);
    } else if (f.isTrump() && !r.tractorList.empty()) {
        f.give(r.tractorList.front().front().first);
    } else if (!r.pairList.empty()) {
        f.give(r.pairList.front().first);
    } else if (!r.tractorList.empty()) {
        f.give(r.tractorList.front().front().first);
    }
}

void feedPairLead(Feeder& f, SuitCardsMsgForPlay& r) {
    if (!r.pairList.empty()) {
        f.scorePickPairs(r.pairList);
        if (f.done()) return;
        const Pair& lowest = r.pairList.front();
        // In trumps a joker or level pair is kept back while a tractor can give a pair instead.
        if (!f.isTrump() || !f.isLevelOrJoker(lowest.first) || r.tractorList.empty()) {
            f.give(lowest);
            r.pairList.pop_front();
            return;
        }
    }
    if (!r.tractorList.empty()) {
        for (Tractor& tractor : r.tractorList) {
            auto it = findFeedablePair(f, tractor);
            if (it != tractor.end()) {
                f.give(*it);
                tractor.erase(it);
                return;
            }
        }
        f.give(r.tractorList.front().front());
        r.tractorList.front().pop_front();
        return;
    }
    // Neither pairs nor tractors: two singles, points first.
    f.scorePickSingles(r.singleList);
    f.singlesFromLowestWhile(r.singleList, [](const Card*) { return true; });
}

// Whether taking the tractors in order, each from its lowest pair, would end with a lone pair out of a
// tractor. Where the seat holds a tractor as long as the lead, that lone pair would break the rule that
// the answer is made of tractors only.
bool tractorsInOrderLeaveLonePair(const TractorList& tractors, int pairsWanted) {
    int wanted = pairsWanted;
    for (const Tractor& tractor : tractors) {
        if (wanted <= 0) break;
        const int take = std::min(static_cast<int>(tractor.size()), wanted);
        if (take == 1) return true;
        wanted -= take;
    }
    return false;
}

void feedTractorLead(Feeder& f, SuitCardsMsgForPlay& r) {
    const int pairsWanted = f.owed() / 2;
    auto longEnough =
        std::find_if(r.tractorList.begin(), r.tractorList.end(),
                     [pairsWanted](const Tractor& t) { return static_cast<int>(t.size()) >= pairsWanted; });
    if (longEnough != r.tractorList.end() && tractorsInOrderLeaveLonePair(r.tractorList, pairsWanted)) {
        // The lowest pairs of the first tractor long enough for the whole lead.
        while (!f.done() && !longEnough->empty()) {
            f.give(longEnough->front());
            longEnough->pop_front();
        }
        return;
    }
    while (!f.done() && !r.tractorList.empty()) {
        Tractor& tractor = r.tractorList.front();
        f.give(tractor.front());
        tractor.pop_front();
        if (tractor.empty()) r.tractorList.pop_front();
    }
    f.scorePickPairs(r.pairList);
    f.pairsFromLowestWhile(r.pairList, [](const Card*) { return true; });
    f.scorePickSingles(r.singleList);
    f.singlesFromLowestWhile(r.singleList, [](const Card*) { return true; });
}

// Pairs out of the tractors, the first tractor first and each from its lowest pair, while cards are
// owed; the tractor where the answer stops is tidied.
void pairsFromTractors(Feeder& f, SuitCardsMsgForPlay& r, bool pointPairOfShortTractorFirst) {
    auto it = r.tractorList.begin();
    while (!f.done() && it != r.tractorList.end()) {
        if (pointPairOfShortTractorFirst && it->size() == 2) {
            auto point = findFeedablePair(f, *it);
            if (point != it->end()) {
                const Pair pair = *point;
                it->erase(point);
                f.give(pair);
            }
        }
        while (!f.done() && !it->empty()) {
            f.give(it->front());
            it->pop_front();
        }
        if (it->empty()) {
            it = r.tractorList.erase(it);
        } else {
            tidyTractor(f.gm(), r, it);
            return;
        }
    }
}

void feedDumpSinglesSideSuit(Feeder& f, SuitCardsMsgForPlay& r) {
    const auto any = [](const Card*) { return true; };
    f.scorePickSingles(r.singleList);
    if (f.owed() == 1 && !r.singleList.empty()) {
        f.give(r.singleList.front());
        r.singleList.pop_front();
    }
    f.scorePickPairs(r.pairList);
    f.singlesFromLowestWhile(r.singleList, any);
    f.pairsFromLowestWhile(r.pairList, any);
    for (auto it = r.tractorList.begin(); !f.done() && it != r.tractorList.end();
         it = r.tractorList.erase(it)) {
        f.pairsFromLowestWhile(*it, any);
    }
}

// The trump passes shared by the dump answer and the discard from other suits: trump score cards that are
// not level cards first, then plain low trumps, then level cards, then the small jokers, and the big
// jokers at the very end. The tractors have already been folded into the pair list.
void feedTrumpsLast(Feeder& f, CardList& singles, PairList& pairs, bool smallJokerPairsFromLowest) {
    const auto plain = [&f](const Card* c) { return !f.isLevelOrJoker(c); };
    const auto notJoker = [](const Card* c) { return !c->isJoker(); };
    f.scorePickSingles(singles);
    if (f.owed() == 1 && !singles.empty() && plain(singles.front())) {
        f.give(singles.front());
        singles.pop_front();
    }
    f.scorePickPairs(pairs);
    f.singlesFromLowestWhile(singles, plain);
    f.pairsFromLowestWhile(pairs, plain);
    f.singlesFromLowestWhile(singles, notJoker);
    f.pairsFromLowestWhile(pairs, notJoker);

    // Only jokers are left. The big jokers are set aside and go last.
    Card* bigJoker = nullptr;
    for (auto it = singles.rbegin(); it != singles.rend() && !f.done(); ++it) {
        if (isBigJoker(*it)) {
            bigJoker = *it;
        } else {
            f.give(*it);
        }
    }
    singles.clear();
    const Pair* bigJokerPair = nullptr;
    std::vector<Pair> rest(pairs.begin(), pairs.end());
    if (!smallJokerPairsFromLowest) std::reverse(rest.begin(), rest.end());
    for (const Pair& pair : rest) {
        if (f.done()) break;
        if (isBigJoker(pair.first)) {
            bigJokerPair = &pair;
        } else {
            f.give(pair);
        }
    }
    if (f.done()) return;
    if (bigJoker != nullptr) {
        f.give(bigJoker);
    } else if (bigJokerPair != nullptr) {
        f.give(*bigJokerPair);
    }
    pairs.clear();
}

void feedDumpLead(Feeder& f, SuitCardsMsgForPlay& r, int leadCount, const CardList& out) {
    const GameManager& gm = f.gm();
    const PlayCardSession& trick = gm.getPlayCardSession();
    CardList leadSingles;
    PairList leadPairs;
    TractorList leadTractors;
    if (trick.leader >= PlayerNameHuman && trick.leader <= PlayerNameLeft) {
        const std::vector<Card*>& play = trick.plays[trick.leader];
        gm.analyzePlayCards(CardList(play.begin(), play.end()), leadSingles, leadPairs, leadTractors);
    }
    int tractorCards = 0;
    for (const Tractor& t : leadTractors) tractorCards += 2 * static_cast<int>(t.size());

    // The lead's tractors are answered with tractor pairs.
    f.setOwed(tractorCards);
    pairsFromTractors(f, r, false);

    // Its pairs, and tractor pairs not answered above, with whole pairs: points first.
    f.setOwed(f.owed() + 2 * static_cast<int>(leadPairs.size()));
    f.scorePickPairs(r.pairList);
    f.pairsFromLowestWhile(r.pairList, [](const Card*) { return true; });
    pairsFromTractors(f, r, true);

    // The rest with single cards.
    f.setOwed(leadCount - static_cast<int>(out.size()));
    if (!f.isTrump()) {
        feedDumpSinglesSideSuit(f, r);
        return;
    }
    for (const Tractor& tractor : r.tractorList) {
        for (const Pair& pair : tractor) gm.insertPair(r.pairList, pair);
    }
    r.tractorList.clear();
    feedTrumpsLast(f, r.singleList, r.pairList, false);
}

// ---- giving from the other suits ----

struct OtherSuit {
    SuitCardsMsgForPlay record;
    bool trump = false;
};

using OtherSuits = aicards::Shelf<OtherSuit, 5>;

// The trump record (unless trumps were led) and the side suits other than the trump suit and the led
// suit, shortest side suit first (ties in suit order), trumps last.
void otherSuitsInVisitingOrder(const Player& seat, const GameManager& gm, CardType leadSuit,
                               OtherSuits& suits) {
    if (leadSuit != CardTypeMain) {
        OtherSuit& trump = suits.next();
        trump.trump = true;
        trump.record.type = CardTypeMain;
        seat.analyseSuitForPlay(&trump.record);
        if (trump.record.cardSize > 0) suits.keep();
    }
    CallMainKind call;
    const CardType called = gm.getCallMainKind(&call) ? call.callSuit : CardTypeNone;
    for (int s = CardTypeDiamond; s <= CardTypeSpade; ++s) {
        const auto suit = static_cast<CardType>(s);
        if (suit == called || suit == leadSuit) continue;
        OtherSuit& side = suits.next();
        side.trump = false;
        side.record.type = suit;
        seat.analyseSuitForPlay(&side.record);
        if (side.record.cardSize > 0) suits.keep();
    }
    // A stable insertion sort: a record moves in front only of those it goes before.
    const auto before = [](const OtherSuit& a, const OtherSuit& b) {
        if (a.trump != b.trump) return b.trump;
        return !a.trump && a.record.cardSize < b.record.cardSize;
    };
    for (std::size_t i = 1; i < suits.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(suits[j], suits[j - 1]); --j)
            std::swap(suits[j], suits[j - 1]);
    }
}

template <class Step>
void forEachSideSuit(OtherSuits& suits, Feeder& f, Step step) {
    for (OtherSuit& suit : suits) {
        if (f.done() || suit.trump) return;
        step(suit.record);
    }
}

}  // namespace

void AiPlayer::playScoreCardsInSuit(CardType leadSuit, PlayKind leadKind, int leadCount,
                                    CardList& out) const {
    const GameManager* gm = getGameManager();
    if (gm == nullptr || leadCount <= 0) return;
    SuitCardsMsgForPlay r;
    r.type = leadSuit;
    analyseSuitForPlay(&r);
    Feeder f(*gm, out, leadCount, leadSuit == CardTypeMain);
    switch (leadKind) {
        case PlayKindSingle:
            feedSingleLead(f, r);
            break;
        case PlayKindPair:
            feedPairLead(f, r);
            break;
        case PlayKindTractor:
            feedTractorLead(f, r);
            break;
        case PlayKindDump:
            feedDumpLead(f, r, static_cast<int>(out.size()) + leadCount, out);
            break;
        default:
            break;
    }
}

void AiPlayer::playScoreCardsInOtherSuit(CardType leadSuit, CardList& out, int count) const {
    const GameManager* gm = getGameManager();
    if (gm == nullptr || count <= 0) return;
    OtherSuits suits;
    otherSuitsInVisitingOrder(*this, *gm, leadSuit, suits);
    MaxCardTest isMax(*this);
    Feeder f(*gm, out, count, false);
    const auto any = [](const Card*) { return true; };

    // The side suits' score cards, singles before pairs; a pair is broken only when one card is owed.
    forEachSideSuit(suits, f, [&f](SuitCardsMsgForPlay& r) { f.scorePickSingles(r.singleList); });
    const bool pairPicksNow = f.owed() >= 2;
    if (pairPicksNow)
        forEachSideSuit(suits, f, [&f](SuitCardsMsgForPlay& r) { f.scorePickPairs(r.pairList); });

    // Low cards that are not sure winners.
    forEachSideSuit(suits, f, [&isMax, &f](SuitCardsMsgForPlay& r) {
        for (auto it = r.singleList.begin(); !f.done() && it != r.singleList.end();) {
            if (isMax(*it, 0)) {
                ++it;
            } else {
                f.give(*it);
                it = r.singleList.erase(it);
            }
        }
    });
    if (!pairPicksNow)
        forEachSideSuit(suits, f, [&f](SuitCardsMsgForPlay& r) { f.scorePickPairs(r.pairList); });
    forEachSideSuit(suits, f, [&isMax, &f](SuitCardsMsgForPlay& r) {
        for (auto it = r.pairList.begin(); !f.done() && it != r.pairList.end();) {
            if (isMax(it->first, 1)) {
                ++it;
            } else {
                const Pair pair = *it;
                it = r.pairList.erase(it);
                f.give(pair);
            }
        }
    });

    // One card owed: the lowest single of the first suit that still has one.
    if (f.owed() == 1) {
        for (OtherSuit& suit : suits) {
            if (suit.trump) break;
            if (suit.record.singleList.empty()) continue;
            f.give(suit.record.singleList.front());
            suit.record.singleList.pop_front();
            return;
        }
    }

    // The tractors: their score pairs are given, the other pairs join the loose pairs.
    forEachSideSuit(suits, f, [gm, &f](SuitCardsMsgForPlay& r) {
        for (Tractor& tractor : r.tractorList) {
            for (const Pair& pair : tractor) {
                if (f.done()) return;
                if (isScoreRank(pair.first)) {
                    f.give(pair);
                } else {
                    gm->insertPair(r.pairList, pair);
                }
            }
        }
        r.tractorList.clear();
    });
    // Everything else of the side suits, pairs before singles.
    forEachSideSuit(suits, f,
                    [&f, &any](SuitCardsMsgForPlay& r) { f.pairsFromLowestWhile(r.pairList, any); });
    forEachSideSuit(suits, f,
                    [&f, &any](SuitCardsMsgForPlay& r) { f.singlesFromLowestWhile(r.singleList, any); });

    // Trumps last.
    if (f.done() || suits.empty() || !suits.back().trump) return;
    SuitCardsMsgForPlay& trump = suits.back().record;
    for (const Tractor& tractor : trump.tractorList) {
        for (const Pair& pair : tractor) gm->insertPair(trump.pairList, pair);
    }
    trump.tractorList.clear();
    Feeder trumps(*gm, out, f.owed(), true);
    feedTrumpsLast(trumps, trump.singleList, trump.pairList, true);
}
