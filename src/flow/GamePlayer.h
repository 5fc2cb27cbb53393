// SPDX-License-Identifier: MIT
#pragma once

#include "flow/CallMain.h"
#include "rules/CallMainKind.h"
#include "rules/Player.h"

// The human's seat (seat 0): a hand, plus what the human may call with it.
//
// A call shows cards of the trump block: one level card from its single list, a level pair or a pair of
// jokers from its pair list.
class GamePlayer : public Player {
  public:
    GamePlayer() = default;

    // Fills the five options with what the human may call now, given the call in force. Every option is
    // exactly a request getCallMainByCardType would accept.
    void isCallMainShow(GamePlayerCallMainStruct* show) const;

    // The human's call for button `type` (0..3 a suit, 4 no-trump): fills `out` (caller 0) and `kindE`
    // and answers true, or answers false, touching neither, when the hand has no card to show for it or
    // the call may not outrank the call in force.
    bool getCallMainByCardType(CardType type, CallMainKind* out, CallMainKindE& kindE) const;

  private:
    // The cards shown for the button: a level pair of that suit (count 2) before a single level card
    // (count 1); for no-trump a pair of jokers (the later one in the pair list). Null when there is none.
    const Card* findCallCard(CardType type, int& count) const;
};
