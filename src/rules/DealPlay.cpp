// SPDX-License-Identifier: MIT
// The play check and the turn step on the deal value: combination analysis, the dump check, the follow
// rule, recording a play and judging the trick's winner, closing the trick.
#include <climits>

#include "rules/Deal.h"
#include "rules/PlayRules.h"

namespace {

bool sameFace(CardId a, CardId b) {
    const CardFace fa = faceOf(a);
    const CardFace fb = faceOf(b);
    return fa.suit == fb.suit && fa.point == fb.point;
}

int scoreOf(CardId id) {
    const CardPoint point = faceOf(id).point;
    if (point == CardPoint5) return 5;
    if (point == CardPoint10 || point == CardPointKing) return 10;
    return 0;
}

bool oneGroup(const DealRules& rules, std::span<const CardId> cards) {
    if (cards.empty()) return true;
    const CardType group = rules.groupOf(cards.front());
    for (CardId id : cards) {
        if (rules.groupOf(id) != group) return false;
    }
    return true;
}

int countInGroup(const DealRules& rules, std::span<const CardId> cards, CardType group) {
    int n = 0;
    for (CardId id : cards) n += rules.groupOf(id) == group ? 1 : 0;
    return n;
}

// Splits the ascending list of pairs in shape.pairs into runs of successors (the tractors) and the loose
// pairs left there.
void formTractors(const DealRules& rules, IdShape& shape) {
    FixedList<IdPair, kMaxPairs>& all = shape.pairs;
    if (all.size() < 2) return;
    std::array<bool, kMaxPairs> inRun{};
    bool open = false;
    bool any = false;
    for (std::size_t k = 1; k < all.size(); ++k) {
        if (!rules.isSuccessor(all.front(), all[k - 1], all[k])) {
            open = false;
            continue;
        }
        if (!open) {
            shape.tractors.push_back(IdShape::Tractor{});
            shape.tractors.back().push_back(all[k - 1]);
            inRun[k - 1] = true;
            open = true;
            any = true;
        }
        shape.tractors.back().push_back(all[k]);
        inRun[k] = true;
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (!inRun[k]) all[kept++] = all[k];
    }
    all.resize(kept);
}

// Sorted insertion of a pair into an ascending list; among equal pairs the new one goes last.
void insertPairSorted(const DealRules& rules, FixedList<IdPair, kMaxPairs>& pairs, const IdPair& pair) {
    std::size_t at = 0;
    while (at < pairs.size() && rules.compare(pairs[at].first, pair.first) != 1) ++at;
    pairs.insert(at, pair);
}

template <class Beats>
bool anyOther(const Deal& deal, PlayerName leader, Beats beats) {
    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
        if (s != leader && beats(deal.hands[static_cast<std::size_t>(s)])) return true;
    }
    return false;
}

bool anyHigherSingle(const DealRules& rules, const FixedList<CardId, 12>& cards, CardId card) {
    for (CardId held : cards) {
        if (rules.compare(held, card) == 1) return true;
    }
    return false;
}

bool anyHigherPair(const DealRules& rules, const FixedList<IdPair, 12>& pairs, CardId card) {
    for (const IdPair& held : pairs) {
        if (rules.compare(held.first, card) == 1) return true;
    }
    return false;
}

// Replaces the dump with its smallest part, highest first.
IdPlay smallestPart(const DealRules& rules, const IdShape& shape) {
    IdPlay out;
    const bool hasSingle = !shape.singles.empty();
    const bool hasPair = !shape.pairs.empty();
    const bool hasTractor = !shape.tractors.empty() && !shape.tractors.front().empty();
    bool takeSingle = hasSingle;
    CardId m = hasSingle ? shape.singles.front() : kNoCardId;
    if (hasSingle && hasPair && rules.compare(shape.singles.front(), shape.pairs.front().first) == 1) {
        takeSingle = false;
        m = shape.pairs.front().first;
    } else if (!hasSingle && hasPair) {
        takeSingle = false;
        m = shape.pairs.front().first;
    }
    if (hasTractor && (m == kNoCardId || rules.compare(shape.tractors.front().front().first, m) == 2)) {
        const IdShape::Tractor& t = shape.tractors.front();
        for (std::size_t i = t.size(); i-- > 0;) {
            out.push_back(t[i].second);
            out.push_back(t[i].first);
        }
    } else if (takeSingle) {
        out.push_back(shape.singles.front());
    } else if (hasPair) {
        out.push_back(shape.pairs.front().second);
        out.push_back(shape.pairs.front().first);
    }
    return out;
}

PlayCheck refused(PlayRejectReason reason, PlayContract contract, bool showsVoid = false) {
    PlayCheck check;
    check.outcome = PlayOutcome::Refused;
    check.reason = reason;
    check.contract = contract;
    check.showsVoid = showsVoid;
    return check;
}

// The follow rule for `cards` (highest first) of `hand` against the deal's trick.
PlayCheck checkFollow(const Deal& deal, const DealHand& hand, const IdPlay& cards) {
    const DealRules& rules = deal.rules;
    const DealTrick& trick = deal.trick;
    const int count = static_cast<int>(cards.size());
    if (count == 0 || count != trick.leadCount) {
        return refused(PlayRejectReason::WrongCardCount, PlayContract::WrongCount);
    }
    const bool leaderValid = trick.leader >= PlayerNameHuman && trick.leader <= PlayerNameLeft;
    const std::span<const CardId> led =
        leaderValid ? trick.plays[static_cast<std::size_t>(trick.leader)].view() : std::span<const CardId>();
    const CardType group = led.empty() ? trick.leadType : rules.groupOf(led.back());
    const int held = hand.sizeOf(rules, group);
    const int inGroup = countInGroup(rules, cards.view(), group);

    PlayCheck ok;
    ok.outcome = PlayOutcome::Accepted;
    ok.cards = cards;
    auto rule = [](PlayRejectReason reason) { return refused(reason, PlayContract::FollowRule); };
    auto whenShort = [&]() {
        PlayCheck v = inGroup == held ? ok : rule(PlayRejectReason::MustFollowSuit);
        v.showsVoid = true;
        return v;
    };

    switch (trick.kind) {
        case PlayKindSingle: {
            if (inGroup == 1) return ok;
            if (held > 0) return rule(PlayRejectReason::MustFollowSuit);
            PlayCheck v = ok;
            v.showsVoid = true;
            return v;
        }
        case PlayKindPair:
            if (held < 2) return whenShort();
            if (inGroup != 2) return rule(PlayRejectReason::MustFollowSuit);
            if (hand.pairSizeOf(rules, group) > 0 && !sameFace(cards.front(), cards.back())) {
                return rule(PlayRejectReason::MustPlayPair);
            }
            return ok;
        case PlayKindTractor: {
            if (held < count) return whenShort();
            if (inGroup != count) return rule(PlayRejectReason::MustFollowSuit);
            const int wanted = count / 2;
            const IdShape holding = analyseHolding(rules, hand, group);
            const IdShape answer = analyseIds(rules, cards.view());
            const int heldPairs = holding.allPairs();
            const int answerSingles = static_cast<int>(answer.singles.size());
            bool longEnough = false;
            bool shorter = false;
            for (const IdShape::Tractor& t : holding.tractors) {
                longEnough = longEnough || static_cast<int>(t.size()) >= wanted;
                shorter = shorter || static_cast<int>(t.size()) < wanted;
            }
            if (longEnough) {
                const bool onlyTractors =
                    answer.singles.empty() && answer.pairs.empty() && !answer.tractors.empty();
                if (!onlyTractors) return rule(PlayRejectReason::MustPlayTractor);
            }
            if (!shorter) {
                if ((heldPairs >= wanted && answerSingles == 0) ||
                    (heldPairs <= wanted && static_cast<int>(answer.pairs.size()) == heldPairs)) {
                    return ok;
                }
                return rule(PlayRejectReason::MustPlayPair);
            }
            if (answer.tractors.empty()) return rule(PlayRejectReason::MustPlayTractor);
            if ((heldPairs >= wanted && answerSingles == 0) ||
                (heldPairs < wanted && answerSingles == 2 * (wanted - heldPairs))) {
                return ok;
            }
            return rule(PlayRejectReason::MustPlayPair);
        }
        case PlayKindDump: {
            if (held < count) return whenShort();
            if (inGroup != count) return rule(PlayRejectReason::MustFollowSuit);
            const IdShape lead = analyseIds(rules, led);
            const IdShape holding = analyseHolding(rules, hand, group);
            const IdShape answer = analyseIds(rules, cards.view());
            const int heldPairs = holding.allPairs();
            if (!lead.tractors.empty() && !holding.tractors.empty() && answer.tractors.empty()) {
                return rule(PlayRejectReason::MustPlayTractor);
            }
            if (lead.allPairs() < heldPairs) {
                return answer.singles.size() <= lead.singles.size() ? ok : rule(PlayRejectReason::DumpShape);
            }
            return answer.allPairs() == heldPairs ? ok : rule(PlayRejectReason::DumpShape);
        }
        default:
            return ok;
    }
}

// Whether the ruff's pairs and tractors (used up as they match) cover the shape of the lead.
bool coversLead(const DealRules& rules, std::span<const CardId> lead, FixedList<IdPair, kMaxPairs>& pairs,
                FixedList<IdShape::Tractor, kMaxPairs / 2>& tractors) {
    const IdShape led = analyseIds(rules, lead);
    for (const IdShape::Tractor& wanted : led.tractors) {
        const long length = static_cast<long>(wanted.size());
        std::size_t best = tractors.size();
        long bestExcess = LONG_MAX;
        for (std::size_t i = 0; i < tractors.size(); ++i) {
            const long excess = static_cast<long>(tractors[i].size()) - length;
            if (excess >= 0 && excess < bestExcess) {
                best = i;
                bestExcess = excess;
            }
        }
        if (best == tractors.size()) return false;
        if (bestExcess == 0) {
            tractors.erase(best);
        } else if (bestExcess == 1) {
            const IdPair highest = tractors[best].back();
            tractors.erase(best);
            insertPairSorted(rules, pairs, highest);
        } else {
            for (long i = 0; i < length; ++i) tractors[best].erase(0);
        }
    }
    if (!led.pairs.empty()) {
        std::size_t available = pairs.size();
        for (const IdShape::Tractor& t : tractors) available += t.size();
        if (available < led.pairs.size()) return false;
    }
    return true;
}

// The higher of the first tractor's lowest pair and the lowest loose pair; the loose pair on a tie.
CardId bestPairCard(const DealRules& rules, const IdShape& shape) {
    const CardId inTractor = shape.tractors.empty() || shape.tractors.front().empty()
                                 ? kNoCardId
                                 : shape.tractors.front().front().first;
    const CardId loose = shape.pairs.empty() ? kNoCardId : shape.pairs.front().first;
    if (inTractor != kNoCardId && loose != kNoCardId)
        return rules.compare(inTractor, loose) == 1 ? inTractor : loose;
    return inTractor != kNoCardId ? inTractor : loose;
}

bool overRuffs(const DealRules& rules, const DealTrick& trick, std::span<const CardId> cards) {
    const std::span<const CardId> lead = trick.plays[static_cast<std::size_t>(trick.leader)].view();
    const std::span<const CardId> win = trick.plays[static_cast<std::size_t>(trick.winner)].view();
    IdShape mine = analyseIds(rules, cards);
    const auto tractorsBefore = mine.tractors;
    if (!coversLead(rules, lead, mine.pairs, mine.tractors)) return false;
    const IdShape led = analyseIds(rules, lead);
    const IdShape theirs = analyseIds(rules, win);
    if (!led.tractors.empty()) {
        if (tractorsBefore.empty()) return false;
        if (theirs.tractors.empty()) return true;
        return rules.compare(tractorsBefore.front().front().first, theirs.tractors.front().front().first) ==
               1;
    }
    if (!led.pairs.empty()) {
        const CardId a = bestPairCard(rules, mine);
        const CardId b = bestPairCard(rules, theirs);
        if (a == kNoCardId) return false;
        if (b == kNoCardId) return true;
        return rules.compare(a, b) == 1;
    }
    return rules.compare(cards.front(), win.front()) == 1;
}

bool beatsWinner(const DealRules& rules, const DealTrick& trick, PlayerName seat,
                 std::span<const CardId> cards, const IdShape& shape) {
    if (trick.winner == seat || trick.winner < PlayerNameHuman || trick.winner > PlayerNameLeft) return false;
    const auto& winning = trick.plays[static_cast<std::size_t>(trick.winner)];
    if (winning.empty()) return false;
    const CardId w = winning.back();
    const CardId p = cards.back();
    const CardType lead = trick.leadType;
    const bool beats = rules.compare(p, w) == 1;
    const bool onlyTractors = shape.singles.empty() && shape.pairs.empty() && !shape.tractors.empty();

    if (!oneGroup(rules, cards)) return false;
    const CardType group = rules.groupOf(cards.front());
    if (rules.groupOf(w) == CardTypeMain && lead != CardTypeMain) {
        if (group != CardTypeMain) return false;
        if (trick.kind == PlayKindSingle) return beats;
        if (trick.kind == PlayKindPair && !shape.pairs.empty()) return beats;
        if (trick.kind == PlayKindTractor && onlyTractors) return beats;
        return overRuffs(rules, trick, cards);
    }
    if (group == lead) {
        switch (trick.kind) {
            case PlayKindSingle:
                return beats;
            case PlayKindPair:
                return !shape.pairs.empty() && beats;
            case PlayKindTractor:
                return onlyTractors && beats;
            default:
                return false;
        }
    }
    if (group == CardTypeMain) {
        switch (trick.kind) {
            case PlayKindSingle:
                return true;
            case PlayKindPair:
                return shape.singles.empty() && shape.pairs.size() == 1 && shape.tractors.empty();
            case PlayKindTractor:
                return shape.singles.empty() && shape.pairs.empty() && shape.tractors.size() == 1;
            case PlayKindDump: {
                auto pairs = shape.pairs;
                auto tractors = shape.tractors;
                return coversLead(rules, trick.plays[static_cast<std::size_t>(trick.leader)].view(), pairs,
                                  tractors);
            }
            default:
                return false;
        }
    }
    return false;
}

}  // namespace

int IdShape::tractorPairs() const {
    int n = 0;
    for (const Tractor& t : tractors) n += static_cast<int>(t.size());
    return n;
}

IdShape analyseIds(const DealRules& rules, std::span<const CardId> cards) {
    IdShape shape;
    // A single card, the most common play, is one single: nothing to pair or chain.
    if (cards.size() == 1) {
        shape.singles.push_back(cards[0]);
        return shape;
    }
    FixedList<IdPair, kMaxPairs>& all = shape.pairs;
    std::size_t i = cards.size();
    while (i > 0) {
        const CardId current = cards[i - 1];
        if (i >= 2 && sameFace(current, cards[i - 2])) {
            all.push_back(IdPair{current, cards[i - 2]});
            i -= 2;
        } else {
            shape.singles.push_back(current);
            --i;
        }
    }
    formTractors(rules, shape);
    return shape;
}

IdShape analyseHolding(const DealRules& rules, const DealHand& hand, CardType group) {
    IdShape shape;
    const CardType called = rules.called;
    FixedList<IdPair, kMaxPairs>& all = shape.pairs;
    CardType copied = CardTypeNone;
    if (group >= CardTypeDiamond && group <= CardTypeSpade) {
        copied = group;
    } else if (group == CardTypeMain) {
        if (isSuitCall(called)) copied = called;
    } else {
        return shape;
    }
    if (copied != CardTypeNone) {
        const DealHand::Block& block = hand.blocks[static_cast<std::size_t>(DealHand::blockIndex(copied))];
        for (std::size_t k = block.singles.size(); k-- > 0;) shape.singles.push_back(block.singles[k]);
        for (std::size_t k = block.pairs.size(); k-- > 0;) all.push_back(block.pairs[k]);
    }
    if (group == CardTypeMain) {
        // Read from the back: level cards, then the called suit's level cards, then the jokers.
        const DealHand::Block& block = hand.blocks[DealHand::kTrumpBlock];
        auto kind = [called](CardId id) {
            const CardFace f = faceOf(id);
            if (f.suit == CardTypeJoker) return 2;
            return isSuitCall(called) && f.suit == called ? 1 : 0;
        };
        for (int pass = 0; pass < 3; ++pass) {
            for (std::size_t k = block.singles.size(); k-- > 0;) {
                if (kind(block.singles[k]) == pass) shape.singles.push_back(block.singles[k]);
            }
            for (std::size_t k = block.pairs.size(); k-- > 0;) {
                if (kind(block.pairs[k].first) == pass) all.push_back(block.pairs[k]);
            }
        }
    }
    formTractors(rules, shape);
    return shape;
}

namespace {

// The display order as one number: the group first (trumps highest), then within it the trump order
// (jokers, the called suit's level cards, the other level cards, then by point). Two cards that
// compare equal get the same number, so sortsAtOrAbove(a, b) is displayKey(a) >= displayKey(b).
int displayKey(const DealRules& rules, CardId id) {
    const CardFace f = faceOf(id);
    int rank = f.point;
    if (f.suit == CardTypeJoker) {
        rank = 100 + f.point;
    } else if (f.point == rules.level) {
        rank = rules.called != CardTypeNone && f.suit == rules.called ? 90 : 80;
    }
    return static_cast<int>(rules.groupOf(id)) * 128 + rank;
}

}  // namespace

IdPlay displayOrderIds(const DealRules& rules, std::span<const CardId> cards) {
    IdPlay sorted;
    std::array<int, kMaxSeatCards> keys;
    for (CardId id : cards) {
        if (sorted.full()) break;
        const int key = displayKey(rules, id);
        std::size_t at = sorted.size();
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (sameFace(sorted[i], id)) {
                at = i;
                break;
            }
        }
        if (at == sorted.size()) {
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                if (key >= keys[i]) {
                    at = i;
                    break;
                }
            }
        }
        for (std::size_t i = sorted.size(); i > at; --i) keys[i] = keys[i - 1];
        keys[at] = key;
        sorted.insert(at, id);
    }
    return sorted;
}

bool holdsHigherSingle(const DealRules& rules, const DealHand& hand, CardId card) {
    if (card >= kCardCount) return false;
    const CardFace f = faceOf(card);
    const DealHand::Block& trump = hand.blocks[DealHand::kTrumpBlock];
    const bool trumpBlockCard = rules.inTrumpBlock(card);
    if (isSuitCall(rules.called) && (trumpBlockCard || f.suit == rules.called)) {
        const DealHand::Block& calledBlock =
            hand.blocks[static_cast<std::size_t>(DealHand::blockIndex(rules.called))];
        return anyHigherSingle(rules, trump.singles, card) || anyHigherPair(rules, trump.pairs, card) ||
               anyHigherSingle(rules, calledBlock.singles, card) ||
               anyHigherPair(rules, calledBlock.pairs, card);
    }
    if (trumpBlockCard)
        return anyHigherSingle(rules, trump.singles, card) || anyHigherPair(rules, trump.pairs, card);
    const DealHand::Block& suit = hand.blocks[static_cast<std::size_t>(DealHand::blockIndex(f.suit))];
    return anyHigherSingle(rules, suit.singles, card) || anyHigherPair(rules, suit.pairs, card);
}

bool holdsHigherPair(const DealRules& rules, const DealHand& hand, CardId card) {
    if (card >= kCardCount) return false;
    const CardFace f = faceOf(card);
    const DealHand::Block& trump = hand.blocks[DealHand::kTrumpBlock];
    const bool trumpBlockCard = rules.inTrumpBlock(card);
    if (isSuitCall(rules.called) && (trumpBlockCard || f.suit == rules.called)) {
        return anyHigherPair(rules, trump.pairs, card) ||
               anyHigherPair(rules,
                             hand.blocks[static_cast<std::size_t>(DealHand::blockIndex(rules.called))].pairs,
                             card);
    }
    if (trumpBlockCard) return anyHigherPair(rules, trump.pairs, card);
    return anyHigherPair(rules, hand.blocks[static_cast<std::size_t>(DealHand::blockIndex(f.suit))].pairs,
                         card);
}

bool holdsHigherTractor(const DealRules& rules, const DealHand& hand, const IdShape::Tractor& tractor) {
    if (tractor.empty() || tractor.front().first >= kCardCount) return false;
    const CardId lowest = tractor.front().first;
    const IdShape holding = analyseHolding(rules, hand, rules.groupOf(lowest));
    for (const IdShape::Tractor& held : holding.tractors) {
        if (held.size() >= tractor.size() && rules.compare(held.front().first, lowest) == 1) return true;
    }
    return false;
}

PlayCheck checkPlay(const Deal& deal, PlayerName seat, std::span<const CardId> cards) {
    const DealRules& rules = deal.rules;
    if (cards.empty()) return refused(PlayRejectReason::WrongCardCount, PlayContract::NoCards);
    if (seat < PlayerNameHuman || seat > PlayerNameLeft) {
        return refused(PlayRejectReason::NotInHand, PlayContract::NotHeld);
    }
    const DealHand& hand = deal.hands[static_cast<std::size_t>(seat)];
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i] >= kCardCount) return refused(PlayRejectReason::NotInHand, PlayContract::NoCard);
        if (!hand.holds(rules, cards[i])) return refused(PlayRejectReason::NotInHand, PlayContract::NotHeld);
        for (std::size_t j = 0; j < i; ++j) {
            if (cards[j] == cards[i]) return refused(PlayRejectReason::NotInHand, PlayContract::Twice);
        }
    }
    if (cards.size() > kMaxSeatCards) return refused(PlayRejectReason::NotInHand, PlayContract::NotHeld);

    if (deal.trick.kind != PlayKindNone) {
        if (static_cast<int>(cards.size()) != deal.trick.leadCount) {
            return refused(PlayRejectReason::WrongCardCount, PlayContract::WrongCount);
        }
        return checkFollow(deal, hand, displayOrderIds(rules, cards));
    }

    if (!oneGroup(rules, cards)) return refused(PlayRejectReason::TwoGroups, PlayContract::TwoGroups);
    PlayCheck check;
    check.outcome = PlayOutcome::Accepted;
    check.cards = displayOrderIds(rules, cards);
    if (check.cards.size() < 2) return check;
    const IdShape shape = analyseIds(rules, check.cards.view());
    if (shape.singles.size() + shape.pairs.size() + shape.tractors.size() == 1) return check;

    // The lowest of each kind is the part most likely to be beaten; the first one beaten ends the check.
    bool failed = !shape.singles.empty() && anyOther(deal, seat, [&](const DealHand& h) {
        return holdsHigherSingle(rules, h, shape.singles.front());
    });
    if (!failed && !shape.pairs.empty()) {
        failed = anyOther(deal, seat, [&](const DealHand& h) {
            return holdsHigherPair(rules, h, shape.pairs.front().first);
        });
    }
    if (!failed && !shape.tractors.empty()) {
        failed = anyOther(deal, seat, [&](const DealHand& h) {
            return holdsHigherTractor(rules, h, shape.tractors.front());
        });
    }
    if (!failed) return check;
    check.outcome = PlayOutcome::CutDown;
    check.cards = smallestPart(rules, shape);
    return check;
}

void countPlayedCard(const DealRules& rules, CardId id, PlayCardsOver& record) {
    const CardFace f = faceOf(id);
    if (f.suit == CardTypeJoker) {
        PointCount& entry = f.point == CardPointBigJoker ? record.bigJoker : record.smallJoker;
        entry.point = f.point;
        ++entry.count;
    } else if (f.point == rules.level) {
        PointCount& entry = record.levelCards[f.suit];
        entry.point = f.point;
        ++entry.count;
        if (rules.called != CardTypeNone && f.suit == rules.called) {
            ++record.calledLevelCount;
        } else {
            ++record.otherLevelCount;
        }
    } else {
        PointCount& entry = record.suitCards[f.suit][f.point - 2];
        entry.point = f.point;
        ++entry.count;
    }
    ++record.total;
}

int cardPoints(std::span<const CardId> cards) {
    int total = 0;
    for (CardId id : cards) total += scoreOf(id);
    return total;
}

int trickPoints(const DealTrick& trick) {
    int total = 0;
    for (const auto& cards : trick.plays) {
        for (CardId id : cards) total += scoreOf(id);
    }
    return total;
}

int bottomMultiplier(const DealRules& rules, const DealTrick& trick) {
    switch (trick.kind) {
        case PlayKindSingle:
            return 2;
        case PlayKindPair:
            return 4;
        case PlayKindTractor:
            return (trick.leadCount - 4) / 2 + 6;
        case PlayKindDump: {
            if (trick.leader < PlayerNameHuman || trick.leader > PlayerNameLeft) return 2;
            const int n =
                analyseIds(rules, trick.plays[static_cast<std::size_t>(trick.leader)].view()).allPairs();
            if (n == 0) return 2;
            if (n == 1) return 4;
            return n + 4;
        }
        default:
            return 0;
    }
}

PlayStep recordPlay(Deal& deal, PlayerName seat, std::span<const CardId> cards) {
    PlayStep step;
    if (seat != deal.toPlay || seat < PlayerNameHuman || seat > PlayerNameLeft || cards.empty() ||
        cards.size() > kMaxSeatCards) {
        return step;
    }
    const DealRules& rules = deal.rules;
    if (!deal.hands[static_cast<std::size_t>(seat)].remove(rules, cards)) return step;
    step.ok = true;

    DealTrick& trick = deal.trick;
    auto& mine = trick.plays[static_cast<std::size_t>(seat)];
    for (CardId id : cards) {
        mine.push_back(id);
        countPlayedCard(rules, id, deal.played);
    }
    const IdShape shape = analyseIds(rules, cards);
    if (trick.kind == PlayKindNone) {
        trick.leader = seat;
        trick.winner = seat;
        trick.leadCount = static_cast<int>(cards.size());
        trick.leadType = rules.groupOf(cards.back());
        const std::size_t singles = shape.singles.size();
        const std::size_t pairs = shape.pairs.size();
        const std::size_t tractors = shape.tractors.size();
        if (singles == 1 && pairs == 0 && tractors == 0) {
            trick.kind = PlayKindSingle;
        } else if (singles == 0 && pairs == 1 && tractors == 0) {
            trick.kind = PlayKindPair;
        } else if (singles == 0 && pairs == 0 && tractors == 1) {
            trick.kind = PlayKindTractor;
        } else {
            trick.kind = PlayKindDump;
        }
    } else if (beatsWinner(rules, trick, seat, cards, shape)) {
        trick.winner = seat;
        step.won = true;
    }
    return step;
}

void moveTurn(Deal& deal, PlayStep& step) {
    DealTrick& trick = deal.trick;
    const DealRules& rules = deal.rules;
    const auto next = static_cast<PlayerName>((deal.toPlay + 1) % 4);
    if (next != trick.leader) {
        deal.toPlay = next;
        return;
    }
    step.closedTrick = true;
    const PlayerName winner = trick.winner;
    if (winner != deal.declarer && !GameManager::isPartner(winner, deal.declarer))
        deal.score += trickPoints(trick);
    deal.toPlay = winner;
    deal.lastTrick = trick;
    if (deal.played.total == kCardsPlayedInDeal) {
        deal.bottomTimes = bottomMultiplier(rules, trick);
        step.dealOver = true;
        return;
    }
    trick.kind = PlayKindNone;
    trick.leadType = CardTypeNone;
    trick.leader = PlayerNameNone;
    for (auto& cardsOfSeat : trick.plays) cardsOfSeat.clear();
}

PlayStep play(Deal& deal, PlayerName seat, std::span<const CardId> cards) {
    PlayStep step = recordPlay(deal, seat, cards);
    if (step.ok) moveTurn(deal, step);
    return step;
}

std::string playFaultText(const PlayCheck& check) {
    if (check.accepted()) return std::string();
    switch (check.contract) {
        case PlayContract::Kept:
            return std::string();
        case PlayContract::NoCards:
            return "no cards chosen";
        case PlayContract::NoCard:
            return "a null card";
        case PlayContract::NotHeld:
            return "a card the seat does not hold";
        case PlayContract::Twice:
            return "a card named twice";
        case PlayContract::TwoGroups:
            return "a lead of two groups";
        case PlayContract::WrongCount:
            return "not as many cards as were led";
        case PlayContract::FollowRule:
            return std::string("an answer against the follow rule: ") + playRejectReasonText(check.reason);
    }
    return std::string();
}
