// SPDX-License-Identifier: MIT
// The expert's calls and bury know nothing hidden: at each calling turn of real deals, and at the bury,
// the cards the seat cannot see are moved between the places it cannot see (the other hands, and while
// dealing the cards still to come), and it must decide the same.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Strategy.h"
#include "ai/expert/ExpertPlayer.h"
#include "expert_test.h"
#include "rules/CardText.h"

namespace {

#ifdef SHENGJI_SANITIZED_BUILD
constexpr unsigned kCallGames = 2;
#else
constexpr unsigned kCallGames = 10;
#endif

const ExpertBudget kCallBudget{2, 4, 1.0, 3, 6, 6};

// The places a seat cannot see while the cards are dealt: the other three hands and the deck.
class DealingTable {
  public:
    explicit DealingTable(unsigned seed) : generator_(seed), gm(&store) {
        store.setIntegerForKey(gm.playerPointKey, 2 + static_cast<int>(seed % 5));
        store.setIntegerForKey(gm.aiPointKey, 2 + static_cast<int>(seed / 5 % 5));
        store.setIntegerForKey(gm.mainPlayerKey, static_cast<int>(seed % 5));
        gm.init();
        Player::setGameManager(&gm);
        for (int s = 0; s < 4; ++s) seats[s].setPlayerName(static_cast<PlayerName>(s));
    }
    ~DealingTable() { Player::setGameManager(nullptr); }
    DealingTable(const DealingTable&) = delete;
    DealingTable& operator=(const DealingTable&) = delete;

    void dealStep() {
        for (AiPlayer& seat : seats) {
            if (Card* card = gm.getRandCard()) seat.insertCard(card);
        }
    }

    // Swaps cards between the places `me` cannot see: two other hands (`withDeck` false), or another
    // hand and the deck. The cards of the calls shown stay with their callers. How many were swapped.
    int shuffleHidden(PlayerName me, bool withDeck, const std::vector<CallMainKind>& shown,
                      std::mt19937& rng) {
        int moved = 0;
        for (int i = 0; i < 120; ++i) {
            const int a = (me + 1 + static_cast<int>(rng() % 3)) % 4;
            int b = (me + 1 + static_cast<int>(rng() % 3)) % 4;
            if (!withDeck && a == b) continue;
            const CardList ha = AiDeal::heldCards(seats[a]);
            if (ha.empty()) break;
            Card* x = *std::next(ha.begin(), static_cast<long>(rng() % ha.size()));
            if (pinned(x, a, shown)) continue;
            if (withDeck) {
                CardList& deck = gm.getDeck();
                if (deck.empty()) break;
                auto at = std::next(deck.begin(), static_cast<long>(rng() % deck.size()));
                Card* y = *at;
                EXPECT_TRUE(seats[a].deletePlayCards(CardList{x}));
                seats[a].insertCard(y);
                *at = x;
            } else {
                const CardList hb = AiDeal::heldCards(seats[b]);
                if (hb.empty()) break;
                Card* y = *std::next(hb.begin(), static_cast<long>(rng() % hb.size()));
                if (pinned(y, b, shown) || x->isSameAs(*y)) continue;
                EXPECT_TRUE(seats[a].deletePlayCards(CardList{x}));
                EXPECT_TRUE(seats[b].deletePlayCards(CardList{y}));
                seats[a].insertCard(y);
                seats[b].insertCard(x);
            }
            ++moved;
        }
        return moved;
    }

    experttest::DealGenerator generator_;
    MemoryKeyValueStore store;
    GameManager gm;
    std::array<AiPlayer, 4> seats;

  private:
    static bool pinned(const Card* card, int seat, const std::vector<CallMainKind>& shown) {
        for (const CallMainKind& call : shown) {
            if (call.caller == seat && card->suit == call.callSuit && card->point == call.callPoint)
                return true;
        }
        return false;
    }
};

// Every hand's lists and the deck, put back when it goes.
class TableKept {
  public:
    explicit TableKept(DealingTable& table) : table_(table), deck_(table.gm.getDeck()) {
        for (int s = 0; s < 4; ++s) held_[s] = AiDeal::heldCards(table.seats[s]);
    }
    ~TableKept() {
        for (int s = 0; s < 4; ++s) {
            AiPlayer& seat = table_.seats[s];
            EXPECT_TRUE(seat.deletePlayCards(AiDeal::heldCards(seat)));
            for (Card* card : held_[s]) seat.insertCard(card);
        }
        table_.gm.getDeck() = deck_;
    }
    TableKept(const TableKept&) = delete;
    TableKept& operator=(const TableKept&) = delete;

  private:
    DealingTable& table_;
    CardList deck_;
    std::array<CardList, 4> held_;
};

std::string callText(bool calls, const CallMainKind& call) {
    if (!calls) return "no call";
    return std::to_string(call.count) + "x" + std::to_string(call.callSuit) + "/" +
           std::to_string(call.callPoint);
}

struct HiddenTally {
    int decisions = 0;
    int checked = 0;
    int changed = 0;
    int options = 0;  // turns where the seat had a call it could make
    std::vector<std::string> faults;
    std::string text() const {
        std::ostringstream out;
        out << decisions << " decisions (" << options << " with a call to make), " << changed << " of "
            << checked << " changed";
        for (std::size_t i = 0; i < faults.size() && i < 8; ++i) out << "\n  " << faults[i];
        return out.str();
    }
};

// The seat's calling decision: true with the call, or false.
using CallDecide =
    std::function<bool(ExpertPlayer& expert, AiPlayer& seat, GameManager& gm, const CallMainKind* standing,
                       const std::vector<CallMainKind>& allowed, std::uint64_t seed, CallMainKind& call)>;

// Deals of four expert seats dealt step by step; at each calling turn the decision is asked, then asked
// again after the hidden cards are moved (the game's draws put back), and the first answer is taken.
HiddenTally askCallsAfterHiddenMoves(const CallDecide& decide, unsigned games) {
    HiddenTally tally;
    for (unsigned game = 1; game <= games; ++game) {
        DealingTable table(700 + game);
        std::array<ExpertPlayer, 4> experts{ExpertPlayer(kCallBudget), ExpertPlayer(kCallBudget),
                                            ExpertPlayer(kCallBudget), ExpertPlayer(kCallBudget)};
        std::vector<CallMainKind> shown;
        std::mt19937 rng(game);
        int turn = 0;
        for (int step = 1; step <= 25; ++step) {
            table.dealStep();
            if (step % 3 != 0) continue;
            for (int s : {1, 2, 3, 0}) {
                AiPlayer& seat = table.seats[s];
                const auto me = static_cast<PlayerName>(s);
                CallMainKind standing;
                const bool inForce = table.gm.getCallMainKind(&standing);
                const CallMainKind* standingPtr = inForce ? &standing : nullptr;
                const std::vector<CallMainKind> allowed =
                    RandomStrategy::callChoices(seat, table.gm, standingPtr);
                const std::uint64_t seed = ExpertPlayer::callSeed(game, turn++, me);
                const std::mt19937 draws = experttest::generator();
                CallMainKind call;
                const bool calls = decide(experts[s], seat, table.gm, standingPtr, allowed, seed, call);
                const std::mt19937 after = experttest::generator();
                const std::string first = callText(calls, call);
                ++tally.decisions;
                if (!allowed.empty()) ++tally.options;
                for (bool withDeck : {false, true}) {
                    TableKept kept(table);
                    if (table.shuffleHidden(me, withDeck, shown, rng) == 0) continue;
                    experttest::generator() = draws;
                    CallMainKind again;
                    const bool callsAgain =
                        decide(experts[s], seat, table.gm, standingPtr, allowed, seed, again);
                    ++tally.checked;
                    if (callText(callsAgain, again) == first) continue;
                    ++tally.changed;
                    std::ostringstream fault;
                    fault << "deal " << game << ", step " << step << ", seat " << s << ", moved "
                          << (withDeck ? "with the deck" : "between hands") << ": " << first << " became "
                          << callText(callsAgain, again);
                    tally.faults.push_back(fault.str());
                }
                experttest::generator() = after;
                if (calls) {
                    call.caller = me;
                    table.gm.setCallMainKind(call);
                    shown.push_back(call);
                    for (ExpertPlayer& expert : experts) expert.noteCall(call);
                }
            }
        }
    }
    return tally;
}

TEST(ExpertHiddenCalls, NoMoveOfCardsTheSeatCannotSeeChangesACall) {
    const HiddenTally tally = askCallsAfterHiddenMoves(
        [](ExpertPlayer& expert, AiPlayer& seat, GameManager& gm, const CallMainKind* standing,
           const std::vector<CallMainKind>& allowed, std::uint64_t seed,
           CallMainKind& call) { return expert.chooseCall(seat, gm, standing, allowed, seed, call); },
        kCallGames);
    std::cout << "[ calls ] " << tally.text() << "\n";
    EXPECT_EQ(tally.changed, 0) << tally.text();
    EXPECT_GT(tally.checked, 0);
    EXPECT_GT(tally.options, 0);
}

// The check finds a call that looks: one that calls when the cards still to come hold an even number of
// trumps.
TEST(ExpertHiddenCalls, ACallThatReadsTheCardsToComeIsFound) {
    const HiddenTally tally = askCallsAfterHiddenMoves(
        [](ExpertPlayer&, AiPlayer&, GameManager& gm, const CallMainKind*,
           const std::vector<CallMainKind>& allowed, std::uint64_t, CallMainKind& call) {
            if (allowed.empty()) return false;
            int trumps = 0;
            for (const Card* card : gm.getDeck()) trumps += gm.getCardType(card) == CardTypeMain ? 1 : 0;
            call = allowed.front();
            return trumps % 2 == 0;
        },
        kCallGames);
    EXPECT_GT(tally.changed, 0) << tally.text();
}

// The declarer's bury: the eight cards chosen from its hand of 33.
// `table` is there for a planted peek only.
using BuryDecide =
    std::function<CardList(AiPlayer& seat, GameManager& gm, std::uint64_t seed, const DealingTable& table)>;

struct BuryTally {
    int checked = 0;
    int changed = 0;
};

// The bury of the declarer of real deals, asked again after the other hands' cards are swapped.
BuryTally askBuryAfterHiddenMoves(const BuryDecide& decide, unsigned games) {
    BuryTally tally;
    for (unsigned game = 1; game <= games; ++game) {
        DealingTable table(900 + game);
        std::array<AiPlayer*, 4> pointers{&table.seats[0], &table.seats[1], &table.seats[2], &table.seats[3]};
        AiDeal::dealHands(table.gm, pointers, true);
        const PlayerName declarer = table.gm.getMainName();
        AiPlayer& seat = table.seats[declarer];
        for (int i = 0; i < 8; ++i) {
            if (Card* card = table.gm.getRandCard()) seat.insertCard(card);
        }
        CallMainKind call;
        std::vector<CallMainKind> shown;
        if (table.gm.getCallMainKind(&call)) shown.push_back(call);
        const std::uint64_t seed = ExpertPlayer::burySeed(game, declarer);
        const std::mt19937 draws = experttest::generator();
        const std::string first = cardsText(decide(seat, table.gm, seed, table));
        std::mt19937 rng(game);
        for (int round = 0; round < 3; ++round) {
            TableKept kept(table);
            if (table.shuffleHidden(declarer, false, shown, rng) == 0) continue;
            experttest::generator() = draws;
            ++tally.checked;
            if (cardsText(decide(seat, table.gm, seed, table)) != first) ++tally.changed;
        }
    }
    return tally;
}

TEST(ExpertHiddenCalls, NoMoveOfCardsTheDeclarerCannotSeeChangesTheBury) {
    const ExpertPlayer expert(kCallBudget);
    int replaced = 0;
    const BuryTally tally = askBuryAfterHiddenMoves(
        [&](AiPlayer& seat, GameManager& gm, std::uint64_t seed, const DealingTable&) {
            const CardList cards = expert.chooseBury(seat, gm, seed);
            EXPECT_EQ(cards.size(), 8u);
            if (cards != expert.buryCandidates(seat, gm).front()) ++replaced;
            return cards;
        },
        kCallGames);
    EXPECT_GT(tally.checked, 0);
    EXPECT_EQ(tally.changed, 0);
    std::cout << "[ bury ] " << tally.checked << " asked again, " << replaced
              << " buries not the computer seat's own\n";
}

// The check finds a bury that looks: the expert's candidates, the one picked by the trumps the partner
// holds.
// The check finds a bury that looks: one of the expert's candidates, picked by the trumps the partner
// holds.
TEST(ExpertHiddenCalls, ABuryThatReadsThePartnersHandIsFound) {
    const ExpertPlayer expert(kCallBudget);
    const BuryTally tally = askBuryAfterHiddenMoves(
        [&](AiPlayer& seat, GameManager& gm, std::uint64_t, const DealingTable& table) {
            const std::vector<CardList> buries = expert.buryCandidates(seat, gm);
            const AiPlayer& partner = table.seats[(seat.getPlayerName() + 2) % 4];
            std::size_t trumps = 0;
            for (const Card* card : AiDeal::heldCards(partner))
                trumps += gm.getCardType(card) == CardTypeMain;
            return buries[trumps % buries.size()];
        },
        kCallGames);
    EXPECT_GT(tally.changed, 0);
}

}  // namespace
