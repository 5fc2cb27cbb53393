// SPDX-License-Identifier: MIT
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DealRecord.h"
#include "SimOptions.h"
#include "TableSide.h"
#include "rules/KeyValueStore.h"

// What a run of the simulator came to.
struct SimSummary {
    std::uint64_t deals = 0;         // deals played, those ended early included
    std::uint64_t finished = 0;      // deals that reached their result
    std::uint64_t declarerWins = 0;  // the declarer's side kept the defenders below 80
    long long totalScore = 0;        // the defenders' points over the finished deals
    std::uint64_t bottomsTaken = 0;
    std::uint64_t matchesWon02 = 0;  // matches won by seats 0 and 2 (a side past the ace)
    std::uint64_t matchesWon13 = 0;
    std::uint64_t failedDumps = 0;          // seat 0's leads cut down
    std::uint64_t rejected = 0;             // seat 0's plays the game refused
    std::uint64_t computerFailedDumps = 0;  // the computer seats' leads cut down
    std::uint64_t fallbacks = 0;            // faulty computer choices replaced by the cheapest legal answer
    std::uint64_t failedDeals = 0;          // deals with a failed check or a fault
    double elapsedSeconds = 0.0;
    // The run stopped early: a line of the log could not be written (with the error number), or an
    // interrupt asked it to stop once the deal in hand was written.
    bool logFailed = false;
    int logErrno = 0;
    std::uint64_t logFailedAt = 0;  // the deal whose line failed
    bool interrupted = false;
};

// The outcome of one deal.
struct DealOutcome {
    DealRecord record;
    std::vector<std::string> failures;  // empty when every check passed
};

// Plays consecutive deals of one match: four seats, seat 0 through the table's side of the protocol, the
// levels and the declarer carried over in an in-memory store.
class Simulator {
  public:
    explicit Simulator(const SimOptions& options);
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Plays every deal. `log` (may be null) gets one JSON line per deal, each written through to the
    // file before the next deal, and the run stops at the first line that cannot be written. Each failed
    // check is reported on `report` as one line with the run's seed, the deal and its seed, and the
    // trick. When `stop` (may be null) becomes true the run ends after the deal in hand, its line whole.
    //
    // With options.jobs above 1 the deals are played on that many threads and written in order, the log,
    // the reports and the summary's counts the same as on one thread (see runJobs).
    SimSummary run(std::FILE* log, std::FILE* report, const volatile std::sig_atomic_t* stop = nullptr);

    // Plays deal number `deal` (1-based) of the run, its levels taken from the store. The simulator's
    // randomness must be installed (SimRandomScope).
    void playDeal(std::uint64_t deal, DealOutcome& out);

    // The deal's own seed: from the run's seed and the deal's number.
    static std::uint32_t dealSeed(std::uint64_t runSeed, std::uint64_t deal);

    KeyValueStore& store() { return store_; }
    // For tests: seat 0's play chosen by the caller instead of the computer routines.
    void setPlayChooser(TableSide::PlayChooser chooser) { chooser_ = std::move(chooser); }
    // For tests: changes a computer seat's choice before the game checks it (CardPlay::setChoiceHook).
    void setComputerChoiceHook(CardPlay::ChoiceHook hook) { choiceHook_ = std::move(hook); }

  private:
    // The run on options.jobs threads. A deal is fixed by its number and the three values the deal before
    // it stored, so the deals of a match depend on each other only through those values. The run goes in
    // blocks of a stretch of deals per thread. Each thread plays its stretch at once, the first from the
    // values known, the others from a fresh match's. A stretch's guess is then put right by playing it
    // again from the values its previous stretch ended with, up to the deal where the two plays start
    // from the same values: from there on the deals are the same deals, and the first play's are kept.
    // Every deal written was played from the values the deal written before it left.
    SimSummary runJobs(std::FILE* log, std::FILE* report, const volatile std::sig_atomic_t* stop);
    void playStepped(CardPlay& game, TableSide& table, DealOutcome& out);
    void playThreaded(CardPlay& game, TableSide& table, DealOutcome& out);

    SimOptions options_;
    MemoryKeyValueStore store_;
    RecordSpares spares_;  // the records' lists, kept from deal to deal
    TableSide::PlayChooser chooser_;
    CardPlay::ChoiceHook choiceHook_;
};

// Installs the simulator's randomness for its lifetime.
class SimRandomScope {
  public:
    SimRandomScope();
    ~SimRandomScope();
    SimRandomScope(const SimRandomScope&) = delete;
    SimRandomScope& operator=(const SimRandomScope&) = delete;
};

// Adds a deal to the summary.
void addToSummary(SimSummary& summary, const DealOutcome& deal);
// The summary, one figure a line. False when it could not be written whole.
bool printSummary(std::FILE* out, const SimSummary& summary);
