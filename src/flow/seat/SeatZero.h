// SPDX-License-Identifier: MIT
// Seat 0's picture of the deal, built from the messages the game sends the table, and the computer
// seats' judgement taken on it. The simulator plays seat 0 with it; the table's hint and auto-play
// judge with it on the UI thread, with a rules object of their own.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "ai/expert/ExpertLevel.h"
#include "ai/expert/ExpertPlayer.h"
#include "rules/Deal.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"

using CardVec = std::vector<Card*>;

// Seat 0 as the simulator plays it: the table's own picture of the deal, built from the messages the
// game sends the table, and a computer seat's decisions taken on that picture. The game's rules object is
// only ever read, and only what the table may read of it; nothing here writes to the deal.
//
// The picture is judged on under a RulesScope (rules/Player.h), so that the seats read it instead of the
// game's rules object. Only for moments when the game thread does not look at its seats: the simulator's
// own single thread between steps, or the human's turn to bury or to play, when the game thread is waiting
// for the table's answer.
//
// One SeatZero serves one deal.
class SeatZero {
  public:
    SeatZero();
    SeatZero(const SeatZero&) = delete;
    SeatZero& operator=(const SeatZero&) = delete;

    // Message 3: both levels and the declarer known at the start (4 while open).
    void begin(int playerPoint, int aiPoint, PlayerName declarer);
    // A card for seat 0's hand: dealt (message 0) or from the bottom (message 5).
    void addCard(Card* card);
    // The call now in force (message 2).
    void setCall(const CallMainKind& call);
    // The declarer once calling has ended (message 4).
    void setDeclarer(PlayerName seat);
    // The bottom as another seat buried it. The computer seats count the bottom among the cards they
    // know of, so seat 0 is given it too.
    void setBottom(const CardVec& buried);
    // A play the table has been shown (messages 7, 9, 10, 11): it goes into the picture's trick, and for
    // seat 0 out of its hand. A follower that shows cards of another group than the lead's is marked void
    // in the led group, as the seats mark themselves. `closed` says whether it closed the trick, `winner`
    // then who took it. False, with nothing changed, when seat 0 does not hold the cards.
    bool applyPlay(PlayerName seat, CardList& cards, bool& closed, PlayerName& winner);
    // The same play given as the cards' identities, in the order shown.
    bool applyPlay(PlayerName seat, std::span<const CardId> ids, bool& closed, PlayerName& winner);
    // Seat 0 buried these eight (a human declarer's bury): they leave the hand and are the bottom.
    // False, with nothing changed, when the hand does not hold them all.
    bool buried(const CardVec& cards);

    // Whether seat 0 would call now, judged the way a computer seat judges its own hand: the suit to
    // call (0..3, 4 no-trump), or CardTypeNone.
    CardType chooseCall();
    // Burying as declarer, once the bottom is in the hand: the 8 cards, taken out of the hand.
    CardVec chooseBury();
    // The same into `out`, its room kept.
    void chooseBury(CardVec& out);
    // The same choice of eight, with the hand and the picture left as they are (a hint).
    CardVec judgeBury();
    // Seat 0's play, highest first as the table hands it on. The void marks the seats have shown are
    // read from the game's rules object.
    CardVec choosePlay(const GameManager& game);
    // The same, into `chosen` (emptied first, its room kept).
    void choosePlay(const GameManager& game, CardVec& chosen);
    // The same, on the void marks of the picture alone (the table, which may not read the game's).
    CardVec choosePlay();

    // The level seat 0's choice of play is made at: 普通, the computer seat's own routines (the default),
    // or 高手, the expert's decision on the picture, seeded from seat 0's own cards and the decision's
    // place in the deal. At 高手 the call and the bury are the expert's too.
    void setComputerLevel(ComputerLevel level, ExpertBudget budget = ExpertBudget()) {
        level_ = level;
        expert_ = ExpertPlayer(budget);
    }
    ComputerLevel getComputerLevel() const { return level_; }

    // Empty when the picture's trick is the game's; otherwise what differs.
    std::string compareTrick(const GameManager& game) const;

    GameManager& picture() { return rules_; }
    const GameManager& picture() const { return rules_; }
    AiPlayer& seat() { return seat_; }

  private:
    // The play into the picture; `cards` (seat 0's play as a list, when the caller has one) spares
    // making the list again.
    bool applyIds(PlayerName seat, std::span<const CardId> ids, const CardList* cards, bool& closed,
                  PlayerName& winner);
    // The seat's choice at its level, on the picture (whose rules object is in force).
    void choose(CardList& chosen);
    // The expert's eight to bury, the hand and the picture left as they are.
    CardList expertBury();

    DealStartStore store_;
    GameManager rules_;
    AiPlayer seat_;
    ComputerLevel level_ = ComputerLevel::Normal;
    ExpertPlayer expert_;
    std::uint64_t cardsSeed_ = 0;  // folded from every card seat 0 was given, in order
    // The picture as a value: what the last play applied left while it still matches the picture and
    // the hand, or taken again.
    Deal view_;
    bool viewLive_ = false;
    bool viewMatches() const;
};

// Every card the seat holds, block by block.
CardVec handCards(const Player& seat);
// The same into `out`, its room kept.
void handCards(const Player& seat, CardVec& out);

// The computer seats' calling judgement on a hand, without recording anything: the suit the seat would
// call (0..3, 4 no-trump) against the call in force in `rules`, or CardTypeNone. Draws from the game's
// randomness exactly where the seats' own judgement draws.
CardType judgeCall(AiPlayer& seat, const GameManager& rules);
