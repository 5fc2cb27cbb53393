// SPDX-License-Identifier: MIT
// Calling trump while the cards come in: a first call, reinforcing our own single call with the pair,
// overcalling an opponent, or keeping quiet.
//
// Everything rests on three figures: the trump points of the jokers and level cards held, the suit score
// that says how good a suit would be as trump, and the side-suit score that says how well a suit plays
// when it is not trump.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "ai/AiCards.h"
#include "ai/AiPlayer.h"
#include "rules/Deal.h"
#include "rules/GameManager.h"
#include "rules/Random.h"

namespace {

using aicards::isSuit;

// The strongest candidate met so far; a candidate only takes over with a strictly higher score.
struct CallCandidate {
    Card* card = nullptr;  // the card shown (a pair's first card)
    int count = 0;         // 1 a single level card, 2 a level pair
    float score = 0.0f;
};

// The level cards held once and the level pairs, each with the score of its suit, as the call weighs them.
struct ScoredSingle {
    Card* card;
    float score;
};
struct ScoredPair {
    const Pair* pair;
    Card* lowerCopy;  // the copy that comes first in the card array
    float score;
};
using ScoredSingles = FixedList<ScoredSingle, kCardCount>;
using ScoredPairs = FixedList<ScoredPair, kCardCount / 2>;

void pickBestSingle(ScoredSingles& singles, CallCandidate& best) {
    // In card-array order: the first deck's copies before the second deck's, suit 0 first.
    std::sort(singles.begin(), singles.end(), [](const ScoredSingle& a, const ScoredSingle& b) {
        return std::less<Card*>()(a.card, b.card);
    });
    for (const ScoredSingle& s : singles) {
        if (s.score > best.score) best = CallCandidate{s.card, 1, s.score};
    }
}

void pickBestPair(ScoredPairs& pairs, CallCandidate& best) {
    // Pairs are walked in card-array order of their lower copy, so equal scores always resolve the
    // same way (suit 0 first) whatever order the two copies came in. No two pairs share a copy.
    std::sort(pairs.begin(), pairs.end(), [](const ScoredPair& a, const ScoredPair& b) {
        return std::less<Card*>()(a.lowerCopy, b.lowerCopy);
    });
    for (const ScoredPair& p : pairs) {
        if (p.score > best.score) best = CallCandidate{p.pair->first, 2, p.score};
    }
}

// Puts a call in force: `caller` shows `count` cards of `point` in `suit`.
void putCallInForce(GameManager& gm, CardType suit, CardPoint point, PlayerName caller, int count) {
    CallMainKind call;
    call.callSuit = suit;
    call.callPoint = point;
    call.caller = caller;
    call.count = count;
    gm.setCallMainKind(call);
}

// The hand strength a call is judged by: the candidate and the trumps, scaled to a full hand of 25.
float callStrength(float candidateScore, int mainPoints, int handSize) {
    return (candidateScore + static_cast<float>(mainPoints)) * 25.0f / static_cast<float>(handSize);
}

}  // namespace

int AiPlayer::getMainCardsScore() const {
    int points = 0;
    for (const Card* c : getCardListByCardType(CardTypeMain)) {
        if (c->isJoker()) {
            points += c->point == CardPointBigJoker ? 3 : 2;
        } else {
            points += 1;
        }
    }
    for (const Pair& p : getPairListByCardType(CardTypeMain)) {
        if (p.first->isJoker()) {
            points += p.first->point == CardPointBigJoker ? 7 : 5;
        } else {
            points += 4;
        }
    }
    return points;
}

float AiPlayer::calScoreByCardTypeForMain(CardType suit) const {
    if (!isSuit(suit)) return 0.0f;
    float score = 0.0f;
    for (const Card* c : getCardListByCardType(suit)) {
        score += (c->point == CardPoint10 || c->point == CardPointKing) ? 1.0f : 0.5f;
    }
    for (const Pair& p : getPairListByCardType(suit)) {
        score += (p.first->point == CardPoint10 || p.first->point == CardPointKing) ? 3.0f : 2.0f;
    }
    return score;
}

float AiPlayer::getSocreSecondCard(CardType suit) const {
    if (!isSuit(suit)) return 0.0f;
    auto singleWeight = [](CardPoint point) {
        switch (point) {
            case CardPoint5:
            case CardPoint10:
            case CardPointJack:
            case CardPointQueen:
                return 0.5f;
            case CardPointKing:
                return 1.5f;
            case CardPointAce:
                return 2.5f;
            default:
                return 0.0f;
        }
    };
    auto pairWeight = [](CardPoint point) {
        switch (point) {
            case CardPoint5:
            case CardPoint10:
            case CardPointJack:
            case CardPointQueen:
                return 2.0f;
            case CardPointKing:
                return 4.0f;
            case CardPointAce:
                return 6.0f;
            default:
                return 1.0f;
        }
    };
    float score = 0.0f;
    for (const Card* c : getCardListByCardType(suit)) score += singleWeight(c->point);
    for (const Pair& p : getPairListByCardType(suit)) score += pairWeight(p.first->point);

    // Length: a void suit is worth as much as a long one (both ruff or run); six cards is the dead centre.
    const int n = getSizeByCardType(suit);
    if (n <= 0) {
        score += 6.0f;
    } else if (n >= 24) {
        score += 12.0f;
    } else {
        score += static_cast<float>(std::abs(n - 6)) / 2.0f;
    }
    return score;
}

bool AiPlayer::isCallMainNoMain() const {
    int strong = 0;
    int middling = 0;
    for (CardType suit : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond}) {
        const float score = getSocreSecondCard(suit);
        if (score >= 12.0f) {
            ++strong;
        } else if (score >= 8.0f) {
            ++middling;
        }
    }
    return strong >= 2 || middling >= 3;
}

void AiPlayer::getScoreSingleMap(std::map<Card*, float>& scores) {
    for (Card* c : getCardListByCardType(CardTypeMain)) {
        if (c->isJoker()) continue;
        scores[c] = calScoreByCardTypeForMain(c->suit);
    }
}

void AiPlayer::getScorePairMap(std::map<Pair*, float>& scores) {
    for (Pair& p : getPairListByCardType(CardTypeMain)) {
        if (p.first->isJoker()) continue;
        scores[&p] = calScoreByCardTypeForMain(p.first->suit);
    }
}

namespace {

// The candidates of getScoreSingleMap and getScorePairMap, held in place.
void scoreSingles(const AiPlayer& seat, ScoredSingles& scores) {
    for (Card* c : seat.getCardListByCardType(CardTypeMain)) {
        if (c->isJoker()) continue;
        scores.push_back(ScoredSingle{c, seat.calScoreByCardTypeForMain(c->suit)});
    }
}

void scorePairs(const AiPlayer& seat, ScoredPairs& scores) {
    for (const Pair& p : seat.getPairListByCardType(CardTypeMain)) {
        if (p.first->isJoker()) continue;
        Card* lower = std::min(p.first, p.second, std::less<Card*>());
        scores.push_back(ScoredPair{&p, lower, seat.calScoreByCardTypeForMain(p.first->suit)});
    }
}

}  // namespace

bool AiPlayer::isCallMain(CallMainKindE& what) {
    const int handSize = getCardSize();
    if (handSize < 13) return false;
    CallMainKind standing;
    if (getGameManager()->getCallMainKind(&standing)) return isCallMainHasCalled(&standing, handSize, what);
    return isCallMainNoCalled(handSize, what);
}

bool AiPlayer::isCallMainNoCalled(int handSize, CallMainKindE& what) {
    CallMainChoice choice;
    if (!judgeFirstCall(handSize, choice)) return false;
    putCallInForce(*getGameManager(), choice.suit, choice.point, getPlayerName(), choice.count);
    what = choice.what;
    return true;
}

bool AiPlayer::isCallMainHasCalled(CallMainKind* standing, int handSize, CallMainKindE& what) {
    CallMainChoice choice;
    if (!judgeOverCall(*standing, handSize, choice)) return false;
    if (choice.what == CallMainKindEDouble) {
        getGameManager()->setCallMainKindDouble();
    } else {
        putCallInForce(*getGameManager(), choice.suit, choice.point, getPlayerName(), choice.count);
    }
    what = choice.what;
    return true;
}

bool AiPlayer::judgeCallMain(const CallMainKind* standing, CallMainChoice& choice) {
    const int handSize = getCardSize();
    if (handSize < 13) return false;
    if (standing != nullptr) return judgeOverCall(*standing, handSize, choice);
    return judgeFirstCall(handSize, choice);
}

bool AiPlayer::judgeFirstCall(int handSize, CallMainChoice& choice) {
    const int mainPoints = getMainCardsScore();

    ScoredSingles singles;
    ScoredPairs pairs;
    scoreSingles(*this, singles);
    scorePairs(*this, pairs);
    CallCandidate best;
    pickBestSingle(singles, best);
    pickBestPair(pairs, best);

    if (best.card == nullptr || handSize <= 0) return false;
    if (!(callStrength(best.score, mainPoints, handSize) > 9.0f)) return false;
    // Enough cards to stand as trump: the suit itself plus the jokers and level cards.
    const int trumpCards = getSizeByCardType(best.card->suit) + getSizeByCardType(CardTypeJoker);
    if (trumpCards < 10) return false;

    choice = CallMainChoice{CallMainKindEFirst, best.card->suit, best.card->point, best.count};
    return true;
}

bool AiPlayer::judgeOverCall(const CallMainKind& standing, int handSize, CallMainChoice& choice) {
    const PlayerName me = getPlayerName();
    if (GameManager::isPartner(standing.caller, me)) return false;

    if (standing.caller == me) {
        // Our own single call: show the pair as soon as we hold it.
        if (standing.count != 1) return false;
        for (const Pair& p : getPairListByCardType(CardTypeMain)) {
            if (!p.first->isJoker() && p.first->suit == standing.callSuit) {
                choice = CallMainChoice{CallMainKindEDouble, standing.callSuit, standing.callPoint, 2};
                return true;
            }
        }
        return false;
    }

    // An opponent's call.
    const int mainPoints = getMainCardsScore();
    Random::seedFromClock();
    const int r = Random::rand() % 4;

    if (standing.count == 1) {
        ScoredPairs pairs;
        scorePairs(*this, pairs);
        CallCandidate best;
        pickBestPair(pairs, best);
        if (best.card != nullptr &&
            (r == 0 || (handSize > 0 && callStrength(best.score, mainPoints, handSize) > 9.0f))) {
            choice = CallMainChoice{CallMainKindEOver, best.card->suit, best.card->point, 2};
            return true;
        }
    }

    // A joker call cannot be outranked.
    if (standing.callSuit == CardTypeJoker) return false;

    for (const Pair& p : getPairListByCardType(CardTypeMain)) {
        if (!p.first->isJoker()) continue;
        if (r == 0 && isCallMainNoMain()) {
            choice = CallMainChoice{CallMainKindEOver, CardTypeJoker, p.first->point, 2};
            return true;
        }
    }
    return false;
}
