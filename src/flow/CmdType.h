// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Every message that passes between the game thread and the table. Types 0 to 21 travel from the game
// thread to the table, 22 to 28 from the table to the game thread. The numbers are the protocol: never
// renumber them.
enum class CmdType : std::int32_t {
    // game thread -> table
    DealCard = 0,            // card: the card just dealt to seat 0
    CallMainShow = 1,        // options: which of the five call buttons the human may use
    CallMain = 2,            // call: a copy of the call now in force
    GameInfo = 3,            // levels: GameManagerMsg, both levels and the declarer
    CallMainOver = 4,        // call: the final call
    PressCards = 5,          // cards: the 8 bottom cards handed to a human declarer
    PlayerTurn = 6,          // none: the human's turn, show the play button
    PlayerPlayCards = 7,     // cards: the cards seat 0 has just played
    ShowPreCards = 8,        // none: show the previous trick
    Seat1PlayCards = 9,      // cards: seat 1's play
    Seat2PlayCards = 10,     // cards: seat 2's play
    Seat3PlayCards = 11,     // cards: seat 3's play
    PressOver = 12,          // none: burying finished
    PreCardsOver = 13,       // none: end of the previous-trick pause
    Score = 14,              // int: the defenders' points
    GameOver = 15,           // result: GameOverMsg, the deal's result
    TrickWinner = 16,        // int: the seat winning the trick when it was sent
    ForcePlayCards = 17,     // cards: cards of seat 0 that must be played to the current lead
    CallMainCountdown = 18,  // none: the human's last chance to call, show the countdown
    PlaySound = 19,          // int: a voice sound code
    ExitGame = 20,           // none: the game thread has stopped after an exit request
    PlayError = 21,          // refusal: PlayErrorMsg, 0 refused (and why), 1 a failed dump cut down

    // table -> game thread
    PlayerCallMain = 22,    // int: the suit called (0..3, 4 no-trump)
    PlayerPressCards = 23,  // cards: the 8 cards chosen for burying
    PlayerPlay = 24,        // cards: the raised cards to play
    PreCardsRequest = 25,   // none: the previous-trick button
    CallMainTimeOver = 26,  // none: the call countdown reached zero
    ExitRequest = 27,       // none: the exit button or the back key
    ScoreRequest = 28,      // none: the fourth play of a trick is on screen, send the points
};

inline constexpr std::int32_t kLastCmdToUI = 21;
inline constexpr std::int32_t kLastCmdType = 28;

constexpr bool isCmdToUI(CmdType type) {
    const auto v = static_cast<std::int32_t>(type);
    return v >= 0 && v <= kLastCmdToUI;
}

constexpr bool isCmdToGame(CmdType type) {
    const auto v = static_cast<std::int32_t>(type);
    return v > kLastCmdToUI && v <= kLastCmdType;
}
