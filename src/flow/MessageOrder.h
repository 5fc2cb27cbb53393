// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "flow/CmdType.h"

// The order in which a deal reaches the table, checked message by message: the levels first; during
// dealing each card with its call options; the countdown once dealing is over, then the end of calling,
// the bottom, the end of burying; then every play as the game sends it (a computer play, its voice, the
// forced cards after a computer lead, the trick's winner; the human's turn, the voice, the human's play,
// the winner, and a failed-dump notice right after it); the points between plays; the result last, after
// every hand card and the points. The game-loop tests and the simulator's table side hold the game to it
// through this one class.
class DealMessageOrder {
  public:
    // The next message from the game: its type, the number of cards it carries (a play) and its int
    // (the winner of message 16, the code of message 21). Empty when it may come now; otherwise what is
    // wrong, in words.
    std::string onMessage(CmdType type, int cards = 0, std::int32_t value = 0);
    // The table has sent the human's play (message 24): a refusal may now come outside the turn, since on
    // its own thread the game may have handled the play before the table saw the turn.
    void playSent() { ++refusalsOwed_; }

    int cardsPlayed() const { return cardsPlayed_; }
    int messages() const { return messages_; }

  private:
    enum class Turn {
        Idle,
        AfterComputerPlay,
        AfterComputerSound,
        AfterForced,
        HumanTurn,
        AfterHumanSound,
        AfterHumanPlay
    };

    // What is wrong with the message, or null when it may come now.
    const char* check(CmdType type, int cards, std::int32_t value);
    void play(int cards);

    Turn turn_ = Turn::Idle;
    CmdType last_ = CmdType::DealCard;
    int messages_ = 0;
    int cardsDealt_ = 0;
    int countdowns_ = 0;
    int callOvers_ = 0;
    int pressOvers_ = 0;
    int playsInTrick_ = 0;
    int cardsPlayed_ = 0;
    int refusalsOwed_ = 0;
    bool levelsSeen_ = false;
    bool stepOpen_ = false;
    bool computerLed_ = false;
    bool dumpMayFollow_ = false;
    bool closed_ = false;
};
