// SPDX-License-Identifier: MIT
// Seat 0's picture of the deal lives with the game flow now, where the table's aids use it too; the
// simulator's tests still find it under its old name here.
#pragma once

#include "flow/seat/SeatZero.h"
