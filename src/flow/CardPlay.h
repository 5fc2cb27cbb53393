// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ai/AiPlayer.h"
#include "ai/expert/ExpertLevel.h"
#include "ai/expert/ExpertPlayer.h"
#include "flow/CallMain.h"
#include "flow/CmdMsg.h"
#include "flow/GameOverMsg.h"
#include "flow/GamePlayer.h"
#include "flow/ThreadCmdManager.h"
#include "rules/Deal.h"
#include "rules/GameManager.h"
#include "rules/PlayRejectReason.h"
#include "rules/PlayRules.h"

// The pacing of a deal, in ticks of the loop.
inline constexpr std::chrono::milliseconds kDefaultTickInterval{50};
inline constexpr int kDealStepTicks = 7;     // one card to each seat
inline constexpr int kCallWindowTicks = 40;  // the computer seats' calling window; they call at 20 and 40
inline constexpr int kTurnTicks = 15;        // one paced turn while playing
inline constexpr int kLookBackTicks = 50;    // the previous-trick pause
inline constexpr int kDealHandCards = 25;    // cards dealt to each seat
inline constexpr int kBottomCards = 8;
inline constexpr int kDealPlayCards = 100;  // every hand card of the deal

// The controller of one deal: it owns the command channel, the rules object and the four seats, and runs
// the deal on the game thread. A new CardPlay is made for every deal; only
// the stored levels and declarer carry over.
//
// Its operations are spread over several files:
//   CardPlay.cpp        the members, the messages the phases share, dealing and the computer seats' calls,
//                       burying, the paced turns and a computer play (held to the rules every seat is
//                       held to), the table's messages, trump calling and the deal's result
//   GameLoop.cpp        the thread body and the stepped loop: ticks, pacing, the stop request
//   PlayValidation.cpp  checking the person's play, and the cards forced after a computer lead
//
// Everything here runs on the game thread, except what the table reads through the channel and the few
// atomic values of GameManager.
//
// The loop runs in one of two ways. The game runs it on a thread of its own (startGameThread), and the
// owner joins that thread before it destroys the CardPlay (joinGameThread; the destructor stops and joins
// too, as a last resort). A tool or a test can instead step it from its own thread, which makes a deal
// deterministic:
//
//   cp.setTickInterval(std::chrono::milliseconds(0));
//   cp.beginDeal();
//   while (cp.stepTick()) table.answer(cp);  // drain what was sent, reply
//   cp.endDeal();
class CardPlay {
  public:
    // The rules object reads and writes the stored levels in `store` (the process-wide default store
    // when null).
    explicit CardPlay(KeyValueStore* store = nullptr);
    // Stops and joins the game thread, then the seats, the rules object and the channel (with what is
    // still queued) go in that order.
    ~CardPlay();
    CardPlay(const CardPlay&) = delete;
    CardPlay& operator=(const CardPlay&) = delete;

    // ---- running the loop ----
    // The pause of one tick. Every pace of the deal is counted in ticks (a deal step 7, the calling
    // window 40, a computer turn 15, the previous-trick pause 50). Set before the loop starts.
    // Safe from any thread: the table changes it when the player changes the game's pace mid-deal.
    void setTickInterval(std::chrono::milliseconds tick) { tickInterval_.store(tick); }
    std::chrono::milliseconds getTickInterval() const { return tickInterval_.load(); }
    // The game's pace (1, 2 or 4): the plays, the pauses between them and the previous-trick pause go
    // that many times as fast; the dealing, the calling window and burying keep the tick as set, so
    // that a person can see a level card arrive and call it. Safe from any thread, like the tick.
    void setPace(int pace) { pace_.store(pace >= 1 ? pace : 1); }
    int getPace() const { return pace_.load(); }
    // Whether the pace speeds up the ticks of a status: the play, the person's turn and the
    // previous-trick pause.
    static bool isPacedStatus(GameStatus status) {
        return status == GameStatusPlaying || status == GameStatusHumanPlay || status == GameStatusLookBack;
    }
    // The pause of one tick in a status: the tick as set, divided by the pace in the paced statuses (a
    // paused loop stays paused: never less than 1 ms when the tick is not 0).
    std::chrono::milliseconds getTickIntervalFor(GameStatus status) const;
    // Runs start() on a thread of its own. False, doing nothing, when a thread was started already or
    // the deal is being stepped.
    bool startGameThread();
    // Waits until the game thread has ended. Returns at once when none was started or it was joined.
    // Only the owner calls it, never the game thread.
    void joinGameThread();
    // Makes the loop stop at the end of its current tick without handling another message, and wakes a
    // game thread that sits in its tick's pause. Safe from any thread.
    void requestStop();

    // start() in three parts, for a driver that steps the loop from its own thread.
    // Before the loop: the host hook, the seats, the deck and the stored levels, message 3, status 1.
    void beginDeal();
    // One turn of the loop: act on the status, the tick's pause, then at most one message from the
    // table. False once the loop has stopped (and then nothing was done).
    bool stepTick();
    // After the loop: the host hook's detach.
    void endDeal();
    // Ticks begun since beginDeal; the deal's own clock (one tick stands for 50 ms of play).
    std::int64_t getTickCount() const { return tickCount_.load(); }
    // For a stepping driver that acts only on what the game sends (it answers between two steps and
    // never at a chosen tick): with a tick interval of 0, each stepTick first jumps over the ticks that
    // would do nothing (no message of the table's waits, and the phase's pace has not come round), counting
    // them as ticks begun, and then runs the next tick that acts. Such a driver sees the same deal tick for
    // tick; the tick hook is called only for the ticks that run, with their own numbers. Off by default;
    // it has no effect on a game thread or with a real pause. Set before the loop starts.
    void setSkipIdleTicks(bool skip) { skipIdleTicks_ = skip; }

    // Called on the game thread at the start of every tick, with the tick's number from 0. Set before
    // the loop starts. A tool keeps a virtual clock with it; a test can act at a chosen moment.
    using TickHook = std::function<void(CardPlay&, std::int64_t tick)>;
    void setTickHook(TickHook hook) { tickHook_ = std::move(hook); }

    // Called on the loop's thread right after a message of the table's has been handled (every one but
    // the exit and the points request), with the tick it was handled in and whether the game took it (a
    // call made, a bury or a play accepted, the previous-trick pause begun, calling ended). A deal's
    // record keeps what was taken; fed back at the same ticks, it plays the same deal. Set before the
    // loop starts.
    using DecisionHook = std::function<void(const CmdMsg& msg, std::int64_t tick, bool took)>;
    void setDecisionHook(DecisionHook hook) { decisionHook_ = std::move(hook); }
    // Runs the rest of a deal begun and stepped by the caller (a deal rebuilt from its record) on a
    // thread of its own, as startGameThread does for a new deal (the seats there read this deal's rules
    // object; the caller's thread keeps what beginDeal set, which a RulesScope around it puts back). False,
    // doing nothing, when the deal was not begun or a thread was started already.
    bool continueOnGameThread();

    // Where the phone build attaches the game thread to the Java VM (thread name "Resource Load") and
    // detaches it when the loop is over. There is no VM here: both are null unless a host installs them.
    using HostThreadAttach = void (*)(const char* threadName);
    using HostThreadDetach = void (*)();
    static void setHostThreadHooks(HostThreadAttach attach, HostThreadDetach detach);

    // ---- game thread and deal phases ----
    // Thread entry; the argument is the CardPlay.
    static void ThreadStart(void* cardPlay);
    // The thread body: beginDeal, stepTick until the loop stops, endDeal.
    void start();
    // One deal step: a card to each seat, the computer seats' calls, the human's options.
    void dealCallMainDo(int step);
    // One tick of the computer seats' calling window.
    void CallMainDo(int& tick);
    // One tick of burying.
    void pressCard();
    void aiPressCard(AiPlayer& seat);
    // One paced turn while playing.
    void playCard();
    // One computer play, held to the rules every seat is held to: a choice that breaks them (no cards, a
    // card not held, a lead of two groups, a follow against the follow rule) is replaced by the seat's
    // cheapest legal answer, so a faulty choice never stalls the deal; a dump that another hand beats is
    // cut down to its smallest part, the rest staying in the hand. False when nothing could be played
    // (nothing changed; the turn is tried again at the next paced turn).
    bool aiPlayCard(AiPlayer& seat);
    // Handles at most one message from the table.
    void UIMsgHandle();
    // The voice of a lead (message 19).
    void sendPlayCardKindMsg();
    // Sets the seats' shared rules object, names the seats, fills the deck and reads the stored levels:
    // what the thread body does before the first deal step.
    void prepareDeal();

    // ---- trump calling ----
    // The human's call for button `type` (message 22). Refused requests change nothing and send nothing;
    // an accepted one becomes the call in force and is announced (2), followed by the new options (1).
    void playerCallMainDo(CardType type);
    // The end of calling (message 26): status 3, the declarer decided when still open, message 4.
    void callMainOverDo();
    // Whether calls may still be made: while dealing, in the computer seats' window and in the human's
    // last chance.
    bool isCallMainOpen() const;

    // ---- checking the human's play ----
    // True: play `cards` (a failed dump has been cut down to its smallest part, play code 1); false:
    // refused (play code 0).
    bool checkPlayCards(CardList& cards);
    // After a computer lead: raises in the human's hand the cards the rules force (message 17).
    void forcePlayCards(CardList lead);
    // True when no seat other than `seat` holds a higher single, pair or tractor of the same group.
    bool checkSingleMax(PlayerName seat, Card* card);
    bool checkPairMax(PlayerName seat, Pair pair);
    bool checkTractorMax(PlayerName seat, PairList& tractor);
    // The four hands, by seat, as the rules' dump check reads them.
    SeatHands getSeatHands() const;
    // Why the last checkPlayCards refused the play; None when it accepted it.
    PlayRejectReason getPlayRejectReason() const { return playRejectReason_; }

    // ---- the deal's result ----
    // Scores the bottom, moves the levels, stores the next deal's levels and declarer, sends 14 and 15,
    // status 9 and stops the loop.
    void sendGameOverMsg();

    // What a finished deal tells the deal observer: the result as the table gets it, the levels the deal
    // was played at (seats 0 and 2, seats 1 and 3), the computer seats' level and the store the next
    // deal's levels went to (a tool or a picture has a store of its own).
    struct FinishedDeal {
        const GameOverMsg& result;
        int playerPoint = 0;
        int aiPoint = 0;
        ComputerLevel computerLevel = ComputerLevel::Normal;
        const KeyValueStore* store = nullptr;
        bool takeBack = false;  // a play was taken back in the deal
    };
    using DealObserver = std::function<void(const FinishedDeal&)>;
    // One observer for every deal of the process (the app records its history with it); empty removes
    // it. Called on the game thread (or the stepping driver's) right after the next deal's levels are
    // stored and before message 15 is sent. Safe to set from any thread.
    static void setDealObserver(DealObserver observer);

    // ---- access ----
    ThreadCmdManager& getThreadCmdManager() { return cmdManager_; }
    GameManager& getGameManager() { return gameManager_; }
    const GameManager& getGameManager() const { return gameManager_; }
    GamePlayer& getGamePlayer() { return player0_; }
    // Seats 1, 2 and 3 (any other value answers seat 3).
    AiPlayer& getAiPlayer(PlayerName seat);
    // Any seat 0..3.
    Player& getPlayer(PlayerName seat);
    bool isRunning() const { return running_.load(); }
    int getPlayCode() const { return playCode_; }
    void setPlayCode(int code) { playCode_ = code; }
    GameStatus getSavedStatus() const { return savedStatus_; }
    // Computer choices that broke the rules (no cards, a card not held, a lead of two groups, a follow
    // against the follow rule). Each was replaced by the seat's cheapest legal answer (counted in
    // getComputerFallbackPlays) or, when even that could not be played, not played at all.
    int getComputerPlayFaults() const { return computerPlayFaults_.load(); }
    int getComputerFallbackPlays() const { return computerFallbacks_.load(); }

    // A computer play the rules changed: a dump cut down, or a faulty choice replaced.
    struct MendedPlay {
        int trick = 0;  // the deal's trick, from 0
        int place = 0;  // the play's place in the trick: 0 for the lead
        PlayerName seat = PlayerNameNone;
        bool cutDown = false;          // a failed dump: the smallest part was played
        bool fallback = false;         // the choice broke the rules: the cheapest legal answer was played
        std::vector<Card*> attempted;  // the seat's choice, highest first (for a fallback: as it chose)
    };
    // Game thread only (or after the loop), like the cards as dealt.
    const std::vector<MendedPlay>& getMendedPlays() const { return mendedPlays_; }

    // The level the computer seats play at in this deal: 普通 (their own routines, the default) or 高手
    // (the expert's decision, seeded from the seat's dealt cards and the decision's place in the deal).
    // Set before the loop starts; at 高手 the computer seats' calls and bury are the expert's too. The
    // budget is the expert's thinking (a test gives it a small one).
    void setComputerLevel(ComputerLevel level, ExpertBudget budget = ExpertBudget()) {
        computerLevel_ = level;
        expert_ = ExpertPlayer(budget);
        // A stop (the window closed, a signal) does not wait for the expert to finish a decision.
        expert_.setKeepThinking(&running_);
    }
    ComputerLevel getComputerLevel() const { return computerLevel_; }
    // The deal had a play taken back (told to the deal observer). Set before the loop goes on.
    void setTakeBack(bool takeBack) { takeBack_ = takeBack; }
    bool getTakeBack() const { return takeBack_; }

    // Called on the game thread right after a computer seat has chosen, with the list it filled; a test
    // may change the choice to see how the game copes with a faulty one. Set before the loop starts.
    using ChoiceHook = std::function<void(PlayerName seat, CardList& chosen)>;
    void setChoiceHook(ChoiceHook hook) { choiceHook_ = std::move(hook); }
    // The cards each seat was dealt, in the order dealt, and the bottom in the order it was drawn into the
    // declarer's hand. Game thread only (or after the loop).
    const std::vector<Card*>& getDealtCards(PlayerName seat) const;
    const std::vector<Card*>& getBottomDrawn() const { return bottomDrawn_; }

  private:
    // Declared first so that it is destroyed last.
    ThreadCmdManager cmdManager_;
    GameManager gameManager_;
    GamePlayer player0_;
    AiPlayer aiPlayer3_;
    AiPlayer aiPlayer1_;
    AiPlayer aiPlayer2_;
    GameStatus savedStatus_ = GameStatusNotStarted;
    std::atomic<bool> running_{true};
    // Outcome of the human's last play check: -1 nothing to report, 0 refused, 1 accepted after a failed
    // dump was cut down.
    int playCode_ = -1;
    PlayRejectReason playRejectReason_ = PlayRejectReason::None;

    // Sends a message to the table.
    void post(CmdMsg&& msg) { cmdManager_.pushCmdToUI(std::move(msg)); }
    // Sends message 2 for a computer seat that has just called: a copy of the call in force with what the
    // seat's call did.
    void postComputerCall(CallMainKindE kindE);
    // Message 1: the human's options now.
    void postCallOptions();
    // Messages 19 and 16 after a play.
    void postFollowSound(bool won);
    void postTrickWinner();
    // Message 21: 0 the play was refused (with the reason of the check), 1 a failed dump was cut down.
    void postPlayError(std::int32_t code);
    // The deal's value as the rules object and the four hands hold it now, into view_. The value a play
    // step left is kept while it still matches them (the hands' sizes, the cards played, the seat to
    // play, the trick's lead and winner): every play goes through that step, so the hands and the
    // trick change nowhere else while a deal is played.
    void takeView();
    bool viewMatches() const;
    // The rules' judgement of `seat` playing `cards` on view_ (taken first): a list longer than any
    // hand, or with a card of no identity, is refused as naming a card not held.
    PlayCheck checkOnView(PlayerName seat, const CardList& cards);
    // The turn step on view_ for a play checkPlay passed: the cards recorded in the trick, the turn
    // moved on (a fourth play closes the trick), the rules object shown the outcome, the closed tricks
    // counted. The hand must have given the cards up already.
    PlayStep stepOnView(PlayerName seat, const IdPlay& cards);
    // The human's play on message 24.
    void playerPlayCards(const CardIds& ids);
    // The human's bury on message 23.
    void playerPressCards(const CardIds& ids);
    // Acts on the status: the first part of a tick.
    void actOnStatus();
    // How many of the coming ticks would do nothing, when they may be jumped over (setSkipIdleTicks).
    int idleTicksAhead() const;
    // The second part: the rest of the tick's pause after `spent` on the first, cut short by a stop
    // request.
    void waitTick(std::chrono::nanoseconds spent = std::chrono::nanoseconds(0));
    // At the expert level: the seat to play (a computer seat) thinks at the first tick of its turn, so
    // that the play is ready at the paced tick; the choice is kept for that play.
    void thinkAhead();
    // The expert's choice for the seat to play now: the one thought ahead for this play, or a new one.
    CardList expertChoice(AiPlayer& seat);
    // The seed of the expert's decisions for the seat in this deal, from its own dealt cards.
    std::uint64_t expertDealSeed(const AiPlayer& seat) const;
    // A computer seat's calling turn at its level (`round` 0 while dealing, then 1 and 2): true when it
    // called, the call then in force and its kind in `kindE`.
    bool computerCalls(AiPlayer& seat, int round, CallMainKindE& kindE);
    void attachHostThread();
    void detachHostThread();

    // ---- the loop ----
    std::atomic<std::chrono::milliseconds> tickInterval_{kDefaultTickInterval};
    std::atomic<int> pace_{1};
    TickHook tickHook_;
    DecisionHook decisionHook_;
    // Calls the person has made: tells the decision hook whether a call request was taken.
    int personCalls_ = 0;
    std::thread gameThread_;
    std::atomic<bool> threaded_{false};
    bool begun_ = false;
    bool skipIdleTicks_ = false;
    bool hostAttached_ = false;
    // The pause's wake-up on a stop request.
    std::mutex stopLock_;
    std::condition_variable stopCv_;
    std::atomic<std::int64_t> tickCount_{0};
    // The counters of the thread body: ticks within a phase, ticks of the previous-trick pause, deal steps.
    int phaseTicks_ = 0;
    int pauseTicks_ = 0;
    int dealSteps_ = 0;
    std::atomic<int> computerPlayFaults_{0};
    std::atomic<int> computerFallbacks_{0};
    int tricksClosed_ = 0;
    std::vector<MendedPlay> mendedPlays_;
    ChoiceHook choiceHook_;
    ComputerLevel computerLevel_ = ComputerLevel::Normal;
    bool takeBack_ = false;
    // The expert's thinking, with every call it has seen shown in the deal.
    ExpertPlayer expert_;
    // The choice thought ahead, and the play it is for (cards played before it, the seat).
    CardList aheadChoice_;
    int aheadPlayed_ = -1;
    PlayerName aheadSeat_ = PlayerNameNone;
    std::array<std::vector<Card*>, 4> dealt_;
    std::vector<Card*> bottomDrawn_;
    // The deal as a value: what the last play step left, or filled again from the rules object and the
    // hands.
    Deal view_;
    bool viewLive_ = false;
};
