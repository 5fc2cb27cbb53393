// SPDX-License-Identifier: MIT
// Keeps the record of a deal as it is played: the header at once, then each decision the game takes,
// each handed on as a line (the app writes it to its file and flushes it before the next).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "flow/CardPlay.h"
#include "flow/record/DealJournal.h"

class DealRecorder {
  public:
    using LineSink = std::function<void(const std::string& line)>;

    // Starts a record of `header`, its header line handed on at once; `sink` may be empty.
    DealRecorder(DealJournal::Header header, LineSink sink);
    // Goes on with a record rebuilt from `journal` (nothing is written now).
    DealRecorder(const DealJournal& journal, LineSink sink);

    // The game's decision hook (CardPlay::setDecisionHook); the recorder must outlive the loop.
    CardPlay::DecisionHook hook();
    // The person's next play was chosen by the auto-play or the hint. Safe from any thread.
    void markAutomatic() { automatic_.store(true); }
    // A play has been taken back in this deal.
    void markTakeBack();
    // The deal's result is stored.
    void finish();

    // A copy of the record so far. Safe from any thread.
    DealJournal journal() const;

  private:
    void write(const std::string& line);

    mutable std::mutex lock_;
    DealJournal journal_;
    LineSink sink_;
    std::atomic<bool> automatic_{false};
};
