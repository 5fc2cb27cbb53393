// SPDX-License-Identifier: MIT
// Mirrored pairs on several threads, put together in pair order; the log and the replay.
#include "Arena.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "ArenaRandom.h"
#include "rules/CardText.h"

namespace {

constexpr std::uint64_t kSetupSeed = 3;
// How far a thread may run ahead of the pair being put together, so that a run of any length holds only
// a few thousand results at a time.
constexpr std::uint64_t kAhead = 4096;

// Game 0 has A on seats 0 and 2, game 1 has B there: the side of seats 0 and 2 in game g is g.
int sideOfSeats02(int game) { return game; }

bool passedAce(const DealSettlement& s) {
    return s.playerPoint >= kLevelPastAce || s.aiPoint >= kLevelPastAce;
}

struct Slot {
    std::array<GameSetup, 2> setups;
    std::array<GameResult, 2> games;
    int done = 0;
};

// The results the threads hand in, taken out in pair order.
class Collector {
  public:
    explicit Collector(std::uint64_t pairs) : pairs_(pairs) {}

    void put(std::uint64_t pair, int game, const GameSetup& setup, GameResult&& result) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            Slot& slot = slots_[pair];
            slot.setups[static_cast<std::size_t>(game)] = setup;
            slot.games[static_cast<std::size_t>(game)] = std::move(result);
            ++slot.done;
        }
        changed_.notify_all();
    }

    // Waits until both games of the pair are in; false once the run is stopping.
    bool take(std::uint64_t pair, Slot& out) {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [&] { return stop_ || (slots_.count(pair) != 0 && slots_[pair].done == 2); });
        if (stop_) return false;
        out = std::move(slots_[pair]);
        slots_.erase(pair);
        taken_ = pair;
        guard.unlock();
        changed_.notify_all();
        return true;
    }

    // Waits until the pair is near enough to the one being put together; false once the run is stopping.
    bool room(std::uint64_t pair) {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [&] { return stop_ || pair <= taken_ + kAhead; });
        return !stop_;
    }

    // Next pair for a thread of the fixed mode; 0 when none is left.
    std::uint64_t nextPair() {
        const std::uint64_t pair = next_.fetch_add(1) + 1;
        return pair <= pairs_ ? pair : 0;
    }

    void stop() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            stop_ = true;
        }
        changed_.notify_all();
    }
    bool stopping() {
        std::lock_guard<std::mutex> guard(lock_);
        return stop_;
    }

  private:
    const std::uint64_t pairs_;
    std::atomic<std::uint64_t> next_{0};
    std::mutex lock_;
    std::condition_variable changed_;
    std::map<std::uint64_t, Slot> slots_;
    std::uint64_t taken_ = 0;
    bool stop_ = false;
};

void fixedWorker(const ArenaConfig& config, Collector& collector) {
    arena::GameRandomScope randomness;
    for (std::uint64_t pair = collector.nextPair(); pair != 0; pair = collector.nextPair()) {
        if (!collector.room(pair)) return;
        const std::uint64_t seed = arena::pairSeed(config.seed, pair);
        for (int game = 0; game < 2; ++game) {
            const GameSetup setup = fixedSetup(config, seed, game);
            collector.put(pair, game, setup, playGame(setup));
        }
    }
}

// Plays the given matches (0: A starting on seats 0 and 2, 1: B), deal by deal.
void matchWorker(const ArenaConfig& config, Collector& collector, std::vector<int> games) {
    arena::GameRandomScope randomness;
    struct Standing {
        int level02 = 2;
        int level13 = 2;
        PlayerName declarer = PlayerNameNone;
        bool alive = true;
    };
    std::array<Standing, 2> match;
    for (std::uint64_t pair = 1; pair <= config.pairs; ++pair) {
        if (!collector.room(pair)) return;
        bool any = false;
        for (int game : games) {
            Standing& s = match[static_cast<std::size_t>(game)];
            if (!s.alive) continue;
            any = true;
            GameSetup setup;
            setup.seed = arena::pairSeed(config.seed, pair);
            setup.level02 = s.level02;
            setup.level13 = s.level13;
            setup.declarer = s.declarer;
            setTeams(config, game, setup);
            GameResult result = playGame(setup);
            if (!result.ok) {
                // The match cannot go on; the pair's failure stops the run when its turn comes.
                s.alive = false;
            } else if (passedAce(result.settlement)) {
                s = Standing();
            } else {
                s.level02 = result.settlement.playerPoint;
                s.level13 = result.settlement.aiPoint;
                s.declarer = result.settlement.nextMainName;
            }
            collector.put(pair, game, setup, std::move(result));
        }
        if (!any) return;
    }
}

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    out += '"';
}

const char* modeName(ArenaMode mode) { return mode == ArenaMode::Match ? "match" : "fixed"; }

}  // namespace

void setTeams(const ArenaConfig& config, int game, GameSetup& setup) {
    setup.team02 = game == 0 ? config.a : config.b;
    setup.team13 = game == 0 ? config.b : config.a;
}

GameSetup fixedSetup(const ArenaConfig& config, std::uint64_t pairSeed, int game) {
    GameSetup setup;
    setup.seed = pairSeed;
    arena::Rng rng(arena::subSeed(pairSeed, kSetupSeed));
    setup.declarer = static_cast<PlayerName>(rng.below(4));
    setup.level02 = 2 + static_cast<int>(rng.below(13));
    setup.level13 = 2 + static_cast<int>(rng.below(13));
    setTeams(config, game, setup);
    return setup;
}

void addPair(ArenaTotals& totals, const std::array<GameResult, 2>& games) {
    struct Count {
        double won = 0, declared = 0, wonDeclaring = 0, defended = 0, wonDefending = 0, points = 0;
        double levels = 0, gained = 0;
    };
    std::array<Count, 2> count;
    std::array<int, 2> defences = {0, 0};
    std::array<int, 2> defencePoints = {0, 0};
    for (int game = 0; game < 2; ++game) {
        const GameResult& r = games[static_cast<std::size_t>(game)];
        const int side02 = sideOfSeats02(game);
        const int declaring = r.declarer % 2 == 0 ? side02 : 1 - side02;
        const int defending = 1 - declaring;
        const bool declarerWins = r.score < 80;
        const int winner = declarerWins ? declaring : defending;
        Count& d = count[static_cast<std::size_t>(declaring)];
        Count& f = count[static_cast<std::size_t>(defending)];
        d.declared += 1;
        f.defended += 1;
        f.points += r.score;
        ++defences[static_cast<std::size_t>(defending)];
        defencePoints[static_cast<std::size_t>(defending)] += r.score;
        Count& w = count[static_cast<std::size_t>(winner)];
        w.won += 1;
        (declarerWins ? d.wonDeclaring : f.wonDefending) += 1;
        w.levels += r.settlement.upLevel;
        if (r.settlement.upLevel > 0) w.gained += 1;
        for (int s = 0; s < 2; ++s) {
            // cutDowns is by seats: index 0 seats 0 and 2.
            const int side = s == 0 ? side02 : 1 - side02;
            totals.side[static_cast<std::size_t>(side)].cutDowns +=
                static_cast<std::uint64_t>(r.cutDowns[static_cast<std::size_t>(s)]);
        }
        if (passedAce(r.settlement)) {
            ++totals.matches;
            const int passer = r.settlement.playerPoint >= kLevelPastAce ? side02 : 1 - side02;
            ++totals.side[static_cast<std::size_t>(passer)].matchesWon;
        }
    }
    for (int s = 0; s < 2; ++s) {
        const Count& c = count[static_cast<std::size_t>(s)];
        SideFigures& f = totals.side[static_cast<std::size_t>(s)];
        f.won.add(c.won, 2);
        f.wonDeclaring.add(c.wonDeclaring, c.declared);
        f.wonDefending.add(c.wonDefending, c.defended);
        f.defencePoints.add(c.points, c.defended);
        f.levels.add(c.levels, 2);
        f.gainedLevel.add(c.gained, 2);
    }
    if (defences[0] == 1 && defences[1] == 1)
        totals.pairedDifference.add(static_cast<double>(defencePoints[0] - defencePoints[1]));
    totals.levelsGained[0] += static_cast<std::int64_t>(count[0].levels);
    totals.levelsGained[1] += static_cast<std::int64_t>(count[1].levels);
    ++totals.pairs;
    totals.deals += 2;
    if (totals.pairs % std::max<std::uint64_t>(totals.levelStride, 1) == 0)
        totals.cumulativeLevels.push_back({totals.pairs, totals.levelsGained});
}

void appendGameJson(std::string& out, const ArenaConfig& config, std::uint64_t pair, int game,
                    const GameSetup& setup, const GameResult& r) {
    out += "{\"pair\":" + std::to_string(pair) + ",\"game\":" + std::to_string(game) +
           ",\"seed\":" + std::to_string(setup.seed) + ",\"mode\":\"" + modeName(config.mode) +
           "\",\"team02\":";
    appendJsonString(out, setup.team02->name);
    out += ",\"team13\":";
    appendJsonString(out, setup.team13->name);
    out += ",\"levels\":[" + std::to_string(r.level02) + "," + std::to_string(r.level13) + "]";
    out += ",\"declarer\":" + std::to_string(r.declarer);
    out += ",\"declarerOpen\":";
    out += setup.declarer == PlayerNameNone ? "true" : "false";
    if (r.called) {
        out += ",\"trump\":\"";
        out += suitText(r.call.callSuit);
        out +=
            "\",\"caller\":" + std::to_string(r.call.caller) + ",\"shown\":" + std::to_string(r.call.count);
    } else {
        out += ",\"trump\":null";
    }
    out += ",\"bottom\":";
    appendCardsJson(out, r.bottom);
    out += ",\"score\":" + std::to_string(r.score) +
           ",\"bottomTaken\":" + (r.bottomTaken ? "true" : "false") +
           ",\"bottomScore\":" + std::to_string(r.bottomScore) +
           ",\"bottomTimes\":" + std::to_string(r.bottomTimes);
    const bool declarerWins = r.score < 80;
    const bool seats02Win = (r.declarer % 2 == 0) == declarerWins;
    out += ",\"winner\":\"";
    out += seats02Win ? "02" : "13";
    out += "\",\"upLevel\":" + std::to_string(r.settlement.upLevel);
    out += ",\"next\":{\"levels\":[" + std::to_string(r.settlement.playerPoint) + "," +
           std::to_string(r.settlement.aiPoint) +
           "],\"declarer\":" + std::to_string(r.settlement.nextMainName) + "}";
    out += ",\"cutDowns\":[" + std::to_string(r.cutDowns[0]) + "," + std::to_string(r.cutDowns[1]) + "]";
    if (config.mode == ArenaMode::Match) {
        out += ",\"matchOver\":";
        out += passedAce(r.settlement) ? "true" : "false";
    }
    out += "}\n";
}

ArenaTotals runArena(const ArenaConfig& config, std::FILE* log, const std::atomic<bool>* stop) {
    ArenaTotals totals;
    totals.levelStride = std::max<std::uint64_t>(1, config.pairs / 1000);
    const auto started = std::chrono::steady_clock::now();
    Collector collector(config.pairs);
    std::vector<std::thread> threads;
    if (config.mode == ArenaMode::Fixed) {
        const int jobs = static_cast<int>(std::min<std::uint64_t>(
            static_cast<std::uint64_t>(std::max(config.jobs, 1)), std::max<std::uint64_t>(config.pairs, 1)));
        for (int j = 0; j < jobs; ++j)
            threads.emplace_back(fixedWorker, std::cref(config), std::ref(collector));
    } else if (config.jobs >= 2) {
        // Each match depends on its previous deals: the two matches are the two threads there can be.
        threads.emplace_back(matchWorker, std::cref(config), std::ref(collector), std::vector<int>{0});
        threads.emplace_back(matchWorker, std::cref(config), std::ref(collector), std::vector<int>{1});
    } else {
        threads.emplace_back(matchWorker, std::cref(config), std::ref(collector), std::vector<int>{0, 1});
    }

    std::string line;
    Slot slot;
    for (std::uint64_t pair = 1; pair <= config.pairs; ++pair) {
        if (stop != nullptr && stop->load()) {
            totals.interrupted = true;
            break;
        }
        if (!collector.take(pair, slot)) break;
        for (int game = 0; game < 2; ++game) {
            const GameResult& r = slot.games[static_cast<std::size_t>(game)];
            if (r.ok) continue;
            totals.failed = true;
            totals.failure = r.failure;
            totals.failedPair = pair;
            totals.failedGame = game;
            totals.failedSetup = slot.setups[static_cast<std::size_t>(game)];
            break;
        }
        if (totals.failed) break;
        addPair(totals, slot.games);
        if (log != nullptr) {
            line.clear();
            for (int game = 0; game < 2; ++game) {
                appendGameJson(line, config, pair, game, slot.setups[static_cast<std::size_t>(game)],
                               slot.games[static_cast<std::size_t>(game)]);
            }
            // Each pair's lines go through to the file before the next pair: a full disk or a closed
            // pipe stops the run at once, not after hours of deals nobody keeps.
            errno = 0;
            if (std::fwrite(line.data(), 1, line.size(), log) != line.size() || std::fflush(log) != 0) {
                totals.logFailed = true;
                totals.logErrno = errno;
                break;
            }
        }
    }
    collector.stop();
    for (std::thread& t : threads) t.join();
    if (totals.pairs > 0 &&
        (totals.cumulativeLevels.empty() || totals.cumulativeLevels.back().pair != totals.pairs))
        totals.cumulativeLevels.push_back({totals.pairs, totals.levelsGained});
    if (log != nullptr && !totals.logFailed && std::fflush(log) != 0) {
        totals.logFailed = true;
        totals.logErrno = errno;
    }
    totals.elapsedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return totals;
}

std::string replayCommand(const ArenaConfig& config, const GameSetup& setup) {
    std::string command = "shengji-arena --replay " + std::to_string(setup.seed);
    if (config.mode == ArenaMode::Match) {
        // A match's deal depends on the deals before it: its levels and declarer go on the line, with the
        // strategies as they sat in that game.
        command += " --team02 " + setup.team02->name + " --team13 " + setup.team13->name;
        command += " --start " + std::to_string(setup.level02) + "," + std::to_string(setup.level13) + "," +
                   std::to_string(setup.declarer);
    } else {
        command += " --team02 " + config.a->name + " --team13 " + config.b->name;
    }
    return command;
}
