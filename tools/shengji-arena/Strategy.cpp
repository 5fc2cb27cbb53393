// SPDX-License-Identifier: MIT
// The strategies the arena knows: the computer seats as they are, and random legal play.
#include "Strategy.h"

#include <algorithm>

#include "ExpertStrategy.h"

#include "ai/AiDeal.h"
#include "flow/CallMain.h"
#include "flow/seat/ExpertTurns.h"
#include "rules/PlayRules.h"
#include "rules/SuitAnalysis.h"

namespace {

// Candidates up to this many are listed and checked one by one; above it the choice is drawn first and
// checked after (a draw the check refuses is drawn again), which keeps it uniform among the legal ones.
constexpr std::uint64_t kListUpTo = 4096;
constexpr int kDrawTries = 20000;

const CardType kGroups[] = {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain};

// One distinct card of a holding, with the copies held.
struct Distinct {
    Card* copies[2] = {nullptr, nullptr};
    int count = 0;
};

std::vector<Distinct> distinctCards(const CardList& cards) {
    std::vector<Distinct> out;
    for (Card* card : cards) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const Distinct& d) { return d.copies[0]->isSameAs(*card); });
        if (it == out.end()) {
            out.push_back(Distinct{{card, nullptr}, 1});
        } else {
            it->copies[it->count++] = card;
        }
    }
    return out;
}

CardList cardsOfGroup(const GameManager& gm, const CardList& held, CardType group, bool inGroup) {
    CardList out;
    for (Card* card : held) {
        if ((gm.getCardType(card) == group) == inGroup) out.push_back(card);
    }
    return out;
}

// ways[j][k]: the choices of k cards from the distinct cards j.. (each taken 0, 1 or as many times as
// held). At most 25 cards are held, so the counts stay far below the range of 64 bits.
using Ways = std::vector<std::vector<std::uint64_t>>;

Ways countWays(const std::vector<Distinct>& pool, int k) {
    Ways ways(pool.size() + 1, std::vector<std::uint64_t>(static_cast<std::size_t>(k) + 1, 0));
    ways[pool.size()][0] = 1;
    for (std::size_t j = pool.size(); j-- > 0;) {
        for (int r = 0; r <= k; ++r) {
            std::uint64_t n = 0;
            for (int c = 0; c <= pool[j].count && c <= r; ++c)
                n += ways[j + 1][static_cast<std::size_t>(r - c)];
            ways[j][static_cast<std::size_t>(r)] = n;
        }
    }
    return ways;
}

void appendCopies(CardList& out, const Distinct& d, int count) {
    for (int c = 0; c < count; ++c) out.push_back(d.copies[c]);
}

// Calls `visit` with every choice of k cards from the pool after `base`; stops when it answers false.
template <typename Visit>
bool forEachChoice(const std::vector<Distinct>& pool, std::size_t j, int k, CardList& base, Visit& visit) {
    if (k == 0) return visit(base);
    if (j == pool.size()) return true;
    for (int c = std::min(k, pool[j].count); c >= 0; --c) {
        appendCopies(base, pool[j], c);
        const bool more = forEachChoice(pool, j + 1, k - c, base, visit);
        for (int i = 0; i < c; ++i) base.pop_back();
        if (!more) return false;
    }
    return true;
}

bool followAccepted(const GameManager& gm, const Player& seat, const CardList& cards) {
    return checkFollowCards(gm, seat, AiDeal::displayOrder(gm, cards)).accepted;
}

// What a follow is chosen from: the cards it must contain and the pool the rest comes from.
struct FollowSpace {
    CardList forced;
    std::vector<Distinct> pool;
    int rest = 0;
};

FollowSpace followSpace(const AiPlayer& seat, const GameManager& gm) {
    const PlayCardSession& trick = gm.getPlayCardSession();
    const int count = trick.leadCount.load();
    const CardList held = AiDeal::heldCards(seat);
    CardList led = cardsOfGroup(gm, held, trick.leadType, true);
    FollowSpace space;
    if (static_cast<int>(led.size()) <= count) {
        // No more of the led group than was led: all of it goes, the rest is free.
        space.forced = led;
        space.pool = distinctCards(cardsOfGroup(gm, held, trick.leadType, false));
        space.rest = count - static_cast<int>(led.size());
    } else {
        space.pool = distinctCards(led);
        space.rest = count;
    }
    return space;
}

}  // namespace

const std::vector<StrategyKind>& strategyKinds() {
    static const std::vector<StrategyKind> kinds = {
        {"normal", "the computer seats as they are",
         [](std::uint64_t) { return std::unique_ptr<Strategy>(new NormalStrategy()); }},
        {"random", "random legal play: leads, follows, calls at 1/4, a random bury",
         [](std::uint64_t seed) { return std::unique_ptr<Strategy>(new RandomStrategy(seed)); }},
    };
    static const std::vector<StrategyKind> all = [] {
        std::vector<StrategyKind> list = kinds;
        for (const StrategyKind& kind : expertStrategyKinds()) list.push_back(kind);
        return list;
    }();
    return all;
}

const StrategyKind* findStrategy(const std::string& name) {
    for (const StrategyKind& kind : strategyKinds()) {
        if (kind.name == name) return &kind;
    }
    return nullptr;
}

// ---- normal ----

bool NormalStrategy::chooseCall(AiPlayer& seat, const CallMainKind* standing, CallMainKind& call) {
    AiPlayer::CallMainChoice choice;
    if (!seat.judgeCallMain(standing, choice)) return false;
    call.callSuit = choice.suit;
    call.callPoint = choice.point;
    call.count = choice.count;
    return true;
}

void NormalStrategy::bury(AiPlayer& seat, GameManager&) { seat.pressCard(); }

void NormalStrategy::choosePlay(AiPlayer& seat, GameManager&, CardList& out) { seat.playCard(out); }

// ---- random ----

RandomStrategy::RandomStrategy(std::uint64_t seed) : rng_(seed) {}

std::vector<CallMainKind> RandomStrategy::callChoices(const AiPlayer& seat, const GameManager& gm,
                                                      const CallMainKind* standing) {
    // As the table offers the person: a suit shows its pair when the seat holds one, else its single.
    return allowedCalls(seat, gm, standing);
}

bool RandomStrategy::chooseCall(AiPlayer& seat, const CallMainKind* standing, CallMainKind& call) {
    const std::vector<CallMainKind> candidates = callChoices(seat, *Player::getGameManager(), standing);
    if (candidates.empty() || rng_.below(4) != 0) return false;
    call = candidates[rng_.below(candidates.size())];
    return true;
}

void RandomStrategy::bury(AiPlayer& seat, GameManager& gm) {
    CardList held = AiDeal::heldCards(seat);
    std::vector<Card*> cards(held.begin(), held.end());
    CardList bottom;
    for (std::size_t i = 0; i < 8 && i < cards.size(); ++i) {
        std::swap(cards[i], cards[i + rng_.below(cards.size() - i)]);
        bottom.push_back(cards[i]);
    }
    if (seat.deletePlayCards(bottom)) gm.setPressCard(bottom);
}

std::vector<CardList> RandomStrategy::leadChoices(const AiPlayer& seat, const GameManager& gm) {
    std::vector<CardList> choices;
    const CardList held = AiDeal::heldCards(seat);
    for (CardType group : kGroups) {
        const std::vector<Distinct> cards = distinctCards(cardsOfGroup(gm, held, group, true));
        if (cards.empty()) continue;
        for (const Distinct& d : cards) choices.push_back(CardList{d.copies[0]});
        for (const Distinct& d : cards) {
            if (d.count == 2) choices.push_back(CardList{d.copies[0], d.copies[1]});
        }
        // Every run of two or more pairs inside a tractor held is a tractor held; each is kept only when
        // the game's analysis reads it as one tractor.
        SuitCardsMsgForPlay holding;
        holding.type = group;
        seat.analyseSuitForPlay(&holding);
        for (const Tractor& tractor : holding.tractorList) {
            const std::vector<Pair> pairs(tractor.begin(), tractor.end());
            for (std::size_t length = 2; length <= pairs.size(); ++length) {
                for (std::size_t start = 0; start + length <= pairs.size(); ++start) {
                    CardList run;
                    for (std::size_t i = start; i < start + length; ++i) {
                        run.push_back(pairs[i].first);
                        run.push_back(pairs[i].second);
                    }
                    run = AiDeal::displayOrder(gm, run);
                    CardList singles;
                    PairList loose;
                    TractorList tractors;
                    gm.analyzePlayCards(run, singles, loose, tractors);
                    if (singles.empty() && loose.empty() && tractors.size() == 1) choices.push_back(run);
                }
            }
        }
    }
    return choices;
}

bool RandomStrategy::followChoices(const AiPlayer& seat, const GameManager& gm, std::vector<CardList>& out,
                                   std::uint64_t limit) {
    const FollowSpace space = followSpace(seat, gm);
    CardList base = space.forced;
    std::uint64_t seen = 0;
    auto visit = [&](const CardList& cards) {
        if (limit != 0 && seen >= limit) return false;
        ++seen;
        if (followAccepted(gm, seat, cards)) out.push_back(cards);
        return true;
    };
    return forEachChoice(space.pool, 0, space.rest, base, visit);
}

void RandomStrategy::choosePlay(AiPlayer& seat, GameManager& gm, CardList& out) {
    if (gm.getPlayCardSession().kind == PlayKindNone) {
        const std::vector<CardList> choices = leadChoices(seat, gm);
        if (!choices.empty()) out = choices[rng_.below(choices.size())];
        return;
    }
    const FollowSpace space = followSpace(seat, gm);
    const Ways ways = countWays(space.pool, space.rest);
    const std::uint64_t total = ways[0][static_cast<std::size_t>(space.rest)];
    if (total > kListUpTo) {
        for (int attempt = 0; attempt < kDrawTries; ++attempt) {
            // A uniform draw among all the choices of the space, card by distinct card.
            CardList cards = space.forced;
            int left = space.rest;
            for (std::size_t j = 0; j < space.pool.size() && left > 0; ++j) {
                std::uint64_t x = rng_.below(ways[j][static_cast<std::size_t>(left)]);
                int take = 0;
                for (int c = 0; c <= space.pool[j].count && c <= left; ++c) {
                    const std::uint64_t w = ways[j + 1][static_cast<std::size_t>(left - c)];
                    if (x < w) {
                        take = c;
                        break;
                    }
                    x -= w;
                }
                appendCopies(cards, space.pool[j], take);
                left -= take;
            }
            if (followAccepted(gm, seat, cards)) {
                out = cards;
                return;
            }
        }
    }
    std::vector<CardList> choices;
    followChoices(seat, gm, choices);
    if (!choices.empty()) out = choices[rng_.below(choices.size())];
}
