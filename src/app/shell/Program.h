// SPDX-License-Identifier: MIT
// The `shengji` program: reads the command line, finds the assets and the settings, opens the window
// and runs the game until the window is closed, the player leaves or the program is asked to stop.
#pragma once

// Exit codes: 0 a normal end (also on SIGTERM, SIGINT, SIGHUP, a close of the window, and the window
// destroyed or the X server gone from outside), 1 the game could not start (no display and no
// off-screen run asked for, no assets, no window, the data folder in use), 2 a bad command line.
int runShengji(int argc, char** argv);
