// SPDX-License-Identifier: MIT
// The deal left unfinished when the game was last closed (the window, a signal, a crash, a kill): its
// record in the data folder, checked before the start screen offers 继续上局.
#pragma once

#include <optional>
#include <string>

#include "flow/record/DealJournal.h"

namespace shell {

// "deal.jsonl" beside the settings file.
std::string dealRecordPath();
// Every table of the app keeps its deal's record there, with the game's version in it.
void installDealRecording();

// The unfinished deal, read and checked: its format and the game's version, the stored levels (the ones
// it began from), and a rebuild of the whole deal without a pause. A record that fails is kept aside as
// "deal.jsonl.bad" with one warning, and none is offered; a finished one is none. Nothing of the stored
// levels is touched.
std::optional<DealJournal> unfinishedDeal();
// The same check on any record's text; empty when it passes, else why not.
std::string checkRecord(const DealJournal& journal);

}  // namespace shell
