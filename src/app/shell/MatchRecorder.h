// SPDX-License-Identifier: MIT
// Every deal the player finishes goes into the history of the match (the history file beside the
// settings file), as the game thread settles it.
#pragma once

#include "flow/CardPlay.h"
#include "host/MatchHistory.h"

// The record of a finished deal, dated `time` (seconds since 1970), with whether a play was taken back.
DealRecord recordOfDeal(const CardPlay::FinishedDeal& deal, std::int64_t time);

// Records every deal played on the app's stored levels from now on; a deal on another store (a tool,
// a picture) is not the player's match and is left out. The time comes from the game's clock
// (Random::time). `uninstallMatchRecorder` stops it.
void installMatchRecorder();
void uninstallMatchRecorder();
