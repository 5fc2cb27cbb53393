// SPDX-License-Identifier: MIT
#pragma once

#include "flow/CardIds.h"
#include "rules/Card.h"

// Payload of message 15: the result of a finished deal, a value the message owns.
struct GameOverMsg {
    bool bottomTaken = false;                  // the defenders won the last trick and scored the bottom
    PlayerName mainName = PlayerNameNone;      // declarer of this deal
    int bottomTimes = 0;                       // multiplier from the last trick's lead
    int upLevel = 0;                           // levels gained by the side that won the deal (0..3)
    PlayerName nextMainName = PlayerNameNone;  // declarer of the next deal
    int nextMainPoint = 0;                     // level of the next declarer's side after this deal
    int score = 0;                             // the defenders' points, the bottom included
    int bottomScore = 0;                       // points added from the bottom, 0 when not taken
    CardIds pressCards;                        // the 8 bottom cards
};

// How a deal's points move the levels. The declarer keeps the deal below 80 points (3 levels for none at
// all, 2 below 40, 1 below 80) and hands it to the partner; from 80 points on the defenders win it (no
// level below 120, then 1, 2 and 3 levels from 120, 160 and 200) and the seat after the declarer declares
// next.
struct DealSettlement {
    bool declarerWins = false;
    int upLevel = 0;
    int playerPoint = 0;  // the new level of seats 0 and 2
    int aiPoint = 0;      // the new level of seats 1 and 3
    PlayerName nextMainName = PlayerNameNone;
    int nextMainPoint = 0;  // the new level of the next declarer's side
};

// One step of the table of points: the points from `low` to `high` (high -1: no upper end) give the deal
// to the declarer's side or the defenders', with `upLevel` levels.
struct ScoreBand {
    int low = 0;
    int high = -1;
    bool declarerWins = false;
    int upLevel = 0;
};

// The step `score` falls in (below 0 counts as 0).
ScoreBand scoreBandOf(int score);

// `playerPoint`, `aiPoint`: the levels of the two sides in this deal; `declarer` 0..3; `score` the
// defenders' points with the bottom included.
DealSettlement settleDeal(int playerPoint, int aiPoint, PlayerName declarer, int score);

// A side that has gone past the ace (15 or more) starts the match over.
inline constexpr int kLevelPastAce = 15;
