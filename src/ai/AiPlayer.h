#pragma once

#include "rules/CallMainKind.h"
#include "rules/Player.h"

// A computer seat (seats 1, 2 and 3): a hand, plus the seat's own decisions on calling, burying and
// playing. Each topic's declarations live in one block below, headed by a comment naming it.
//
// What the game thread needs of a seat: isCallMain (make or raise a call, record it in GameManager and
// say what it did), pressCard (bury eight cards from a hand of 33 and store them with
// GameManager::setPressCard), playCard (fill an empty list with the cards to play, without removing them
// from the hand).
class AiPlayer : public Player {
  public:
    AiPlayer();
};
