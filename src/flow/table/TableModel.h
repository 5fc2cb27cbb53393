// SPDX-License-Identifier: MIT
// The table's model of the deal: what the person may see of it, built from the messages the game sends
// the table, in one place. The table's views, its aids, the simulator's table side and the tests read it
// (or hear of each message once it has been taken in) instead of each keeping a picture of their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "flow/CmdMsg.h"
#include "rules/DealSpares.h"

class TableModel {
  public:
    static constexpr int kNoSeat = 4;

    // The plays of one trick as the table shows them: one play per seat at most, in the seats' places.
    struct Trick {
        std::array<CardIds, 4> plays{};
        std::array<bool, 4> played{};
        // Seats that have shown a play.
        int count = 0;
        // The seat the flag is on, kNoSeat for none.
        int winner = kNoSeat;
        bool has(int seat) const { return isSeat(seat) && played[static_cast<std::size_t>(seat)]; }
        const CardIds& of(int seat) const { return plays[static_cast<std::size_t>(seat)]; }
        bool complete() const { return count == 4; }
    };

    // What the table may read of the game beyond the messages: values that are atomic, or written once
    // before the message that makes them readable. Either may be left empty.
    struct GameFacts {
        // The declarer, read once calling is over (message 4).
        std::function<PlayerName()> declarer;
        // The bottom as another seat buried it, read once burying is reported (message 12).
        std::function<CardIds()> bottom;
    };

    // Called for each message once the model has taken it in.
    using Listener = std::function<void(const CmdMsg&)>;

    // The hand's list comes with its room from a model of an earlier deal on this thread.
    explicit TableModel(GameFacts facts = {})
        : facts_(std::move(facts)), hand_(dealspares::take<std::vector<CardId>>()) {
        hand_.clear();
        if (hand_.capacity() < kHandRoom) hand_.reserve(kHandRoom);
    }
    TableModel(const TableModel&) = default;
    TableModel& operator=(const TableModel&) = default;
    ~TableModel() { dealspares::give(hand_); }

    static bool isSeat(int seat) { return seat >= PlayerNameHuman && seat <= PlayerNameLeft; }
    // The seat whose play a message shows (messages 7, 9, 10, 11), or -1 for any other message.
    static int seatOfPlay(CmdType type);

    // The one reader: takes in one message of the game and tells the listeners, in the order they came.
    // False (and nothing changed, nobody told) for a type the game does not send the table.
    bool apply(const CmdMsg& msg);
    void subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }

    // The table's own move the game does not report back: the person's bury as sent (message 23). The
    // cards leave the hand and are the bottom.
    void noteBuried(const CardIds& cards);

    // ---- the deal as the person may see it
    // Message 3 has come: the levels and the declarer at the start are known.
    bool begun() const { return begun_; }
    const GameManagerMsg& info() const { return info_; }
    // The person's cards, in the order they reached the hand (dealt, then the bottom), less those played
    // and buried.
    const std::vector<CardId>& hand() const { return hand_; }
    bool holds(CardId card) const;
    // Cards dealt to the person (message 0).
    int cardsDealt() const { return cardsDealt_; }
    // The last call options (message 1).
    const GamePlayerCallMainStruct& callOptions() const { return callOptions_; }
    // The last call shown (message 2), if any.
    const std::optional<CallMainKind>& lastCall() const { return lastCall_; }
    int callsShown() const { return callsShown_; }
    // The countdown after the calling window has begun (message 18).
    bool countdownStarted() const { return countdown_; }
    // Trump has settled (message 4), whether or not anyone called, and how.
    bool trumpSettled() const { return trumpSettled_; }
    const CallMainKind& settledCall() const { return settledCall_; }
    // The declarer as read when calling was over; PlayerNameNone before (the one at the start is in
    // info()).
    PlayerName declarer() const { return declarer_; }
    // The bottom as it reached the person's hand (message 5), in the game's order.
    const CardIds& bottomIn() const { return bottomIn_; }
    // The bottom once buried: the person's bury as sent, or another seat's as the game wrote it.
    const CardIds& bottom() const { return bottom_; }
    // Burying is over (message 12).
    bool buryOver() const { return buryOver_; }
    // The trick on the table and the one before it.
    const Trick& currentTrick() const { return current_; }
    const Trick& previousTrick() const { return previous_; }
    // Tricks the table has seen begin.
    int tricksBegun() const { return tricksBegun_; }
    // The last message closed the trick on the table (the next play or turn moved it to the previous).
    bool trickMovedOn() const { return movedOn_; }
    // The last play replaced a play its seat had shown already in this trick.
    bool playReplaced() const { return replaced_; }
    // The points the defenders have taken (message 14).
    int points() const { return points_; }
    // The person's turn: from message 6 to the person's play shown (message 7).
    bool humanTurn() const { return humanTurn_; }
    // The seat to play, kNoSeat when none: the declarer once burying is over, after each play the seat
    // after it, after a trick's last play the seat that won it (once the game has said which), nobody
    // once the deal is over.
    int seatToPlay() const { return turn_; }
    // The previous trick is on show (messages 8 to 13).
    bool lookingBack() const { return lookingBack_; }
    // The last refusal or cut-down dump (message 21), and how many came.
    const std::optional<PlayErrorMsg>& refusal() const { return refusal_; }
    int refusals() const { return refusals_; }
    // The last pre-selection (message 17).
    const CardIds& forced() const { return forced_; }
    // The deal's result (message 15), once it has come.
    const std::optional<GameOverMsg>& result() const { return result_; }
    // The game stopped after the table's exit request (message 20).
    bool exited() const { return exited_; }
    // Messages taken in.
    std::int64_t handled() const { return handled_; }

  private:
    // The most cards the person holds at once: 25 dealt and the 8 of the bottom.
    static constexpr std::size_t kHandRoom = 33;

    void onPlay(int seat, const CardIds& cards);
    // A complete trick on the table becomes the previous one.
    void moveOn();

    GameFacts facts_;
    std::vector<Listener> listeners_;

    bool begun_ = false;
    GameManagerMsg info_;
    std::vector<CardId> hand_;
    int cardsDealt_ = 0;
    GamePlayerCallMainStruct callOptions_;
    std::optional<CallMainKind> lastCall_;
    int callsShown_ = 0;
    bool countdown_ = false;
    bool trumpSettled_ = false;
    CallMainKind settledCall_;
    PlayerName declarer_ = PlayerNameNone;
    CardIds bottomIn_;
    CardIds bottom_;
    bool buryOver_ = false;
    Trick current_;
    Trick previous_;
    int tricksBegun_ = 0;
    bool movedOn_ = false;
    bool replaced_ = false;
    int points_ = 0;
    bool humanTurn_ = false;
    int turn_ = kNoSeat;
    bool lookingBack_ = false;
    std::optional<PlayErrorMsg> refusal_;
    int refusals_ = 0;
    CardIds forced_;
    std::optional<GameOverMsg> result_;
    bool exited_ = false;
    std::int64_t handled_ = 0;
};
