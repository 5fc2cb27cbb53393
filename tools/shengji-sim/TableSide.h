// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "DealChecks.h"
#include "DealRecord.h"
#include "flow/CardPlay.h"
#include "flow/MessageOrder.h"
#include "flow/seat/SeatZero.h"
#include "flow/table/TableModel.h"

// The table's side of one deal, as the simulator plays it. It takes every message the game sends the
// table, reads each payload as the table does, keeps the deal's record, runs the checks on every
// play, and answers for seat 0 the way the table answers for the human: a call request (22) when the
// computer seats' judgement would call, the bury (23), the play (24), the end of the countdown (26), and
// the request for the points after the fourth play of a trick (28).
//
// The game's rules object is read only at moments when the game thread has posted a message and waits
// for the table's answer (the end of dealing, the human's bury, the human's turn, a refused play) or for
// values that are atomic or written once. A refused play of seat 0 is a fault: it is counted, and the
// table ends the deal with an exit request (27) instead of trying again.
class TableSide {
  public:
    // `spares` (may be null) lends the record's lists room kept from the deals before.
    TableSide(CardPlay& game, DealRecord& record, RecordSpares* spares = nullptr);
    ~TableSide();
    TableSide(const TableSide&) = delete;
    TableSide& operator=(const TableSide&) = delete;

    // Handles one message from the game; false when none was queued.
    bool handleOne();
    // Handles every queued message.
    void handleAll();
    // The deal's result has come (15), or the game stopped after the table's exit request (20).
    bool isOver() const { return over_; }

    // The table gives up on the deal (it did not end): the exit request, once.
    void abandon(const std::string& why);
    // After the loop, when the game thread is gone: completes the record from the game (the cards in the
    // order dealt, the bottom in the order drawn, the stored values) and runs the deal's last checks.
    void finish(const KeyValueStore& store);

    // Replaces seat 0's choice of play, for a test that wants a particular play sent (a refused one, a
    // dump that fails). It sees the table's picture and the game as they are on seat 0's turn.
    using PlayChooser = std::function<CardVec(SeatZero& seat, CardPlay& game)>;
    void setPlayChooser(PlayChooser chooser) { chooser_ = std::move(chooser); }

    // One line per failed check or fault, each naming the trick where there is one.
    std::vector<std::string> failures() const;
    int getCallRequests() const { return callRequests_; }

  private:
    void onMessage(const CmdMsg& msg);
    // The order in which a deal reaches the table (DealMessageOrder, the game-loop tests' check too).
    void checkOrder(const CmdMsg& msg);
    void onGameInfo(const GameManagerMsg& info);
    void onDealCard(Card* card);
    void onCallOptions(const GamePlayerCallMainStruct& options);
    void onCall(const CallMainKind& call);
    void onCountdown();
    void onCallingOver(const CallMainKind& call);
    void onBottom(const CardVec& bottom);
    void onBuried();
    void onTurn();
    void onPlay(PlayerName seat, const CardIds& shown);
    // A play as its cards of the array, in the order shown.
    void onPlay(PlayerName seat, std::span<const CardId> ids);
    // A play as a list, for one longer than any hand (a fault the checks name).
    void onPlayList(PlayerName seat, CardList& cards);
    // The play's record in the trick, the trick begun when the play leads it.
    PlayRecord& recordPlay(PlayerName seat);
    // After the picture took the play: the trick's close.
    void closeTrick(PlayerName winner);
    void onGameOver(const GameOverMsg& result);
    void onPlayError(const PlayErrorMsg& error);
    void onTrickWinner(int seat);

    // Sends a card list to the game.
    void sendCards(CmdType type, const CardVec& cards);
    void send(CmdMsg msg);
    // A fault of the deal: noted, and the deal ended.
    void fault(const std::string& what);
    int trickIndex() const;

    CardPlay& game_;
    // The message in hand: each message is moved into the one place, which is not made afresh for each.
    CmdMsg inbox_;
    DealRecord& record_;
    RecordSpares* spares_;
    SeatZero seat_;
    TableModel model_;  // the deal as the table sees it: the cards dealt, the bottom handed over
    PlayChooser chooser_;
    std::optional<DealChecks> checks_;
    std::vector<std::string> faults_;

    int callJudgedAt_ = 0;  // the deal step of the last calling judgement
    int callRequests_ = 0;
    std::array<CardVec, 4> handsDealt_;  // the hands when dealing was over, as the game held them
    CardVec deckLeft_;                   // the cards left for the bottom then
    CardVec sent_;                       // seat 0's last play as sent (message 24)
    CardVec scratch_;                    // a list of cards the table reads once, its room kept
    CardVec buried_;                     // seat 0's bury as sent (message 23)
    bool cutDown_ = false;               // seat 0's last play came back cut down
    bool trickOpen_ = false;
    DealMessageOrder order_;
    bool exitSent_ = false;
    bool over_ = false;
};
