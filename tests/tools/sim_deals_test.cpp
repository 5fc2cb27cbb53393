// SPDX-License-Identifier: MIT
// Whole matches through the game loop: every check passes on hundreds of stepped deals, the levels carry
// over, the same seed writes the same log, the two-thread mode plays clean deals, a refused play of seat 0
// ends its deal cleanly, and a failed dump is logged with what seat 0 tried to lead.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Simulator.h"
#include "ai/AiDeal.h"
#include "rules/CardText.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

SimOptions options(std::uint64_t deals, std::uint64_t seed, bool threads = false) {
    SimOptions o;
    o.deals = deals;
    o.seed = seed;
    o.threads = threads;
    return o;
}

TEST(SimMatch, HundredsOfSteppedDealsPassEveryCheck) {
    Simulator sim(options(200, 11));
    SimRandomScope randomness;
    DealOutcome out;
    DealRecord previous;
    int seat0Declares = 0;
    int seat0Calls = 0;
    int restarts = 0;
    for (std::uint64_t d = 1; d <= 200; ++d) {
        sim.playDeal(d, out);
        const DealRecord& r = out.record;
        ASSERT_TRUE(out.failures.empty())
            << "deal " << d << " (seed " << r.seed << ")" << joined(out.failures);
        ASSERT_TRUE(r.finished) << "deal " << d;
        EXPECT_EQ(r.rejected, 0);
        if (d > 1) {
            // The match goes on: the levels and the declarer stored after a deal start the next one.
            EXPECT_EQ(r.team02, previous.storedPlayerPoint);
            EXPECT_EQ(r.team13, previous.storedAiPoint);
            EXPECT_EQ(r.declarerBefore, previous.storedMainPlayer);
            if (r.declarerBefore == PlayerNameNone) ++restarts;
        }
        if (r.declarer == PlayerNameHuman) ++seat0Declares;
        for (const CallRecord& c : r.calls) seat0Calls += c.seat == PlayerNameHuman ? 1 : 0;
        previous = r;
    }
    // Seat 0 took every part of the protocol: it called, it declared and buried, and matches started over.
    EXPECT_GT(seat0Calls, 10);
    EXPECT_GT(seat0Declares, 10);
    EXPECT_GT(restarts, 0);
}

std::string runLog(std::uint64_t deals, std::uint64_t seed) {
    std::FILE* log = std::tmpfile();
    std::FILE* report = std::tmpfile();
    Simulator sim(options(deals, seed));
    const SimSummary summary = sim.run(log, report);
    EXPECT_EQ(summary.deals, deals);
    EXPECT_EQ(summary.failedDeals, 0u);
    std::string text;
    std::rewind(log);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, log)) > 0) text.append(buffer, n);
    std::fclose(log);
    std::fclose(report);
    return text;
}

TEST(SimMatch, TheSameSeedWritesTheSameLog) {
    const std::string first = runLog(30, 5);
    const std::string second = runLog(30, 5);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, runLog(30, 6));
    std::size_t lines = 0;
    for (char c : first) lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 30u);
    EXPECT_EQ(first.rfind("{\"deal\":1,\"seed\":", 0), 0u);
}

// Seat 0's play chosen into the table's own list (the list kept from its last play) is the play the
// seat hands back as a new list: the deals come out line for line the same either way.
TEST(SimMatch, SeatZeroChoosesTheSamePlayIntoAKeptList) {
    auto lines = [](bool ownList) {
        Simulator sim(options(4, 29));
        SimRandomScope randomness;
        if (!ownList) {
            sim.setPlayChooser(
                [](SeatZero& seat, CardPlay& game) { return seat.choosePlay(game.getGameManager()); });
        }
        DealOutcome out;
        std::string all;
        for (std::uint64_t d = 1; d <= 4; ++d) {
            sim.playDeal(d, out);
            EXPECT_TRUE(out.failures.empty()) << "deal " << d << joined(out.failures);
            appendDealJson(all, out.record);
        }
        return all;
    };
    EXPECT_EQ(lines(true), lines(false));
}

TEST(SimMatch, TwoThreadDealsPassEveryCheck) {
    Simulator sim(options(3, 21, true));
    SimRandomScope randomness;
    DealOutcome out;
    for (std::uint64_t d = 1; d <= 3; ++d) {
        sim.playDeal(d, out);
        EXPECT_TRUE(out.failures.empty()) << "deal " << d << joined(out.failures);
        EXPECT_TRUE(out.record.finished);
    }
}

// Seat 0 sends a card another seat holds: the game refuses it.
CardVec someoneElsesCard(SeatZero&, CardPlay& game) {
    const Player& other = game.getPlayer(PlayerNameRight);
    for (CardType block : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain}) {
        if (!other.getCardListByCardType(block).empty()) return {other.getCardListByCardType(block).front()};
        if (!other.getPairListByCardType(block).empty())
            return {other.getPairListByCardType(block).front().first};
    }
    return {};
}

class SimRefusedPlayTest : public testing::TestWithParam<bool> {};

TEST_P(SimRefusedPlayTest, EndsTheDealCleanlyAndTheMatchGoesOn) {
    Simulator sim(options(2, 3, GetParam()));
    SimRandomScope randomness;
    sim.setPlayChooser(someoneElsesCard);
    DealOutcome out;
    sim.playDeal(1, out);
    EXPECT_EQ(out.record.rejected, 1);
    EXPECT_FALSE(out.record.finished);
    ASSERT_EQ(out.failures.size(), 1u) << joined(out.failures);
    EXPECT_NE(out.failures[0].find("the game refused seat 0's play"), std::string::npos) << out.failures[0];
    EXPECT_NE(out.failures[0].find("a card not in the hand"), std::string::npos) << out.failures[0];
    // Nothing was stored for the stopped deal: the next starts from the same levels.
    EXPECT_EQ(out.record.storedPlayerPoint, 0);

    sim.setPlayChooser(nullptr);
    sim.playDeal(2, out);
    EXPECT_TRUE(out.failures.empty()) << joined(out.failures);
    EXPECT_TRUE(out.record.finished);
    EXPECT_EQ(out.record.team02, 2);
    EXPECT_EQ(out.record.declarerBefore, PlayerNameNone);
}

INSTANTIATE_TEST_SUITE_P(Modes, SimRefusedPlayTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Threads" : "Stepped";
                         });

// On seat 0's first lead with two single cards of a side suit whose lower one another seat can beat,
// seat 0 dumps the two; otherwise it plays as the computer routines say.
struct DumpOnce {
    CardVec tried;
    CardVec operator()(SeatZero& seat, CardPlay& game) {
        GameManager& rules = game.getGameManager();
        if (tried.empty() && rules.getPlayCardSession().kind == PlayKindNone) {
            for (CardType suit : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond}) {
                const CardList& singles = seat.seat().getCardListByCardType(suit);
                if (singles.size() < 2 || rules.getCallSuit() == suit) continue;
                Card* low = singles.back();
                if (game.checkSingleMax(PlayerNameHuman, low)) continue;
                tried = {singles.front(), low};
                const CardList ordered = AiDeal::displayOrder(rules, CardList(tried.begin(), tried.end()));
                tried.assign(ordered.begin(), ordered.end());
                return tried;
            }
        }
        return seat.choosePlay(rules);
    }
};

TEST(SimMatch, FailedDumpIsCutDownAndLogged) {
    Simulator sim(options(20, 8));
    SimRandomScope randomness;
    auto dump = std::make_shared<DumpOnce>();
    sim.setPlayChooser([dump](SeatZero& seat, CardPlay& game) { return (*dump)(seat, game); });
    DealOutcome out;
    for (std::uint64_t d = 1; d <= 20 && dump->tried.empty(); ++d) sim.playDeal(d, out);
    ASSERT_EQ(dump->tried.size(), 2u) << "no deal gave seat 0 a dump that fails";
    EXPECT_TRUE(out.failures.empty()) << joined(out.failures);
    EXPECT_TRUE(out.record.finished);
    EXPECT_EQ(out.record.failedDumps, 1);
    EXPECT_EQ(out.record.rejected, 0);
    int logged = 0;
    for (const TrickRecord& trick : out.record.tricks) {
        if (trick.plays.front().attempted.empty()) continue;
        ++logged;
        EXPECT_EQ(trick.leader, PlayerNameHuman);
        EXPECT_EQ(trick.plays.front().attempted, dump->tried);
        ASSERT_EQ(trick.plays.front().cards.size(), 1u) << "cut down to its lowest single";
        EXPECT_EQ(trick.plays.front().cards.front(), dump->tried.back());
    }
    EXPECT_EQ(logged, 1);
}

// Seat 2 keeps choosing nothing: each time the game plays its cheapest legal answer instead, so the deal
// goes on to its result with every check passing, and every such play is counted and logged.
class SimFallbackTest : public testing::TestWithParam<bool> {};

TEST_P(SimFallbackTest, SeatWhoseChoiceIsAlwaysWrongNeverStallsTheDeal) {
    Simulator sim(options(1, 4, GetParam()));
    SimRandomScope randomness;
    sim.setComputerChoiceHook([](PlayerName seat, CardList& chosen) {
        if (seat == PlayerNameOpposite) chosen.clear();
    });
    DealOutcome out;
    sim.playDeal(1, out);
    EXPECT_TRUE(out.failures.empty()) << joined(out.failures);
    ASSERT_TRUE(out.record.finished);
    int marked = 0;
    for (const TrickRecord& trick : out.record.tricks) {
        for (const PlayRecord& play : trick.plays) {
            EXPECT_EQ(play.fallback, play.seat == PlayerNameOpposite);
            marked += play.fallback ? 1 : 0;
        }
    }
    // One play of seat 2's in every trick.
    const int tricks = static_cast<int>(out.record.tricks.size());
    EXPECT_EQ(marked, tricks);
    EXPECT_EQ(out.record.fallbacks, tricks);
    std::string line;
    appendDealJson(line, out.record);
    EXPECT_NE(line.find("\"fallback\":true"), std::string::npos);
    EXPECT_NE(line.find("\"fallbacks\":" + std::to_string(tricks) + "}"), std::string::npos);

    SimSummary summary;
    addToSummary(summary, out);
    EXPECT_EQ(summary.fallbacks, static_cast<std::uint64_t>(tricks));
    std::FILE* text = std::tmpfile();
    ASSERT_NE(text, nullptr);
    printSummary(text, summary);
    std::rewind(text);
    char buffer[2048] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, text);
    std::fclose(text);
    EXPECT_NE(
        std::string(buffer, n).find("fallback plays of the computer seats: " + std::to_string(tricks) + "\n"),
        std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes, SimFallbackTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Threads" : "Stepped";
                         });

}  // namespace
