// SPDX-License-Identifier: MIT
// The small widgets of the table: the info bar (defenders' points, both teams' levels, the trump icons),
// the points number, the framed seat portraits, the seat names and the countdown clock. They hold no game
// logic; the table layer feeds them. Coordinates are in each widget's own space, from its bottom-left.
#pragma once

#include "ui/widgets/BaseInfoSprite.h"
#include "ui/widgets/ClockSprite.h"
#include "ui/widgets/HeadSprite.h"
#include "ui/widgets/LevelText.h"
#include "ui/widgets/ScoreSprite.h"
#include "ui/widgets/UserNameSprite.h"
