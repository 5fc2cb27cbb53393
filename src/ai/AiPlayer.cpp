#include "ai/AiPlayer.h"

AiPlayer::AiPlayer() = default;
