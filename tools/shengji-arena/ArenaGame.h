// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Strategy.h"
#include "flow/GameOverMsg.h"
#include "rules/CallMainKind.h"

// One game of the arena: a deal played by four strategies on the game's own rules, in the order the game
// thread plays it, without the thread, the pacing or the messages.
//
// The 108 cards come in an order fixed by the deal's seed, one to each seat per step (seat 0 first, 25
// steps), the last 8 for the bottom. Every third step the seats have a calling turn (1, 2, 3, then 0),
// and after the last step two more rounds (1, 3, 2, 0) that end at the first call; an open declarer
// becomes the caller, or seat 0 when nobody called. The declarer takes the bottom and buries, then the
// 25 tricks are played. The game's randomness (the computer seats' draws and their clock) starts from the
// deal's seed, and its clock runs on the game's own pacing, so the same seed plays the same game.
//
// Every decision is held to the game's rules: a call must be allowed and shown from the hand, the bury
// must take eight held cards, a play must pass the checks the game holds every seat to (cards held, a
// lead of one group, the person's follow check), and a dump that another hand beats is cut down as the
// game cuts it down. A follow that shows out of the led group marks the seat void there, as the person's
// check does. Any decision that breaks a rule ends the game with the reason: nothing is mended.

struct GameSetup {
    std::uint64_t seed = 0;  // the deal: its cards, the game's randomness, the strategies' seeds
    int level02 = 2;         // the levels of seats 0 and 2 and of seats 1 and 3
    int level13 = 2;
    PlayerName declarer = PlayerNameNone;  // none: decided by calling
    // The strategies of seats 0 and 2, and of seats 1 and 3.
    const StrategyKind* team02 = nullptr;
    const StrategyKind* team13 = nullptr;
    bool record = false;  // keep the hands, the calls and every play (for --replay and the tests)
};

struct GamePlayRecord {
    int trick = 0;
    PlayerName seat = PlayerNameNone;
    CardList cards;      // as played, highest first
    CardList attempted;  // a dump that was cut down: the whole lead
    bool cutDown = false;
};

struct GameResult {
    bool ok = false;
    std::string failure;  // what broke a rule, and where; empty when ok
    PlayerName failedSeat = PlayerNameNone;

    PlayerName declarer = PlayerNameNone;
    int level02 = 2;
    int level13 = 2;
    bool called = false;
    CallMainKind call;  // the call in force at the end of calling
    int score = 0;      // the defenders' points, the bottom included
    bool bottomTaken = false;
    int bottomScore = 0;
    int bottomTimes = 0;
    DealSettlement settlement;  // the levels after the deal and the next declarer, as the game settles them
    std::array<int, 2> cutDowns = {0, 0};  // dumps cut down, of seats 0 and 2 and of seats 1 and 3
    CardList bottom;                       // the buried cards

    // With GameSetup::record.
    std::array<CardList, 4> hands;  // as dealt, 25 each
    CardList bottomDealt;           // the 8 cards the declarer took up
    std::vector<CallMainKind> calls;
    std::vector<GamePlayRecord> plays;
    std::vector<PlayerName> trickWinners;
    std::vector<int> scoreAfterTrick;  // the defenders' points once each trick had closed
};

// The deal's 108 cards in the order they are dealt.
using DealOrder = std::array<Card*, kCardCount>;
DealOrder dealOrder(std::uint64_t seed);

// Plays one game on the calling thread, which must hold an arena::GameRandomScope. The seats of this
// thread read the game's rules object while it runs; the previous one is put back after.
GameResult playGame(const GameSetup& setup);
