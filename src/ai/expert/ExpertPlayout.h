// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/AiPlayer.h"
#include "rules/CallMainKind.h"
#include "rules/Card.h"
#include "rules/Deal.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/PlayCardSession.h"

// The whole state of a deal in play, every hand included: what the expert seat imagines (one world) and
// plays out to the end. It holds nothing but plain values and pointers into the card array, so worlds
// are cheap to copy and a playout never touches the deal it was drawn from.
struct DealPicture {
    int playerPoint = 2;  // the levels of seats 0 and 2 and of seats 1 and 3
    int aiPoint = 2;
    CardPoint level = CardPoint2;  // the deal's level, the declarer's side's
    PlayerName declarer = PlayerNameNone;
    bool called = false;
    CallMainKind call;
    std::array<std::vector<Card*>, 4> hands;
    std::vector<Card*> bottom;  // the eight buried cards
    std::vector<Card*> played;  // every card of the earlier tricks (the current trick's are in `trick`)
    PlayCardSession trick;      // the trick in progress (empty: a lead is due)
    PlayerName toPlay = PlayerNameNone;
    std::array<std::array<bool, 6>, 4> voids{};  // per seat and group (0..3 a suit, 5 trumps)
    int score = 0;                               // the defenders' points so far
};

// The picture of a live deal as a seat's rules object holds it: the levels, the declarer, the call, the
// trick, the seat to play, the void marks and the points. The hands, the bottom and the cards of earlier
// tricks are left for the caller to fill.
DealPicture pictureOf(const GameManager& gm);

// A rules object of its own holding the deal of a picture: the levels, the call, the declarer, the cards
// of earlier tricks, the trick in progress, the seat to play, the void marks, the points and the bottom.
// The hands are not in it (a rules object holds none): they are the seats' that play on it.
class PictureRules {
  public:
    explicit PictureRules(const DealPicture& picture);
    PictureRules(const PictureRules&) = delete;
    PictureRules& operator=(const PictureRules&) = delete;

    GameManager& rules() { return rules_; }

  private:
    DealStartStore store_;
    GameManager rules_;
};

// How a deal ended, and what it is worth to one side.
struct DealOutcome {
    int score = 0;              // the defenders' points, the bottom included
    bool declarerWins = false;  // kept below 80
    int upLevel = 0;            // levels the winning side goes up
};

// The levels a deal's points move, as the result screen settles them: the declarer's side goes up 3
// levels for no points, 2 below 40 and 1 below 80; from 80 on the defenders win the deal, going up 1, 2
// or 3 levels from 120, 160 and 200.
DealOutcome settleScore(int score);

// The worth of an outcome to the side of `seat`: the deal won or lost, the levels gained or given away,
// and the defenders' points as the tie-break. Higher is better for that side.
double outcomeValue(const DealOutcome& outcome, PlayerName declarer, PlayerName seat);

// Plays the deal of the picture to its end on the calling thread, with the computer seats' own routines
// at all four seats: no game thread, no channel, no pacing. When `first` is given it is the play of the
// seat to play now (already known to be legal), and the seats' routines take every turn after it. The
// seats' rules object on this thread is a fresh one for the playout, and the one before is put back.
//
// A seat's choice that breaks the rules is replaced by its cheapest legal answer, as the game does; a
// dump another hand beats is cut down, as the game cuts it down.
DealOutcome playOut(const DealPicture& picture, const CardList* first = nullptr);

// One world made ready for many playouts: its rules object, its four hands and the deal's value are
// built once, and every playout runs on copies of the hands and the value, the rules object set back to
// the world's state before each. A playout here ends as playOut on the same picture ends.
class WorldPlayouts {
  public:
    explicit WorldPlayouts(const DealPicture& picture);
    WorldPlayouts(const WorldPlayouts&) = delete;
    WorldPlayouts& operator=(const WorldPlayouts&) = delete;

    DealOutcome playOut(const CardList* first = nullptr);

  private:
    PlayerName declarer_;
    PictureRules deal_;
    std::array<AiPlayer, 4> start_;
    std::array<AiPlayer, 4> seats_;
    Deal value_;
};
