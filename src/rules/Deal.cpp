// SPDX-License-Identifier: MIT
// The deal as a value: the card order on identities, the hand layout, and the state kept with them.
#include "rules/Deal.h"

#include <cstring>

#include "rules/Player.h"

namespace {

// The card array, asked for once: the rules object's accessor makes sure it is built on every call.
Card* cardBase() {
    static Card* const base = GameManager::initcardlist();
    return base;
}

bool sameFace(CardId a, CardId b) {
    const CardFace fa = faceOf(a);
    const CardFace fb = faceOf(b);
    return fa.suit == fb.suit && fa.point == fb.point;
}

}  // namespace

bool DealRules::isSuccessor(const IdPair& firstPair, const IdPair& p, const IdPair& q) const {
    const CardFace a = faceOf(p.first);
    const CardFace b = faceOf(q.first);
    const bool firstIsTrump = groupOf(firstPair.first) == CardTypeMain;
    const bool aLevel = a.point == level;
    const bool bLevel = b.point == level;
    const bool aJoker = a.suit == CardTypeJoker;
    const bool bJoker = b.suit == CardTypeJoker;

    if (!firstIsTrump) {
        int next = a.point + 1;
        if (next == level) ++next;
        return b.suit == a.suit && !aJoker && !aLevel && b.point == next;
    }
    if (called == CardTypeNone) {
        if (aLevel) return bJoker && b.point == CardPointSmallJoker;
        if (aJoker && a.point == CardPointSmallJoker) return bJoker && b.point == CardPointBigJoker;
        return false;
    }
    if (aJoker) return a.point == CardPointSmallJoker && bJoker && b.point == CardPointBigJoker;
    if (aLevel) {
        if (a.suit != called) return bLevel && b.suit == called;
        return bJoker && b.point == CardPointSmallJoker;
    }
    if (a.suit == called) {
        const int top = level == CardPointAce ? CardPointKing : CardPointAce;
        if (a.point == top) return bLevel && b.suit != called;
        int next = a.point + 1;
        if (next == level) ++next;
        return !bLevel && !bJoker && b.suit == called && b.point == next;
    }
    return false;
}

void DealHand::insert(const DealRules& rules, CardId id) {
    if (id < kCardCount) addTo(held, id);
    const int index = blockOf(rules, id);
    Block& block = blocks[static_cast<std::size_t>(index)];
    const CardFace c = faceOf(id);
    std::size_t at = 0;
    if (index == kTrumpBlock) {
        // Singles run big jokers, small jokers, then level cards by suit, spades first.
        while (at < block.singles.size()) {
            const CardFace e = faceOf(block.singles[at]);
            if (e.suit <= c.suit && e.point <= c.point) break;
            ++at;
        }
        if (at < block.singles.size() && sameFace(block.singles[at], id)) {
            const IdPair pair{block.singles[at], id};
            block.singles.erase(at);
            std::size_t p = 0;
            while (p < block.pairs.size()) {
                const CardFace f = faceOf(block.pairs[p].first);
                if (f.suit < c.suit || (f.suit == c.suit && f.point < c.point)) break;
                ++p;
            }
            block.pairs.insert(p, pair);
        } else {
            block.singles.insert(at, id);
        }
        return;
    }
    while (at < block.singles.size() && faceOf(block.singles[at]).point > c.point) ++at;
    if (at < block.singles.size() && faceOf(block.singles[at]).point == c.point) {
        const IdPair pair{block.singles[at], id};
        block.singles.erase(at);
        std::size_t p = 0;
        while (p < block.pairs.size() && faceOf(block.pairs[p].first).point >= c.point) ++p;
        block.pairs.insert(p, pair);
    } else {
        block.singles.insert(at, id);
    }
}

void DealHand::clear() {
    for (Block& block : blocks) {
        block.pairs.clear();
        block.singles.clear();
    }
    held = CardSet{};
}

void DealHand::addPair(int block, const IdPair& pair) {
    blocks[static_cast<std::size_t>(block)].pairs.push_back(pair);
    if (pair.first < kCardCount) addTo(held, pair.first);
    if (pair.second < kCardCount) addTo(held, pair.second);
}

void DealHand::addSingle(int block, CardId id) {
    blocks[static_cast<std::size_t>(block)].singles.push_back(id);
    if (id < kCardCount) addTo(held, id);
}

bool DealHand::remove(const DealRules& rules, std::span<const CardId> ids) {
    CardSet named{};
    for (CardId id : ids) {
        if (!holds(rules, id) || inSet(named, id)) return false;
        addTo(named, id);
    }
    for (CardId id : ids) {
        takeFrom(held, id);
        Block& block = blocks[static_cast<std::size_t>(blockOf(rules, id))];
        bool single = false;
        for (std::size_t i = 0; i < block.singles.size(); ++i) {
            if (block.singles[i] == id) {
                block.singles.erase(i);
                single = true;
                break;
            }
        }
        if (single) continue;
        for (std::size_t i = 0; i < block.pairs.size(); ++i) {
            const IdPair p = block.pairs[i];
            if (p.first != id && p.second != id) continue;
            block.pairs.erase(i);
            // The other card goes back as a single (it stays held).
            insert(rules, p.first == id ? p.second : p.first);
            break;
        }
    }
    return true;
}

int DealHand::sizeOf(const DealRules& rules, CardType group) const {
    if (group >= CardTypeDiamond && group <= CardTypeSpade) return blockSize(blockIndex(group));
    int total = blockSize(kTrumpBlock);
    if (group == CardTypeMain && isSuitCall(rules.called)) total += blockSize(blockIndex(rules.called));
    return total;
}

int DealHand::pairSizeOf(const DealRules& rules, CardType group) const {
    auto pairs = [this](int b) { return static_cast<int>(blocks[static_cast<std::size_t>(b)].pairs.size()); };
    if (group >= CardTypeDiamond && group <= CardTypeSpade) return pairs(blockIndex(group));
    int total = pairs(kTrumpBlock);
    if (group == CardTypeMain && isSuitCall(rules.called)) total += pairs(blockIndex(rules.called));
    return total;
}

void Deal::setCall(const CallMainKind& kind) {
    call = kind;
    hasCall = true;
    rules.called = kind.callSuit;
}

void Deal::setVoid(PlayerName seat, CardType group) {
    if (seat < 0 || seat > 3 || group < 0 || group > 5) return;
    voidFlags[static_cast<std::size_t>(seat)][static_cast<std::size_t>(group)] = true;
}

bool Deal::isVoid(PlayerName seat, CardType group) const {
    if (seat < 0 || seat > 3 || group < 0 || group > 5) return false;
    return voidFlags[static_cast<std::size_t>(seat)][static_cast<std::size_t>(group)];
}

namespace {

void takeTrickHeader(const PlayCardSession& from, DealTrick& to) {
    to.kind = from.kind;
    to.leadCount = from.leadCount.load();
    to.leadType = from.leadType;
    to.leader = from.leader;
    to.winner = from.winner;
}

}  // namespace

namespace {

// The identity of a card of the array, from the array's base read once by the caller.
CardId idFrom(const Card* base, const Card* card) { return static_cast<CardId>(card - base); }

void fillHand(const Card* base, const Player& seat, DealHand& hand) {
    hand.clear();
    for (int b = 0; b < 5; ++b) {
        for (const Pair& p : seat.blockPairs(b))
            hand.addPair(b, IdPair{idFrom(base, p.first), idFrom(base, p.second)});
        for (const Card* c : seat.blockSingles(b)) hand.addSingle(b, idFrom(base, c));
    }
}

void clearHand(DealHand& hand) { hand.clear(); }

}  // namespace

DealHand dealHandOf(const GameManager& /*gm*/, const Player& seat) {
    DealHand hand;
    fillHand(cardBase(), seat, hand);
    return hand;
}

void takeSeatView(const GameManager& gm, const Player& seat, PlayerName place, Deal& deal) {
    deal.rules.level = gm.getMainPoint();
    deal.rules.called = gm.getCallSuit();
    const Card* base = cardBase();
    for (DealHand& hand : deal.hands) clearHand(hand);
    fillHand(base, seat, deal.hands[static_cast<std::size_t>(place)]);
    const PlayCardSession& t = gm.getPlayCardSession();
    takeTrickHeader(t, deal.trick);
    for (auto& cards : deal.trick.plays) cards.clear();
    if (t.leader >= PlayerNameHuman && t.leader <= PlayerNameLeft) {
        for (const Card* c : t.plays[static_cast<std::size_t>(t.leader)]) {
            deal.trick.plays[static_cast<std::size_t>(t.leader)].push_back(idFrom(base, c));
        }
    }
    deal.toPlay = place;
}

void takeDealView(const GameManager& gm, const std::array<const Player*, 4>& seats, Deal& deal) {
    const Card* base = cardBase();
    deal.rules.level = gm.getMainPoint();
    deal.hasCall = gm.getCallMainKind(&deal.call);
    deal.rules.called = gm.getCallSuit();
    for (std::size_t s = 0; s < 4; ++s) {
        if (seats[s] != nullptr) {
            fillHand(base, *seats[s], deal.hands[s]);
        } else {
            clearHand(deal.hands[s]);
        }
    }
    deal.bottom.clear();
    for (const Card* c : gm.getPressCard()) {
        if (!deal.bottom.full()) deal.bottom.push_back(idFrom(base, c));
    }
    const PlayCardSession& t = gm.getPlayCardSession();
    takeTrickHeader(t, deal.trick);
    for (std::size_t s = 0; s < 4; ++s) {
        deal.trick.plays[s].clear();
        for (const Card* c : t.plays[s]) deal.trick.plays[s].push_back(idFrom(base, c));
    }
    deal.played = gm.getPlayCardsOver();
    deal.score = gm.getScore();
    deal.declarer = gm.getMainName();
    deal.toPlay = gm.getCurPlayName();
    deal.phase = gm.getGameStatus();
    deal.bottomTimes = gm.getBottomTimes();
    deal.level02 = gm.getPlayerPoint();
    deal.level13 = gm.getAiPoint();
    deal.voidFlags = gm.getVoidFlags();
}

Deal dealOfGame(const GameManager& gm, const std::array<const Player*, 4>& seats) {
    Deal deal;
    takeDealView(gm, seats, deal);
    return deal;
}

namespace {

// A seat's list of the trick as the value holds it. Room for the longest play at once, so the trick's
// lists grow once a deal.
void fillTrickPlay(std::vector<Card*>& to, const FixedList<CardId, kMaxSeatCards>& from, Card* base) {
    to.clear();
    if (to.capacity() < kMaxSeatCards) to.reserve(kMaxSeatCards);
    for (CardId id : from) to.push_back(base + id);
}

// Void marks are only added: the flags or-ed as three words (each flag a byte of 0 or 1).
template <typename Flags>
void addVoidFlags(Flags& mine, const Flags& theirs) {
    static_assert(sizeof(Flags) == 3 * sizeof(std::uint64_t));
    std::array<std::uint64_t, 3> a;
    std::array<std::uint64_t, 3> b;
    std::memcpy(a.data(), &mine, sizeof(a));
    std::memcpy(b.data(), &theirs, sizeof(b));
    for (std::size_t w = 0; w < 3; ++w) a[w] |= b[w];
    std::memcpy(&mine, a.data(), sizeof(a));
}

}  // namespace

void GameManager::takePlayState(const Deal& deal) {
    trick.kind = deal.trick.kind;
    trick.leadCount.store(deal.trick.leadCount);
    trick.leadType = deal.trick.leadType;
    trick.leader = deal.trick.leader;
    trick.winner = deal.trick.winner;
    Card* base = cardBase();
    for (std::size_t s = 0; s < 4; ++s) fillTrickPlay(trick.plays[s], deal.trick.plays[s], base);
    playCardsOver = deal.played;
    score.store(deal.score);
    curPlayName = deal.toPlay;
    bottomTimes = deal.bottomTimes;
    addVoidFlags(voidFlags, deal.voidFlags);
}

void GameManager::takePlayStep(const Deal& deal, PlayerName seat, std::span<const CardId> cards) {
    trick.kind = deal.trick.kind;
    // The shared values are stored only when they change: a store that orders itself against every
    // other thread costs more than the load that finds it unchanged.
    if (trick.leadCount.load(std::memory_order_relaxed) != deal.trick.leadCount)
        trick.leadCount.store(deal.trick.leadCount);
    trick.leadType = deal.trick.leadType;
    trick.leader = deal.trick.leader;
    trick.winner = deal.trick.winner;
    Card* base = cardBase();
    // A play adds to its seat's list; a trick closed empties them all. The lists it left alone keep
    // their length.
    for (std::size_t s = 0; s < 4; ++s) {
        if (static_cast<int>(s) != seat && trick.plays[s].size() == deal.trick.plays[s].size()) continue;
        fillTrickPlay(trick.plays[s], deal.trick.plays[s], base);
    }
    for (CardId id : cards) countPlayedCard(deal.rules, id, playCardsOver);
    if (score.load(std::memory_order_relaxed) != deal.score) score.store(deal.score);
    curPlayName = deal.toPlay;
    bottomTimes = deal.bottomTimes;
    addVoidFlags(voidFlags, deal.voidFlags);
}
