// SPDX-License-Identifier: MIT
// The game's pace, a setting of the sound panel: as the game was made (1), twice as fast (2) or four
// times as fast (4). It divides the game loop's tick and the table's own timers (the countdown, the
// bottom view, the error image); the scene fade keeps its time. Stored as that integer under
// "GamePace"; any other stored value (a hand-edited file, an older build) reads as the normal pace.
#pragma once

namespace GamePace {

inline constexpr const char* kKey = "GamePace";
inline constexpr int kNormal = 1;
inline constexpr int kPaces[] = {1, 2, 4};

// True for 1, 2 and 4.
bool isValid(int pace);
// The stored pace, or the normal pace when none (or a bad one) is stored.
int read();
// Stores a valid pace; anything else stores the normal pace.
void store(int pace);
// The pace after this one on the switch: 1, 2, 4, then 1 again.
int next(int pace);
// The switch's position of a pace (0, 1 or 2) and back.
int indexOf(int pace);
int atIndex(int index);

}  // namespace GamePace
