#pragma once

#include <array>
#include <string>
#include <vector>

#include "DealRecord.h"
#include "SeatZero.h"
#include "flow/CardPlay.h"

// The checks every simulated deal passes, kept on the simulator's own copy of each hand:
//   - the 108 cards are conserved: 25 in each hand and 8 in the bottom, all different, and every card a
//     seat plays is one it holds;
//   - every play has the lead's count and passes the human's check (a lead is of one group, an answer
//     obeys the follow rules), whichever seat made it;
//   - every trick closes after four plays in turn, and the winner leads the next;
//   - the defenders' points are the score cards of the tricks they took plus the bottom's points.
// Each copy of a hand sits in the human's seat of a table of its own, so that the human's check judges
// it. One DealChecks serves one deal.
class DealChecks {
  public:
    // The deal's levels and the declarer known at its start (message 3).
    DealChecks(int playerPoint, int aiPoint, PlayerName declarerBefore);
    DealChecks(const DealChecks&) = delete;
    DealChecks& operator=(const DealChecks&) = delete;

    // Dealing is over: the four hands and the cards left for the bottom.
    void handsDealt(const std::array<CardVec, 4>& hands, const CardVec& deck);
    // Calling is over: the call in force (null when nobody called) and the declarer.
    void callingOver(const CallMainKind* call, PlayerName declarer);
    // The declarer took `bottom` and buried `buried`.
    void bottomBuried(const CardVec& bottom, const CardVec& buried);
    // A play, judged against the trick as it stood before it; `trickIndex` counts from 0.
    void play(PlayerName seat, const CardVec& cards, const PlayCardSession& before, int trickIndex);
    // A trick has closed; `trickIndex` counts from 0.
    void trickClosed(const TrickRecord& trick, int trickIndex);
    // The deal is over. `finished`: it ended with its result rather than being stopped.
    void dealOver(const DealRecord& deal);

    bool ok() const { return failures_.empty(); }
    // One line per failed check: the trick (when there is one) and what went wrong.
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    void fail(int trickIndex, const std::string& what);
    Player& hand(PlayerName seat) { return judges_[static_cast<std::size_t>(seat)].getGamePlayer(); }

    DealStartStore store_;
    std::array<CardPlay, 4> judges_;
    PlayerName declarer_ = PlayerNameNone;
    bool dealtSeen_ = false;
    int plays_ = 0;
    int cardsPlayed_ = 0;
    PlayerName nextLeader_ = PlayerNameNone;
    std::vector<std::string> failures_;
};

// Words for a refusal reason of the human's check.
const char* rejectReasonText(PlayRejectReason reason);
// "[seat 1: AS KS] [seat 2: ...]": a trick for a report.
std::string trickText(const TrickRecord& trick);
