// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <functional>
#include <string>

#include "ai/AiPlayer.h"
#include "rules/PlayCardSession.h"

class Deal;
class GameManager;

// Plays whole deals of four computer seats on one rules object, with no game thread and no messages.
//
// Each turn takes the steps the game thread takes for a computer seat: the seat chooses, the cards are
// put highest first in display order, taken out of the hand, recorded in the trick, and the turn moves
// on (closing the trick after its fourth play). Tests and tools that play many deals share this loop.
//
// Before use the rules object must be filled and its level read (GameManager::init), and installed for
// the seats (Player::setGameManager); seats[i] must be named seat i.
class AiDeal {
  public:
    using Seats = std::array<AiPlayer*, 4>;

    // One play as the trick received it.
    struct Play {
        PlayerName seat = PlayerNameNone;
        bool lead = false;
        CardList cards;      // highest first in display order
        bool won = false;    // a follow that took the trick over
        int trickIndex = 0;  // 0 for the deal's first trick
        // A dump another hand beats is cut down to its smallest part, as the game does to every seat's:
        // then `cards` is what was played and `attempted` the seat's whole lead (highest first).
        bool cutDown = false;
        CardList attempted;
        bool closedTrick = false;  // the fourth play of its trick
        bool dealOver = false;     // the last play of the deal
    };

    // What the deal came to. When a seat's choice breaks the contract (no cards, the wrong number, a
    // card it does not hold or names twice, a lead of two groups) the deal stops before that play, with
    // the seat, its choice and the reason.
    struct Result {
        bool complete = false;  // every hand card played and the last trick closed
        int tricks = 0;         // tricks closed
        int plays = 0;          // plays recorded
        PlayerName faultySeat = PlayerNameNone;
        CardList faultyPlay;
        std::string fault;  // empty when nothing went wrong
    };

    // Hooks around the play loop; any of them may be left empty.
    struct Hooks {
        // Before a play is applied: the trick and the hand are as the seat saw them; `chosen` is the
        // seat's list as it made it. Answer false to stop the deal there.
        std::function<bool(PlayerName seat, const CardList& chosen)> beforePlay;
        // Right after the seat has chosen, before anything is checked: a test may change the choice.
        std::function<void(PlayerName seat, CardList& chosen)> alterChoice;
        // After the play is recorded in the trick and the turn has moved on (a fourth play has closed
        // its trick).
        std::function<void(const Play& play)> afterPlay;
        // A trick has just closed: the trick as it stood after its fourth play, and the defenders'
        // points before and after it closed.
        std::function<void(const PlayCardSession& trick, int scoreBefore, int scoreAfter)> trickClosed;
    };

    // Deals 25 cards to each seat from the deck, one to each seat per step as the table does (seat 0
    // first). With `seatsCall`, every third step the seats may call (1, 2, 3, then 0), and after the
    // last step there are two calling rounds (1, 3, 2, 0, stopping at the first call). Then calling
    // ends: an open declarer becomes the caller, or seat 0 when nobody called.
    static void dealHands(GameManager& gm, const Seats& seats, bool seatsCall);
    // The declarer takes the 8 cards left in the deck and buries 8. False when the bottom does not come
    // out as 8 cards with a hand of 25 left.
    static bool buryBottom(GameManager& gm, const Seats& seats);
    // One computer turn for the seat to play: the seat chooses on the rules object and its hand, the
    // deal's value judges the choice and takes the turn step, and the hands and the rules object are
    // shown the outcome. False, with the reason, when the choice breaks the contract or the hook stops
    // the deal; nothing is applied then.
    static bool playTurn(GameManager& gm, const Seats& seats, Deal& deal, const Hooks& hooks, Play& play,
                         std::string& fault);
    // The same on the value of the deal as the rules object and the hands hold it, with the play
    // recorded in the trick but the turn not moved on (the caller does that, setNextPlayerCardName).
    static bool playTurn(GameManager& gm, const Seats& seats, const Hooks& hooks, Play& play,
                         std::string& fault);
    // Turns until the last trick of the deal has closed, or a fault.
    static Result playTricks(GameManager& gm, const Seats& seats, const Hooks& hooks = Hooks());
    // dealHands, buryBottom and playTricks in a row.
    static Result playDeal(GameManager& gm, const Seats& seats, bool seatsCall, const Hooks& hooks = Hooks());

    // Highest first in display order, as the game thread hands a computer play to the trick: each card
    // goes in front of the first card already placed that it sorts at or above, or in front of its other
    // copy when that is placed already, so that the two copies of a card always stand together.
    static CardList displayOrder(const GameManager& gm, const CardList& cards);
    // Every card the seat holds, block by block.
    static CardList heldCards(const Player& seat);
    // Why the choice may not be played (empty when it may): cards held, none twice, one group for a
    // lead, and for a follow the follow rule the person's answers are held to (the lead's count, the led
    // group while any is held, pairs, tractors and the dump's shape).
    static std::string checkContract(const GameManager& gm, const Player& seat, const CardList& chosen);
    // The seat's cheapest legal play, what the game plays when a choice breaks the rules: on an open
    // trick its lowest card in display order, otherwise its low follow (playNoScoreCards), whose answers
    // always keep the follow rule. May set the seat's void mark as following low does.
    static CardList cheapestAnswer(GameManager& gm, AiPlayer& seat);

  private:
    static bool turnOnDeal(GameManager& gm, const Seats& seats, Deal& deal, bool moveOn, const Hooks& hooks,
                           Play& play, std::string& fault);
};
