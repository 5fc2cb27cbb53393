// SPDX-License-Identifier: MIT
// One arena game and the run around it: the mirrored games share their cards, every card is played once
// and the points add up, a decision that breaks a rule stops the run with the deal's seed, a seed plays
// its game again, and a match carries its levels by the game's result rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "Arena.h"
#include "ArenaRandom.h"
#include "ai/AiDeal.h"
#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "common/TempDir.h"
#include "rules/CardText.h"

namespace {

// The lookup result is used without a check, so the name must be one that findStrategy knows.
const StrategyKind& normal() { return *findStrategy("normal"); }
const StrategyKind& randomKind() { return *findStrategy("random"); }

// Side A comes first and side B second. The config keeps only the addresses of both kinds, so a
// kind built inside a test must outlive the config and the run that uses it.
ArenaConfig config(const StrategyKind& a, const StrategyKind& b, std::uint64_t pairs, std::uint64_t seed,
                   ArenaMode mode = ArenaMode::Fixed, int jobs = 1) {
    ArenaConfig c;
    c.a = &a;
    c.b = &b;
    c.pairs = pairs;
    c.seed = seed;
    c.mode = mode;
    c.jobs = jobs;
    return c;
}

// Plays one game of a run by itself, without runArena. The cards depend only on the run's seed and
// the pair number, so no earlier pair has to be played first.
GameResult playRecorded(const ArenaConfig& c, std::uint64_t pair, int game) {
    arena::GameRandomScope randomness;
    GameSetup setup = fixedSetup(c, arena::pairSeed(c.seed, pair), game);
    setup.record = true;
    return playGame(setup);
}

TEST(ArenaGame, TheTwoGamesOfAPairShareTheirCardsLevelsAndDeclarer) {
    const ArenaConfig c = config(normal(), randomKind(), 1, 17);
    for (std::uint64_t pair = 1; pair <= 5; ++pair) {
        const GameSetup first = fixedSetup(c, arena::pairSeed(c.seed, pair), 0);
        const GameSetup second = fixedSetup(c, arena::pairSeed(c.seed, pair), 1);
        EXPECT_EQ(first.level02, second.level02);
        EXPECT_EQ(first.level13, second.level13);
        EXPECT_EQ(first.declarer, second.declarer);
        // The sides change seats between the two games while levels, declarer and cards stay put,
        // so neither side gains from the better hands.
        EXPECT_EQ(first.team02, second.team13);
        EXPECT_EQ(first.team13, second.team02);

        const GameResult a = playRecorded(c, pair, 0);
        const GameResult b = playRecorded(c, pair, 1);
        ASSERT_TRUE(a.ok) << a.failure;
        ASSERT_TRUE(b.ok) << b.failure;
        for (int s = 0; s < 4; ++s) EXPECT_EQ(a.hands[s], b.hands[s]) << "seat " << s;
        // The bottom as dealt is compared, not the one buried later, since the burial is a
        // strategy's decision and may differ between the games.
        EXPECT_EQ(a.bottomDealt, b.bottomDealt);
        EXPECT_EQ(a.declarer, b.declarer);
    }
    // Another pair deals other cards.
    EXPECT_NE(playRecorded(c, 1, 0).hands[0], playRecorded(c, 2, 0).hands[0]);
}

// The seats' strategies are kept on a thread from game to game and started again from the next game's
// seed: a game played after others on a thread is the game played first on a thread of its own.
TEST(ArenaGame, AGameAfterOthersOnAThreadIsTheGameOnAFreshThread) {
    struct Case {
        const StrategyKind* a;
        const StrategyKind* b;
        std::uint64_t gamesBefore;  // other pairs played first on the same thread
    };
    const Case cases[] = {{&normal(), &normal(), 3},
                          {&randomKind(), &randomKind(), 2},
                          {&normal(), &randomKind(), 4},
                          {&randomKind(), &normal(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a->name + " against " + c.b->name);
        const ArenaConfig run = config(*c.a, *c.b, 1, 29);
        GameResult fresh;
        std::thread([&] { fresh = playRecorded(run, 9, 0); }).join();
        GameResult after;
        std::thread([&] {
            for (std::uint64_t pair = 1; pair <= c.gamesBefore; ++pair)
                (void)playRecorded(run, pair, pair % 2);
            after = playRecorded(run, 9, 0);
        }).join();
        ASSERT_TRUE(fresh.ok) << fresh.failure;
        ASSERT_TRUE(after.ok) << after.failure;
        EXPECT_EQ(after.score, fresh.score);
        EXPECT_EQ(after.bottom, fresh.bottom);
        EXPECT_EQ(after.calls.size(), fresh.calls.size());
        ASSERT_EQ(after.plays.size(), fresh.plays.size());
        for (std::size_t i = 0; i < fresh.plays.size(); ++i) {
            EXPECT_EQ(after.plays[i].seat, fresh.plays[i].seat) << i;
            EXPECT_EQ(after.plays[i].cards, fresh.plays[i].cards) << i;
        }
    }
}

TEST(ArenaGame, EveryCardIsPlayedOnceAndThePointsAreTheDefendersTricksAndBottom) {
    for (const StrategyKind* kind : {&normal(), &randomKind()}) {
        const ArenaConfig c = config(*kind, randomKind(), 1, 23);
        for (std::uint64_t pair = 1; pair <= 12; ++pair) {
            for (int game = 0; game < 2; ++game) {
                const GameResult r = playRecorded(c, pair, game);
                ASSERT_TRUE(r.ok) << r.failure;
                // The set starts with the buried cards, so playing a buried card counts as a
                // repeat. It holds addresses, not faces, so two cards that look alike remain two
                // different cards.
                std::set<const Card*> seen(r.bottom.begin(), r.bottom.end());
                int defenders = 0;
                std::vector<int> trickPoints(r.trickWinners.size(), 0);
                std::size_t cards = r.bottom.size();
                for (const GamePlayRecord& p : r.plays) {
                    for (const Card* card : p.cards) {
                        EXPECT_TRUE(seen.insert(card).second) << cardText(card) << " played twice";
                        // The trick number counts from 0 and is used directly as the index, in
                        // step with trickWinners.
                        trickPoints[static_cast<std::size_t>(p.trick)] += getCardScore(card);
                        ++cards;
                    }
                }
                // The set catches a card played twice, and this total catches one that was never
                // played or buried. Neither check is enough without the other.
                EXPECT_EQ(cards, static_cast<std::size_t>(kCardCount));
                for (std::size_t t = 0; t < r.trickWinners.size(); ++t) {
                    const PlayerName w = r.trickWinners[t];
                    // A trick counts for the defenders when its winner is neither the declarer nor
                    // the declarer's partner.
                    if (w != r.declarer && !GameManager::isPartner(w, r.declarer))
                        defenders += trickPoints[t];
                }
                EXPECT_EQ(r.score, defenders + r.bottomScore);
                int bottom = 0;
                for (const Card* card : r.bottom) bottom += getCardScore(card);
                // Points in the bottom count only if the defenders took it, and then several times
                // over: 20 points at a factor of 2 add 40 to the score, and an untaken bottom adds
                // 0.
                EXPECT_EQ(r.bottomScore, r.bottomTaken ? r.bottomTimes * bottom : 0);
                // The settlement is worked out again from the recorded levels, declarer and score,
                // so a game that settled with other values than it reports would fail here.
                const DealSettlement s = settleDeal(r.level02, r.level13, r.declarer, r.score);
                EXPECT_EQ(r.settlement.upLevel, s.upLevel);
                EXPECT_EQ(r.settlement.nextMainName, s.nextMainName);
            }
        }
    }
}

// Random play on seat 0 that, at each of its turns, looks at the plays of the trick so far: a seat that
// followed with a card outside the led group has shown out, and from then on the rules must say so.
class VoidWatcher : public RandomStrategy {
  public:
    using RandomStrategy::RandomStrategy;
    void choosePlay(AiPlayer& seat, GameManager& gm, CardList& out) override {
        // The voids noted on earlier turns are checked before new ones are added. A void seen in
        // the present trick is therefore tested from this object's next turn on. Entries are never
        // dropped, because a hand only loses cards during play.
        for (const auto& [who, group] : shown_) {
            ++checked;
            if (!gm.getVoidFlag(who, group)) ++missing;
        }
        const PlayCardSession& trick = gm.getPlayCardSession();
        for (int s = 0; s < 4; ++s) {
            const std::vector<Card*>& played = trick.plays[static_cast<std::size_t>(s)];
            // The leader's own cards set the led group and cannot show a void, and a seat with no
            // cards here has not played yet.
            if (s == trick.leader || played.empty()) continue;
            for (const Card* c : played) {
                // One card outside the group is enough, since a seat must follow with the led
                // group for as long as it holds any of it.
                if (gm.getCardType(c) != trick.leadType)
                    shown_.insert({static_cast<PlayerName>(s), trick.leadType});
            }
        }
        // The card choice itself is left to random play, so watching does not change the decision.
        RandomStrategy::choosePlay(seat, gm, out);
    }
    // The counters are static because the strategy objects are made by the factory during a game,
    // out of the test's reach. They add up over all games of the test.
    static inline int checked = 0;
    static inline int missing = 0;

  private:
    // Unlike the counters this belongs to the object, because a void holds only for the deal in
    // which it was seen.
    std::set<std::pair<PlayerName, CardType>> shown_;
};

TEST(ArenaGame, ASeatThatShowsOutIsMarkedVoidForEveryone) {
    const StrategyKind watcher{"watcher", "random, watching the voids", [](std::uint64_t seed) {
                                   return std::unique_ptr<Strategy>(new VoidWatcher(seed));
                               }};
    // Static counters would otherwise keep their values when the tests are repeated in one
    // process.
    VoidWatcher::checked = 0;
    VoidWatcher::missing = 0;
    arena::GameRandomScope randomness;
    for (std::uint64_t pair = 1; pair <= 10; ++pair) {
        for (const StrategyKind* other : {&normal(), &randomKind()}) {
            const ArenaConfig c = config(watcher, *other, 1, 31);
            const GameResult r = playGame(fixedSetup(c, arena::pairSeed(c.seed, pair), 0));
            ASSERT_TRUE(r.ok) << r.failure;
        }
    }
    // Zero missing flags would prove nothing if no void had been seen, so a fair number of checks
    // is required first.
    EXPECT_GT(VoidWatcher::checked, 50);
    EXPECT_EQ(VoidWatcher::missing, 0);
}

// Strategies that each break one rule, for seats 1 and 3.
class Faulty : public NormalStrategy {
  public:
    // Each value spoils one decision, and the rest is left to NormalStrategy. The run can then
    // stop only for the rule under test.
    enum Fault { CardNotHeld, TwoGroups, WrongCount, CallNotHeld, SevenBuried };
    explicit Faulty(Fault fault) : fault_(fault) {}
    bool chooseCall(AiPlayer& seat, const CallMainKind* standing, CallMainKind& call) override {
        // The false call is made only while no call stands. Once there is one, this seat calls by
        // the normal rules.
        if (fault_ != CallNotHeld || standing != nullptr)
            return NormalStrategy::chooseCall(seat, standing, call);
        // A call of both big jokers no seat of this deal may hold both of.
        call.callSuit = CardTypeJoker;
        call.callPoint = CardPointBigJoker;
        call.count = 2;
        // Only one seat makes the call, and only if it lacks the pair, because with both jokers in
        // hand the call would be legal and no fault.
        return seat.getPlayerName() == PlayerNameRight && !holdsBoth(seat);
    }
    void bury(AiPlayer& seat, GameManager& gm) override {
        NormalStrategy::bury(seat, gm);
        // The normal burial comes first, so taking one card off leaves seven where eight are due.
        if (fault_ == SevenBuried) gm.getPressCard().pop_back();
    }
    void choosePlay(AiPlayer& seat, GameManager& gm, CardList& out) override {
        // The normal choice fills the list with a legal play, which the branches below then spoil
        // in one respect. They rely on it not being empty.
        NormalStrategy::choosePlay(seat, gm, out);
        const bool lead = gm.getPlayCardSession().kind == PlayKindNone;
        if (fault_ == CardNotHeld) {
            for (int i = 0; i < kCardCount; ++i) {
                Card* c = &GameManager::_cardList[i];
                if (!seat.holdsCard(c)) {
                    // Swapping the last card keeps the number of cards right, so the fault lies in
                    // the card not being held. The search always finds one, since no seat holds
                    // the whole deck.
                    out.back() = c;
                    return;
                }
            }
        } else if (fault_ == WrongCount && !lead) {
            // Only a follow is shortened, because a lead has no number of cards to match. A follow
            // of one card becomes an empty one.
            out.pop_back();
        } else if (fault_ == TwoGroups && lead) {
            // The added card is held by the seat, so only the rule of one group is broken. If the
            // whole hand is of one group, nothing is added and the fault waits for a later lead.
            for (Card* c : AiDeal::heldCards(seat)) {
                if (gm.getCardType(c) != gm.getCardType(out.front())) {
                    out.push_back(c);
                    return;
                }
            }
        }
    }

  private:
    static bool holdsBoth(const AiPlayer& seat) {
        // Two equal cards in a hand appear as a pair, and jokers are listed with the main group. A
        // pair whose first card is a big joker thus means that both are held.
        for (const Pair& p : seat.getPairListByCardType(CardTypeMain)) {
            if (p.first->point == CardPointBigJoker) return true;
        }
        return false;
    }
    Fault fault_;
};

struct FaultCase {
    const char* name;
    Faulty::Fault fault;
    const char* says;
};
SHENGJI_CASE_PRINTER(FaultCase, name)

class ArenaFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(ArenaFaultTest, StopsTheRunAtTheFirstPairWithTheDealsSeed) {
    const FaultCase& fc = GetParam();
    const StrategyKind faulty{"faulty", "breaks a rule", [fault = fc.fault](std::uint64_t) {
                                  return std::unique_ptr<Strategy>(new Faulty(fault));
                              }};
    // The faulty kind is side B. With two threads another pair may be in play when the first one
    // fails, and the result must still name pair 1.
    const ArenaConfig c = config(normal(), faulty, 50, 5, ArenaMode::Fixed, 2);
    const ArenaTotals totals = runArena(c, nullptr);
    ASSERT_TRUE(totals.failed);
    EXPECT_NE(totals.failure.find(fc.says), std::string::npos) << totals.failure;
    // Every fault shows in the first pair, in whichever of its games the faulty side gets to it first.
    EXPECT_EQ(totals.failedPair, 1u);
    // The pair that failed is not counted among the pairs played.
    EXPECT_EQ(totals.pairs, 0u);
    EXPECT_EQ(totals.failedSetup.seed, arena::pairSeed(5, 1));
    // This must hold before the seat digit is read from position 5. In a message starting "seat
    // 3", that character is 3, an odd seat, so the faulty side must be team13 in the failed setup.
    ASSERT_EQ(totals.failure.rfind("seat ", 0), 0u) << totals.failure;
    const int seat = totals.failure[5] - '0';
    EXPECT_EQ((seat % 2 == 0 ? totals.failedSetup.team02 : totals.failedSetup.team13)->name, "faulty");
    // The command must carry the seed of the deal, not the run's seed 5, so that it leads straight
    // to the failed game.
    EXPECT_NE(replayCommand(c, totals.failedSetup).find("--replay " + std::to_string(arena::pairSeed(5, 1))),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Arena, ArenaFaultTest,
    testing::Values(FaultCase{"CardNotHeld", Faulty::CardNotHeld, "a card the seat does not hold"},
                    FaultCase{"LeadOfTwoGroups", Faulty::TwoGroups, "a lead of two groups"},
                    FaultCase{"FollowShortOfACard", Faulty::WrongCount, "not as many cards as were led"},
                    FaultCase{"CallOfCardsNotHeld", Faulty::CallNotHeld,
                              "a call of cards the seat does not hold"},
                    FaultCase{"SevenCardsBuried", Faulty::SevenBuried, "the bottom was not buried as eight"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

std::vector<std::string> runLog(const ArenaConfig& c, ArenaTotals* totalsOut = nullptr) {
    const commontest::TempDir dir;
    const std::string path = dir.file("log.jsonl");
    std::FILE* log = std::fopen(path.c_str(), "w");
    EXPECT_NE(log, nullptr);
    const ArenaTotals totals = runArena(c, log);
    std::fclose(log);
    EXPECT_FALSE(totals.failed) << totals.failure;
    if (totalsOut != nullptr) *totalsOut = totals;
    std::vector<std::string> lines;
    std::FILE* in = std::fopen(path.c_str(), "r");
    char buffer[8192];
    while (in != nullptr && std::fgets(buffer, sizeof buffer, in) != nullptr) lines.emplace_back(buffer);
    if (in != nullptr) std::fclose(in);
    return lines;
}

// The whole number after "key": in a JSON line, -1 when absent.
long long field(const std::string& line, const std::string& key) {
    // The first match counts. The closing quote is part of the search, so "declarer" does not stop
    // at "declarerOpen".
    const std::size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    // The 3 covers two quotes and the colon. For "pair":7 found at 0 the number starts at 4 + 3 =
    // 7, and reading ends at the first character that is not a digit.
    return std::stoll(line.substr(at + key.size() + 3));
}

TEST(ArenaRun, TheSeedOfAPairPlaysItsGamesAgain) {
    const ArenaConfig c = config(normal(), randomKind(), 6, 99);
    const std::vector<std::string> lines = runLog(c);
    ASSERT_EQ(lines.size(), 12u);
    for (std::uint64_t pair = 1; pair <= 6; ++pair) {
        for (int game = 0; game < 2; ++game) {
            // Lines come in pair order with game 0 first, so game 1 of pair 4 is at index (4 - 1)
            // * 2 + 1 = 7.
            const std::string& line = lines[(pair - 1) * 2 + static_cast<std::size_t>(game)];
            EXPECT_EQ(static_cast<std::uint64_t>(field(line, "pair")), pair);
            const GameResult again = playRecorded(c, pair, game);
            EXPECT_EQ(field(line, "score"), again.score) << line;
            EXPECT_EQ(field(line, "declarer"), again.declarer) << line;
        }
    }
}

TEST(ArenaRun, AMatchCarriesItsLevelsAndStartsOverPastTheAce) {
    ArenaTotals totals;
    const std::vector<std::string> lines =
        runLog(config(normal(), randomKind(), 60, 4, ArenaMode::Match), &totals);
    ASSERT_EQ(lines.size(), 120u);
    std::uint64_t over = 0;
    // The two games of the pairs form two separate chains of matches, one on the even lines and
    // one on the odd. Each line is compared with the one two places before it.
    for (int game = 0; game < 2; ++game) {
        std::string previous;
        for (std::size_t i = static_cast<std::size_t>(game); i < lines.size(); i += 2) {
            const std::string& line = lines[i];
            if (previous.empty() || previous.find("\"matchOver\":true") != std::string::npos) {
                // A match starts at level 2 on both sides with the declarer open.
                EXPECT_NE(line.find("\"levels\":[2,2]"), std::string::npos) << line;
                EXPECT_NE(line.find("\"declarerOpen\":true"), std::string::npos) << line;
            } else {
                // Otherwise the deal goes on from the previous deal's result.
                const std::size_t next = previous.find("\"next\":{\"levels\":");
                ASSERT_NE(next, std::string::npos);
                // The searched text is 17 characters long, so this is the position of the opening
                // bracket. The piece cut out, such as [3,2], includes both brackets and can be
                // compared as text.
                const std::size_t open = next + 17;
                const std::string levels = previous.substr(open, previous.find(']', open) - open + 1);
                EXPECT_NE(line.find("\"levels\":" + levels), std::string::npos) << previous << line;
                // A line holds its own declarer first and the next deal's declarer later, so the
                // previous line is searched only from its "next" part on.
                EXPECT_EQ(field(line, "declarer"), field(previous.substr(next), "declarer"))
                    << previous << line;
            }
            if (line.find("\"matchOver\":true") != std::string::npos) ++over;
            previous = line;
        }
    }
    // Several finished matches are needed, or the branch for a fresh start would hardly run beyond
    // the first deals.
    EXPECT_GT(over, 2u);
    EXPECT_EQ(over, totals.matches);
    // Every finished match has exactly one winner, so the wins of both sides add up to the
    // matches.
    EXPECT_EQ(totals.side[0].matchesWon + totals.side[1].matchesWon, totals.matches);
}

TEST(ArenaRun, AnInterruptEndsTheRunAfterThePairInHandWithItsLinesWhole) {
    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    const commontest::TempDir dir;
    const std::string path = dir.file("interrupted.jsonl");
    // The interrupt comes while the threads are in the run's tenth pair or so, and not before a pair
    // has been put together: on a busy machine the threads may play many games before the run takes
    // its first pair.
    const StrategyKind interrupting{
        "interrupting", "random, then an interrupt", [&](std::uint64_t seed) {
            std::error_code ec;
            if (++made >= 80 && !stop && std::filesystem::file_size(path, ec) > 0 && !ec) stop = true;
            return std::unique_ptr<Strategy>(new RandomStrategy(seed));
        }};
    std::FILE* log = std::fopen(path.c_str(), "w");
    ASSERT_NE(log, nullptr);
    const ArenaTotals totals =
        runArena(config(normal(), interrupting, 100000, 3, ArenaMode::Fixed, 3), log, &stop);
    std::fclose(log);
    EXPECT_TRUE(totals.interrupted);
    EXPECT_FALSE(totals.failed);
    EXPECT_GT(totals.pairs, 0u);
    EXPECT_LT(totals.pairs, 1000u);
    std::FILE* in = std::fopen(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    int lines = 0;
    int c = 0;
    int last = '\n';
    while ((c = std::fgetc(in)) != EOF) {
        lines += c == '\n' ? 1 : 0;
        last = c;
    }
    std::fclose(in);
    EXPECT_EQ(last, '\n');
    EXPECT_EQ(static_cast<std::uint64_t>(lines), 2 * totals.pairs);
}

TEST(ArenaRun, FiguresAndLogAreTheSameOnOneThreadAndOnThree) {
    for (ArenaMode mode : {ArenaMode::Fixed, ArenaMode::Match}) {
        ArenaTotals one;
        ArenaTotals three;
        const std::vector<std::string> logOne = runLog(config(normal(), randomKind(), 40, 8, mode, 1), &one);
        const std::vector<std::string> logThree =
            runLog(config(normal(), randomKind(), 40, 8, mode, 3), &three);
        // The lines are compared in order, so they must be written by pair number, whichever
        // thread finishes first.
        EXPECT_EQ(logOne, logThree);
        EXPECT_EQ(one.cumulativeLevels, three.cumulativeLevels);
        // The figures are compared without a tolerance, so the totals must not depend on the order
        // in which threads finish their games.
        EXPECT_EQ(one.side[0].won.value(), three.side[0].won.value());
        EXPECT_EQ(one.side[0].won.standardError(), three.side[0].won.standardError());
        EXPECT_EQ(one.pairedDifference.value(), three.pairedDifference.value());
        EXPECT_EQ(one.matches, three.matches);
    }
}

}  // namespace
