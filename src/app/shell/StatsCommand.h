// SPDX-License-Identifier: MIT
// `shengji --stats`: the statistics of the match's history, as the statistics page shows them, printed
// without opening a window.
#pragma once

#include <string>

// Reads the history file of the data folder `dataDir` (the usual one when empty) and prints its
// figures on standard output: lines of plain text, or one JSON object on one line with `json`.
// Lines of the file that cannot be read are named on standard error. Answers the exit status, 0.
int runStatsCommand(const std::string& dataDir, bool json);
