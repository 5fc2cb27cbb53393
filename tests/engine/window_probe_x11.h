// SPDX-License-Identifier: MIT
// Reads what the X server shows in a window, for the window probe.
#pragma once

#include <cstdint>

namespace probe {

// The colour of a pixel of the window (from its top-left corner) as the X server has it; false when
// it cannot be read.
bool readWindowPixel(uint64_t window, int x, int y, uint8_t& r, uint8_t& g, uint8_t& b);

}  // namespace probe
