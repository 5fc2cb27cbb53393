// SPDX-License-Identifier: MIT
#include "ai/AiPlayer.h"

AiPlayer::AiPlayer() = default;
