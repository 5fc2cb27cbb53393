// SPDX-License-Identifier: MIT
// Which trumps the computer seat ruffs a side-suit lead with: a single, a pair, or a dump.
//
// Each picker works on the caller's trump record (lowest first) and may take singles and pairs out of it
// or reshape its tractors; the caller drops the record afterwards. Where the ruff is safe the seat puts
// points on it (its trump ten, king or five); the joker pair is kept back while other pairs can do.
#include <iterator>
#include <vector>

#include "ai/AiCards.h"
#include "ai/AiPlayer.h"
#include "rules/GameManager.h"
#include "rules/SuitAnalysis.h"

namespace {

using aicards::appendPair;
using aicards::isBigJoker;
using aicards::isScoreRank;
using aicards::isTenOrKing;
using aicards::kScoreOrder;
using aicards::pairsInTractors;
using aicards::trumpScorePair;
using aicards::trumpScoreSingle;

bool isJokerPair(const Pair& pair) { return pair.first->isJoker(); }

// The dump ruff's three steps, in this order, each on what the one before left of the trump record.

// A tractor at least as long for every tractor led, the shortest that will do. False when one is missing.
bool ruffLedTractors(const GameManager& gm, const TractorList& leadTractors, SuitCardsMsgForPlay& trumps,
                     std::vector<Card*>& cards) {
    PairList& pairs = trumps.pairList;
    TractorList& tractors = trumps.tractorList;
    for (const Tractor& led : leadTractors) {
        const size_t n = led.size();
        auto best = tractors.end();
        for (auto it = tractors.begin(); it != tractors.end(); ++it) {
            if (it->size() >= n && (best == tractors.end() || it->size() < best->size())) best = it;
        }
        if (best == tractors.end()) return false;
        if (best->size() <= n + 1) {
            // Its n highest pairs; a pair left over goes back among the loose pairs.
            auto pairIt = best->rbegin();
            for (size_t i = 0; i < n; ++i, ++pairIt) appendPair(*pairIt, cards);
            if (best->size() == n + 1) gm.insertPair(pairs, best->front());
            tractors.erase(best);
        } else {
            // Long enough to stay a tractor: its n lowest pairs.
            for (size_t i = 0; i < n; ++i) {
                appendPair(best->front(), cards);
                best->pop_front();
            }
        }
    }
    return true;
}

// A pair for every pair led: score pairs first, then the lowest loose pair, then tractor pairs. False when
// there are not enough.
bool ruffLedPairs(const GameManager& gm, int pairsWanted, SuitCardsMsgForPlay& trumps,
                  std::vector<Card*>& cards) {
    if (pairsWanted == 0) return true;
    PairList& pairs = trumps.pairList;
    TractorList& tractors = trumps.tractorList;
    if (static_cast<int>(pairs.size()) + pairsInTractors(tractors) < pairsWanted) return false;
    for (int slot : kScoreOrder) {
        if (pairsWanted == 0) break;
        auto it = trumpScorePair(gm, pairs, slot);
        if (it == pairs.end()) continue;
        appendPair(*it, cards);
        pairs.erase(it);
        --pairsWanted;
    }
    // The joker pair is kept back while tractors can do the work, as in the pair ruff.
    if (pairsWanted > 0 && !pairs.empty() && !(isJokerPair(pairs.front()) && !tractors.empty())) {
        appendPair(pairs.front(), cards);
        pairs.pop_front();
        --pairsWanted;
    }
    for (auto it = tractors.begin(); it != tractors.end() && pairsWanted > 0;) {
        while (pairsWanted > 0 && !it->empty()) {
            appendPair(it->front(), cards);
            it->pop_front();
            --pairsWanted;
        }
        if (it->size() == 1) {
            // A single pair left is no tractor any more.
            gm.insertPair(pairs, it->front());
            it->clear();
        }
        if (it->empty()) {
            it = tractors.erase(it);
        } else {
            ++it;
        }
    }
    while (pairsWanted > 0 && !pairs.empty()) {
        appendPair(pairs.front(), cards);
        pairs.pop_front();
        --pairsWanted;
    }
    return pairsWanted == 0;
}

// As many cards again as singles were led; with an over-ruff possible, the highest single first. False
// when the trumps run out first.
bool ruffLedSingles(const GameManager& gm, int wanted, bool overRuffPossible, SuitCardsMsgForPlay& trumps,
                    std::vector<Card*>& cards) {
    CardList& singles = trumps.singleList;
    PairList& pairs = trumps.pairList;
    TractorList& tractors = trumps.tractorList;
    auto take = [&cards, &wanted](Card* c) {
        cards.push_back(c);
        --wanted;
    };
    // Takes the cards of a pair, first then second, as far as they are wanted.
    auto takePair = [&take, &wanted](const Pair& pair) {
        if (wanted > 0) take(pair.first);
        if (wanted > 0) take(pair.second);
    };

    if (wanted > 0 && overRuffPossible) {
        take(singles.back());
        singles.pop_back();
    }
    auto moreWanted = [&wanted] { return wanted > 0; };
    aicards::takeTrumpScoreSingles(gm, singles, moreWanted, take);
    if (wanted == 1 && !singles.empty() && !isBigJoker(singles.front())) {
        take(singles.front());
        singles.pop_front();
    }
    aicards::takeTrumpScorePairs(gm, pairs, moreWanted, takePair);
    while (wanted > 0 && !singles.empty() && !isBigJoker(singles.front())) {
        take(singles.front());
        singles.pop_front();
    }
    while (wanted > 0 && !pairs.empty() && !isJokerPair(pairs.front())) {
        takePair(pairs.front());
        pairs.pop_front();
    }
    // What is left is taken without leaving the record: tractors, the remaining pairs, the singles.
    for (const Tractor& tractor : tractors) {
        for (const Pair& pair : tractor) takePair(pair);
    }
    for (const Pair& pair : pairs) takePair(pair);
    for (Card* c : singles) {
        if (wanted == 0) break;
        take(c);
    }
    return wanted == 0;
}

}  // namespace

Card* AiPlayer::getShootCardForSingle(SuitCardsMsgForPlay& trumps, CardType leadSuit) {
    const GameManager* gm = getGameManager();
    if (gm == nullptr || trumps.cardSize == 0) return nullptr;
    CardList& singles = trumps.singleList;

    if (gm->getIsMaxInAllNextPlayer(getPlayerName(), leadSuit)) {
        // Nobody still to play can over-ruff: put points on it.
        if (!singles.empty()) {
            for (int slot : kScoreOrder) {
                auto it = trumpScoreSingle(*gm, singles, slot);
                if (it != singles.end()) return *it;
            }
            if (!isBigJoker(singles.front())) return singles.front();
        }
        if (!trumps.pairList.empty()) return trumps.pairList.front().first;
        if (!trumps.tractorList.empty() && !trumps.tractorList.front().empty()) {
            return trumps.tractorList.front().front().first;
        }
        return nullptr;
    }

    // An over-ruff is possible: ruff high, but not with a ten, a king or the big joker, and break nothing.
    for (auto it = singles.rbegin(); it != singles.rend(); ++it) {
        const Card* c = *it;
        if (!isTenOrKing(c) && !isBigJoker(c)) return *it;
    }
    return nullptr;
}

bool AiPlayer::getShootCardsForPair(SuitCardsMsgForPlay& trumps, Pair* pair) {
    const GameManager* gm = getGameManager();
    if (gm == nullptr || pair == nullptr) return false;
    PairList& pairs = trumps.pairList;
    TractorList& tractors = trumps.tractorList;

    if (!pairs.empty()) {
        for (int slot : kScoreOrder) {
            auto it = trumpScorePair(*gm, pairs, slot);
            if (it != pairs.end()) {
                *pair = *it;
                return true;
            }
        }
        // The joker pair is kept back while a tractor can do the work.
        if (!(isJokerPair(pairs.front()) && !tractors.empty())) {
            *pair = pairs.front();
            return true;
        }
    }
    if (tractors.empty()) return false;

    for (const Tractor& tractor : tractors) {
        for (const Pair& p : tractor) {
            if (isScoreRank(p.first)) {
                *pair = p;
                return true;
            }
        }
    }
    for (const Tractor& tractor : tractors) {
        if (tractor.empty()) continue;
        *pair = tractor.front();
        return true;
    }
    return false;
}

bool AiPlayer::getShootCardsForDump(SuitCardsMsgForPlay& trumps, CardList& leadCards,
                                    std::vector<Card*>& cards) {
    const GameManager* gm = getGameManager();
    // An empty lead is no dump to ruff.
    if (gm == nullptr || leadCards.empty()) return false;
    if (trumps.cardSize < static_cast<int>(leadCards.size())) return false;

    CardList leadSingles;
    PairList leadPairs;
    TractorList leadTractors;
    gm->analyzePlayCards(leadCards, leadSingles, leadPairs, leadTractors);

    // Careful: singles only, points worth guarding, and somebody still to play after this seat.
    const bool careful = leadPairs.empty() && leadTractors.empty() && gm->getPlayCardTotalScore() >= 10 &&
                         gm->getIndexInPlayCardSession(getPlayerName()) != 4;

    if (!ruffLedTractors(*gm, leadTractors, trumps, cards)) return false;
    if (!ruffLedPairs(*gm, static_cast<int>(leadPairs.size()), trumps, cards)) return false;
    const bool overRuffPossible =
        careful && !trumps.singleList.empty() &&
        !gm->getIsMaxInAllNextPlayer(getPlayerName(), gm->getCardType(leadCards.front()));
    return ruffLedSingles(*gm, static_cast<int>(leadSingles.size()), overRuffPossible, trumps, cards);
}
