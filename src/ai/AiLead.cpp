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

// A suit's split, held in place (SuitShapes): the lists of the analysis are read off it without being
// made. `max` picks the highest-still-out side of the split, `!max` the rest.
constexpr bool kMax = true;
constexpr bool kOther = false;

void appendSingles(const SuitShapes& suit, bool max, CardList& out) {
    suit.forEachSingle(max, [&out](Card* card) { out.push_back(card); });
}

void appendPairs(const SuitShapes& suit, bool max, CardList& out) {
    suit.forEachPair(max, [&out](const Pair& pair) { appendPair(pair, out); });
}

void appendTractors(const SuitShapes& suit, bool max, CardList& out) {
    suit.forEachTractor(
        max, [&](int t) { suit.forEachTractorPair(t, [&out](const Pair& pair) { appendPair(pair, out); }); });
}

bool hasTractors(const SuitShapes& suit, bool max) { return suit.tractorsOf(max) > 0; }

// The highest single of one side of the split whose point is none of the given ones; null when there is
// none.
Card* highestExcept(const SuitShapes& suit, bool max, std::initializer_list<int> points) {
    for (int i = suit.singleCount - 1; i >= 0; --i) {
        if (suit.singleMax[i] != max) continue;
        Card* card = suit.singles[i];
        if (std::find(points.begin(), points.end(), static_cast<int>(card->point)) == points.end())
            return card;
    }
    return nullptr;
}

// Trumps held only: the strong ones first, then the rest, one after another.
void leadLastTrumps(const SuitShapes& trump, CardList& out) {
    if (Card* single = trump.lastSingle(kOther)) {
        out.push_back(single);
    } else if (const Pair* pair = trump.lastPair(kOther)) {
        appendPair(*pair, out);
    } else if (hasTractors(trump, kOther)) {
        appendTractors(trump, kOther, out);
    } else if (Card* top = trump.firstSingle(kMax)) {
        out.push_back(top);
    } else if (const Pair* topPair = trump.firstPair(kMax)) {
        appendPair(*topPair, out);
    }
}

using Sides = FixedList<const SuitShapes*, 4>;

// Draw trumps while ours clearly outnumber theirs: the winners together, else the tractors, else the
// highest pair. False when none of them is held.
bool leadDrawingTrumps(const SuitShapes& trump, CardList& out) {
    if (trump.firstSingle(kMax) != nullptr || trump.firstPair(kMax) != nullptr) {
        appendSingles(trump, kMax, out);
        appendPairs(trump, kMax, out);
        return true;
    }
    if (hasTractors(trump, kOther)) {
        appendTractors(trump, kOther, out);
        return true;
    }
    if (const Pair* pair = trump.lastPair(kOther)) {
        appendPair(*pair, out);
        return true;
    }
    return false;
}

// Cash the winners of the shortest side suit that has any, all at once.
bool leadSideWinners(const Sides& sides, CardList& out) {
    for (const SuitShapes* side : sides) {
        if (side->firstSingle(kMax) == nullptr && side->firstPair(kMax) == nullptr &&
            !hasTractors(*side, kMax))
            continue;
        appendSingles(*side, kMax, out);
        appendPairs(*side, kMax, out);
        appendTractors(*side, kMax, out);
        return true;
    }
    return false;
}

// Pairs and tractors that are not winners: all tractors of the suit, or its highest pair.
bool leadSideCombinations(const Sides& sides, CardList& out) {
    for (const SuitShapes* side : sides) {
        if (hasTractors(*side, kOther)) {
            appendTractors(*side, kOther, out);
            return true;
        }
        if (const Pair* pair = side->lastPair(kOther)) {
            appendPair(*pair, out);
            return true;
        }
    }
    return false;
}

// A low trump single, keeping back tens, kings and the small joker.
bool leadLowTrumpSingle(const SuitShapes& trump, CardList& out) {
    Card* c = highestExcept(trump, kOther, {CardPoint10, CardPointKing, CardPointSmallJoker});
    if (c == nullptr) return false;
    out.push_back(c);
    return true;
}

// A side-suit single that is neither a ten nor a king; failing that, any side-suit single.
bool leadSideSingle(const Sides& sides, CardList& out) {
    for (const SuitShapes* side : sides) {
        if (Card* c = highestExcept(*side, kOther, {CardPoint10, CardPointKing})) {
            out.push_back(c);
            return true;
        }
    }
    for (const SuitShapes* side : sides) {
        if (Card* c = side->lastSingle(kOther)) {
            out.push_back(c);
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

    // The splits of the suits, as analyseSuitForPlayC makes them, held in place; one highest-still-out
    // test serves them all, as the hand does not change while they are made.
    MaxCardTest isMax(*this);
    SuitShapes trump;
    splitSuitForPlay(CardTypeMain, isMax, trump);

    // Trumps the other hands can still hold, and how many of ours count as strong.
    const int inGame = isSuit(called) ? 36 : 12;
    const int outside = inGame - trump.cardSize - gm->getMainSizeHasPlay(true);
    const int strongTrumps = trump.singlesOf(kMax) + 2 * trump.pairsOf(kMax) + 2 * trump.pairsOf(kOther) +
                             2 * trump.tractorPairsOf(kOther);

    // The ladder: the first step that leads anything ends the choice. Drawing trumps reads the trumps
    // alone, so the side suits are split only when it leads nothing (the test of a card reads only its
    // own blocks, so the order of the splits changes no answer).
    if (outside != 0 && strongTrumps > outside / 3 + 3 && leadDrawingTrumps(trump, out)) return;

    // The side suits, fewest cards first; suits of equal length keep the order 0, 1, 2, 3.
    std::array<SuitShapes, 4> records;
    Sides sides;
    for (int suit = CardTypeDiamond; suit <= CardTypeSpade; ++suit) {
        if (isSuit(called) && suit == called) continue;
        splitSuitForPlay(static_cast<CardType>(suit), isMax, records[suit]);
        sides.push_back(&records[suit]);
    }
    // A stable insertion sort: a suit moves in front only of longer ones.
    for (std::size_t i = 1; i < sides.size(); ++i) {
        const SuitShapes* side = sides[i];
        std::size_t j = i;
        for (; j > 0 && side->cardSize < sides[j - 1]->cardSize; --j) sides[j] = sides[j - 1];
        sides[j] = side;
    }

    if (leadSideWinners(sides, out)) return;
    if (leadSideCombinations(sides, out)) return;
    if (outside != 0 && leadLowTrumpSingle(trump, out)) return;
    if (leadSideSingle(sides, out)) return;

    // Only trumps are left. With none out, lead them all together; otherwise one part after another.
    if (outside == 0) {
        appendSingles(trump, kMax, out);
        appendPairs(trump, kMax, out);
        appendTractors(trump, kOther, out);
        appendSingles(trump, kOther, out);
        appendPairs(trump, kOther, out);
        return;
    }
    leadLastTrumps(trump, out);
}
