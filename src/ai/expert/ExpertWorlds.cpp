// SPDX-License-Identifier: MIT
// The expert seat's view of a deal and the worlds drawn from it.
#include "ai/expert/ExpertWorlds.h"

#include <algorithm>

#include "rules/GameManager.h"
#include "rules/Player.h"

namespace {

constexpr int kKinds = 80;   // suit * 15 + point - 2 covers every card, the jokers at suit 4
constexpr int kHolders = 5;  // the four seats and the bottom
constexpr int kBottom = 4;
constexpr int kGroups = 5;  // the four suits, and trumps at 4

int kindOf(const Card* card) { return card->suit * 15 + (card->point - 2); }

int groupIndex(const GameManager& gm, const Card* card) {
    const CardType group = gm.getCardType(card);
    return group == CardTypeMain ? 4 : static_cast<int>(group);
}

int playedOfKind(const GameManager& gm, const PlayCardsOver& record, const Card* card) {
    if (card->isJoker())
        return (card->point == CardPointBigJoker ? record.bigJoker : record.smallJoker).count;
    if (gm.isLevelCard(card)) return record.levelCards[card->suit].count;
    return record.getSuitEntry(card->suit, card->point).count;
}

void heldCards(const Player& seat, std::vector<Card*>& out) {
    for (CardType block : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain}) {
        for (Card* card : seat.getCardListByCardType(block)) out.push_back(card);
        for (const Pair& pair : seat.getPairListByCardType(block)) {
            out.push_back(pair.first);
            out.push_back(pair.second);
        }
    }
}

// Whether what is left can still be placed: for every set of groups, the cards of those groups fit in
// the room of the places that may take any of them (the condition for a placement to exist). `takes`
// holds, per place, the groups it may take as bits.
bool feasible(const std::array<int, kGroups>& demand, const std::array<int, kHolders>& room,
              const std::array<unsigned, kHolders>& takes) {
    for (unsigned set = 1; set < (1u << kGroups); ++set) {
        int need = 0;
        for (int g = 0; g < kGroups; ++g) {
            if ((set & (1u << g)) != 0) need += demand[g];
        }
        if (need == 0) continue;
        int space = 0;
        for (int h = 0; h < kHolders; ++h) {
            if ((takes[h] & set) != 0) space += room[h];
        }
        if (need > space) return false;
    }
    return true;
}

}  // namespace

std::uint64_t ExpertRng::mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t ExpertRng::next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t ExpertRng::below(std::uint64_t n) {
    if (n == 0) return 0;
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
    std::uint64_t x = next();
    while (x >= limit) x = next();
    return x % n;
}

SeatView viewOf(const GameManager& gm, const Player& seat, const std::vector<CallMainKind>& calls) {
    SeatView view;
    view.seat = seat.getPlayerName();
    view.base = pictureOf(gm);
    std::vector<Card*>& mine = view.base.hands[static_cast<std::size_t>(view.seat)];
    heldCards(seat, mine);

    const bool declarer = gm.getMainName() == view.seat;
    if (declarer) {
        const CardList& buried = gm.getPressCard();
        view.base.bottom.assign(buried.begin(), buried.end());
    }

    // The two copies of every card, and what became of each one the seat can place.
    const Card* cards = GameManager::initcardlist();
    std::array<std::vector<Card*>, kKinds> copies;
    for (int i = 0; i < kCardCount; ++i) copies[kindOf(&cards[i])].push_back(const_cast<Card*>(&cards[i]));
    std::array<int, kKinds> inTrick{};
    std::vector<const Card*> placed(mine.begin(), mine.end());
    placed.insert(placed.end(), view.base.bottom.begin(), view.base.bottom.end());
    for (const std::vector<Card*>& play : view.base.trick.plays) {
        for (const Card* card : play) {
            ++inTrick[kindOf(card)];
            placed.push_back(card);
        }
    }
    const PlayCardsOver& record = gm.getPlayCardsOver();
    std::array<int, kKinds> unseenOfKind{};
    for (int k = 0; k < kKinds; ++k) {
        if (copies[k].empty()) continue;
        std::vector<Card*> pool;
        for (Card* card : copies[k]) {
            if (std::find(placed.begin(), placed.end(), card) == placed.end()) pool.push_back(card);
        }
        // Which copy went in an earlier trick is not known, nor does it matter: either copy is the card.
        const int earlier = playedOfKind(gm, record, copies[k][0]) - inTrick[k];
        std::size_t next = 0;
        for (int i = 0; i < earlier && next < pool.size(); ++i) view.base.played.push_back(pool[next++]);
        for (; next < pool.size(); ++next) {
            view.unseen.push_back(pool[next]);
            view.unseenGroups.push_back(groupIndex(gm, pool[next]));
            ++unseenOfKind[k];
        }
    }

    const int held = static_cast<int>(mine.size());
    const PlayCardSession& trick = view.base.trick;
    for (int s = 0; s < 4; ++s) {
        if (s == view.seat) continue;
        const bool hasPlayed = !trick.plays[static_cast<std::size_t>(s)].empty();
        view.sizes[static_cast<std::size_t>(s)] = held - (hasPlayed ? trick.leadCount.load() : 0);
    }
    // The seat to play is the only one who may have played less in this trick than the others: sizes
    // follow from the seat's own hand.
    view.sizes[kBottom] = declarer ? 0
                                   : static_cast<int>(view.unseen.size()) - view.sizes[0] - view.sizes[1] -
                                         view.sizes[2] - view.sizes[3];

    // A call showed its cards from the caller's hand: those not played since are still there, unless the
    // caller has shown itself void in their group.
    std::vector<CallMainKind> shown = calls;
    CallMainKind inForce;
    if (gm.getCallMainKind(&inForce)) shown.push_back(inForce);
    std::array<std::array<int, kKinds>, 4> knownOfKind{};
    for (const CallMainKind& call : shown) {
        if (call.caller < PlayerNameHuman || call.caller > PlayerNameLeft || call.caller == view.seat)
            continue;
        const Card showing{call.callSuit, call.callPoint};
        const int k = kindOf(&showing);
        if (k < 0 || k >= kKinds || copies[k].empty()) continue;
        if (view.base.voids[call.caller][gm.getCardType(&showing)]) continue;
        const int stillThere = std::max(0, call.count - playedOfKind(gm, record, &showing));
        int& known = knownOfKind[call.caller][k];
        known = std::max(known, std::min(stillThere, unseenOfKind[k]));
    }
    for (int s = 0; s < 4; ++s) {
        for (int k = 0; k < kKinds; ++k) {
            int want = knownOfKind[s][k];
            for (Card* card : view.unseen) {
                if (want == 0) break;
                if (kindOf(card) == k) {
                    view.known[s].push_back(card);
                    --want;
                }
            }
        }
    }
    // Two seats cannot both hold the same copy: a card already known to one seat is not given to another.
    for (int s = 0; s < 4; ++s) {
        for (int t = 0; t < s; ++t) {
            for (Card*& card : view.known[s]) {
                if (std::find(view.known[t].begin(), view.known[t].end(), card) == view.known[t].end())
                    continue;
                for (Card* other : view.unseen) {
                    if (other != card && other->isSameAs(*card) &&
                        std::find(view.known[t].begin(), view.known[t].end(), other) == view.known[t].end()) {
                        card = other;
                        break;
                    }
                }
            }
        }
    }
    return view;
}

DealPicture drawWorld(const SeatView& view, std::uint64_t seed) {
    DealPicture world = view.base;
    ExpertRng rng(seed);

    // Build the placement problem: each place's room, and which groups it may take.
    std::array<int, kHolders> room = view.sizes;
    std::array<std::array<bool, kGroups>, kHolders> may{};
    for (int h = 0; h < kHolders; ++h) {
        for (int g = 0; g < kGroups; ++g) {
            const int group = g == 4 ? CardTypeMain : g;
            may[h][g] = h == kBottom || (h != view.seat && !view.base.voids[h][group]);
        }
    }
    std::vector<Card*> free;
    std::vector<int> groups;
    free.reserve(view.unseen.size());
    for (std::size_t u = 0; u < view.unseen.size(); ++u) {
        Card* card = view.unseen[u];
        bool isKnown = false;
        for (int s = 0; s < 4; ++s) {
            if (std::find(view.known[s].begin(), view.known[s].end(), card) != view.known[s].end()) {
                world.hands[static_cast<std::size_t>(s)].push_back(card);
                --room[s];
                isKnown = true;
                break;
            }
        }
        if (!isKnown) {
            free.push_back(card);
            groups.push_back(view.unseenGroups[u]);
        }
    }
    for (std::size_t i = free.size(); i > 1; --i) {
        const std::size_t j = rng.below(i);
        std::swap(free[i - 1], free[j]);
        std::swap(groups[i - 1], groups[j]);
    }

    std::array<int, kGroups> demand{};
    for (int g : groups) ++demand[g];
    std::array<unsigned, kHolders> takes{};
    for (int h = 0; h < kHolders; ++h) {
        for (int g = 0; g < kGroups; ++g) {
            if (may[h][g]) takes[h] |= 1u << g;
        }
    }
    // Each card to one of the places that may take it, chosen in proportion to their room; a place that
    // would leave the rest unplaceable is struck off and the choice made again.
    for (std::size_t i = 0; i < free.size(); ++i) {
        const int g = groups[i];
        --demand[g];
        std::array<int, kHolders> weight{};
        int total = 0;
        for (int h = 0; h < kHolders; ++h) {
            if (may[h][g] && room[h] > 0) {
                weight[h] = room[h];
                total += weight[h];
            }
        }
        int place = kBottom;
        while (total > 0) {
            auto pick = static_cast<int>(rng.below(static_cast<std::uint64_t>(total)));
            int h = 0;
            for (; h < kHolders - 1; ++h) {
                if (pick < weight[h]) break;
                pick -= weight[h];
            }
            --room[h];
            const bool fits = feasible(demand, room, takes);
            ++room[h];
            if (fits) {
                place = h;
                break;
            }
            total -= weight[h];
            weight[h] = 0;
        }
        --room[place];
        if (place == kBottom) {
            world.bottom.push_back(free[i]);
        } else {
            world.hands[static_cast<std::size_t>(place)].push_back(free[i]);
        }
    }
    return world;
}
