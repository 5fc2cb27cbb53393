// SPDX-License-Identifier: MIT
// The expert seat's play: candidates, worlds, playouts and the best mean.
#include "ai/expert/ExpertPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "ai/AiDeal.h"
#include "ai/AiPlayer.h"
#include "ai/expert/ExpertPlayout.h"
#include "ai/expert/ExpertThinking.h"
#include "ai/expert/ExpertWorlds.h"
#include "rules/GameManager.h"
#include "rules/Random.h"

namespace {

thread_local std::uint64_t tDraws = 0;
thread_local std::uint64_t tBase = 0;

int expertRand() {
    tDraws += 0x9e3779b97f4a7c15ULL;
    return static_cast<int>((ExpertRng::mix(tDraws) >> 33) % (static_cast<std::uint64_t>(RAND_MAX) + 1));
}

void expertSrand(unsigned seed) { tDraws = ExpertRng::mix(tBase ^ seed); }

}  // namespace

ThinkingDraws::ThinkingDraws(std::uint64_t seed)
    : savedDraws_(tDraws), savedBase_(tBase), scope_(&expertRand, &expertSrand) {
    restart(seed);
}

ThinkingDraws::~ThinkingDraws() {
    tDraws = savedDraws_;
    tBase = savedBase_;
}

void ThinkingDraws::restart(std::uint64_t seed) {
    tBase = seed;
    tDraws = seed;
}

std::size_t GainTally::best(double margin, const std::vector<bool>& live) const {
    // A few worlds say little: another option replaces the seat's own only when its mean gain stands
    // clear of the noise of the worlds drawn, and then the option with the best mean gain is chosen.
    std::size_t best = 0;
    double bestGain = 0.0;
    for (std::size_t c = 1; c < gain_.size(); ++c) {
        if ((!live.empty() && !live[c]) || worlds_[c] == 0) continue;
        const double n = worlds_[c];
        const double mean = gain_[c] / n;
        const double variance = std::max(0.0, squares_[c] / n - mean * mean);
        const double error = std::sqrt(variance / n);
        if (mean > bestGain + 1e-9 && mean > margin * error) {
            best = c;
            bestGain = mean;
        }
    }
    return best;
}

namespace {

int kindOf(const Card* card) { return card->suit * 15 + (card->point - 2); }

// A play as the multiset of cards it shows: the two copies of a card count as the same card.
std::vector<int> playKey(const CardList& cards) {
    std::vector<int> key;
    key.reserve(cards.size());
    for (const Card* card : cards) key.push_back(kindOf(card));
    std::sort(key.begin(), key.end());
    return key;
}

// The seat's cards of each group (0..3 a suit, 4 trumps), highest first.
std::array<CardList, 5> cardsByGroup(const GameManager& gm, const AiPlayer& seat) {
    std::array<CardList, 5> out;
    const CardList held = AiDeal::displayOrder(gm, AiDeal::heldCards(seat));
    for (Card* card : held) {
        const CardType group = gm.getCardType(card);
        out[group == CardTypeMain ? 4 : static_cast<std::size_t>(group)].push_back(card);
    }
    return out;
}

// One card of each distinct kind, in the list's order.
CardList distinctSingles(const CardList& cards) {
    CardList out;
    for (Card* card : cards) {
        if (out.empty() || !out.back()->isSameAs(*card)) out.push_back(card);
    }
    return out;
}

// Picks `count` of the list spread evenly over it (its first and last among them).
std::vector<CardList> spread(const std::vector<CardList>& list, std::size_t count) {
    if (list.size() <= count) return list;
    std::vector<CardList> out;
    if (count == 0) return out;
    if (count == 1) {
        out.push_back(list.front());
        return out;
    }
    for (std::size_t i = 0; i < count; ++i) out.push_back(list[i * (list.size() - 1) / (count - 1)]);
    return out;
}

}  // namespace

std::uint64_t ExpertPlayer::decisionSeed(std::uint64_t dealSeed, int cardsPlayed, PlayerName seat) {
    return ExpertRng::mix(ExpertRng::mix(dealSeed) ^
                          (static_cast<std::uint64_t>(cardsPlayed) << 8 | static_cast<std::uint64_t>(seat)));
}

namespace {

// The seat's turn as the seat itself sees it: a rules object of its own holding the seat's view (its
// hand, the cards played, the trick, the voids, the call, the points, and for the declarer the eight it
// buried) and a copy of the seat on it. The computer seat's routines, asked here for the expert's
// default and its candidates, find no other hand there, and for a seat that is not the declarer no
// bottom: they read nothing the seat cannot see. While it lives, the seats on this thread read its rules.
class OwnSight {
  public:
    OwnSight(const SeatView& view, const AiPlayer& seat) : deal_(view.base), scope_(&deal_.rules()) {
        // The hand's lists exactly as they are, order and pairs included.
        seat_.setPlayerName(seat.getPlayerName());
        for (CardType block : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain}) {
            seat_.getCardListByCardType(block) = seat.getCardListByCardType(block);
            seat_.getPairListByCardType(block) = seat.getPairListByCardType(block);
        }
    }

    GameManager& gm() { return deal_.rules(); }
    AiPlayer& seat() { return seat_; }

    // The routines mark their own seat void where its hand shows it: the game keeps those marks, on the
    // deal's rules object and in the view the worlds are drawn from.
    void keepVoids(GameManager& game, SeatView& view) {
        const PlayerName me = seat_.getPlayerName();
        for (int g = 0; g < 6; ++g) {
            const auto group = static_cast<CardType>(g);
            if (!gm().getVoidFlag(me, group)) continue;
            game.setVoidFlag(me, group);
            view.base.voids[me][g] = true;
        }
    }

  private:
    PictureRules deal_;
    AiPlayer seat_;
    RulesScope scope_;
};

// The candidates of the seat's turn on the rules object it is asked on (see ExpertPlayer::candidates).
std::vector<CardList> candidatesOn(AiPlayer& seat, GameManager& gm, const CardList& ownChoice, int most) {
    std::vector<CardList> out;
    std::vector<std::vector<int>> keys;
    auto add = [&](const CardList& cards) {
        if (cards.empty()) return false;
        std::vector<int> key = playKey(cards);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
        if (!AiDeal::checkContract(gm, seat, cards).empty()) return false;
        keys.push_back(std::move(key));
        out.push_back(cards);
        return true;
    };
    add(ownChoice);
    const std::size_t cap = static_cast<std::size_t>(std::max(1, most));

    const PlayCardSession& trick = gm.getPlayCardSession();
    const std::array<CardList, 5> groups = cardsByGroup(gm, seat);
    // The plays of a kind the routines would not think of, most different first: shapes before singles,
    // and the singles of each group spread from its top to its bottom.
    std::vector<CardList> shapes;
    std::vector<CardList> singles;

    if (trick.kind == PlayKindNone) {
        for (const CardList& group : groups) {
            if (group.empty()) continue;
            CardList single;
            PairList pairs;
            TractorList tractors;
            gm.analyzePlayCards(group, single, pairs, tractors);
            for (const Tractor& tractor : tractors) {
                CardList cards;
                for (auto it = tractor.rbegin(); it != tractor.rend(); ++it) {
                    cards.push_back(it->first);
                    cards.push_back(it->second);
                }
                shapes.push_back(cards);
                for (const Pair& pair : tractor) pairs.push_back(pair);
            }
            for (const Pair& pair : pairs) shapes.push_back(CardList{pair.first, pair.second});
            for (Card* card : distinctSingles(group)) singles.push_back(CardList{card});
        }
    } else {
        const CardType led = trick.leadType;
        const int count = trick.leadCount.load();
        // The routines' answers: low, feeding, taking the trick.
        CardList answer;
        seat.playNoScoreCards(led, trick.kind, count, answer);
        add(answer);
        answer.clear();
        seat.playScoreCards(led, trick.kind, count, answer);
        add(answer);
        answer.clear();
        seat.tryEatCard(led, trick.kind, count, answer);
        add(answer);
        answer.clear();
        seat.tryEatCardByTypeMax(led, trick.kind, count, answer);
        add(answer);
        const CardList& inGroup = groups[led == CardTypeMain ? 4 : static_cast<std::size_t>(led)];
        if (count == 1) {
            const CardList pool =
                inGroup.empty() ? AiDeal::displayOrder(gm, AiDeal::heldCards(seat)) : inGroup;
            for (Card* card : distinctSingles(pool)) singles.push_back(CardList{card});
        } else if (count == 2) {
            const CardList pool = static_cast<int>(inGroup.size()) >= 2
                                      ? inGroup
                                      : AiDeal::displayOrder(gm, AiDeal::heldCards(seat));
            const std::vector<Card*> cards(pool.begin(), pool.end());
            for (std::size_t i = 0; i < cards.size(); ++i) {
                for (std::size_t j = i + 1; j < cards.size(); ++j) {
                    if (j > i + 1 && cards[j]->isSameAs(*cards[j - 1])) continue;
                    if (i > 0 && cards[i]->isSameAs(*cards[i - 1])) break;
                    CardList two{cards[i], cards[j]};
                    if (AiDeal::checkContract(gm, seat, two).empty()) shapes.push_back(two);
                }
            }
        }
    }
    for (const CardList& cards : shapes) {
        if (out.size() >= cap) break;
        add(cards);
    }
    if (out.size() < cap) {
        std::vector<CardList> rest;
        for (const CardList& cards : singles) {
            if (std::find(keys.begin(), keys.end(), playKey(cards)) == keys.end()) rest.push_back(cards);
        }
        for (const CardList& cards : spread(rest, cap - out.size())) add(cards);
    }
    return out;
}

}  // namespace

std::vector<CardList> ExpertPlayer::candidates(AiPlayer& seat, GameManager& gm,
                                               const CardList& ownChoice) const {
    SeatView view = viewOf(gm, seat, calls_);
    OwnSight sight(view, seat);
    std::vector<CardList> out = candidatesOn(sight.seat(), sight.gm(), ownChoice, budget_.candidates);
    sight.keepVoids(gm, view);
    return out;
}

CardList ExpertPlayer::choosePlay(AiPlayer& seat, GameManager& gm, std::uint64_t seed) const {
    SeatView view = viewOf(gm, seat, calls_);
    OwnSight sight(view, seat);
    // The computer seat's own choice comes first, drawn from the game's randomness as that seat draws.
    CardList own;
    sight.seat().playCard(own);
    if (!AiDeal::checkContract(sight.gm(), sight.seat(), own).empty())
        own = AiDeal::cheapestAnswer(sight.gm(), sight.seat());

    ThinkingDraws draws(seed);
    const std::vector<CardList> plays = candidatesOn(sight.seat(), sight.gm(), own, budget_.candidates);
    sight.keepVoids(gm, view);
    if (plays.size() <= 1 || budget_.worlds <= 0) return own;

    const PlayerName me = seat.getPlayerName();
    // Each candidate is judged by how much better it does than the computer seat's own choice in the
    // same worlds.
    GainTally tally(plays.size());
    std::vector<bool> live(plays.size(), true);
    auto playWorld = [&](int w) {
        if (stopped()) return;
        const std::uint64_t worldSeed = ExpertRng::mix(seed ^ (static_cast<std::uint64_t>(w + 1) << 32));
        WorldPlayouts world(drawWorld(view, worldSeed));
        double own = 0.0;
        for (std::size_t c = 0; c < plays.size(); ++c) {
            if (!live[c]) continue;
            // Every candidate meets the same draws in the same world, so that the differences between
            // them are the plays' and not the draws'.
            ThinkingDraws::restart(worldSeed);
            const double value = outcomeValue(world.playOut(&plays[c]), view.base.declarer, me);
            if (c == 0) own = value;
            tally.add(c, value, own);
        }
    };
    // The first half of the worlds weighs every candidate; the playouts left of the budget then go to
    // the seat's own choice and the few best so far, in further worlds.
    const int firstWorlds = budget_.finalists > 0 ? std::max(1, budget_.worlds / 2) : budget_.worlds;
    int w = 0;
    for (; w < firstWorlds; ++w) playWorld(w);
    if (budget_.finalists > 0 && plays.size() > static_cast<std::size_t>(budget_.finalists) + 1) {
        std::vector<std::size_t> order;
        for (std::size_t c = 1; c < plays.size(); ++c) order.push_back(c);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return tally.gain(a) > tally.gain(b); });
        for (std::size_t i = static_cast<std::size_t>(budget_.finalists); i < order.size(); ++i)
            live[order[i]] = false;
        const long left = static_cast<long>(budget_.worlds - firstWorlds) * static_cast<long>(plays.size());
        const long more = left / (budget_.finalists + 1);
        for (long k = 0; k < more; ++k, ++w) playWorld(w);
    } else {
        for (; w < budget_.worlds; ++w) playWorld(w);
    }
    if (stopped()) return own;
    return plays[tally.best(budget_.margin, live)];
}
