// SPDX-License-Identifier: MIT
// Rebuilding a deal from its record, on the caller's thread and without a pause: the loop is stepped
// from the record's start, and each of the person's decisions is handed to the game at the tick the
// game took it, checked to be taken again. The deal comes out exactly as it was played.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "flow/CardPlay.h"
#include "flow/record/DealJournal.h"
#include "flow/record/DealRandom.h"

class DealReplay {
  public:
    // Where the rebuilt deal stops.
    enum class Stop {
        AfterLast,     // right after the tick that took the last decision fed
        PersonToPlay,  // then on until the person is asked to play or to bury
    };
    struct Outcome {
        bool ok = false;
        std::string error;       // why not, in one sentence
        std::size_t fed = 0;     // decisions the game took
        std::int64_t ticks = 0;  // ticks stepped
    };
    // Every message the game sends the table while the deal is rebuilt, in order, and each decision fed
    // (the table's message, 22 to 26) once the game has taken it, before what the game sent on taking
    // it: the table's own moves it shows itself, such as the person's bury.
    using Sink = std::function<void(const CmdMsg&)>;

    // Rebuilds in `game` (made on a store holding the record's levels, not yet begun, at the record's
    // computer level) the deal of `journal` with its first `count` decisions. The messages the table
    // sends meanwhile are left unread (the record holds every one that mattered). On success the deal is
    // begun and stepped, its loop ready to go on (stepped, or continueOnGameThread); the tick and
    // decision hooks are cleared and the thread detached from the deal's randomness. `random` must be
    // made from the record's seed; it goes on serving the deal.
    // `stopWhen`, when given, is asked after every tick and ends the rebuild early (a replay showing
    // the deal trick by trick).
    static Outcome rebuild(CardPlay& game, DealRandom& random, const DealJournal& journal, std::size_t count,
                           Stop stop, const Sink& sink, const std::function<bool()>& stopWhen = {});

    // The tick hook a live deal runs with: its thread draws from the deal's randomness.
    static CardPlay::TickHook liveTickHook(DealRandom& random);
};
