// SPDX-License-Identifier: MIT
// Combination analysis: splitting plays into singles, pairs and tractors, and the score-card pickers.
#include <algorithm>
#include <iterator>

#include "rules/GameManager.h"

// Splits a set of cards into singles, pairs and tractors (runs of consecutive pairs), picks the
// lowest of these parts, and locates the fives, tens and kings in a list. The splitter needs its
// cards sorted highest first, gathers equal neighbours into pairs, and lets getTractor() chain
// them by the successor rule. Its outputs run lowest first, which the chaining and getMinCards()
// both rely on. The score pickers stand apart from this and report zero-based positions in the
// list they are given.
void GameManager::analyzePlayCards(const CardList& cards, CardList& singles, PairList& pairs,
                                   TractorList& tractors) const {
    // Walk from the lowest card (the end) up, so every output comes out lowest first.
    auto it = cards.rbegin();
    while (it != cards.rend()) {
        auto ahead = std::next(it);
        // Only neighbours are compared, so the two copies of a card must lie side by side. From 9
        // 9 7 the walk takes 7 as a single, then 9 9 as a pair.
        if (ahead != cards.rend() && (*it)->isSameAs(**ahead)) {
            pairs.push_back(Pair{*it, *ahead});
            it = std::next(ahead);
        } else {
            singles.push_back(*it);
            ++it;
        }
    }
    if (pairs.size() < 2) return;
    // The caller's list may already hold tractors; remembering its length lets the removal below
    // look at the newly added ones alone.
    const auto before = tractors.size();
    getTractor(tractors, pairs);
    auto firstNew = std::next(tractors.begin(), static_cast<long>(before));
    // Each pair is reported once: 5 5 6 6 9 9 in a side suit leaves one tractor of fives and
    // sixes, and only the nines stay among the pairs.
    pairs.remove_if([&](const Pair& p) {
        return std::any_of(firstNew, tractors.end(),
                           [&p](const Tractor& t) { return std::find(t.begin(), t.end(), p) != t.end(); });
    });
}

// Answers whether q comes directly above p. firstPair, the lowest of the whole list, only decides
// whether the side-suit or the trump rules apply.
bool GameManager::isTractorSuccessor(const Pair& firstPair, const Pair& p, const Pair& q) const {
    const CardPoint level = getMainPoint();
    const CardType called = getCallSuit();
    const Card* a = p.first;
    const Card* b = q.first;
    const bool firstIsTrump = getCardType(firstPair.first) == CardTypeMain;
    const bool aLevel = a->point == level;
    const bool bLevel = b->point == level;

    if (!firstIsTrump) {
        // A side suit: the next point up in the same suit, stepping over the level point. Pairs of two
        // suits (or a side-suit pair and a trump pair) never chain, even in a discard that mixes them.
        int next = a->point + 1;
        // With level 7 a pair of sixes is followed by eights. With aces as level, a king steps
        // past the ace to a point no suit card has, so the chain ends there.
        if (next == level) ++next;
        return b->suit == a->suit && !a->isJoker() && !aLevel && b->point == next;
    }
    if (called == CardTypeNone) {
        // No call: level pair, then small jokers, then big jokers.
        if (aLevel) return b->isJoker() && b->point == CardPointSmallJoker;
        if (a->isJoker() && a->point == CardPointSmallJoker)
            return b->isJoker() && b->point == CardPointBigJoker;
        return false;
    }
    // A call in force (a suit, or no-trump when `called` is the joker suit).
    if (a->isJoker()) {
        return a->point == CardPointSmallJoker && b->isJoker() && b->point == CardPointBigJoker;
    }
    if (aLevel) {
        // With hearts called and level 7, spade sevens lead to heart sevens, then to the small
        // jokers. Two level pairs outside the called suit rank equal and do not chain. Under
        // no-trump no level card has the called suit, so a level pair has no successor.
        if (a->suit != called) return bLevel && b->suit == called;
        return b->isJoker() && b->point == CardPointSmallJoker;
    }
    if (a->suit == called) {
        // The called suit ends at the ace, or at the king when aces are the level. Its top pair
        // continues into a level pair of another suit: heart aces, then spade sevens.
        const int top = level == CardPointAce ? CardPointKing : CardPointAce;
        if (a->point == top) return bLevel && b->suit != called;
        int next = a->point + 1;
        if (next == level) ++next;
        return !bLevel && !b->isJoker() && b->suit == called && b->point == next;
    }
    return false;
}

// Each pair is tested against its list neighbour only, so the list must be in ascending order. For
// threes, fours and fives, the first step starts a tractor 3-4, and the second finds the fours in
// it and appends the fives, giving one tractor of three pairs.
void GameManager::getTractor(TractorList& tractors, const PairList& pairs) const {
    if (pairs.size() < 2) return;
    const Pair& firstPair = pairs.front();
    for (auto q = std::next(pairs.begin()); q != pairs.end(); ++q) {
        const Pair& p = *std::prev(q);
        if (!isTractorSuccessor(firstPair, p, *q)) continue;
        auto owner = std::find_if(tractors.begin(), tractors.end(), [&p](const Tractor& t) {
            return std::any_of(t.begin(), t.end(),
                               [&p](const Pair& e) { return e.first->isSameAs(*p.first); });
        });
        if (owner != tractors.end()) {
            owner->push_back(*q);
        } else {
            tractors.push_back(Tractor{p, *q});
        }
    }
}

// Relies on the front of each list being its lowest entry. With nothing in any list the result is
// empty.
void GameManager::getMinCards(CardList& cards, const CardList& singles, const PairList& pairs,
                              const TractorList& tractors) const {
    cards.clear();
    Card* s = singles.empty() ? nullptr : singles.front();
    const Pair* p = pairs.empty() ? nullptr : &pairs.front();
    const Tractor* t = tractors.empty() || tractors.front().empty() ? nullptr : &tractors.front();

    // The lower of the lowest single and the lowest pair; the single on a tie.
    bool takeSingle = s != nullptr;
    const Card* m = s;
    if (s != nullptr && p != nullptr && CompareCard(s, p->first) == 1) {
        takeSingle = false;
        m = p->first;
    } else if (s == nullptr && p != nullptr) {
        takeSingle = false;
        m = p->first;
    }

    // A tractor is taken only when its lowest pair is strictly below the best so far, or when
    // there is nothing else. Given single 9, pair 6 and a tractor from 4, the pair beats the
    // single and the tractor beats the pair, so all its cards are returned.
    if (t != nullptr && (m == nullptr || CompareCard(t->front().first, m) == 2)) {
        for (const Pair& pair : *t) {
            cards.push_back(pair.first);
            cards.push_back(pair.second);
        }
    } else if (takeSingle) {
        cards.push_back(s);
    } else if (p != nullptr) {
        cards.push_back(p->first);
        cards.push_back(p->second);
    }
}

// A slot is written only when its point occurs, so the caller must preset all three to tell
// absence from position 0. Of duplicates the last wins: K 10 10 5 gives 3 for the five, 2 for the
// ten and 0 for the king.
void GameManager::getScoreCardForNotMain(const CardList& cards, int positions[3]) {
    int place = 0;
    for (const Card* card : cards) {
        if (card->point == CardPoint5) positions[0] = place;
        if (card->point == CardPoint10) positions[1] = place;
        if (card->point == CardPointKing) positions[2] = place;
        ++place;
    }
}

// Positions count pairs, not cards. Looking at the first card suffices because both are alike.
void GameManager::getScorePairForNotMain(const PairList& pairs, int positions[3]) {
    int place = 0;
    for (const Pair& pair : pairs) {
        if (pair.first->point == CardPoint5) positions[0] = place;
        if (pair.first->point == CardPoint10) positions[1] = place;
        if (pair.first->point == CardPointKing) positions[2] = place;
        ++place;
    }
}

// Lists are needed because trumps can hold one point in several suits: at level 10 every ten is a
// trump. Positions are appended in ascending order without clearing, so the caller passes empty
// lists.
void GameManager::getScoreCardForMain(const CardList& cards, std::list<int> positions[3]) {
    int place = 0;
    for (const Card* card : cards) {
        if (card->point == CardPoint5) positions[0].push_back(place);
        if (card->point == CardPoint10) positions[1].push_back(place);
        if (card->point == CardPointKing) positions[2].push_back(place);
        ++place;
    }
}

void GameManager::getScorePairForMain(const PairList& pairs, std::list<int> positions[3]) {
    int place = 0;
    for (const Pair& pair : pairs) {
        if (pair.first->point == CardPoint5) positions[0].push_back(place);
        if (pair.first->point == CardPoint10) positions[1].push_back(place);
        if (pair.first->point == CardPointKing) positions[2].push_back(place);
        ++place;
    }
}
