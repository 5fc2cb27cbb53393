// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/CallMainKind.h"
#include "rules/Card.h"

// Everything the simulator keeps of one deal: what it writes as a line of its log and what its checks
// and its summary read.

using CardVec = std::vector<Card*>;

// A call as the table saw it announced (message 2).
struct CallRecord {
    PlayerName seat = PlayerNameNone;
    CardType suit = CardTypeNone;  // 0..3, or 4 for no-trump
    CardPoint point = CardPoint2;
    int count = 0;
    CallMainKindE kind = CallMainKindEFirst;
};

// One play, its cards as handed to the trick (highest first).
struct PlayRecord {
    PlayerName seat = PlayerNameNone;
    CardVec cards;
    // A failed dump, any seat's: the cards it tried to lead, before they were cut down. Empty otherwise.
    CardVec attempted;
    // A computer seat's choice broke the rules and its cheapest legal answer was played instead.
    bool fallback = false;
};

struct TrickRecord {
    PlayerName leader = PlayerNameNone;
    std::vector<PlayRecord> plays;       // in play order
    PlayerName winner = PlayerNameNone;  // set when the trick closes
};

struct DealRecord {
    std::uint64_t deal = 0;  // 1-based, within the run
    std::uint32_t seed = 0;
    int level = 0;                 // the deal's level
    int team02 = 0;                // level of seats 0 and 2 at the start
    int team13 = 0;                // level of seats 1 and 3 at the start
    int declarerBefore = 4;        // declarer known at the start, 4 when still open
    std::array<CardVec, 4> dealt;  // each seat's 25 cards, in the order dealt
    CardVec bottom;                // the 8 undealt cards, in the order drawn into the declarer's hand
    std::vector<CallRecord> calls;
    CardType trump = CardTypeNone;         // final called suit: 0..3, 4 no-trump, 6 nobody called
    PlayerName declarer = PlayerNameNone;  // none while calling has not ended
    CardVec buried;
    std::vector<TrickRecord> tricks;

    // The deal's result (message 15); meaningful only when `finished`.
    bool finished = false;
    int score = 0;
    bool bottomTaken = false;
    int bottomTimes = 0;
    int bottomScore = 0;
    int upLevel = 0;
    PlayerName nextDeclarer = PlayerNameNone;
    int nextMainPoint = 0;

    // The three stored values after the deal.
    int storedPlayerPoint = 0;
    int storedAiPoint = 0;
    int storedMainPlayer = 0;

    int failedDumps = 0;          // seat 0's leads cut down as failed dumps
    int rejected = 0;             // seat 0's plays the game refused
    int computerFailedDumps = 0;  // the computer seats' leads cut down as failed dumps
    int fallbacks = 0;            // computer plays replaced by the seat's cheapest legal answer
};

// The lists of records played before, emptied with their room kept, so that a run of deals fills the
// same storage again instead of asking the heap for it deal after deal.
class RecordSpares {
  public:
    // Empties the record (as a fresh one) and keeps its lists for the deals to come.
    void reclaim(DealRecord& record);
    // An empty list of a play's cards, with room for the longest play.
    CardVec takeCards();
    // An empty list of a trick's plays, with room for four.
    std::vector<PlayRecord> takePlays();

  private:
    std::vector<CardVec> cards_;
    std::vector<std::vector<PlayRecord>> plays_;
};

// Appends the deal as one JSON object and a newline, the fields in a fixed order.
void appendDealJson(std::string& out, const DealRecord& deal);
