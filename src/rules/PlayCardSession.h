// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "rules/Card.h"

// The shape of a lead: nothing led yet, a single, a pair, a tractor, or a dump (anything else made of
// several parts of one group).
enum PlayKind : std::int32_t {
    PlayKindNone = 0,
    PlayKindSingle = 1,
    PlayKindPair = 2,
    PlayKindTractor = 3,
    PlayKindDump = 4,
};

// The current trick. The table reads leadCount from its own thread (the play button is enabled when as
// many cards are raised), so it is atomic; everything else belongs to the game thread.
class PlayCardSession {
  public:
    PlayKind kind = PlayKindNone;
    std::atomic<int> leadCount{0};     // number of cards in the lead
    CardType leadType = CardTypeNone;  // the lead's group: 5 for trumps, else the suit; 6 until the lead
    std::array<std::vector<Card*>, 4> plays;  // per seat, the cards put in, in the order handed over
    PlayerName leader = PlayerNameNone;
    PlayerName winner = PlayerNameNone;  // seat whose play currently takes the trick

    PlayCardSession() = default;
    PlayCardSession(const PlayCardSession& other) { *this = other; }
    PlayCardSession& operator=(const PlayCardSession& other) {
        kind = other.kind;
        leadCount.store(other.leadCount.load());
        leadType = other.leadType;
        plays = other.plays;
        leader = other.leader;
        winner = other.winner;
        return *this;
    }
};

// One entry of the played-card record: a point and how many of its copies have been played (0, 1, 2).
struct PointCount {
    std::int32_t point = 0;
    std::int32_t count = 0;
};

// How many copies of each card have been played in the deal. Copies are cheap and made freely: the
// highest-still-out tests count a seat's own holding into a copy.
class PlayCardsOver {
  public:
    // Per suit 0..3 and point 2..14 (index point - 2). The level point's entry stays 0: level cards are
    // counted in levelCards instead.
    PointCount suitCards[4][13];
    PointCount smallJoker;
    PointCount bigJoker;
    PointCount levelCards[4];           // per suit, the level card
    std::int32_t calledLevelCount = 0;  // level cards of the called suit
    std::int32_t otherLevelCount = 0;   // level cards of the other suits
    std::int32_t total = 0;             // all cards counted

    const PointCount& getSuitEntry(int suit, int point) const { return suitCards[suit][point - 2]; }
};
