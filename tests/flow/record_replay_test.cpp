// SPDX-License-Identifier: MIT
// A deal rebuilt from its record is the deal that was played: cut anywhere, with the person declaring
// or defending, with auto-play marks and at both computer levels, and it plays on to the same result.

#include <gtest/gtest.h>

#include "flow/RecordDriver.h"
#include "rules/GameManager.h"

using namespace recordtest;

namespace {

struct RecordCase;
void PrintTo(const RecordCase& c, std::ostream* os);

struct RecordCase {
    const char* name;
    std::uint32_t seed;
    int declarer;  // at the start: 0 the person, 1 a defender's deal, 4 open
    PersonScript script;
    const char* cut;  // "whole", "calls", "bury", "midTrick", "lastTrick"
};

// Where a cut falls: the number of decisions the rebuilt deal keeps.
std::size_t cutPoint(const DealJournal& journal, const std::string& cut) {
    const auto& d = journal.decisions;
    auto indexOf = [&](CmdType type) -> std::size_t {
        for (std::size_t i = 0; i < d.size(); ++i)
            if (d[i].type == type) return i + 1;
        return 0;
    };
    if (cut == "calls") return indexOf(CmdType::CallMainTimeOver);
    if (cut == "bury") return indexOf(CmdType::PlayerPressCards);
    if (cut == "lastTrick") return static_cast<std::size_t>(journal.lastPlayIndex() + 1);
    if (cut == "midTrick") {
        std::size_t plays = 0;
        for (std::size_t i = 0; i < d.size(); ++i)
            if (d[i].type == CmdType::PlayerPlay && ++plays == 12) return i + 1;
    }
    return d.size();
}

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordReplayTest : public testing::TestWithParam<RecordCase> {
  protected:
    static void SetUpTestSuite() { GameManager::initcardlist(); }
};

TEST_P(RecordReplayTest, RebuiltDealIsTheLiveDeal) {
    const RecordCase& c = GetParam();
    const LiveDeal live = playLive(c.seed, 5, 7, c.declarer, c.script);
    ASSERT_TRUE(live.over);
    ASSERT_EQ(live.journal.decisions.size(), live.states.size());
    // The text of the record reads back as the record.
    DealJournal read;
    std::string error;
    ASSERT_TRUE(DealJournal::parse(live.journal.text(), read, error)) << error;
    EXPECT_EQ(read.decisions, live.journal.decisions);

    const std::size_t count = cutPoint(live.journal, c.cut);
    ASSERT_GT(count, 0u) << "the case has no " << c.cut;
    DealStartStore store(5, 7, c.declarer);
    CardPlay game(&store);
    game.setComputerLevel(c.script.level, smallBudget());
    DealRandom random(c.seed);
    Person person(game, c.script);
    const DealReplay::Outcome outcome =
        DealReplay::rebuild(game, random, read, count, DealReplay::Stop::AfterLast,
                            [&](const CmdMsg& msg) { person.observe(msg); });
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.fed, count);
    EXPECT_EQ(dealState(game), live.states[count - 1]);

    // Played on from the cut by the same person, the deal ends as it did.
    game.setTickHook(DealReplay::liveTickHook(random));
    while (game.stepTick()) {
        person.answer();
        ASSERT_LT(game.getTickCount(), 200'000);
    }
    person.answer();
    DealRandom::detach();
    ASSERT_TRUE(person.over());
    EXPECT_EQ(resultText(person.result()), resultText(live.result));
    EXPECT_EQ(dealState(game), live.finalState);
}

const PersonScript kPlain{};
const PersonScript kQuiet{false, 3, 0, ComputerLevel::Normal};
const PersonScript kAuto{true, -1, 2, ComputerLevel::Normal};
const PersonScript kExpert{true, 5, 3, ComputerLevel::Expert};

INSTANTIATE_TEST_SUITE_P(Cuts, RecordReplayTest,
                         testing::Values(RecordCase{"WholeDeclarer", 11, 0, kPlain, "whole"},
                                         RecordCase{"CallsOpen", 12, 4, kPlain, "calls"},
                                         RecordCase{"BuryDeclarer", 13, 0, kQuiet, "bury"},
                                         RecordCase{"MidTrickDefender", 14, 1, kQuiet, "midTrick"},
                                         RecordCase{"LastTrickDefender", 15, 1, kAuto, "lastTrick"},
                                         RecordCase{"AutoMidTrick", 16, 0, kAuto, "midTrick"},
                                         RecordCase{"ExpertMidTrick", 17, 1, kExpert, "midTrick"},
                                         RecordCase{"ExpertLastTrickDeclarer", 18, 0, kExpert, "lastTrick"}),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RecordReplay, AutoPlaysAreMarked) {
    GameManager::initcardlist();
    const LiveDeal live = playLive(21, 3, 3, 0, kAuto);
    int marked = 0, plays = 0;
    for (const auto& d : live.journal.decisions) {
        if (d.type != CmdType::PlayerPlay) continue;
        ++plays;
        if (d.automatic) ++marked;
    }
    ASSERT_GT(plays, 0);
    EXPECT_EQ(marked, (plays + 1) / 2);  // plays 0, 2, 4 ...
}

// A record whose decisions do not fit the deal its seed gives is refused, and says which decision.
TEST(RecordReplay, DecisionsThatDoNotFitAreRefused) {
    GameManager::initcardlist();
    const LiveDeal live = playLive(31, 5, 7, 0, kPlain);
    struct Broken {
        const char* name;
        std::function<void(DealJournal&)> change;
    };
    const std::vector<Broken> cases = {
        {"other seed", [](DealJournal& j) { j.header.seed ^= 0x5555; }},
        {"card not held",
         [](DealJournal& j) {
             auto& play = j.decisions[static_cast<std::size_t>(j.lastPlayIndex())];
             play.cards = {static_cast<CardId>((play.cards[0] + 1) % 108)};
         }},
        {"play before its turn",
         [](DealJournal& j) {
             const auto last = static_cast<std::size_t>(j.lastPlayIndex());
             j.decisions[last].tick = j.decisions[last - 1].tick + 1;
         }},
        {"other levels", [](DealJournal& j) { j.header.playerPoint = 9; }},
        {"other computer level", [](DealJournal& j) { j.header.level = ComputerLevel::Expert; }},
    };
    for (const Broken& b : cases) {
        SCOPED_TRACE(b.name);
        DealJournal journal = live.journal;
        b.change(journal);
        DealStartStore store(5, 7, 0);
        CardPlay game(&store);
        game.setComputerLevel(ComputerLevel::Normal, smallBudget());
        DealRandom random(journal.header.seed);
        const DealReplay::Outcome outcome = DealReplay::rebuild(
            game, random, journal, journal.decisions.size(), DealReplay::Stop::AfterLast, {});
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.error.empty());
    }
}

}  // namespace

namespace {

// A play taken back and made again much later gives the same deal: how long the person takes over a
// decision is no part of the deal.
TEST(RecordReplay, APlayMadeAgainLaterGivesTheSameDeal) {
    GameManager::initcardlist();
    for (const std::uint32_t seed : {41u, 42u, 43u, 44u}) {
        SCOPED_TRACE(seed);
        const LiveDeal live = playLive(seed, 5, 7, 0, kPlain);
        ASSERT_TRUE(live.over);
        DealJournal journal = live.journal;
        // From the end of the countdown on (the computer seats' burying and every play after it).
        int last = -1;
        for (std::size_t i = 0; i < journal.decisions.size(); ++i)
            if (journal.decisions[i].type == CmdType::CallMainTimeOver) last = static_cast<int>(i);
        ASSERT_GE(last, 0);
        // The deal up to the countdown; then the record's decisions again from the countdown's end on,
        // each 4,000 ticks (200 seconds) later than it was made.
        std::vector<DealJournal::Decision> rest(journal.decisions.begin() + last, journal.decisions.end());
        journal.decisions.resize(static_cast<std::size_t>(last));
        DealStartStore store(5, 7, 0);
        CardPlay game(&store);
        game.setComputerLevel(ComputerLevel::Normal, smallBudget());
        DealRandom random(seed);
        const DealReplay::Outcome outcome = DealReplay::rebuild(
            game, random, journal, journal.decisions.size(), DealReplay::Stop::AfterLast, {});
        ASSERT_TRUE(outcome.ok) << outcome.error;
        const std::int64_t shift = game.getTickCount() + 4000 - rest.front().tick;
        for (DealJournal::Decision& d : rest) d.tick += shift;
        DealJournal later = journal;
        later.decisions.insert(later.decisions.end(), rest.begin(), rest.end());
        DealStartStore store2(5, 7, 0);
        CardPlay again(&store2);
        again.setComputerLevel(ComputerLevel::Normal, smallBudget());
        DealRandom random2(seed);
        std::optional<GameOverMsg> over;
        const DealReplay::Outcome whole =
            DealReplay::rebuild(again, random2, later, later.decisions.size(), DealReplay::Stop::AfterLast,
                                [&](const CmdMsg& msg) {
                                    if (const auto* o = msg.get<GameOverMsg>()) over = *o;
                                });
        // Decisions that came when the deal was not waiting for them would not be taken: the shifted
        // ones all are.
        ASSERT_TRUE(whole.ok) << whole.error;
        again.setTickHook(DealReplay::liveTickHook(random2));
        for (int i = 0; i < 5000 && !over; ++i) {
            const bool going = again.stepTick();
            CmdMsg msg;
            while (again.getThreadCmdManager().popCmdFromBack(&msg)) {
                if (const auto* o = msg.get<GameOverMsg>()) over = *o;
            }
            if (!going) break;
        }
        DealRandom::detach();
        ASSERT_TRUE(over.has_value());
        EXPECT_EQ(resultText(*over), resultText(live.result));
    }
}

}  // namespace
