// SPDX-License-Identifier: MIT
#pragma once

// The reasons live with the rules, whose follow check gives them for every seat; the table's messages
// carry them as they are.
#include "rules/PlayRejectReason.h"
