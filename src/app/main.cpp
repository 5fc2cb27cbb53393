// SPDX-License-Identifier: MIT
// shengji: the card game Shengji (升级) in a window. `shengji --help` lists the options.
#include "app/shell/Program.h"

int main(int argc, char** argv) { return runShengji(argc, argv); }
