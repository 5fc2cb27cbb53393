// SPDX-License-Identifier: MIT
// Discarding without points: the cards a seat adds from other suits when it cannot follow the lead in full.
//
// The seat keeps its points (5, 10, king) back, keeps the cards that are sure to win later, takes from its
// shortest side suits first and spends trumps last; among the trumps the jokers go last and the big jokers
// at the very end. The suits are put in their visiting order once, before any card is chosen.
#include <utility>
#include <vector>

#include "ai/AiCards.h"
#include "ai/AiPlayer.h"
#include "rules/CallMainKind.h"
#include "rules/GameManager.h"
#include "rules/SuitAnalysis.h"

namespace {

using aicards::isBigJoker;
using aicards::isScoreRank;
using aicards::isTenOrKing;

bool isTrumpRecord(const SuitCardsMsgForPlay& record) { return record.type == CardTypeMain; }

// The cards discarded so far and how many are still wanted; a pair gives its first card only when just
// one card is still wanted.
class Discard : public aicards::OwedCards {
  public:
    Discard(const Player& seat, const GameManager& gm, CardList& out, int count)
        : OwedCards(out, count), isMax_(seat), gm_(gm) {}

    // From the lowest single (or pair) up: one for which `keep` answers true stays, `stop` ends the walk,
    // every other one is discarded.
    template <class List, class Keep, class Stop>
    void walk(List& list, Keep keep, Stop stop) {
        for (auto it = list.begin(); !done() && it != list.end();) {
            if (keep(*it)) {
                ++it;
            } else if (stop(*it)) {
                return;
            } else {
                give(*it);
                it = list.erase(it);
            }
        }
    }

    // Low cards without points, up to the first sure top.
    void lowSingles(SuitCardsMsgForPlay& record) {
        walk(
            record.singleList, [](const Card* c) { return isScoreRank(c); },
            [this](const Card* c) { return isMax_(c, 0); });
    }
    // Low pairs without points, up to the first pair no pair still out can beat.
    void lowPairs(SuitCardsMsgForPlay& record) {
        walk(
            record.pairList, [](const Pair& p) { return isScoreRank(p.first); },
            [this](const Pair& p) { return isMax_(p.first, 1); });
    }

    void breakTractors(SuitCardsMsgForPlay& record) {
        for (const Tractor& tractor : record.tractorList) {
            for (const Pair& pair : tractor) gm_.insertPair(record.pairList, pair);
        }
        record.tractorList.clear();
    }

    void trumps(SuitCardsMsgForPlay& trump);

  private:
    MaxCardTest isMax_;  // the hand stays as it is while the discard is chosen
    const GameManager& gm_;
};

void Discard::trumps(SuitCardsMsgForPlay& trump) {
    auto never = [](const auto&) { return false; };
    auto isLevel = [this](const Card* c) { return gm_.isLevelCard(c); };
    breakTractors(trump);
    CardList& singles = trump.singleList;
    PairList& pairs = trump.pairList;

    // Plain low trumps, a trump 5 among them.
    walk(
        singles, [&](const Card* c) { return isLevel(c) || c->isJoker() || isTenOrKing(c); }, never);
    walk(
        pairs, [&](const Pair& p) { return isLevel(p.first) || p.first->isJoker() || isTenOrKing(p.first); },
        never);
    // The level cards, then the 10s and kings.
    walk(
        singles, [](const Card* c) { return c->isJoker() || isTenOrKing(c); }, never);
    walk(
        singles, [](const Card* c) { return c->isJoker(); }, never);
    walk(
        pairs, [&](const Pair& p) { return isLevel(p.first) || p.first->isJoker(); }, never);
    walk(
        pairs, [](const Pair& p) { return p.first->isJoker(); }, never);

    // Jokers only now: the small ones go, the big ones are kept for the very end.
    Card* bigJoker = nullptr;
    for (auto it = singles.rbegin(); !done() && it != singles.rend(); ++it) {
        if (isBigJoker(*it)) {
            bigJoker = *it;
        } else {
            give(*it);
        }
    }
    const Pair* bigJokerPair = nullptr;
    for (auto it = pairs.begin(); !done() && it != pairs.end(); ++it) {
        if (isBigJoker(it->first)) {
            bigJokerPair = &*it;
        } else {
            give(*it);
        }
    }
    if (!done() && bigJoker != nullptr) give(bigJoker);
    if (!done() && bigJokerPair != nullptr) give(*bigJokerPair);
}

}  // namespace

void AiPlayer::playNoScoreCardsInOtherSuit(CardType leadSuit, CardList& out, int count) const {
    if (count <= 0) return;
    const GameManager& gm = *getGameManager();

    aicards::Shelf<SuitCardsMsgForPlay, 5> records;
    CallMainKind call;
    const bool called = gm.getCallMainKind(&call);
    for (int suit = CardTypeDiamond; suit <= CardTypeSpade; ++suit) {
        if (called && call.callSuit == suit) continue;
        if (suit == leadSuit) continue;
        SuitCardsMsgForPlay& record = records.next();
        record.type = static_cast<CardType>(suit);
        analyseSuitForPlay(&record);
        if (record.cardSize != 0) records.keep();
    }
    // Neighbours exchanged until settled: a longer side suit behind a shorter one; suits of equal length
    // keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < records.size(); ++i) {
            if (records[i].cardSize > records[i + 1].cardSize) {
                std::swap(records[i], records[i + 1]);
                swapped = true;
            }
        }
    }
    // The trumps (none on a trump lead) come behind the side suits. Most discards end in the side suits,
    // so their record is made only once a step reads it.
    bool trumpsRead = leadSuit == CardTypeMain;
    auto readTrumps = [&] {
        if (trumpsRead) return;
        trumpsRead = true;
        SuitCardsMsgForPlay& trump = records.next();
        trump.type = CardTypeMain;
        analyseSuitForPlay(&trump);
        if (trump.cardSize > 0) records.keep();
    };

    Discard d(*this, gm, out, count);
    auto sideSuits = [&records](auto visit) {
        for (SuitCardsMsgForPlay& record : records) {
            if (isTrumpRecord(record)) break;
            visit(record);
        }
    };

    // Low cards without points, below the sure tops.
    sideSuits([&d](SuitCardsMsgForPlay& r) {
        d.lowSingles(r);
        d.lowPairs(r);
    });
    if (d.done()) return;

    // Side-suit tractors broken up; after each, every suit's low pairs again, trumps included.
    for (const SuitCardsMsgForPlay& r : records) {
        if (!r.tractorList.empty()) readTrumps();
    }
    sideSuits([&](SuitCardsMsgForPlay& r) {
        if (r.tractorList.empty() || d.done()) return;
        d.breakTractors(r);
        for (SuitCardsMsgForPlay& each : records) d.lowPairs(each);
    });
    if (d.done()) return;

    // The 5s and the kept winners: everything but 10s and kings.
    auto never = [](const auto&) { return false; };
    sideSuits([&](SuitCardsMsgForPlay& r) {
        d.walk(r.singleList, isTenOrKing, never);
        d.walk(
            r.pairList, [](const Pair& p) { return isTenOrKing(p.first); }, never);
    });
    if (d.done()) return;

    // Everything else in the side suits.
    auto keepNothing = [](const auto&) { return false; };
    sideSuits([&](SuitCardsMsgForPlay& r) {
        d.walk(r.singleList, keepNothing, never);
        d.walk(r.pairList, keepNothing, never);
    });
    if (d.done()) return;

    readTrumps();
    if (!records.empty() && isTrumpRecord(records.back())) d.trumps(records.back());
}
