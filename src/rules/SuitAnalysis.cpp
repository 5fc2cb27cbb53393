// SPDX-License-Identifier: MIT
// The seat's picture of one suit for play: singles, pairs and tractors, which of them are the highest
// still out, and whether a partner's standing play is safe from the seats still to play.
#include "rules/SuitAnalysis.h"

#include <algorithm>

#include "rules/Deal.h"
#include "rules/GameManager.h"
#include "rules/Player.h"
#include "rules/Random.h"

namespace {

bool isSideSuit(CardType type) { return type >= CardTypeDiamond && type <= CardTypeSpade; }

const Card* firstCardOf(const Card* card) { return card; }
const Card* firstCardOf(const Pair& pair) { return pair.first; }

// Appends a hand list read from its back, which turns its highest-first order into lowest first.
template <class T>
void appendLowestFirst(const PooledList<T>& handList, PooledList<T>& out) {
    out.insert(out.end(), handList.rbegin(), handList.rend());
}

// The trump block's list read from its back: level cards, then small jokers, then big jokers. The hand
// keeps its level cards by suit, spades first, so read back they come diamonds first whatever was called;
// the called suit's level cards are moved behind the other level cards, because they rank above them and
// the tractor search needs an other-level pair just before the called-level pair to chain them.
template <class T>
void appendTrumpBlockLowestFirst(const PooledList<T>& handList, PooledList<T>& out, CardType called) {
    // The held-back cards wait in lists of their own, whose nodes are then moved over.
    PooledList<T> calledLevel;
    PooledList<T> jokers;
    for (auto it = handList.rbegin(); it != handList.rend(); ++it) {
        const Card* card = firstCardOf(*it);
        if (card->isJoker()) {
            jokers.push_back(*it);
        } else if (isSuitCall(called) && card->suit == called) {
            calledLevel.push_back(*it);
        } else {
            out.push_back(*it);
        }
    }
    out.splice(out.end(), calledLevel);
    out.splice(out.end(), jokers);
}

}  // namespace

namespace {

// Appends a hand list read from its back (lowest first).
void gatherLowestFirst(const CardList& handList, SuitShapes& shapes) {
    for (auto it = handList.rbegin(); it != handList.rend(); ++it) shapes.addSingle(*it);
}
void gatherLowestFirst(const PairList& handList, SuitShapes& shapes) {
    for (auto it = handList.rbegin(); it != handList.rend(); ++it) shapes.addPair(*it);
}

// The trump block's list read from its back as appendTrumpBlockLowestFirst orders it: the other level
// cards, then the called suit's level cards, then the jokers, each in the order read.
template <class T, class Add>
void gatherTrumpBlockLowestFirst(const PooledList<T>& handList, CardType called, Add add) {
    // One walk; the called level cards and the jokers wait on the stack.
    constexpr std::size_t kMaxHeld = kCardCount;
    std::array<const T*, kMaxHeld> calledLevel;
    std::array<const T*, kMaxHeld> jokers;
    std::size_t calledCount = 0;
    std::size_t jokerCount = 0;
    for (auto it = handList.rbegin(); it != handList.rend(); ++it) {
        const Card* card = firstCardOf(*it);
        if (card->isJoker()) {
            jokers[jokerCount++] = &*it;
        } else if (isSuitCall(called) && card->suit == called) {
            calledLevel[calledCount++] = &*it;
        } else {
            add(*it);
        }
    }
    for (std::size_t i = 0; i < calledCount; ++i) add(*calledLevel[i]);
    for (std::size_t i = 0; i < jokerCount; ++i) add(*jokers[i]);
}

}  // namespace

bool Player::gatherSuitForPlay(CardType type, SuitShapes& shapes) const {
    const GameManager* gm = getGameManager();
    const CardType called = gm->getCallSuit();
    CardType copied = CardTypeNone;
    if (isSideSuit(type)) {
        copied = type;
    } else if (type == CardTypeMain) {
        if (isSuitCall(called)) copied = called;
    } else {
        return false;
    }
    shapes.cardSize = suitSizeForPlay(type);
    if (copied != CardTypeNone) {
        const HandBlock& block = blocks_[getBlockIndex(copied)];
        gatherLowestFirst(block.singleList, shapes);
        gatherLowestFirst(block.pairList, shapes);
    }
    if (type == CardTypeMain) {
        const HandBlock& block = blocks_[kTrumpBlock];
        gatherTrumpBlockLowestFirst(block.singleList, called,
                                    [&shapes](Card* card) { shapes.addSingle(card); });
        gatherTrumpBlockLowestFirst(block.pairList, called,
                                    [&shapes](const Pair& pair) { shapes.addPair(pair); });
    }
    // GameManager::getTractor's chaining: a pair that continues the one before it joins that pair's
    // tractor, or starts one with it. The pairs of a suit differ in suit or point, so the tractor holding
    // the pair before is the one it was put in.
    for (int i = 0; i < shapes.pairCount; ++i) shapes.tractorOf[i] = -1;
    for (int q = 1; q < shapes.pairCount; ++q) {
        if (!gm->isTractorSuccessor(*shapes.pairs[0], *shapes.pairs[q - 1], *shapes.pairs[q])) continue;
        if (shapes.tractorOf[q - 1] < 0) {
            const int t = shapes.tractorCount++;
            shapes.tractorOf[q - 1] = t;
            shapes.tractorStart[t] = q - 1;
            shapes.tractorLength[t] = 1;
        }
        shapes.tractorOf[q] = shapes.tractorOf[q - 1];
        ++shapes.tractorLength[shapes.tractorOf[q]];
    }
    return true;
}

bool Player::isDeclarer() const { return name_ == getGameManager()->getMainName(); }

namespace {

// Appends the pairs of tractor `t` in chain order, lowest first.
void appendTractor(const SuitShapes& shapes, int t, Tractor& tractor) {
    shapes.forEachTractorPair(t, [&tractor](const Pair& pair) { tractor.push_back(pair); });
}

}  // namespace

void Player::analyseSuitForPlay(SuitCardsMsgForPlay* msg) const {
    if (msg == nullptr) return;
    if (msg->singleList.empty() && msg->pairList.empty() && msg->tractorList.empty()) {
        // A fresh record is filled straight from the hand, each list node made once where it ends up.
        SuitShapes shapes;
        if (!gatherSuitForPlay(msg->type, shapes)) {
            msg->cardSize = 0;  // not a suit that can be analysed
            return;
        }
        msg->cardSize = shapes.cardSize;
        for (int i = 0; i < shapes.singleCount; ++i) msg->singleList.push_back(shapes.singles[i]);
        for (int i = 0; i < shapes.pairCount; ++i) {
            if (shapes.tractorOf[i] < 0) msg->pairList.push_back(*shapes.pairs[i]);
        }
        for (int t = 0; t < shapes.tractorCount; ++t)
            appendTractor(shapes, t, msg->tractorList.emplace_back());
        return;
    }
    // A record that already holds lists gets the suit's lists added, its tractors sought over them all.
    const GameManager* gm = getGameManager();
    CallMainKind call;
    const CardType called = gm->getCallMainKind(&call) ? call.callSuit : CardTypeNone;
    const CardType type = msg->type;

    // The block whose ordinary cards are copied: the suit itself, or for trump the called suit.
    CardType copied = CardTypeNone;
    if (isSideSuit(type)) {
        copied = type;
        msg->cardSize = getBlockSize(getBlockIndex(type));
    } else if (type == CardTypeMain) {
        msg->cardSize = getBlockSize(kTrumpBlock);
        if (isSuitCall(called)) {
            copied = called;
            msg->cardSize += getBlockSize(getBlockIndex(called));
        }
    } else {
        msg->cardSize = 0;  // not a suit that can be analysed
        return;
    }

    if (copied != CardTypeNone) {
        const HandBlock& block = blocks_[getBlockIndex(copied)];
        appendLowestFirst(block.singleList, msg->singleList);
        appendLowestFirst(block.pairList, msg->pairList);
    }
    if (type == CardTypeMain) {
        const HandBlock& block = blocks_[kTrumpBlock];
        appendTrumpBlockLowestFirst(block.singleList, msg->singleList, called);
        appendTrumpBlockLowestFirst(block.pairList, msg->pairList, called);
    }

    if (msg->pairList.size() >= 2) {
        gm->getTractor(msg->tractorList, msg->pairList);
        const TractorList& tractors = msg->tractorList;
        // The pairs the tractors took leave the pair list (none when there is no tractor).
        if (!tractors.empty())
            msg->pairList.remove_if([&tractors](const Pair& p) {
                return std::any_of(tractors.begin(), tractors.end(), [&p](const Tractor& t) {
                    return std::find(t.begin(), t.end(), p) != t.end();
                });
            });
    }
}

int Player::suitSizeForPlay(CardType type) const {
    if (isSideSuit(type)) return getBlockSize(getBlockIndex(type));
    if (type != CardTypeMain) return 0;
    const CardType called = getGameManager()->getCallSuit();
    int size = getBlockSize(kTrumpBlock);
    if (isSuitCall(called)) size += getBlockSize(getBlockIndex(called));
    return size;
}

void Player::analyseSuitForPlayC(SuitCardsMsgForPlayC* msg) const {
    if (msg == nullptr) return;
    MaxCardTest isMax(*this);
    analyseSuitForPlayC(msg, isMax);
}

void Player::splitSuitForPlay(CardType type, MaxCardTest& isMax, SuitShapes& shapes) const {
    shapes.type = type;
    if (!gatherSuitForPlay(type, shapes)) {
        shapes.cardSize = 0;
        return;
    }
    const CardType called = getGameManager()->getCallSuit();
    if (isSideSuit(type) && !(isSuitCall(called) && type == called)) {
        // In a side suit that is not trump a card is the highest still out when every higher point is
        // accounted for, so a card below one that is not is not either: the test is asked from the top
        // down only until it first says no. Singles differ in point, and so do the loose pairs.
        bool max = true;
        for (int i = shapes.singleCount - 1; i >= 0; --i) {
            if (max) max = isMax(shapes.singles[i], 0);
            shapes.singleMax[i] = max;
        }
        max = true;
        for (int i = shapes.pairCount - 1; i >= 0; --i) {
            if (!shapes.isLoosePair(i)) {
                shapes.pairMax[i] = false;
                continue;
            }
            if (max) max = isMax(shapes.pairs[i]->first, 1);
            shapes.pairMax[i] = max;
        }
    } else {
        for (int i = 0; i < shapes.singleCount; ++i) shapes.singleMax[i] = isMax(shapes.singles[i], 0);
        for (int i = 0; i < shapes.pairCount; ++i) {
            shapes.pairMax[i] = shapes.isLoosePair(i) && isMax(shapes.pairs[i]->first, 1);
        }
    }
    for (int t = 0; t < shapes.tractorCount; ++t) {
        const Pair& top = *shapes.pairs[shapes.tractorStart[t] + shapes.tractorLength[t] - 1];
        shapes.tractorMax[t] = isMax.tractor(top.first, shapes.tractorLength[t], type);
    }
}

void Player::analyseSuitForPlayC(SuitCardsMsgForPlayC* msg, MaxCardTest& isMax) const {
    if (msg == nullptr) return;
    // The split of the record analyseSuitForPlay makes, each part to the back of its list in the record's
    // order, as getMaxSignalCards, getMaxPairs and getMaxTractors split it.
    SuitShapes shapes;
    splitSuitForPlay(msg->type, isMax, shapes);
    msg->cardSize = shapes.cardSize;
    for (bool max : {true, false}) {
        CardList& singles = max ? msg->maxSingleList : msg->otherSingleList;
        shapes.forEachSingle(max, [&singles](Card* card) { singles.push_back(card); });
        PairList& pairs = max ? msg->maxPairList : msg->otherPairList;
        shapes.forEachPair(max, [&pairs](const Pair& pair) { pairs.push_back(pair); });
        TractorList& tractors = max ? msg->maxTractorList : msg->otherTractorList;
        shapes.forEachTractor(max, [&](int t) { appendTractor(shapes, t, tractors.emplace_back()); });
    }
}

void Player::getMaxSignalCards(const CardList& singles, SuitCardsMsgForPlayC* msg) const {
    for (Card* card : singles) {
        (getIsMaxCard(card, 0) ? msg->maxSingleList : msg->otherSingleList).push_back(card);
    }
}

void Player::getMaxPairs(const PairList& pairs, SuitCardsMsgForPlayC* msg) const {
    for (const Pair& pair : pairs) {
        (getIsMaxCard(pair.first, 1) ? msg->maxPairList : msg->otherPairList).push_back(pair);
    }
}

void Player::getMaxTractors(const TractorList& tractors, SuitCardsMsgForPlayC* msg) const {
    MaxCardTest isMax(*this);
    for (const Tractor& tractor : tractors) {
        (isMax.tractor(tractor, msg->type) ? msg->maxTractorList : msg->otherTractorList).push_back(tractor);
    }
}

bool Player::getIsMaxCard(const Card* card, int asPair) const {
    if (card == nullptr) return false;
    const GameManager* gm = getGameManager();
    const bool pair = asPair != 0;
    const HandBlock& trump = blocks_[kTrumpBlock];
    if (card->isJoker() || gm->isLevelCard(card)) {
        return gm->getCardIsMaxIsMain(card, trump.singleList, trump.pairList, pair, isDeclarer());
    }
    const HandBlock& suit = blocks_[getBlockIndex(card->suit)];
    const CardType called = gm->getCallSuit();
    if (isSuitCall(called) && card->suit == called) {
        return gm->getCardIsMaxHM(card, suit.singleList, suit.pairList, trump.singleList, trump.pairList,
                                  pair, isDeclarer());
    }
    return gm->getCardIsMaxNoMain(card, suit.singleList, suit.pairList, pair, name_);
}

bool Player::getIsMax(PlayKind kind, const CardList& cards) const {
    if (cards.empty()) return false;  // nothing stands, so nothing is safe
    const GameManager* gm = getGameManager();
    Card* first = cards.front();
    switch (kind) {
        case PlayKindSingle:
            if (gm->getCardType(first) != CardTypeMain && !gm->getIsMaxInAllNextPlayer(name_, first->suit)) {
                return false;
            }
            return getIsMaxCard(first, 0);
        case PlayKindPair:
            return getIsMaxInAllSuit(first, 1);
        case PlayKindDump:
            return getIsMaxCardDump(cards);
        default:
            return true;
    }
}

bool Player::getIsMaxInAllSuit(const Card* card, int asPair) const {
    if (card == nullptr) return false;
    const GameManager* gm = getGameManager();
    if (gm->getCardType(card) == CardTypeMain) return getIsMaxCard(card, asPair);
    if (gm->getIsMaxInAllNextPlayer(name_, card->suit)) return getIsMaxCard(card, asPair);
    if (asPair == 0) return false;
    // An opponent may ruff; a pair still stands a chance, taken two times in six.
    Random::seedFromClock();
    if (Random::rand() % 6 < 4) return false;
    return getIsMaxCard(card, asPair);
}

bool Player::getIsMaxCardDump(const CardList& cards) const {
    if (cards.empty()) return false;
    const GameManager* gm = getGameManager();
    if (gm->getPlayCardSession().leadType == CardTypeMain) return true;

    CardList singles;
    PairList pairs;
    TractorList tractors;
    gm->analyzePlayCards(cards, singles, pairs, tractors);

    // How many trumps each other seat holds on average.
    const int inGame = isSuitCall(gm->getCallSuit()) ? 36 : 12;
    const int mine = getSizeByCardType(CardTypeMain);
    const int seen = gm->getMainSizeHasPlay(true);
    const int average = (inGame - mine - seen) / 3;

    if (static_cast<int>(cards.size()) > average) return true;
    if (!pairs.empty() || !tractors.empty()) return true;
    return gm->getIsMaxInAllNextPlayer(name_, cards.front()->suit);
}

MaxCardTest::MaxCardTest(const Player& seat)
    : seat_(seat), gm_(*Player::getGameManager()), called_(gm_.getCallSuit()) {}

const GameManager::HeldTally& MaxCardTest::counted(CardType blockType, int block) {
    if (!started_) {
        started_ = true;
        new (tally_) GameManager::HeldTally(gm_.emptyHeldTally());
        if (seat_.isDeclarer()) gm_.addBottom(tally());
    }
    if (!blockCounted_[block]) {
        blockCounted_[block] = true;
        tally().add(seat_.getCardListByCardType(blockType), seat_.getPairListByCardType(blockType));
    }
    return tally();
}

bool MaxCardTest::operator()(const Card* card, int asPair) {
    if (card == nullptr) return false;
    const bool pair = asPair != 0;
    if (card->isJoker() || gm_.isLevelCard(card)) return gm_.cardIsMaxIsMain(card, countedTrumps(), pair);
    const int block = DealHand::blockIndex(card->suit);
    if (isSuitCall(called_) && card->suit == called_) {
        countedTrumps();
        return gm_.cardIsMaxHM(card, counted(card->suit, block), pair);
    }
    return gm_.cardIsMaxNoMain(card, counted(card->suit, block), pair);
}

bool MaxCardTest::tractor(const Tractor& tractor, CardType type) {
    if (tractor.empty()) return false;
    return this->tractor(tractor.back().first, static_cast<int>(tractor.size()), type);
}

bool MaxCardTest::tractor(const Card* top, int length, CardType type) {
    if (type == CardTypeMain || !isSideSuit(type)) return false;
    // The run of higher points that could beat it is as long as the tractor itself.
    // The tractor test reads the points of the top's suit, which the block of `type` adds.
    if (top->suit != type) {
        return gm_.getIsMaxTractor(top, length, seat_.getCardListByCardType(type),
                                   seat_.getPairListByCardType(type), seat_.isDeclarer());
    }
    return gm_.isMaxTractor(top, length, counted(type, DealHand::blockIndex(type)));
}
