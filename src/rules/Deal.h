// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "rules/CallMainKind.h"
#include "rules/CardId.h"
#include "rules/GameManager.h"
#include "rules/PlayCardSession.h"
#include "rules/PlayRejectReason.h"

// The whole state of one deal as a plain value: cards as identities, hands, bottom, the call in force,
// the trick in progress and the last one closed, the points, the seat to play and the phase. It lives in
// fixed-size storage (no heap), about 2 KB that copy in well under a microsecond, and carries the trump
// context it is judged by, so a copy can be played on any thread without a rules object beside it.
//
// The hands keep the seat's layout card for card: five blocks (spades, hearts, clubs, diamonds, trumps),
// each a pair list and a single list, highest first, with each pair's first card the copy that was held
// first. Inserting and removing cards walks the lists as Player does, so a hand built here and a Player
// given the same cards in the same order hold the same cards in the same places.

class Player;

// A list of at most N elements kept in place. Only the elements in use are copied, and the places not in
// use are left as they are: a fresh list costs nothing to make.
template <class T, std::size_t N>
class FixedList {
  public:
    using value_type = T;
    FixedList() = default;
    FixedList(const FixedList& other) : size_(other.size_) {
        for (std::size_t i = 0; i < size_; ++i) items_[i] = other.items_[i];
    }
    FixedList& operator=(const FixedList& other) {
        size_ = other.size_;
        for (std::size_t i = 0; i < size_; ++i) items_[i] = other.items_[i];
        return *this;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == N; }
    static constexpr std::size_t capacity() { return N; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T& front() { return items_[0]; }
    const T& front() const { return items_[0]; }
    T& back() { return items_[size_ - 1]; }
    const T& back() const { return items_[size_ - 1]; }
    void clear() { size_ = 0; }
    // Shortens the list to its first n elements.
    void resize(std::size_t n) {
        if (n < size_) size_ = n;
    }
    void push_back(const T& value) {
        assert(size_ < N);
        if (size_ < N) items_[size_++] = value;
    }
    void insert(std::size_t at, const T& value) {
        assert(size_ < N && at <= size_);
        if (size_ >= N || at > size_) return;
        for (std::size_t i = size_; i > at; --i) items_[i] = items_[i - 1];
        items_[at] = value;
        ++size_;
    }
    void erase(std::size_t at) {
        if (at >= size_) return;
        for (std::size_t i = at; i + 1 < size_; ++i) items_[i] = items_[i + 1];
        --size_;
    }
    std::span<const T> view() const { return {items_.data(), size_}; }
    bool operator==(const FixedList& other) const {
        if (size_ != other.size_) return false;
        for (std::size_t i = 0; i < size_; ++i) {
            if (!(items_[i] == other.items_[i])) return false;
        }
        return true;
    }

  private:
    std::array<T, N> items_;
    std::size_t size_ = 0;
};

// The most cards one seat can hold (25 dealt and the 8 of the bottom), and so the longest play.
inline constexpr std::size_t kMaxSeatCards = 33;
// The most pairs a holding or a play can hold.
inline constexpr std::size_t kMaxPairs = 18;
// The cards of the four hands once the bottom is buried: the deal is over when all are played.
inline constexpr int kCardsPlayedInDeal = 100;

// The suit and point of a card identity, read from the array's fixed order.
struct CardFace {
    CardType suit = CardTypeNone;
    CardPoint point = CardPoint2;
};

namespace deal_detail {
constexpr std::array<CardFace, kCardCount> makeFaces() {
    std::array<CardFace, kCardCount> faces{};
    faces[0] = faces[1] = CardFace{CardTypeJoker, CardPointBigJoker};
    faces[2] = faces[3] = CardFace{CardTypeJoker, CardPointSmallJoker};
    for (int i = 4; i < kCardCount; ++i) {
        const int k = i < 56 ? i - 4 : i - 56;
        faces[static_cast<std::size_t>(i)] =
            CardFace{static_cast<CardType>(k / 13), static_cast<CardPoint>(CardPoint2 + k % 13)};
    }
    return faces;
}
inline constexpr std::array<CardFace, kCardCount> kFaces = makeFaces();
}  // namespace deal_detail

// Inline: the play check and the turn step ask it for nearly every card they look at.
inline CardFace faceOf(CardId id) { return id < kCardCount ? deal_detail::kFaces[id] : CardFace{}; }

// Two identical cards, the first the copy that was met first.
// No default values: the lists of pairs a play check makes (a shape holds room for 180) are then left
// as they are until used, as FixedList promises. Make one with both cards named.
struct IdPair {
    CardId first;
    CardId second;
    bool operator==(const IdPair& other) const = default;
};

// The trump context a deal is judged by: the level and the called suit (none while no call is in force).
// The same answers as the rules object's card functions.
struct DealRules {
    CardPoint level = CardPoint2;
    CardType called = CardTypeNone;

    bool isLevel(CardId id) const { return faceOf(id).point == level; }
    // Jokers and level cards: the cards of the hand's trump block.
    bool inTrumpBlock(CardId id) const {
        const CardFace f = faceOf(id);
        return f.suit == CardTypeJoker || f.point == level;
    }
    // 5 for every trump, otherwise the card's suit.
    CardType groupOf(CardId id) const {
        const CardFace f = faceOf(id);
        if (f.suit == CardTypeJoker || f.point == level) return CardTypeMain;
        if (called != CardTypeNone && f.suit == called) return CardTypeMain;
        return f.suit;
    }
    // 0 equal, 1 a higher, 2 b higher, by the trump order.
    int compare(CardId a, CardId b) const;
    // The display order: trumps first, then spades down to diamonds, within a group by the trump order.
    bool sortsAtOrAbove(CardId a, CardId b) const;
    // Whether q continues a tractor after p, by the rule the first pair of the list chooses.
    bool isSuccessor(const IdPair& firstPair, const IdPair& p, const IdPair& q) const;
};

inline int DealRules::compare(CardId a, CardId b) const {
    const CardFace fa = faceOf(a);
    const CardFace fb = faceOf(b);
    if (fa.suit == fb.suit && fa.point == fb.point) return 0;
    const bool aLevel = fa.point == level;
    const bool bLevel = fb.point == level;
    if (called == CardTypeNone) {
        if (aLevel && bLevel) return 0;
        return fa.point > fb.point ? 1 : 2;
    }
    if (!aLevel) {
        if (bLevel) return fa.suit == CardTypeJoker ? 1 : 2;
        return fa.point > fb.point ? 1 : 2;
    }
    if (bLevel) {
        if (fa.suit == called) return 1;
        if (fb.suit == called) return 2;
        return 0;
    }
    return fb.suit == CardTypeJoker ? 2 : 1;
}

inline bool DealRules::sortsAtOrAbove(CardId a, CardId b) const {
    const CardType ga = groupOf(a);
    const CardType gb = groupOf(b);
    if (ga != gb) return ga > gb;
    return compare(b, a) != 1;
}

// One seat's hand in the seat's own layout.
class DealHand {
  public:
    struct Block {
        FixedList<IdPair, 12> pairs;  // highest first
        FixedList<CardId, 12> singles;
        bool operator==(const Block& other) const = default;
    };
    static constexpr int kTrumpBlock = 4;

    // Spades 0, hearts 1, clubs 2, diamonds 3, anything else the trump block 4.
    static int blockIndex(CardType type) {
        switch (type) {
            case CardTypeSpade:
                return 0;
            case CardTypeHeart:
                return 1;
            case CardTypeClub:
                return 2;
            case CardTypeDiamond:
                return 3;
            default:
                return kTrumpBlock;
        }
    }
    int blockOf(const DealRules& rules, CardId id) const {
        return rules.inTrumpBlock(id) ? kTrumpBlock : blockIndex(faceOf(id).suit);
    }

    void insert(const DealRules& rules, CardId id);
    // Removes the cards; a card taken from a pair leaves the other as a single. False, and nothing
    // removed, when a card is not held or listed twice.
    [[nodiscard]] bool remove(const DealRules& rules, std::span<const CardId> ids);
    bool holds(const DealRules& /*rules*/, CardId id) const { return id < kCardCount && inSet(held, id); }
    // Empties the hand.
    void clear();
    // Fills one block from a seat's lists, pairs and singles in their order (the block must be empty).
    void addPair(int block, const IdPair& pair);
    void addSingle(int block, CardId id);

    int size() const {
        int total = 0;
        for (int b = 0; b < 5; ++b) total += blockSize(b);
        return total;
    }
    int blockSize(int block) const {
        return static_cast<int>(blocks[block].singles.size() + 2 * blocks[block].pairs.size());
    }
    // As Player::getSizeByCardType and getPairSizeByCardType.
    int sizeOf(const DealRules& rules, CardType group) const;
    int pairSizeOf(const DealRules& rules, CardType group) const;

    // The cards of the blocks, read-only outside the hand's own operations (which keep the two in step).
    std::array<Block, 5> blocks;
    bool operator==(const DealHand& other) const = default;

  private:
    using CardSet = std::array<std::uint64_t, 2>;
    static bool inSet(const CardSet& set, CardId id) { return ((set[id >> 6] >> (id & 63)) & 1u) != 0; }
    static void addTo(CardSet& set, CardId id) { set[id >> 6] |= std::uint64_t{1} << (id & 63); }
    static void takeFrom(CardSet& set, CardId id) { set[id >> 6] &= ~(std::uint64_t{1} << (id & 63)); }
    // Every card of the blocks, one bit an identity: what holds() answers from.
    CardSet held{};
};

// A trick as the value keeps it.
struct DealTrick {
    PlayKind kind = PlayKindNone;
    int leadCount = 0;
    CardType leadType = CardTypeNone;
    PlayerName leader = PlayerNameNone;
    PlayerName winner = PlayerNameNone;
    std::array<FixedList<CardId, kMaxSeatCards>, 4> plays;  // per seat, highest first
};

// The whole deal.
class Deal {
  public:
    DealRules rules;
    std::array<DealHand, 4> hands;
    FixedList<CardId, 8> bottom;
    CallMainKind call;  // meaningful while hasCall
    bool hasCall = false;
    DealTrick trick;
    DealTrick lastTrick;  // the last trick closed (empty before the first)
    PlayCardsOver played;
    int score = 0;  // the defenders' points
    PlayerName declarer = PlayerNameNone;
    PlayerName toPlay = PlayerNameNone;
    GameStatus phase = GameStatusNotStarted;
    int bottomTimes = 0;  // set when the last trick closes
    int level02 = 2;      // the levels of seats 0 and 2 and of seats 1 and 3
    int level13 = 2;
    std::array<std::array<bool, 6>, 4> voidFlags{};

    // The call in force from now on; the trump context follows it.
    void setCall(const CallMainKind& kind);
    // The declarer, who also plays first.
    void setDeclarer(PlayerName seat) {
        declarer = seat;
        toPlay = seat;
    }
    void setVoid(PlayerName seat, CardType group);
    bool isVoid(PlayerName seat, CardType group) const;
    int cardsPlayed() const { return played.total; }
};

// A play split into its parts, every list lowest first, each tractor lowest pair first.
struct IdShape {
    using Tractor = FixedList<IdPair, kMaxPairs>;
    FixedList<CardId, kMaxSeatCards> singles;
    FixedList<IdPair, kMaxPairs> pairs;  // the loose pairs
    FixedList<Tractor, kMaxPairs / 2> tractors;

    int tractorPairs() const;
    int allPairs() const { return static_cast<int>(pairs.size()) + tractorPairs(); }
};
// As GameManager::analyzePlayCards, for cards handed over highest first.
IdShape analyseIds(const DealRules& rules, std::span<const CardId> cards);
// As Player::analyseSuitForPlay: the seat's holding of one group (0..3, 5 trumps).
IdShape analyseHolding(const DealRules& rules, const DealHand& hand, CardType group);

// Highest first in display order, the two copies of a card side by side, as every play is handed over.
using IdPlay = FixedList<CardId, kMaxSeatCards>;
IdPlay displayOrderIds(const DealRules& rules, std::span<const CardId> cards);

// What the rules say of a play.
enum class PlayOutcome : std::uint8_t {
    Accepted,  // play `cards`
    CutDown,   // a dump another hand beats: play `cards`, its smallest part; the rest stays in the hand
    Refused,   // see `reason`
};
// Which check a refused play failed, in the order they are made: the cards themselves, then a lead's
// group, then a follow's count and the follow rule.
enum class PlayContract : std::uint8_t {
    Kept,
    NoCards,     // nothing chosen
    NoCard,      // an identity that names no card
    NotHeld,     // a card the seat does not hold
    Twice,       // a card named twice
    TwoGroups,   // a lead of two groups
    WrongCount,  // a follow of another count than the lead's
    FollowRule,  // a follow against the follow rule (see the reason)
};
struct PlayCheck {
    PlayOutcome outcome = PlayOutcome::Refused;
    PlayRejectReason reason = PlayRejectReason::None;
    PlayContract contract = PlayContract::Kept;
    // A follow by a seat that holds fewer cards of the led group than the rule asks for (none at all on
    // a single lead): it has shown out of that group, whether the answer was accepted or not.
    bool showsVoid = false;
    IdPlay cards;  // what is played, highest first in display order; empty when refused
    bool accepted() const { return outcome != PlayOutcome::Refused; }
};

// Judges the seat's play of `cards` (any order) on the deal; changes nothing. The cards must be held,
// none twice; a lead must be of one group, and a dump is cut down when another hand beats it; a follow
// must have the lead's count and keep the follow rule.
PlayCheck checkPlay(const Deal& deal, PlayerName seat, std::span<const CardId> cards);

// Why a refused play breaks the rules, in words for reports ("a card named twice", "an answer against the
// follow rule: ..."); empty for an accepted one.
std::string playFaultText(const PlayCheck& check);

// What one play did.
struct PlayStep {
    bool ok = false;           // false: not the seat to play, or cards not held; nothing changed
    bool won = false;          // a follow that took the trick over
    bool closedTrick = false;  // the fourth play: the trick is scored and its winner plays next
    bool dealOver = false;     // the last trick of the deal closed (it stays in `trick`)
};
// The turn step: takes the cards (as checkPlay handed them) from the hand, records them in the trick
// and judges them, moves the turn, and closes a complete trick: its points to the defenders when
// neither the declarer nor the partner took it, the winner to lead, the bottom multiplier after the last.
PlayStep play(Deal& deal, PlayerName seat, std::span<const CardId> cards);
// The two halves of play(): the cards taken from the hand, recorded and judged (the turn not moved yet);
// then the turn moved on, closing a complete trick.
PlayStep recordPlay(Deal& deal, PlayerName seat, std::span<const CardId> cards);
void moveTurn(Deal& deal, PlayStep& step);

// The played-card record, the bottom multiplier and the trick's points, as the rules object counts them.
void countPlayedCard(const DealRules& rules, CardId id, PlayCardsOver& record);
int trickPoints(const DealTrick& trick);
// What the cards are worth to the defenders: 5 for a five, 10 for a ten or a king.
int cardPoints(std::span<const CardId> cards);
int bottomMultiplier(const DealRules& rules, const DealTrick& trick);

// The hand checks of a dump, over the value's hands.
bool holdsHigherSingle(const DealRules& rules, const DealHand& hand, CardId card);
bool holdsHigherPair(const DealRules& rules, const DealHand& hand, CardId pairFirst);
bool holdsHigherTractor(const DealRules& rules, const DealHand& hand, const IdShape::Tractor& tractor);

// The value of a deal the rules object and the seats' hands hold now: the picture a judgement on the
// value starts from where the deal is still played on them.
// A null seat's hand is left empty.
Deal dealOfGame(const GameManager& gm, const std::array<const Player*, 4>& seats);
// The same, filled into an existing value in place. The last trick is left as it is.
void takeDealView(const GameManager& gm, const std::array<const Player*, 4>& seats, Deal& deal);
// What one seat's play check reads, into `deal`: the trump context, the seat's hand (placed at `place`),
// the trick's lead and the leader's play. The other hands are emptied; the rest of the value is left as
// it is.
void takeSeatView(const GameManager& gm, const Player& seat, PlayerName place, Deal& deal);
// One seat's hand, card for card.
DealHand dealHandOf(const GameManager& gm, const Player& seat);
