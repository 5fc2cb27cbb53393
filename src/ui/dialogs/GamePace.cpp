// SPDX-License-Identifier: MIT
#include "ui/dialogs/GamePace.h"

#include "host/AppSettings.h"

namespace GamePace {

// Keeps the pace to 1, 2 or 4 on both reading and storing, and converts it to a switch position
// and back.
bool isValid(int pace) { return pace == 1 || pace == 2 || pace == 4; }

int read() {
    const int stored = appSettings().getInteger(kKey, kNormal);
    return isValid(stored) ? stored : kNormal;
}

void store(int pace) { appSettings().setInteger(kKey, isValid(pace) ? pace : kNormal); }

int indexOf(int pace) {
    for (int i = 0; i < 3; ++i) {
        if (kPaces[i] == pace) return i;
    }
    return 0;
}

int atIndex(int index) { return index >= 0 && index < 3 ? kPaces[index] : kNormal; }

// Pace 4 is at index 2, and (2 + 1) % 3 wraps to pace 1.
int next(int pace) { return atIndex((indexOf(pace) + 1) % 3); }

}  // namespace GamePace
