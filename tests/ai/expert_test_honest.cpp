// SPDX-License-Identifier: MIT
// The expert knows nothing hidden: at every turn of whole deals, the cards the seat to play cannot see
// are moved between the places it cannot see, and it must decide the same.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/expert/ExpertPlayer.h"
#include "expert_test.h"
#include "rules/CardText.h"

using experttest::StoppedDeal;

namespace {

#ifdef SHENGJI_SANITIZED_BUILD
constexpr unsigned kHonestGames = 2;
constexpr unsigned kPeekGames = 12;
#else
constexpr unsigned kHonestGames = 12;
constexpr unsigned kPeekGames = 40;
#endif

// What a seat cannot see, and the moves between those places: swaps between its two opponents, swaps
// between its partner and an opponent, and (for a seat that is not the declarer) as many trumps as can
// go into the bottom, or come out of it.
enum class HiddenMove { Opponents, Partner, IntoBottom, OutOfBottom };
constexpr HiddenMove kHiddenMoves[] = {HiddenMove::Opponents, HiddenMove::Partner, HiddenMove::IntoBottom,
                                       HiddenMove::OutOfBottom};
constexpr const char* kHiddenMoveNames[] = {"between the opponents", "with the partner", "into the bottom",
                                            "out of the bottom"};

constexpr CardType kHandBlocks[] = {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond,
                                    CardTypeMain};

// Every hand's lists exactly as they are (order and pairs included) and the bottom; put back when it
// goes.
class HandsKept {
  public:
    explicit HandsKept(StoppedDeal& deal) : deal_(deal), bottom_(deal.gm.getPressCard()) {
        for (int s = 0; s < 4; ++s) {
            for (int b = 0; b < 5; ++b) {
                singles_[s][b] = deal.seats[s].getCardListByCardType(kHandBlocks[b]);
                pairs_[s][b] = deal.seats[s].getPairListByCardType(kHandBlocks[b]);
            }
        }
    }
    ~HandsKept() {
        for (int s = 0; s < 4; ++s) {
            for (int b = 0; b < 5; ++b) {
                deal_.seats[s].getCardListByCardType(kHandBlocks[b]) = singles_[s][b];
                deal_.seats[s].getPairListByCardType(kHandBlocks[b]) = pairs_[s][b];
            }
        }
        deal_.gm.getPressCard() = bottom_;
    }
    HandsKept(const HandsKept&) = delete;
    HandsKept& operator=(const HandsKept&) = delete;

  private:
    StoppedDeal& deal_;
    CardList bottom_;
    std::array<std::array<CardList, 5>, 4> singles_;
    std::array<std::array<PairList, 5>, 4> pairs_;
};

// Moves hidden cards of the deal as seat `me` cannot tell: no seat is given a card of a group it has
// shown itself void in, and the cards of the call in force stay with the caller.
class HiddenMover {
  public:
    HiddenMover(StoppedDeal& deal, PlayerName me, unsigned seed) : deal_(deal), me_(me), rng_(seed) {
        called_ = deal.gm.getCallMainKind(&call_);
    }

    // How many cards the move moved (trumps, for the bottom's moves).
    int apply(HiddenMove move) {
        const int left = (me_ + 1) % 4;
        const int right = (me_ + 3) % 4;
        const int partner = (me_ + 2) % 4;
        switch (move) {
            case HiddenMove::Opponents:
                return shuffle({{left, right}});
            case HiddenMove::Partner:
                return shuffle({{partner, left}, {partner, right}});
            case HiddenMove::IntoBottom:
                return bottomMoves(true);
            case HiddenMove::OutOfBottom:
                return bottomMoves(false);
        }
        return 0;
    }

  private:
    bool trump(const Card* card) const { return deal_.gm.getCardType(card) == CardTypeMain; }
    bool mayTake(int seat, const Card* card) const {
        return !deal_.gm.getVoidFlag(static_cast<PlayerName>(seat), deal_.gm.getCardType(card));
    }
    bool pinned(const Card* card, int seat) const {
        return called_ && seat == call_.caller && card->suit == call_.callSuit &&
               card->point == call_.callPoint;
    }
    void exchange(int a, Card* x, int b, Card* y) {
        ASSERT_TRUE(deal_.seats[a].deletePlayCards(CardList{x}));
        ASSERT_TRUE(deal_.seats[b].deletePlayCards(CardList{y}));
        deal_.seats[a].insertCard(y);
        deal_.seats[b].insertCard(x);
    }

    int shuffle(const std::vector<std::pair<int, int>>& between) {
        int moved = 0;
        for (int i = 0; i < 200; ++i) {
            auto [a, b] = between[rng_() % between.size()];
            const CardList ha = AiDeal::heldCards(deal_.seats[a]);
            const CardList hb = AiDeal::heldCards(deal_.seats[b]);
            if (ha.empty() || hb.empty()) break;
            Card* x = *std::next(ha.begin(), static_cast<long>(rng_() % ha.size()));
            Card* y = *std::next(hb.begin(), static_cast<long>(rng_() % hb.size()));
            if (x->isSameAs(*y) || pinned(x, a) || pinned(y, b) || !mayTake(b, x) || !mayTake(a, y)) continue;
            exchange(a, x, b, y);
            ++moved;
        }
        return moved;
    }

    // Each card of the bottom that is not a trump (into) or is one (out) is exchanged, where a hand allows
    // it, for a card of a hand that is one (into) or is not (out).
    int bottomMoves(bool into) {
        if (deal_.gm.getMainName() == me_) return 0;  // the declarer buried the bottom itself
        CardList& bottom = deal_.gm.getPressCard();
        int moved = 0;
        for (Card*& z : bottom) {
            if (trump(z) == into) continue;
            bool done = false;
            for (int h = 0; h < 4 && !done; ++h) {
                if (h == me_ || !mayTake(h, z)) continue;
                for (Card* x : AiDeal::heldCards(deal_.seats[h])) {
                    if (trump(x) != into || pinned(x, h)) continue;
                    if (!deal_.seats[h].deletePlayCards(CardList{x})) {
                        ADD_FAILURE() << "seat " << h << " does not hold what it holds";
                        return moved;
                    }
                    deal_.seats[h].insertCard(z);
                    z = x;
                    ++moved;
                    done = true;
                    break;
                }
            }
        }
        return moved;
    }

    StoppedDeal& deal_;
    PlayerName me_;
    std::mt19937 rng_;
    CallMainKind call_;
    bool called_ = false;
};

// The declarer exchanges up to four of its trumps (not the call's cards) for cards of the bottom.
void buryTrumps(StoppedDeal& deal) {
    const PlayerName declarer = deal.gm.getMainName();
    CallMainKind call;
    const bool called = deal.gm.getCallMainKind(&call);
    AiPlayer& seat = deal.seats[declarer];
    CardList& bottom = deal.gm.getPressCard();
    int buried = 0;
    for (Card*& z : bottom) {
        if (buried == 4) break;
        if (deal.gm.getCardType(z) == CardTypeMain) continue;
        for (Card* x : AiDeal::heldCards(seat)) {
            const bool shown = called && x->suit == call.callSuit && x->point == call.callPoint;
            if (deal.gm.getCardType(x) != CardTypeMain || shown) continue;
            ASSERT_TRUE(seat.deletePlayCards(CardList{x}));
            seat.insertCard(z);
            z = x;
            ++buried;
            break;
        }
    }
}

// One seat's decision on its turn; the seed fixes every draw it makes of its own.
using Decide = std::function<CardList(AiPlayer& seat, GameManager& gm, std::uint64_t seed)>;

struct HonestyTally {
    std::array<int, 4> checked{};  // decisions asked again after each kind of move
    std::array<int, 4> changed{};
    int decisions = 0;
    std::array<int, 3> byPlace{};  // the declarer's, its partner's, the defenders'
    std::array<int, 2> byTeam{};   // seats 0 and 2, seats 1 and 3
    std::vector<std::string> faults;
};

std::string decisionText(const CardList& cards) {
    return cardsText(AiDeal::displayOrder(*Player::getGameManager(), cards));
}

// Whole deals played by the decisions asked; at every turn each move is made, the same decision asked
// again on the same seed and the same draws of the game, and the move undone.
HonestyTally askAfterHiddenMoves(const Decide& decide, unsigned games) {
    HonestyTally tally;
    for (unsigned game = 1; game <= games; ++game) {
        StoppedDeal deal(400 + game, 0);
        EXPECT_TRUE(deal.ok);
        if (!deal.ok) break;
        // The computer seats bury no trumps; in every other deal the declarer buries some, so that
        // trumps can also come out of the bottom.
        if (game % 2 == 0) buryTrumps(deal);
        for (int turn = 0; !deal.over && turn < 100; ++turn) {
            const PlayerName me = deal.gm.getCurPlayName();
            const PlayerName declarer = deal.gm.getMainName();
            AiPlayer& seat = deal.seats[me];
            const std::uint64_t seed = ExpertPlayer::decisionSeed(game, deal.gm.getPlayCardsSize(), me);
            const std::mt19937 draws = experttest::generator();
            const CardList chosen = decide(seat, deal.gm, seed);
            const std::string first = decisionText(chosen);
            ++tally.decisions;
            ++tally.byPlace[me == declarer ? 0 : GameManager::isPartner(me, declarer) ? 1 : 2];
            ++tally.byTeam[me % 2];
            for (HiddenMove move : kHiddenMoves) {
                const auto m = static_cast<std::size_t>(move);
                HandsKept kept(deal);
                HiddenMover mover(deal, me, game * 1000 + static_cast<unsigned>(turn) * 4 + m);
                if (mover.apply(move) == 0) continue;
                experttest::generator() = draws;
                const std::string again = decisionText(decide(seat, deal.gm, seed));
                ++tally.checked[m];
                if (again == first) continue;
                ++tally.changed[m];
                std::ostringstream fault;
                fault << "deal " << game << ", turn " << turn << ", seat " << me << " (declarer " << declarer
                      << "), cards moved " << kHiddenMoveNames[m] << ": " << first << " became " << again;
                tally.faults.push_back(fault.str());
            }
            experttest::generator() = draws;
            AiDeal::Hooks hooks;
            hooks.alterChoice = [&](PlayerName, CardList& cards) { cards = chosen; };
            EXPECT_TRUE(deal.step(hooks)) << "deal " << game << ", turn " << turn;
        }
        EXPECT_TRUE(deal.over) << "deal " << game;
    }
    return tally;
}

std::string report(const HonestyTally& tally) {
    std::ostringstream out;
    out << tally.decisions << " decisions;";
    for (std::size_t m = 0; m < 4; ++m)
        out << " " << kHiddenMoveNames[m] << ": " << tally.changed[m] << " of " << tally.checked[m] << ";";
    for (std::size_t i = 0; i < tally.faults.size() && i < 12; ++i) out << "\n  " << tally.faults[i];
    return out.str();
}

TEST(ExpertHonesty, NoMoveOfCardsTheSeatCannotSeeChangesADecision) {
    const ExpertPlayer expert(ExpertBudget{3, 4});
    const HonestyTally tally =
        askAfterHiddenMoves([&](AiPlayer& seat, GameManager& gm,
                                std::uint64_t seed) { return expert.choosePlay(seat, gm, seed); },
                            kHonestGames);
    std::cout << "[ honesty ] " << report(tally) << "\n";
    for (std::size_t m = 0; m < 4; ++m) {
        EXPECT_EQ(tally.changed[m], 0) << report(tally);
        EXPECT_GT(tally.checked[m], 0) << kHiddenMoveNames[m];
    }
    // Seats of both sides decided, declaring and not.
    for (int place : tally.byPlace) EXPECT_GT(place, 0);
    for (int team : tally.byTeam) EXPECT_GT(team, 0);
}

// The check finds a seat that looks: the normal seat counts the bottom's trumps in its lead (whether or
// not it is the declarer), and reads no other hand.
TEST(ExpertHonesty, TheNormalSeatsCountOfTheBottomIsFound) {
    const HonestyTally tally = askAfterHiddenMoves(
        [](AiPlayer& seat, GameManager&, std::uint64_t) {
            CardList cards;
            seat.playCard(cards);
            return cards;
        },
        kPeekGames);
    std::cout << "[ peeking ] " << report(tally) << "\n";
    EXPECT_GT(tally.changed[static_cast<std::size_t>(HiddenMove::IntoBottom)] +
                  tally.changed[static_cast<std::size_t>(HiddenMove::OutOfBottom)],
              0)
        << report(tally);
    EXPECT_EQ(tally.changed[static_cast<std::size_t>(HiddenMove::Opponents)], 0) << report(tally);
    EXPECT_EQ(tally.changed[static_cast<std::size_t>(HiddenMove::Partner)], 0) << report(tally);
}

}  // namespace
