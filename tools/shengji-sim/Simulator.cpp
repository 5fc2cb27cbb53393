// SPDX-License-Identifier: MIT
// Playing a match deal by deal, stepped on one thread or with the game on its own thread.
#include "Simulator.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "SimRandom.h"
#include "TableSide.h"
#include "flow/CardPlay.h"
#include "flow/GameOverMsg.h"

namespace {

// A deal takes about 1,750 ticks (most of them jumped over); one that runs far past that is stuck.
constexpr std::int64_t kMaxDealTicks = 30'000;
// The same in the two-thread mode, by the wall clock.
constexpr std::chrono::seconds kMaxDealTime{120};

}  // namespace

SimRandomScope::SimRandomScope() { simrandom::install(); }

SimRandomScope::~SimRandomScope() { simrandom::uninstall(); }

Simulator::Simulator(const SimOptions& options) : options_(options) {}

std::uint32_t Simulator::dealSeed(std::uint64_t runSeed, std::uint64_t deal) {
    return static_cast<std::uint32_t>(simrandom::mix64(simrandom::mix64(runSeed) + deal) >> 32);
}

void Simulator::playDeal(std::uint64_t deal, DealOutcome& out) {
    out.record = DealRecord();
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
    TableSide table(game, out.record, judges_);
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
        if (game.getTickCount() > kMaxDealTicks) {
            out.failures.push_back("the deal did not end within " + std::to_string(kMaxDealTicks) + " ticks");
            table.abandon("stuck");
            game.requestStop();
            break;
        }
    }
    table.handleAll();
    game.endDeal();
}

void Simulator::playThreaded(CardPlay& game, TableSide& table, DealOutcome& out) {
    if (!game.startGameThread()) {
        out.failures.push_back("the game thread did not start");
        return;
    }
    const auto limit = std::chrono::steady_clock::now() + kMaxDealTime;
    while (!table.isOver()) {
        if (table.handleOne()) continue;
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
    game.joinGameThread();
    table.handleAll();
}

SimSummary Simulator::run(std::FILE* log, std::FILE* report, const volatile std::sig_atomic_t* stop) {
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
        for (const std::string& failure : deal.failures) {
            std::fprintf(report, "shengji-sim: seed %llu, deal %llu (deal seed %u): %s\n",
                         static_cast<unsigned long long>(options_.seed), static_cast<unsigned long long>(d),
                         deal.record.seed, failure.c_str());
        }
        if (log != nullptr) {
            line.clear();
            appendDealJson(line, deal.record);
            // Each line goes through to the file before the next deal: a full disk or a closed pipe stops
            // the run at once, with the reason, rather than after hours of deals nobody keeps.
            errno = 0;
            const bool written = std::fwrite(line.data(), 1, line.size(), log) == line.size();
            if (!written || std::fflush(log) != 0) {
                summary.logFailed = true;
                summary.logErrno = errno;
                summary.logFailedAt = d;
                break;
            }
        }
    }
    summary.elapsedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return summary;
}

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
    if (r.score < 80) ++summary.declarerWins;
    if (r.bottomTaken) ++summary.bottomsTaken;
    if (r.declarer >= PlayerNameHuman && r.declarer <= PlayerNameLeft) {
        const DealSettlement next = settleDeal(r.team02, r.team13, r.declarer, r.score);
        if (next.playerPoint >= kLevelPastAce) ++summary.matchesWon02;
        if (next.aiPoint >= kLevelPastAce) ++summary.matchesWon13;
    }
}

bool printSummary(std::FILE* out, const SimSummary& s) {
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
