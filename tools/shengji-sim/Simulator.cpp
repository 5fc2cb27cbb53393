// SPDX-License-Identifier: MIT
// Playing a match deal by deal, stepped on one thread or with the game on its own thread.
#include "Simulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "SimRandom.h"
#include "TableSide.h"
#include "flow/CardPlay.h"
#include "flow/GameOverMsg.h"

namespace {

// A deal takes about 1,250 ticks (most of them jumped over); one that runs far past that is stuck.
constexpr std::int64_t kMaxDealTicks = 30'000;
// The same in the two-thread mode, by the wall clock.
constexpr std::chrono::seconds kMaxDealTime{120};

}  // namespace

SimRandomScope::SimRandomScope() { simrandom::install(); }

SimRandomScope::~SimRandomScope() { simrandom::uninstall(); }

Simulator::Simulator(const SimOptions& options) : options_(options) {}

std::uint32_t Simulator::dealSeed(std::uint64_t runSeed, std::uint64_t deal) {
    // The run's seed is mixed before the deal's number is added; plain sums would give seed 1,
    // deal 2 and seed 2, deal 1 the same deal. The upper half of the second mix is kept.
    return static_cast<std::uint32_t>(simrandom::mix64(simrandom::mix64(runSeed) + deal) >> 32);
}

void Simulator::playDeal(std::uint64_t deal, DealOutcome& out) {
    spares_.reclaim(out.record);
    out.failures.clear();
    out.record.deal = deal;
    out.record.seed = dealSeed(options_.seed, deal);
    simrandom::startDeal(out.record.seed);

    CardPlay game(&store_);
    game.setTickInterval(std::chrono::milliseconds(0));
    // The table answers only what the game sends, so the ticks that do nothing need not run.
    game.setSkipIdleTicks(true);
    // The seats re-seed from the clock: it shows the deal's own time. The loop's thread draws from the
    // deal's stream, whichever thread that is.
    simrandom::Stream* stream = simrandom::currentStream();
    game.setTickHook([stream](CardPlay&, std::int64_t tick) {
        simrandom::useStream(stream);
        simrandom::setDealTicks(tick);
    });
    if (choiceHook_) game.setChoiceHook(choiceHook_);
    TableSide table(game, out.record, &spares_);
    if (chooser_) table.setPlayChooser(chooser_);
    if (options_.threads) {
        playThreaded(game, table, out);
    } else {
        playStepped(game, table, out);
    }
    table.finish(store_);
    const std::vector<std::string> failures = table.failures();
    out.failures.insert(out.failures.end(), failures.begin(), failures.end());
}

void Simulator::playStepped(CardPlay& game, TableSide& table, DealOutcome& out) {
    game.beginDeal();
    while (game.stepTick()) {
        // The table answers between two ticks and hands every payload back before the next.
        table.handleAll();
        // Checked after the messages are handled, so an exit already sent by the table has a
        // chance to end the loop first. Tick 30,000 is still allowed; the next one gives the deal
        // up.
        if (game.getTickCount() > kMaxDealTicks) {
            out.failures.push_back("the deal did not end within " + std::to_string(kMaxDealTicks) + " ticks");
            table.abandon("stuck");
            game.requestStop();
            break;
        }
    }
    // The loop body does not run for the step that returns false, so messages from that step, or
    // from before a forced stop, are picked up here.
    table.handleAll();
    game.endDeal();
}

// The calling thread plays the table while the game runs on its own thread; the two meet in the
// message queue. If the thread does not start, the deal is left with a failure and an unfinished
// record.
void Simulator::playThreaded(CardPlay& game, TableSide& table, DealOutcome& out) {
    if (!game.startGameThread()) {
        out.failures.push_back("the game thread did not start");
        return;
    }
    const auto limit = std::chrono::steady_clock::now() + kMaxDealTime;
    while (!table.isOver()) {
        // Waiting messages come first: the thread's state and the time limit are looked at only
        // when the queue is empty.
        if (table.handleOne()) continue;
        // The game thread can end without the table having seen the deal's end. What it sent after
        // the last empty look is handled below.
        if (!game.isRunning()) break;
        if (std::chrono::steady_clock::now() > limit) {
            out.failures.push_back("the deal did not end within " + std::to_string(kMaxDealTime.count()) +
                                   " s");
            table.abandon("stuck");
            game.requestStop();
            break;
        }
        std::this_thread::yield();
    }
    // The join comes before the last handling: once the thread has ended it can add no message, so
    // the queue is emptied for good.
    game.joinGameThread();
    table.handleAll();
}

namespace {

// Reports a deal's failed checks and writes its line. False when the line could not be written whole:
// each line goes through to the file before the next deal, so a full disk or a closed pipe stops the run
// at once, with the reason, rather than after hours of deals nobody keeps.
bool emitDeal(SimSummary& summary, std::FILE* log, std::FILE* report, std::uint64_t runSeed,
              std::uint64_t deal, std::uint32_t dealSeed, const std::vector<std::string>& failures,
              const std::string& line) {
    for (const std::string& failure : failures) {
        std::fprintf(report, "shengji-sim: seed %llu, deal %llu (deal seed %u): %s\n",
                     static_cast<unsigned long long>(runSeed), static_cast<unsigned long long>(deal),
                     dealSeed, failure.c_str());
    }
    if (log == nullptr) return true;
    errno = 0;
    const bool written = std::fwrite(line.data(), 1, line.size(), log) == line.size();
    if (written && std::fflush(log) == 0) return true;
    summary.logFailed = true;
    summary.logErrno = errno;
    summary.logFailedAt = deal;
    return false;
}

// What a deal starts from besides its number: the three values the deal before it stored (none before a
// run's first deal).
struct DealStart {
    int playerPoint = 0;
    int aiPoint = 0;
    int mainPlayer = 0;
    bool operator==(const DealStart&) const = default;
};

DealStart readStart(const KeyValueStore& store) {
    return {store.getIntegerForKey("PlayerPointKey", 0), store.getIntegerForKey("AIPOINTKEY", 0),
            store.getIntegerForKey("MAINPLAYERKEY", 0)};
}

// A fresh match, as the deal that ends a match leaves it: the guess a stretch starts from.
constexpr DealStart kFreshMatch{CardPoint2, CardPoint2, PlayerNameNone};

// One deal as played by a thread of the run, kept until its turn to be written.
struct PlayedDeal {
    DealStart start;
    std::uint32_t seed = 0;
    std::string line;
    std::vector<std::string> failures;
    SimSummary counts;  // the deal's share of the summary
};

// Consecutive deals played from one start.
struct Stretch {
    std::uint64_t first = 0;  // the first deal's number
    std::vector<PlayedDeal> deals;
    DealStart end;             // what the deal after the last one played starts from
    std::uint64_t metAt = 0;   // the deal at which it met the stretch it puts right (not played), or 0
    bool interrupted = false;  // the interrupt came before its last deal
};

// The summary's counts of one deal added to the run's.
void addCounts(SimSummary& to, const SimSummary& c) {
    to.deals += c.deals;
    to.finished += c.finished;
    to.declarerWins += c.declarerWins;
    to.totalScore += c.totalScore;
    to.bottomsTaken += c.bottomsTaken;
    to.matchesWon02 += c.matchesWon02;
    to.matchesWon13 += c.matchesWon13;
    to.failedDumps += c.failedDumps;
    to.rejected += c.rejected;
    to.computerFailedDumps += c.computerFailedDumps;
    to.fallbacks += c.fallbacks;
    to.failedDeals += c.failedDeals;
}

// Plays deals `first` to `last` on the calling thread from `start`. With a `guess` to put right it stops
// at the first deal that starts from the same values as the guess's deal of that number.
Stretch playStretch(const SimOptions& options, const TableSide::PlayChooser& chooser,
                    const CardPlay::ChoiceHook& choiceHook, std::uint64_t first, std::uint64_t last,
                    DealStart start, const Stretch* guess, bool withLines,
                    const volatile std::sig_atomic_t* stop) {
    Stretch out;
    out.first = first;
    Simulator sim(options);
    if (chooser) sim.setPlayChooser(chooser);
    if (choiceHook) sim.setComputerChoiceHook(choiceHook);
    SimRandomScope randomness;
    if (!(start == DealStart{})) {
        sim.store().setIntegerForKey("PlayerPointKey", start.playerPoint);
        sim.store().setIntegerForKey("AIPOINTKEY", start.aiPoint);
        sim.store().setIntegerForKey("MAINPLAYERKEY", start.mainPlayer);
    }
    DealOutcome deal;
    DealStart at = start;
    for (std::uint64_t d = first; d <= last; ++d) {
        if (guess != nullptr) {
            const std::uint64_t i = d - guess->first;
            if (i < guess->deals.size() && guess->deals[i].start == at) {
                out.metAt = d;
                break;
            }
        }
        if (stop != nullptr && *stop != 0) {
            out.interrupted = true;
            break;
        }
        sim.playDeal(d, deal);
        PlayedDeal played;
        played.start = at;
        played.seed = deal.record.seed;
        if (withLines) appendDealJson(played.line, deal.record);
        played.failures = deal.failures;
        addToSummary(played.counts, deal);
        out.deals.push_back(std::move(played));
        at = readStart(sim.store());
    }
    out.end = at;
    return out;
}

// Runs `task(j)` for j = 0 .. count-1, each on a thread of its own, and waits for all.
template <class Task>
void onThreads(std::size_t count, Task task) {
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (std::size_t j = 0; j < count; ++j) threads.emplace_back(task, j);
    for (std::thread& t : threads) t.join();
}

}  // namespace

SimSummary Simulator::run(std::FILE* log, std::FILE* report, const volatile std::sig_atomic_t* stop) {
    if (options_.jobs > 1) return runJobs(log, report, stop);
    SimSummary summary;
    SimRandomScope randomness;
    std::string line;
    DealOutcome deal;
    const auto started = std::chrono::steady_clock::now();
    for (std::uint64_t d = 1; d <= options_.deals; ++d) {
        if (stop != nullptr && *stop != 0) {
            summary.interrupted = true;
            break;
        }
        playDeal(d, deal);
        addToSummary(summary, deal);
        line.clear();
        if (log != nullptr) appendDealJson(line, deal.record);
        if (!emitDeal(summary, log, report, options_.seed, d, deal.record.seed, deal.failures, line)) break;
    }
    summary.elapsedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return summary;
}

SimSummary Simulator::runJobs(std::FILE* log, std::FILE* report, const volatile std::sig_atomic_t* stop) {
    SimSummary summary;
    const auto started = std::chrono::steady_clock::now();
    const auto jobs = static_cast<std::uint64_t>(options_.jobs);
    const bool withLines = log != nullptr;
    DealStart known;  // what the block's first deal starts from
    bool over = false;
    for (std::uint64_t first = 1; first <= options_.deals && !over;) {
        if (stop != nullptr && *stop != 0) {
            summary.interrupted = true;
            break;
        }
        const std::uint64_t blockDeals =
            std::min(options_.deals - first + 1, jobs * std::max<std::uint64_t>(options_.stretchDeals, 1));
        const std::uint64_t stretches = std::min(jobs, blockDeals);
        std::vector<std::uint64_t> bounds(stretches + 1);
        for (std::uint64_t j = 0; j <= stretches; ++j) bounds[j] = first + j * blockDeals / stretches;

        // Every stretch at once, the first from what is known, the others from a guess.
        std::vector<Stretch> guessed(stretches);
        onThreads(stretches, [&](std::size_t j) {
            guessed[j] = playStretch(options_, chooser_, choiceHook_, bounds[j], bounds[j + 1] - 1,
                                     j == 0 ? known : kFreshMatch, nullptr, withLines, stop);
        });
        // Every guess put right at once, each from the end of the stretch before it as it was played; that
        // is the end it truly has unless the stretch before was itself put right all through.
        std::vector<Stretch> mended(stretches);
        std::vector<DealStart> mendedFrom(stretches);
        onThreads(stretches - 1, [&](std::size_t i) {
            const std::size_t j = i + 1;
            mendedFrom[j] = guessed[j - 1].end;
            mended[j] = playStretch(options_, chooser_, choiceHook_, bounds[j], bounds[j + 1] - 1,
                                    mendedFrom[j], &guessed[j], withLines, stop);
        });

        // The deals in order, each stretch from the true end of the one before.
        DealStart at = known;
        for (std::uint64_t j = 0; j < stretches && !over; ++j) {
            const Stretch* head = &guessed[j];
            const Stretch* tail = nullptr;
            if (j > 0) {
                if (!(mendedFrom[j] == at)) {
                    mended[j] = playStretch(options_, chooser_, choiceHook_, bounds[j], bounds[j + 1] - 1, at,
                                            &guessed[j], withLines, stop);
                }
                head = &mended[j];
                if (head->metAt != 0) tail = &guessed[j];
            }
            std::vector<const PlayedDeal*> deals;
            for (const PlayedDeal& p : head->deals) deals.push_back(&p);
            bool interrupted = head->interrupted;
            at = head->end;
            if (tail != nullptr) {
                for (std::size_t i = head->metAt - tail->first; i < tail->deals.size(); ++i)
                    deals.push_back(&tail->deals[i]);
                interrupted = tail->interrupted;
                at = tail->end;
            }
            for (std::size_t i = 0; i < deals.size() && !over; ++i) {
                const PlayedDeal& p = *deals[i];
                const std::uint64_t d = bounds[j] + i;
                addCounts(summary, p.counts);
                if (!emitDeal(summary, log, report, options_.seed, d, p.seed, p.failures, p.line))
                    over = true;
            }
            if (interrupted && !over) {
                summary.interrupted = true;
                over = true;
            }
        }
        known = at;
        first += blockDeals;
    }
    summary.elapsedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return summary;
}

// Dumps, refusals, fallbacks and failed checks count for every deal, even one that was abandoned.
// Scores, wins and bottoms count only for deals that reached a result.
void addToSummary(SimSummary& summary, const DealOutcome& deal) {
    const DealRecord& r = deal.record;
    ++summary.deals;
    summary.failedDumps += static_cast<std::uint64_t>(r.failedDumps);
    summary.rejected += static_cast<std::uint64_t>(r.rejected);
    summary.computerFailedDumps += static_cast<std::uint64_t>(r.computerFailedDumps);
    summary.fallbacks += static_cast<std::uint64_t>(r.fallbacks);
    if (!deal.failures.empty()) ++summary.failedDeals;
    if (!r.finished) return;
    ++summary.finished;
    summary.totalScore += r.score;
    // The defenders need 80 points: 75 is a win for the declarer's side, 80 is not.
    if (r.score < 80) ++summary.declarerWins;
    if (r.bottomTaken) ++summary.bottomsTaken;
    // Settling needs a declarer who is one of the four seats. It starts from the levels the deal
    // began with, and a side whose next level reaches kLevelPastAce has won the match.
    if (r.declarer >= PlayerNameHuman && r.declarer <= PlayerNameLeft) {
        const DealSettlement next = settleDeal(r.team02, r.team13, r.declarer, r.score);
        if (next.playerPoint >= kLevelPastAce) ++summary.matchesWon02;
        if (next.aiPoint >= kLevelPastAce) ++summary.matchesWon13;
    }
}

bool printSummary(std::FILE* out, const SimSummary& s) {
    // The mean is over finished deals but the rate below is over all deals played. Each falls back
    // to 0.0 when its divisor is zero, as after a run of no deals.
    const double mean =
        s.finished > 0 ? static_cast<double>(s.totalScore) / static_cast<double>(s.finished) : 0.0;
    const double rate = s.elapsedSeconds > 0.0 ? static_cast<double>(s.deals) / s.elapsedSeconds : 0.0;
    std::fprintf(out, "deals: %llu\n", static_cast<unsigned long long>(s.deals));
    std::fprintf(out, "declarer's side wins: %llu\n", static_cast<unsigned long long>(s.declarerWins));
    std::fprintf(out, "mean defenders' points: %.1f\n", mean);
    std::fprintf(out, "bottoms taken: %llu\n", static_cast<unsigned long long>(s.bottomsTaken));
    std::fprintf(out, "matches won: seats 0 and 2: %llu, seats 1 and 3: %llu\n",
                 static_cast<unsigned long long>(s.matchesWon02),
                 static_cast<unsigned long long>(s.matchesWon13));
    std::fprintf(out, "failed dumps of seat 0: %llu\n", static_cast<unsigned long long>(s.failedDumps));
    std::fprintf(out, "rejected plays of seat 0: %llu\n", static_cast<unsigned long long>(s.rejected));
    std::fprintf(out, "failed dumps of the computer seats: %llu\n",
                 static_cast<unsigned long long>(s.computerFailedDumps));
    std::fprintf(out, "fallback plays of the computer seats: %llu\n",
                 static_cast<unsigned long long>(s.fallbacks));
    std::fprintf(out, "deals with a failed check: %llu\n", static_cast<unsigned long long>(s.failedDeals));
    std::fprintf(out, "elapsed: %.3f s\n", s.elapsedSeconds);
    std::fprintf(out, "deals per second: %.0f\n", rate);
    // Any line that failed leaves the stream in error; the flush finds what the buffer still held.
    const bool flushed = std::fflush(out) == 0;
    return flushed && std::ferror(out) == 0;
}
