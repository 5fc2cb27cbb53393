// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "DealRecord.h"
#include "flow/CardPlay.h"
#include "flow/seat/SeatZero.h"
#include "rules/Deal.h"

// The checks every simulated deal passes, kept on the simulator's own copy of each hand:
//   - the 108 cards are conserved: 25 in each hand and 8 in the bottom, all different, and every card a
//     seat plays is one it holds;
//   - every play has the lead's count and passes the human's check (a lead is of one group, an answer
//     obeys the follow rules), whichever seat made it;
//   - every trick closes after four plays in turn, and the winner leads the next;
//   - the defenders' points are the score cards of the tricks they took plus the bottom's points.
// The copies of the hands are the hands of a deal value the checks keep in step with the game, judged by
// the same check the game judges seat 0's plays by. Seat 0's answers were judged by the game itself,
// which refuses what the check refuses; the others' are judged here. One DealChecks serves one deal.
class DealChecks {
  public:
    // The deal's level and the declarer known at its start (message 3).
    DealChecks(int level, PlayerName declarerBefore);
    ~DealChecks();
    DealChecks(const DealChecks&) = delete;
    DealChecks& operator=(const DealChecks&) = delete;

    // Dealing is over: the four hands and the cards left for the bottom.
    void handsDealt(const std::array<CardVec, 4>& hands, const CardVec& deck);
    // Calling is over: the call in force (null when nobody called) and the declarer. The hands are laid
    // out for that call.
    void callingOver(const CallMainKind* call, PlayerName declarer);
    // The declarer took `bottom` and buried `buried`.
    void bottomBuried(const CardVec& bottom, const CardVec& buried);
    // A play, judged against the trick as it stood before it; `trickIndex` counts from 0.
    void play(PlayerName seat, CardList& cards, const PlayCardSession& before, int trickIndex);
    // The same for a play given as its cards' identities, every one a card of the array.
    void play(PlayerName seat, std::span<const CardId> ids, const PlayCardSession& before, int trickIndex);
    // A trick has closed; `trickIndex` counts from 0.
    void trickClosed(const TrickRecord& trick, int trickIndex);
    // The deal is over. `finished`: it ended with its result rather than being stopped.
    void dealOver(const DealRecord& deal);

    bool ok() const { return failures_.empty(); }
    // One line per failed check: the trick (when there is one) and what went wrong.
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    void fail(int trickIndex, const std::string& what);
    // A play of `count` cards, `ids` the identities of those that are cards of the array, `cards` the
    // list as given (null when `ids` are all of it); the list is read only for a report.
    void judge(PlayerName seat, std::span<const CardId> ids, std::size_t count, const CardList* cards,
               const PlayCardSession& before, int trickIndex);
    // Nothing led: the trick a lead is judged against.
    void clearTrick();
    // The trick an answer is judged against, into the value.
    void takeTrick(const PlayCardSession& before);
    DealHand& hand(PlayerName seat) { return deal_.hands[static_cast<std::size_t>(seat)]; }

    int level_;
    Deal deal_;  // the hands and the trump context, once calling is over
    bool handsLaidOut_ = false;
    std::array<CardVec, 4> hands_;
    PlayerName declarer_ = PlayerNameNone;
    bool dealtSeen_ = false;
    int plays_ = 0;
    int cardsPlayed_ = 0;
    PlayerName nextLeader_ = PlayerNameNone;
    std::vector<std::string> failures_;
};

// "[seat 1: AS KS] [seat 2: ...]": a trick for a report.
std::string trickText(const TrickRecord& trick);
