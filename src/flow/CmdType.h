// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Every message that passes between the game thread and the table. Types 0 to 21 travel from the game
// thread to the table, 22 to 28 from the table to the game thread. The numbers are the protocol: never
// renumber them.
enum class CmdType : std::int32_t {
    // game thread -> table
    DealCard = 0,            // card: the card just dealt to seat 0
    CallMainShow = 1,        // record: which of the five call buttons the human may use
    CallMain = 2,            // record: a copy of the call now in force
    GameInfo = 3,            // record: GameManagerMsg, both levels and the declarer
    CallMainOver = 4,        // record: the final call
    PressCards = 5,          // pool: the 8 bottom cards handed to a human declarer
    PlayerTurn = 6,          // none: the human's turn, show the play button
    PlayerPlayCards = 7,     // pool: the cards seat 0 has just played
    ShowPreCards = 8,        // none: show the previous trick
    Seat1PlayCards = 9,      // pool: seat 1's play
    Seat2PlayCards = 10,     // pool: seat 2's play
    Seat3PlayCards = 11,     // pool: seat 3's play
    PressOver = 12,          // none: burying finished
    PreCardsOver = 13,       // none: end of the previous-trick pause
    Score = 14,              // record: 32-bit int, the defenders' points
    GameOver = 15,           // record: the deal's result
    TrickWinner = 16,        // record: 32-bit int, the seat winning the trick when it was sent
    ForcePlayCards = 17,     // pool: cards of seat 0 that must be played to the current lead
    CallMainCountdown = 18,  // none: the human's last chance to call, show the countdown
    PlaySound = 19,          // record: 32-bit int, a voice sound code
    ExitGame = 20,           // none: the game thread has stopped after an exit request
    PlayError = 21,          // record: PlayErrorMsg, 0 play refused (and why), 1 accepted after a failed dump

    // table -> game thread
    PlayerCallMain = 22,    // record: 32-bit int holding the suit called (0..3, 4 no-trump)
    PlayerPressCards = 23,  // pool: the 8 cards chosen for burying
    PlayerPlay = 24,        // pool: the raised cards to play
    PreCardsRequest = 25,   // none: the previous-trick button
    CallMainTimeOver = 26,  // none: the call countdown reached zero
    ExitRequest = 27,       // none: the exit button or the back key
    ScoreRequest = 28,      // none: the fourth play of a trick is on screen, send the points
};

inline constexpr std::int32_t kLastCmdToUI = 21;
inline constexpr std::int32_t kLastCmdType = 28;

// What a message's value points at, and who disposes of it.
enum class CmdPayload : std::int32_t {
    None,    // null
    Card,    // a card of the process-wide array, never freed
    Record,  // allocated by the sender with new, deleted by the receiver after use
    Pool,    // a claimed CmdPara, handed back by the receiver with setListEmpty()
};

constexpr bool isCmdToUI(CmdType type) {
    const auto v = static_cast<std::int32_t>(type);
    return v >= 0 && v <= kLastCmdToUI;
}

constexpr bool isCmdToGame(CmdType type) {
    const auto v = static_cast<std::int32_t>(type);
    return v > kLastCmdToUI && v <= kLastCmdType;
}

constexpr CmdPayload cmdPayloadOf(CmdType type) {
    switch (type) {
        case CmdType::DealCard:
            return CmdPayload::Card;
        case CmdType::CallMainShow:
        case CmdType::CallMain:
        case CmdType::GameInfo:
        case CmdType::CallMainOver:
        case CmdType::GameOver:
        case CmdType::PlayError:
        case CmdType::Score:
        case CmdType::TrickWinner:
        case CmdType::PlaySound:
        case CmdType::PlayerCallMain:
            return CmdPayload::Record;
        case CmdType::PressCards:
        case CmdType::PlayerPlayCards:
        case CmdType::Seat1PlayCards:
        case CmdType::Seat2PlayCards:
        case CmdType::Seat3PlayCards:
        case CmdType::ForcePlayCards:
        case CmdType::PlayerPressCards:
        case CmdType::PlayerPlay:
            return CmdPayload::Pool;
        case CmdType::PlayerTurn:
        case CmdType::ShowPreCards:
        case CmdType::PressOver:
        case CmdType::PreCardsOver:
        case CmdType::CallMainCountdown:
        case CmdType::ExitGame:
        case CmdType::PreCardsRequest:
        case CmdType::CallMainTimeOver:
        case CmdType::ExitRequest:
        case CmdType::ScoreRequest:
            return CmdPayload::None;
    }
    return CmdPayload::None;
}
