// SPDX-License-Identifier: MIT
// Burying the bottom when a computer seat is the declarer.
//
// The seat never buries the tops of a side suit (judged by the two bars of the buryable scan), side
// pairs of 10 or higher, or tractors. It prefers to empty short or pointless side suits, buries score
// cards first with strong trumps and last with weak ones, and turns to its trump singles only when the
// side suits cannot fill the eight places.
#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "ai/AiCards.h"
#include "ai/AiPlayer.h"
#include "rules/Deal.h"
#include "rules/GameManager.h"
#include "rules/SuitAnalysis.h"

namespace {

constexpr std::size_t kPressSize = 8;

using aicards::isSuit;

bool isFull(const CardList& press) { return press.size() >= kPressSize; }

std::size_t placesLeft(const CardList& press) { return isFull(press) ? 0 : kPressSize - press.size(); }

bool isScorePoint(CardPoint point) {
    return point == CardPoint5 || point == CardPoint10 || point == CardPointKing;
}

bool isFiveOrTen(CardPoint point) { return point == CardPoint5 || point == CardPoint10; }

std::size_t buryableSize(const AiPlayer::CardMsg& msg) {
    return msg.unmaxSingleList.size() + 2 * msg.unmaxPairList.size();
}

bool contains(const CardList& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// Buries the singles that pass `take`, lowest first, taking them out of the list.
template <class Pred>
void takeSingles(CardList& press, CardList& singles, Pred take) {
    for (auto it = singles.begin(); it != singles.end() && !isFull(press);) {
        if (take((*it)->point)) {
            press.push_back(*it);
            it = singles.erase(it);
        } else {
            ++it;
        }
    }
}

// Buries the pairs that pass `take`, lowest first, first card then second, taking them out of the list.
// The last pair may be split when only one place is left.
template <class Pred>
void takePairs(CardList& press, PairList& pairs, Pred take) {
    for (auto it = pairs.begin(); it != pairs.end() && !isFull(press);) {
        if (take(it->first->point)) {
            press.push_back(it->first);
            if (!isFull(press)) press.push_back(it->second);
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
}

bool anyPoint(CardPoint) { return true; }
bool notScorePoint(CardPoint point) { return !isScorePoint(point); }

// A few suits in an order of their own, kept on the stack: there are four side suits at most (a longer
// list, which no hand gives, is kept on the heap).
class SuitOrder {
  public:
    // The suits in a stable order of `key`, lowest first: a suit moves in front only of those with a
    // higher key, so suits of equal key keep the order given.
    template <class Key>
    SuitOrder(std::span<const int> suits, Key key) {
        if (suits.size() > kOnStack) {
            heap_.assign(suits.begin(), suits.end());
            std::stable_sort(heap_.begin(), heap_.end(), [&key](int a, int b) { return key(a) < key(b); });
            return;
        }
        for (int suit : suits) {
            std::size_t at = stack_.size();
            while (at > 0 && key(suit) < key(stack_[at - 1])) --at;
            stack_.insert(at, suit);
        }
    }
    const int* begin() const { return heap_.empty() ? stack_.begin() : heap_.data(); }
    const int* end() const { return heap_.empty() ? stack_.end() : heap_.data() + heap_.size(); }

  private:
    static constexpr std::size_t kOnStack = 4;
    FixedList<int, kOnStack> stack_;
    std::vector<int> heap_;
};

// The side suits other than the trump suit that still have something to bury, fewest points first
// (suits of equal points keep the order 0..3).
SuitOrder suitsWithBuryable(CardType trump, const AiPlayer::CardMsg* msgs) {
    FixedList<int, 4> suits;
    for (int s = CardTypeDiamond; s <= CardTypeSpade; ++s) {
        if (s == trump) continue;
        if (buryableSize(msgs[s]) > 0) suits.push_back(s);
    }
    return SuitOrder(suits.view(), [msgs](int suit) { return msgs[suit].score; });
}

}  // namespace

void AiPlayer::getUnmaxCard(CardType suit, CardList& singles, PairList& pairs) {
    // How many of each rank the seat holds in the suit: 0, 1 (a single) or 2 (a pair).
    int held[CardPointAce + 1] = {};
    for (const Card* c : getCardListByCardType(suit)) held[c->point] = 1;
    for (const Pair& p : getPairListByCardType(suit)) held[p.first->point] = 2;

    // From the ace down: the pair bar drops for every rank held as a pair until the first rank that is
    // not, the single bar for every rank held until the first rank that is missing. The level rank is
    // trump and not part of the suit, so it lowers both bars.
    const int level = getGameManager()->getMainPoint();
    int singleBar = CardPointAce;
    int pairBar = CardPointAce;
    bool pairRun = true;
    for (int rank = CardPointAce; rank >= CardPoint2; --rank) {
        if (rank == level) {
            --singleBar;
            --pairBar;
            continue;
        }
        if (pairRun && held[rank] == 2) {
            --pairBar;
        } else {
            pairRun = false;
        }
        if (held[rank] == 0) break;
        --singleBar;
    }

    SuitCardsMsgForPlay msg;
    msg.type = suit;
    analyseSuitForPlay(&msg);
    for (Card* c : msg.singleList) {
        if (c->point >= pairBar) break;
        singles.push_back(c);
    }
    for (const Pair& p : msg.pairList) {
        if (p.first->point >= singleBar || p.first->point > CardPoint9) break;
        pairs.push_back(p);
    }
}

void AiPlayer::getCardMsgByCardType(CardMsg* msg) {
    getUnmaxCard(msg->type, msg->unmaxSingleList, msg->unmaxPairList);
    msg->score = 0;
    for (const Card* c : getCardListByCardType(msg->type)) msg->score += getCardScore(c);
    for (const Pair& p : getPairListByCardType(msg->type)) msg->score += 2 * getCardScore(p.first);
    msg->cardSize = getSizeByCardType(msg->type);
}

void AiPlayer::pressScoreCard(CardList& press, CardList& singles, PairList& pairs) {
    if (isFull(press)) return;
    takeSingles(press, singles, isFiveOrTen);
    if (isFull(press)) return;
    // A pair of fives is never split: with one place left the score cards of this suit are done.
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (!isFiveOrTen(it->first->point)) {
            ++it;
            continue;
        }
        if (placesLeft(press) < 2) return;
        press.push_back(it->first);
        press.push_back(it->second);
        it = pairs.erase(it);
        if (isFull(press)) return;
    }
    takeSingles(press, singles, [](CardPoint point) { return point == CardPointKing; });
}

void AiPlayer::pressCardWhenOne(int suit, CardType /*trump*/, CardMsg* msgs, CardList& press) {
    CardMsg& msg = msgs[suit];
    takeSingles(press, msg.unmaxSingleList, anyPoint);
    takePairs(press, msg.unmaxPairList, anyPoint);
}

void AiPlayer::pressCardWhenTwo(std::span<const int> suits, CardType trump, CardMsg* msgs, CardList& press) {
    if (isFull(press)) return;
    const SuitOrder order(suits, [msgs](int suit) { return msgs[suit].score; });
    for (int suit : order) {
        if (buryableSize(msgs[suit]) <= placesLeft(press)) {
            pressCardWhenOne(suit, trump, msgs, press);
            if (isFull(press)) return;
            continue;
        }
        // Too many to empty the suit: fill up from its lowest cards, which stay listed.
        for (Card* c : msgs[suit].unmaxSingleList) {
            if (isFull(press)) return;
            press.push_back(c);
        }
        for (const Pair& p : msgs[suit].unmaxPairList) {
            if (isFull(press)) return;
            press.push_back(p.first);
            if (isFull(press)) return;
            press.push_back(p.second);
        }
        if (isFull(press)) return;
    }
}

void AiPlayer::pressCardWhenCannotOver(CardType trump, CardMsg* msgs, CardList& press) {
    if (isFull(press)) return;
    for (int suit : suitsWithBuryable(trump, msgs)) {
        takeSingles(press, msgs[suit].unmaxSingleList, anyPoint);
        takePairs(press, msgs[suit].unmaxPairList, anyPoint);
        if (isFull(press)) return;
    }
}

void AiPlayer::pressCardNoScore(CardType trump, CardMsg* msgs, CardList& press) {
    const SuitOrder suits = suitsWithBuryable(trump, msgs);
    for (int suit : suits) {
        takeSingles(press, msgs[suit].unmaxSingleList, notScorePoint);
        takePairs(press, msgs[suit].unmaxPairList, notScorePoint);
    }
    for (int suit : suits) takeSingles(press, msgs[suit].unmaxSingleList, anyPoint);
    for (int suit : suits) takePairs(press, msgs[suit].unmaxPairList, isFiveOrTen);
}

void AiPlayer::pressCardWhenNoMain(std::span<const int> suits, CardList& press, CardMsg* msgs,
                                   bool avoidScore) {
    const SuitOrder order(suits, [msgs](int suit) { return msgs[suit].cardSize; });
    for (int suit : order) {
        takeSingles(press, msgs[suit].unmaxSingleList, avoidScore ? notScorePoint : anyPoint);
    }
    for (int suit : order) {
        takePairs(press, msgs[suit].unmaxPairList, avoidScore ? notScorePoint : anyPoint);
    }
    for (int suit : order) takeSingles(press, msgs[suit].unmaxSingleList, anyPoint);
    for (int suit : order) takePairs(press, msgs[suit].unmaxPairList, anyPoint);
}

void AiPlayer::pressCardInMain(CardList& press) {
    // Trump singles, lowest first: the trump suit's from the bottom up, then the level cards, then the
    // jokers. Trump pairs stay.
    CardList trumps = getCardListByCardType(CardTypeMain);
    const CardType called = getGameManager()->getCallSuit();
    if (isSuit(called)) {
        const CardList& suitSingles = getCardListByCardType(called);
        trumps.insert(trumps.end(), suitSingles.begin(), suitSingles.end());
    }
    for (auto it = trumps.rbegin(); it != trumps.rend() && !isFull(press); ++it) {
        if (!contains(press, *it)) press.push_back(*it);
    }
}

void AiPlayer::pressCardFillUp(CardList& press) {
    // Only a hand of tops, high pairs and tractors gets here. Complete the eight with the lowest cards
    // left: trump pairs first (the trump suit's from the bottom up, then level pairs, then jokers), then
    // the side suits' remaining cards, lowest rank first.
    std::vector<Card*> order;
    const CardType called = getGameManager()->getCallSuit();
    auto addPairsLowestFirst = [&order](const PairList& pairs) {
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
            order.push_back(it->first);
            order.push_back(it->second);
        }
    };
    if (isSuit(called)) addPairsLowestFirst(getPairListByCardType(called));
    addPairsLowestFirst(getPairListByCardType(CardTypeMain));

    std::vector<Card*> side;
    for (int s = CardTypeDiamond; s <= CardTypeSpade; ++s) {
        const CardType suit = static_cast<CardType>(s);
        if (suit == called) continue;
        for (Card* c : getCardListByCardType(suit)) side.push_back(c);
        for (const Pair& p : getPairListByCardType(suit)) {
            side.push_back(p.first);
            side.push_back(p.second);
        }
    }
    std::stable_sort(side.begin(), side.end(),
                     [](const Card* a, const Card* b) { return a->point < b->point; });
    order.insert(order.end(), side.begin(), side.end());

    for (Card* c : order) {
        if (isFull(press)) return;
        if (!contains(press, c)) press.push_back(c);
    }
}

void AiPlayer::pressCard() {
    GameManager* gm = getGameManager();
    const int mainPoints = getMainCardsScore();

    CardMsg msgs[4];
    for (int s = CardTypeDiamond; s <= CardTypeSpade; ++s) {
        msgs[s].type = static_cast<CardType>(s);
        getCardMsgByCardType(&msgs[s]);
    }

    CallMainKind standing;
    const bool called = gm->getCallMainKind(&standing);
    CardList press;

    if (!called || !isSuit(standing.callSuit)) {
        // No trump suit: keep the score cards back unless the jokers and level cards are strong.
        constexpr int suits[] = {CardTypeDiamond, CardTypeClub, CardTypeHeart, CardTypeSpade};
        const bool avoidScore = !(mainPoints > 6 && getSizeByCardType(CardTypeJoker) >= 5);
        pressCardWhenNoMain(suits, press, msgs, avoidScore);
    } else {
        const CardType trump = standing.callSuit;
        const float strength = calScoreByCardTypeForMain(trump) + static_cast<float>(mainPoints);
        const int trumpCount = getSizeByCardType(CardTypeJoker) + getSizeByCardType(trump);

        bool chooseSuits = true;
        FixedList<int, 4> candidates;
        if (strength > 13.0f && trumpCount >= 12) {
            // Strong trumps: the score cards go first, the defenders will not get at the bottom.
            for (int s = CardTypeDiamond; s <= CardTypeSpade; ++s) {
                if (s == trump) continue;
                pressScoreCard(press, msgs[s].unmaxSingleList, msgs[s].unmaxPairList);
            }
            if (isFull(press)) {
                chooseSuits = false;
            } else {
                for (int s = CardTypeDiamond; s <= CardTypeSpade; ++s) {
                    if (s != trump && buryableSize(msgs[s]) <= placesLeft(press)) candidates.push_back(s);
                }
            }
        } else if (strength > 10.0f && trumpCount >= 11) {
            for (int s = CardTypeDiamond; s <= CardTypeSpade; ++s) {
                if (s != trump && buryableSize(msgs[s]) <= kPressSize) candidates.push_back(s);
            }
        } else {
            pressCardNoScore(trump, msgs, press);
            chooseSuits = false;
        }

        if (chooseSuits) {
            if (candidates.size() == 1) {
                pressCardWhenOne(candidates.front(), trump, msgs, press);
            } else if (candidates.size() >= 2) {
                pressCardWhenTwo(candidates.view(), trump, msgs, press);
            }
            pressCardWhenCannotOver(trump, msgs, press);
        }
    }

    if (!isFull(press)) pressCardInMain(press);
    if (!isFull(press)) pressCardFillUp(press);

    // Highest first in display order, as every list of cards handed on.
    CardList ordered;
    for (Card* c : press) {
        auto at = std::find_if(ordered.begin(), ordered.end(),
                               [gm, c](const Card* other) { return gm->CompareCardWithOtherSuit(c, other); });
        ordered.insert(at, c);
    }
    if (deletePlayCards(ordered)) gm->setPressCard(ordered);
}
