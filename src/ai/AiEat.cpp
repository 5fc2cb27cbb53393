// SPDX-License-Identifier: MIT
// Trying to take the trick: overtaking in the led suit, and ruffing a side-suit lead the seat cannot
// follow.
//
// The second and third seat overtake a single only with a card sure to stay on top, or else with their
// lowest beating card that is not a 10 or a king: a card that can still be beaten is not worth points.
// The last seat overtakes as cheaply as it can, and on a single it puts a score card on the trick when
// one beats. A trump lead with few points is not worth the low trumps or the trump 5, 10 or king, so it
// is overtaken only with the cards above the trump king. When nothing overtakes, the seat follows low.
//
// Ruffing: the declarer holds its trumps back when the bottom is worth defending and a ruff would leave
// it with less than a third of the trumps still out. The last seat ruffs a trick without points only
// with a trump score card, to bring the points home itself.
//
// A card of the led side suit never beats a trump: once the trick is ruffed, following in the suit
// cannot take it, whatever the two cards' points.
#include <algorithm>
#include <iterator>
#include <vector>

#include "ai/AiCards.h"
#include "ai/AiPlayer.h"
#include "rules/GameManager.h"
#include "rules/SuitAnalysis.h"

namespace {

using aicards::appendPair;
using aicards::isScoreRank;
using aicards::isTenOrKing;

// Below this share of the trumps still out the declarer keeps its trumps instead of ruffing.
constexpr double kDeclarerKeepRatio = 0.33;
// A trump lead worth at most this many points is overtaken only above the trump king.
constexpr int kFewPointsOnTrumpLead = 9;
// The bottom is worth defending from this many points on.
constexpr int kBottomWorthDefending = 10;

// The first (highest) card of the play that currently takes the trick, or null.
const Card* winningCard(const GameManager& gm) {
    const PlayCardSession& trick = gm.getPlayCardSession();
    if (trick.winner < PlayerNameHuman || trick.winner > PlayerNameLeft) return nullptr;
    const std::vector<Card*>& play = trick.plays[trick.winner];
    return play.empty() ? nullptr : play.front();
}

// Whether the card beats the winning card. Cards of different groups never beat each other here: a card
// of the led suit cannot take a trick that has been ruffed.
bool beats(const GameManager& gm, const Card* card, const Card* winning) {
    if (card == nullptr || winning == nullptr) return false;
    if (gm.getCardType(card) != gm.getCardType(winning)) return false;
    return gm.CompareCard(card, winning) == 1;
}

// The tractor answer: the first tractor holding at least leadCount / 2 pairs whose highest pair passes
// the test gives that many of its pairs, the lowest first.
template <class Test>
bool tractorOvertake(const TractorList& tractors, int leadCount, Test test, CardList& out) {
    if (leadCount < 4 || leadCount % 2 != 0) return false;
    const size_t wanted = static_cast<size_t>(leadCount / 2);
    for (const Tractor& tractor : tractors) {
        if (tractor.size() < wanted || !test(tractor.back())) continue;
        auto it = tractor.begin();
        for (size_t i = 0; i < wanted; ++i, ++it) appendPair(*it, out);
        return true;
    }
    return false;
}

// The tractor answer in the led suit: the first tractor long enough whose highest pair beats the winning
// card.
bool beatingTractor(const GameManager& gm, const TractorList& tractors, int leadCount, const Card* winning,
                    CardList& out) {
    return tractorOvertake(
        tractors, leadCount, [&](const Pair& highest) { return beats(gm, highest.first, winning); }, out);
}

// Appends the ruff when it is exactly `leadCount` cards, none twice; otherwise leaves `out` untouched.
bool appendRuff(const CardList& ruff, int leadCount, CardList& out) {
    if (static_cast<int>(ruff.size()) != leadCount) return false;
    for (auto it = ruff.begin(); it != ruff.end(); ++it) {
        if (*it == nullptr || std::find(ruff.begin(), it, *it) != it) return false;
    }
    out.insert(out.end(), ruff.begin(), ruff.end());
    return true;
}

// The declarer's restraint on a ruff of `leadCount` cards: false when, after it, the declarer would keep
// less than a third of the trumps still out (its own included).
bool keepsEnoughTrumps(int trumps, int outstanding, int leadCount) {
    const double ratio =
        static_cast<double>(trumps - leadCount) / static_cast<double>(outstanding - leadCount);
    return ratio >= kDeclarerKeepRatio;
}

}  // namespace

void AiPlayer::tryEatCardByTypeMax(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out) {
    FollowTactics tactics =
        followTactics<&AiPlayer::tryEatPlayCardsInSuitByMax, &AiPlayer::playNoScoreCardsInOtherSuit>();
    tactics.onVoid = [this](CardType suit, PlayKind kind, int count, CardList& cards) {
        if (suit != CardTypeMain && tryShootPlayCards(suit, kind, count, cards)) return;
        playNoScoreCardsInOtherSuit(suit, cards, count);
    };
    followLead(leadSuit, leadKind, leadCount, out, tactics);
}

void AiPlayer::tryEatCard(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out) {
    FollowTactics tactics =
        followTactics<&AiPlayer::tryEatPlayCardsInSuitNormal, &AiPlayer::playNoScoreCardsInOtherSuit>();
    tactics.onVoid = [this](CardType suit, PlayKind kind, int count, CardList& cards) {
        if (suit != CardTypeMain) {
            const bool points = getGameManager()->getPlayCardTotalScore() > 0;
            const bool ruffed =
                points ? tryShootPlayCards(suit, kind, count, cards) : tryShoot(suit, kind, count, cards);
            if (ruffed) return;
        }
        playNoScoreCardsInOtherSuit(suit, cards, count);
    };
    followLead(leadSuit, leadKind, leadCount, out, tactics);
}

void AiPlayer::tryEatPlayCardsInSuitByMax(CardType leadSuit, PlayKind leadKind, int leadCount,
                                          CardList& out) const {
    const GameManager& gm = *getGameManager();
    if (leadSuit == CardTypeMain && gm.getPlayCardTotalScore() <= kFewPointsOnTrumpLead) {
        if (!tryEatCardsInSuitForMain(leadKind, leadCount, out)) {
            playNoScoreCardsInSuit(CardTypeMain, leadKind, leadCount, out);
        }
        return;
    }

    SuitCardsMsgForPlay record;
    record.type = leadSuit;
    analyseSuitForPlay(&record);
    const Card* winning = winningCard(gm);
    // Beats the winning card and no single card still out can beat it.
    MaxCardTest isMax(*this);
    auto staysOnTop = [&](Card* card) { return beats(gm, card, winning) && isMax(card, 0); };

    switch (leadKind) {
        case PlayKindSingle: {
            Card* candidate = nullptr;
            if (!record.singleList.empty() && staysOnTop(record.singleList.back())) {
                candidate = record.singleList.back();
            } else if (!record.pairList.empty() && staysOnTop(record.pairList.back().first)) {
                candidate = record.pairList.back().first;
            } else if (!record.tractorList.empty() && !record.tractorList.back().empty() &&
                       staysOnTop(record.tractorList.back().back().first)) {
                candidate = record.tractorList.back().back().first;
            } else {
                // A card that can still be beaten is not worth a 10 or a king; a 5 may go.
                for (Card* card : record.singleList) {
                    if (!isTenOrKing(card) && beats(gm, card, winning)) {
                        candidate = card;
                        break;
                    }
                }
            }
            if (candidate != nullptr) {
                out.push_back(candidate);
                return;
            }
            break;
        }
        case PlayKindPair:
            if (!record.pairList.empty() && beats(gm, record.pairList.back().first, winning)) {
                appendPair(record.pairList.back(), out);
                return;
            }
            if (!record.tractorList.empty() && !record.tractorList.back().empty() &&
                beats(gm, record.tractorList.back().back().first, winning)) {
                appendPair(record.tractorList.back().back(), out);
                return;
            }
            break;
        case PlayKindTractor:
            if (beatingTractor(gm, record.tractorList, leadCount, winning, out)) return;
            break;
        default:
            break;
    }
    playNoScoreCardsInSuit(leadSuit, leadKind, leadCount, out);
}

bool AiPlayer::tryEatCardsInSuitForMain(PlayKind leadKind, int leadCount, CardList& out) const {
    const GameManager& gm = *getGameManager();
    SuitCardsMsgForPlay trumps;
    trumps.type = CardTypeMain;
    analyseSuitForPlay(&trumps);
    const Card* winning = winningCard(gm);

    switch (leadKind) {
        case PlayKindSingle: {
            // With a call in force only the cards above the called suit's king go on a trick with few
            // points (in a deal without trump suit the king of the jokers' suit stands for it).
            CallMainKind call;
            const bool called = gm.getCallMainKind(&call);
            const Card king{call.callSuit, CardPointKing};
            for (Card* card : trumps.singleList) {
                if (!beats(gm, card, winning)) continue;
                if (called && gm.CompareCard(card, &king) != 1) continue;
                out.push_back(card);
                return true;
            }
            return false;
        }
        case PlayKindPair:
            for (const Pair& pair : trumps.pairList) {
                if (beats(gm, pair.first, winning)) {
                    appendPair(pair, out);
                    return true;
                }
            }
            return false;
        case PlayKindTractor:
            return tractorOvertake(
                trumps.tractorList, leadCount,
                [&](const Pair& highest) {
                    return !highest.first->isJoker() && beats(gm, highest.first, winning);
                },
                out);
        default:
            return false;
    }
}

void AiPlayer::tryEatPlayCardsInSuitNormal(CardType leadSuit, PlayKind leadKind, int leadCount,
                                           CardList& out) const {
    const GameManager& gm = *getGameManager();
    SuitCardsMsgForPlay record;
    record.type = leadSuit;
    analyseSuitForPlay(&record);
    const Card* winning = winningCard(gm);

    switch (leadKind) {
        case PlayKindSingle: {
            // A score card that beats first: the last seat brings the points home itself.
            for (Card* card : record.singleList) {
                if (isScoreRank(card) && beats(gm, card, winning)) {
                    out.push_back(card);
                    return;
                }
            }
            for (Card* card : record.singleList) {
                if (beats(gm, card, winning)) {
                    out.push_back(card);
                    return;
                }
            }
            for (const Pair& pair : record.pairList) {
                if (beats(gm, pair.first, winning)) {
                    out.push_back(pair.first);
                    return;
                }
            }
            for (const Tractor& tractor : record.tractorList) {
                if (!tractor.empty() && beats(gm, tractor.back().first, winning)) {
                    out.push_back(tractor.back().first);
                    return;
                }
            }
            break;
        }
        case PlayKindPair: {
            for (const Pair& pair : record.pairList) {
                if (beats(gm, pair.first, winning)) {
                    appendPair(pair, out);
                    return;
                }
            }
            // Then a pair out of a tractor: a score pair that beats first, else any that beats.
            auto tractorPair = [&](bool scoreOnly) {
                for (const Tractor& tractor : record.tractorList) {
                    for (const Pair& pair : tractor) {
                        if ((!scoreOnly || isScoreRank(pair.first)) && beats(gm, pair.first, winning)) {
                            appendPair(pair, out);
                            return true;
                        }
                    }
                }
                return false;
            };
            if (tractorPair(true) || tractorPair(false)) return;
            break;
        }
        case PlayKindTractor:
            if (beatingTractor(gm, record.tractorList, leadCount, winning, out)) return;
            break;
        default:
            break;
    }
    playNoScoreCardsInSuit(leadSuit, leadKind, leadCount, out);
}

bool AiPlayer::tryShootPlayCards(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out) {
    const GameManager& gm = *getGameManager();
    SuitCardsMsgForPlay trumps;
    trumps.type = CardTypeMain;
    analyseSuitForPlay(&trumps);
    const int held = trumps.cardSize;

    if (isDeclarer() && held < getCardSize()) {
        if (held == 0 || leadCount >= held) return false;
        if (gm.getScoreInBottom() >= kBottomWorthDefending) {
            const int outstanding = gm.getNoPlayMainSize(true);
            if (outstanding == leadCount) return false;
            if (leadCount >= 2 && !keepsEnoughTrumps(held, outstanding, leadCount)) return false;
        }
    }

    CardList ruff;
    switch (leadKind) {
        case PlayKindSingle: {
            Card* card = getShootCardForSingle(trumps, leadSuit);
            if (card == nullptr) return false;
            ruff.push_back(card);
            break;
        }
        case PlayKindPair: {
            Pair pair;
            if (!getShootCardsForPair(trumps, &pair) || pair.first == nullptr || pair.second == nullptr) {
                return false;
            }
            appendPair(pair, ruff);
            break;
        }
        case PlayKindTractor:
            // Any trump tractor takes a side-suit tractor.
            if (!tractorOvertake(
                    trumps.tractorList, leadCount, [](const Pair&) { return true; }, ruff)) {
                return false;
            }
            break;
        case PlayKindDump: {
            const PlayCardSession& trick = gm.getPlayCardSession();
            if (trick.leader < PlayerNameHuman || trick.leader > PlayerNameLeft) return false;
            const std::vector<Card*>& led = trick.plays[trick.leader];
            CardList leadCards(led.begin(), led.end());
            std::vector<Card*> cards;
            if (!getShootCardsForDump(trumps, leadCards, cards)) return false;
            ruff.assign(cards.begin(), cards.end());
            break;
        }
        default:
            return false;
    }
    return appendRuff(ruff, leadCount, out);
}

bool AiPlayer::tryShoot(CardType /*leadSuit*/, PlayKind leadKind, int leadCount, CardList& out) {
    if (leadCount > 1) return false;
    const GameManager& gm = *getGameManager();
    if (isDeclarer()) {
        // Held back even when the hand is all trumps.
        const int held = getSizeByCardType(CardTypeMain);
        if (held == 0 || held <= leadCount) return false;
        if (leadKind != PlayKindSingle) return false;
        if (gm.getScoreInBottom() >= kBottomWorthDefending) {
            const int outstanding = gm.getNoPlayMainSize(true);
            if (outstanding == leadCount) return false;
            if (!keepsEnoughTrumps(held, outstanding, leadCount)) return false;
        }
    } else if (leadKind != PlayKindSingle) {
        return false;
    }

    Card* card = getScoreCardInMain();
    if (card == nullptr) return false;
    out.push_back(card);
    return true;
}

Card* AiPlayer::getScoreCardInMain() const {
    SuitCardsMsgForPlay trumps;
    trumps.type = CardTypeMain;
    analyseSuitForPlay(&trumps);
    const GameManager& gm = *getGameManager();
    // A trump 10, else a king, else a 5, held as a single; the highest of the rank, unless it is a level
    // card.
    for (int slot : aicards::kScoreOrder) {
        auto it = aicards::trumpScoreSingle(gm, trumps.singleList, slot);
        if (it != trumps.singleList.end()) return *it;
    }
    return nullptr;
}
