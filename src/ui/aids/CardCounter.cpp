// SPDX-License-Identifier: MIT
#include "ui/aids/CardCounter.h"

namespace {

// The four suits fill kinds 0 to 51, so the jokers follow directly.
constexpr int kSmallJokerKind = 52;
constexpr int kBigJokerKind = 53;

// For example, suit 2 with point 14 gives 2 * 13 + 12 = 38.
int kindOfSuitPoint(int suit, int point) { return suit * 13 + (point - 2); }

}  // namespace

// Returns -1 for null or a card outside the ranges, and the callers rely on that to ignore such
// cards.
int CardCounter::kindOf(const Card* card) {
    if (card == nullptr) return -1;
    if (card->suit == CardTypeJoker)
        return card->point == CardPointSmallJoker ? kSmallJokerKind : kBigJokerKind;
    if (card->suit < CardTypeDiamond || card->suit > CardTypeSpade || card->point < 2 || card->point > 14) {
        return -1;
    }
    return kindOfSuitPoint(card->suit, card->point);
}

// Forgets level and trump as well, so setTrump has to follow before rows can group the new deal
// correctly.
void CardCounter::reset() {
    played_.fill(0);
    buried_.fill(0);
    level_ = CardPoint2;
    trump_ = CardTypeNone;
}

void CardCounter::setTrump(CardPoint level, CardType trump) {
    level_ = level;
    trump_ = trump;
}

void CardCounter::played(const Card* card) {
    const int k = kindOf(card);
    // The cap keeps repeated reports from pushing a count above the two copies that exist.
    if (k >= 0 && played_[static_cast<std::size_t>(k)] < kCopies) ++played_[static_cast<std::size_t>(k)];
}

void CardCounter::buried(const Card* card) {
    const int k = kindOf(card);
    if (k >= 0 && buried_[static_cast<std::size_t>(k)] < kCopies) ++buried_[static_cast<std::size_t>(k)];
}

int CardCounter::outOf(int kind, const std::vector<const Card*>& hand) const {
    if (kind < 0 || kind >= kKinds) return 0;
    int held = 0;
    for (const Card* card : hand) held += kindOf(card) == kind ? 1 : 0;
    const auto k = static_cast<std::size_t>(kind);
    // With one copy played and one in the hand, 2 - 1 - 0 - 1 leaves 0 out.
    const int out = kCopies - played_[k] - buried_[k] - held;
    // A message seen twice or a card both held and played would be a fault elsewhere; never below 0.
    return out < 0 ? 0 : out;
}

// Each of the 54 kinds appears in exactly one row, even with no copy out. A trump suit gives 18
// trumps and three rows of 12; otherwise there are 6 trumps and four rows of 12.
std::vector<CardCounter::Row> CardCounter::rows(const std::vector<const Card*>& hand) const {
    std::vector<Row> out;
    const bool suitTrump = trump_ >= CardTypeDiamond && trump_ <= CardTypeSpade;
    const int level = level_;
    auto add = [&](Row& row, int kind) {
        row.kinds.push_back(kind);
        row.out.push_back(outOf(kind, hand));
    };
    auto suitDown = [&](Row& row, int suit) {
        for (int point = 14; point >= 2; --point) {
            // The level card is left out here because the trump row already lists it.
            if (point != level) add(row, kindOfSuitPoint(suit, point));
        }
    };

    Row trumps;
    trumps.group = CardTypeMain;
    add(trumps, kBigJokerKind);
    add(trumps, kSmallJokerKind);
    // The trump suit's own level card ranks above the other three, so it is added first and
    // skipped in the loop below.
    if (suitTrump) add(trumps, kindOfSuitPoint(trump_, level));
    for (int suit = CardTypeSpade; suit >= CardTypeDiamond; --suit) {
        if (!suitTrump || suit != trump_) add(trumps, kindOfSuitPoint(suit, level));
    }
    if (suitTrump) suitDown(trumps, trump_);
    out.push_back(trumps);

    for (int suit = CardTypeSpade; suit >= CardTypeDiamond; --suit) {
        if (suitTrump && suit == trump_) continue;
        Row row;
        row.group = static_cast<CardType>(suit);
        suitDown(row, suit);
        out.push_back(row);
    }
    return out;
}

std::string CardCounter::rankText(int kind, const std::string& smallJoker, const std::string& bigJoker) {
    if (kind == kSmallJokerKind) return smallJoker;
    if (kind == kBigJokerKind) return bigJoker;
    static const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    if (kind < 0 || kind >= kSmallJokerKind) return std::string();
    // Undoes the kind formula: 38 % 13 = 12 gives the ace. Kinds out of range have already
    // returned an empty string.
    return kRanks[kind % 13];
}
