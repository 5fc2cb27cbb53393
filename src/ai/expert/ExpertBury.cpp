// SPDX-License-Identifier: MIT
// The expert seat's bury: the computer seat's own eight and a few variants, each played out in worlds.
#include <algorithm>
#include <array>

#include "ai/AiDeal.h"
#include "ai/AiPlayer.h"
#include "ai/expert/ExpertPlayer.h"
#include "ai/expert/ExpertPlayout.h"
#include "ai/expert/ExpertThinking.h"
#include "ai/expert/ExpertWorlds.h"
#include "rules/GameManager.h"

namespace {

constexpr std::size_t kBuried = 8;
constexpr int kHandAfterBury = 25;
constexpr std::size_t kMostBuries = 8;

bool isPointCard(const Card* card) {
    return card->point == CardPoint5 || card->point == CardPoint10 || card->point == CardPointKing;
}

bool contains(const CardList& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

std::vector<int> buryKey(const CardList& cards) {
    std::vector<int> key;
    for (const Card* card : cards) key.push_back(card->suit * 15 + (card->point - 2));
    std::sort(key.begin(), key.end());
    return key;
}

// The hand of 33 as the declarer holds it, and what it knows of each card.
class BuryHand {
  public:
    BuryHand(const GameManager& gm, const AiPlayer& seat) : gm_(gm), held_(AiDeal::heldCards(seat)) {
        for (const Card* card : held_) {
            if (!isTrump(card)) ++suitSize_[static_cast<std::size_t>(card->suit)];
        }
    }

    const CardList& held() const { return held_; }
    bool isTrump(const Card* card) const { return gm_.getCardType(card) == CardTypeMain; }
    int suitSize(CardType suit) const { return suitSize_[static_cast<std::size_t>(suit)]; }
    bool paired(const Card* card) const {
        for (const Card* other : held_) {
            if (other != card && other->isSameAs(*card)) return true;
        }
        return false;
    }

    // The side cards cheapest to give up first: no points before points, singles before pairs, low
    // before high, and the shorter suit first.
    CardList filler() const {
        CardList side;
        for (Card* card : held_) {
            if (!isTrump(card)) side.push_back(card);
        }
        std::vector<Card*> order(side.begin(), side.end());
        std::stable_sort(order.begin(), order.end(), [&](const Card* a, const Card* b) {
            const auto key = [&](const Card* c) {
                return std::array<int, 4>{isPointCard(c) ? 1 : 0, paired(c) ? 1 : 0, c->point,
                                          suitSize(c->suit)};
            };
            return key(a) < key(b);
        });
        return CardList(order.begin(), order.end());
    }

    // `start` (those of its cards `keep` lets through) made up to eight from `more`, then from the filler
    // and at last from anything held, the lowest last in display order first.
    template <class Keep>
    CardList makeUp(const CardList& start, const CardList& more, Keep keep) const {
        CardList out;
        auto add = [&](Card* card, bool checked) {
            if (out.size() >= kBuried || contains(out, card)) return;
            if (checked && !keep(card)) return;
            out.push_back(card);
        };
        for (Card* card : start) add(card, true);
        for (Card* card : more) add(card, true);
        for (Card* card : filler()) add(card, true);
        const CardList shown = AiDeal::displayOrder(gm_, held_);
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) add(*it, false);
        return out;
    }

  private:
    const GameManager& gm_;
    CardList held_;
    std::array<int, 4> suitSize_{};
};

// The rules object of the declarer's own view at the bury, with a copy of its hand on it: the computer
// seat's pressCard runs there and stores its eight there, never on the deal's rules object.
CardList ownBury(const GameManager& gm, const AiPlayer& seat) {
    DealPicture picture = pictureOf(gm);
    PictureRules sight(picture);
    RulesScope scope(&sight.rules());
    AiPlayer copy;
    copy.setPlayerName(seat.getPlayerName());
    for (CardType block : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain}) {
        copy.getCardListByCardType(block) = seat.getCardListByCardType(block);
        copy.getPairListByCardType(block) = seat.getPairListByCardType(block);
    }
    copy.pressCard();
    return sight.rules().getPressCard();
}

std::vector<CardList> buriesOf(const GameManager& gm, const AiPlayer& seat, const CardList& own) {
    std::vector<CardList> out;
    std::vector<std::vector<int>> keys;
    auto add = [&](const CardList& cards) {
        if (cards.size() != kBuried || out.size() >= kMostBuries) return;
        std::vector<int> key = buryKey(cards);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
        keys.push_back(std::move(key));
        out.push_back(AiDeal::displayOrder(gm, cards));
    };
    if (own.size() != kBuried) return out;
    out.push_back(own);
    keys.push_back(buryKey(own));

    const BuryHand hand(gm, seat);
    const auto side = [&](const Card* card) { return !hand.isTrump(card); };
    const auto sideNoPoints = [&](const Card* card) { return !hand.isTrump(card) && !isPointCard(card); };
    // Trumps kept in the hand.
    add(hand.makeUp(own, CardList(), side));
    // Points kept in the hand.
    add(hand.makeUp(own, CardList(), sideNoPoints));
    // A short side suit voided: all of it goes, the seat's own choice makes up the rest.
    for (int s = CardTypeSpade; s <= CardTypeDiamond; ++s) {
        const auto suit = static_cast<CardType>(s);
        const int size = hand.suitSize(suit);
        if (size == 0 || size > static_cast<int>(kBuried)) continue;
        CardList whole;
        for (Card* card : hand.held()) {
            if (!hand.isTrump(card) && card->suit == suit) whole.push_back(card);
        }
        add(hand.makeUp(whole, own, side));
    }
    // Points buried: the loose side point cards first, the seat's own choice after them.
    CardList points;
    for (Card* card : hand.filler()) {
        if (isPointCard(card) && !hand.paired(card)) points.push_back(card);
    }
    if (!points.empty()) add(hand.makeUp(points, own, side));
    return out;
}

}  // namespace

std::uint64_t ExpertPlayer::burySeed(std::uint64_t dealSeed, PlayerName seat) {
    return ExpertRng::mix(ExpertRng::mix(dealSeed ^ 0x62757279ULL) ^ static_cast<std::uint64_t>(seat));
}

std::vector<CardList> ExpertPlayer::buryCandidates(AiPlayer& seat, GameManager& gm) const {
    return buriesOf(gm, seat, ownBury(gm, seat));
}

CardList ExpertPlayer::chooseBury(AiPlayer& seat, GameManager& gm, std::uint64_t seed) const {
    const CardList own = ownBury(gm, seat);
    if (budget_.buryWorlds <= 0) return own;
    const std::vector<CardList> buries = buriesOf(gm, seat, own);
    if (buries.size() <= 1) return own;

    // The worlds: the cards the declarer does not hold dealt to the other three hands, the call cards
    // shown where they were shown.
    SeatView view = viewOf(gm, seat, calls_);
    const PlayerName me = seat.getPlayerName();
    for (int s = 0; s < 4; ++s) view.sizes[static_cast<std::size_t>(s)] = s == me ? 0 : kHandAfterBury;
    view.sizes[4] = 0;
    view.base.bottom.clear();
    view.base.trick = PlayCardSession();
    view.base.toPlay = me;
    const std::vector<Card*> held = view.base.hands[static_cast<std::size_t>(me)];

    ThinkingDraws draws(seed);
    GainTally tally(buries.size());
    for (int w = 0; w < budget_.buryWorlds && !stopped(); ++w) {
        const std::uint64_t worldSeed = ExpertRng::mix(seed ^ (static_cast<std::uint64_t>(w + 1) << 32));
        DealPicture world = drawWorld(view, worldSeed);
        double own = 0.0;
        for (std::size_t c = 0; c < buries.size(); ++c) {
            std::vector<Card*>& hand = world.hands[static_cast<std::size_t>(me)];
            hand.clear();
            for (Card* card : held) {
                if (!contains(buries[c], card)) hand.push_back(card);
            }
            world.bottom.assign(buries[c].begin(), buries[c].end());
            ThinkingDraws::restart(worldSeed);
            WorldPlayouts table(world);
            const double value = outcomeValue(table.playOut(), world.declarer, me);
            if (c == 0) own = value;
            tally.add(c, value, own);
        }
    }
    return buries[stopped() ? 0 : tally.best(budget_.margin)];
}
