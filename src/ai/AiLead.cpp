// SPDX-License-Identifier: MIT
// The computer seat's lead: what it opens a trick with.
//
// A fixed ladder. The seat draws trumps when its strong trumps clearly outnumber the trumps still out;
// otherwise it cashes the winners of its shortest side suit that has any, then leads pairs and tractors
// that are not winners, then single cards chosen so as not to give away tens and kings, and uses its
// trumps last. Every lead is taken from one record, so it never mixes suits (trump counts as one suit).
#include <algorithm>
#include <array>
#include <vector>

#include "ai/AiCards.h"
#include "ai/AiPlayer.h"
#include "rules/Deal.h"
#include "rules/GameManager.h"
#include "rules/SuitAnalysis.h"

namespace {

using aicards::appendPair;
using aicards::isSuit;
using aicards::pairsInTractors;

void appendSingles(const CardList& singles, CardList& out) {
    out.insert(out.end(), singles.begin(), singles.end());
}

void appendPairs(const PairList& pairs, CardList& out) {
    for (const Pair& pair : pairs) appendPair(pair, out);
}

void appendTractors(const TractorList& tractors, CardList& out) {
    for (const Tractor& tractor : tractors) appendPairs(tractor, out);
}

// The highest card of a lowest-first list whose point is none of the given ones; null when there is none.
Card* highestExcept(const CardList& singles, std::initializer_list<int> points) {
    for (auto it = singles.rbegin(); it != singles.rend(); ++it) {
        if (std::find(points.begin(), points.end(), static_cast<int>((*it)->point)) == points.end())
            return *it;
    }
    return nullptr;
}

// Trumps held only: the strong ones first, then the rest, one after another.
void leadLastTrumps(const SuitCardsMsgForPlayC& trump, CardList& out) {
    if (!trump.otherSingleList.empty()) {
        out.push_back(trump.otherSingleList.back());
    } else if (!trump.otherPairList.empty()) {
        appendPair(trump.otherPairList.back(), out);
    } else if (!trump.otherTractorList.empty()) {
        appendTractors(trump.otherTractorList, out);
    } else if (!trump.maxSingleList.empty()) {
        out.push_back(trump.maxSingleList.front());
    } else if (!trump.maxPairList.empty()) {
        appendPair(trump.maxPairList.front(), out);
    }
}

using Sides = FixedList<const SuitCardsMsgForPlayC*, 4>;

// Draw trumps while ours clearly outnumber theirs: the winners together, else the tractors, else the
// highest pair. False when none of them is held.
bool leadDrawingTrumps(const SuitCardsMsgForPlayC& trump, CardList& out) {
    if (!trump.maxSingleList.empty() || !trump.maxPairList.empty()) {
        appendSingles(trump.maxSingleList, out);
        appendPairs(trump.maxPairList, out);
        return true;
    }
    if (!trump.otherTractorList.empty()) {
        appendTractors(trump.otherTractorList, out);
        return true;
    }
    if (!trump.otherPairList.empty()) {
        appendPair(trump.otherPairList.back(), out);
        return true;
    }
    return false;
}

// Cash the winners of the shortest side suit that has any, all at once.
bool leadSideWinners(const Sides& sides, CardList& out) {
    for (const SuitCardsMsgForPlayC* side : sides) {
        if (side->maxSingleList.empty() && side->maxPairList.empty() && side->maxTractorList.empty())
            continue;
        appendSingles(side->maxSingleList, out);
        appendPairs(side->maxPairList, out);
        appendTractors(side->maxTractorList, out);
        return true;
    }
    return false;
}

// Pairs and tractors that are not winners: all tractors of the suit, or its highest pair.
bool leadSideCombinations(const Sides& sides, CardList& out) {
    for (const SuitCardsMsgForPlayC* side : sides) {
        if (!side->otherTractorList.empty()) {
            appendTractors(side->otherTractorList, out);
            return true;
        }
        if (!side->otherPairList.empty()) {
            appendPair(side->otherPairList.back(), out);
            return true;
        }
    }
    return false;
}

// A low trump single, keeping back tens, kings and the small joker.
bool leadLowTrumpSingle(const SuitCardsMsgForPlayC& trump, CardList& out) {
    Card* c = highestExcept(trump.otherSingleList, {CardPoint10, CardPointKing, CardPointSmallJoker});
    if (c == nullptr) return false;
    out.push_back(c);
    return true;
}

// A side-suit single that is neither a ten nor a king; failing that, any side-suit single.
bool leadSideSingle(const Sides& sides, CardList& out) {
    for (const SuitCardsMsgForPlayC* side : sides) {
        if (Card* c = highestExcept(side->otherSingleList, {CardPoint10, CardPointKing})) {
            out.push_back(c);
            return true;
        }
    }
    for (const SuitCardsMsgForPlayC* side : sides) {
        if (!side->otherSingleList.empty()) {
            out.push_back(side->otherSingleList.back());
            return true;
        }
    }
    return false;
}

}  // namespace

void AiPlayer::playCardFirst(CardList& out) {
    const GameManager* gm = getGameManager();
    if (gm == nullptr) return;
    const CardType called = gm->getCallSuit();

    // One highest-still-out test for every record: the hand does not change while they are made.
    MaxCardTest isMax(*this);
    SuitCardsMsgForPlayC trump;
    trump.type = CardTypeMain;
    analyseSuitForPlayC(&trump, isMax);

    // The side suits, fewest cards first; suits of equal length keep the order 0, 1, 2, 3.
    std::array<SuitCardsMsgForPlayC, 4> records;
    Sides sides;
    for (int suit = CardTypeDiamond; suit <= CardTypeSpade; ++suit) {
        if (isSuit(called) && suit == called) continue;
        records[suit].type = static_cast<CardType>(suit);
        analyseSuitForPlayC(&records[suit], isMax);
        sides.push_back(&records[suit]);
    }
    // A stable insertion sort: a suit moves in front only of longer ones.
    for (std::size_t i = 1; i < sides.size(); ++i) {
        const SuitCardsMsgForPlayC* side = sides[i];
        std::size_t j = i;
        for (; j > 0 && side->cardSize < sides[j - 1]->cardSize; --j) sides[j] = sides[j - 1];
        sides[j] = side;
    }

    // Trumps the other hands can still hold, and how many of ours count as strong.
    const int inGame = isSuit(called) ? 36 : 12;
    const int outside = inGame - trump.cardSize - gm->getMainSizeHasPlay(true);
    const int strongTrumps =
        static_cast<int>(trump.maxSingleList.size()) + 2 * static_cast<int>(trump.maxPairList.size()) +
        2 * static_cast<int>(trump.otherPairList.size()) + 2 * pairsInTractors(trump.otherTractorList);

    // The ladder: the first step that leads anything ends the choice.
    if (outside != 0 && strongTrumps > outside / 3 + 3 && leadDrawingTrumps(trump, out)) return;
    if (leadSideWinners(sides, out)) return;
    if (leadSideCombinations(sides, out)) return;
    if (outside != 0 && leadLowTrumpSingle(trump, out)) return;
    if (leadSideSingle(sides, out)) return;

    // Only trumps are left. With none out, lead them all together; otherwise one part after another.
    if (outside == 0) {
        appendSingles(trump.maxSingleList, out);
        appendPairs(trump.maxPairList, out);
        appendTractors(trump.otherTractorList, out);
        appendSingles(trump.otherSingleList, out);
        appendPairs(trump.otherPairList, out);
        return;
    }
    leadLastTrumps(trump, out);
}
