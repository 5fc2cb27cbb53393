#pragma once

#include <atomic>
#include <cstdint>

#include "ai/AiPlayer.h"
#include "flow/CallMain.h"
#include "flow/CmdMsg.h"
#include "flow/GameOverMsg.h"
#include "flow/GamePlayer.h"
#include "flow/PlayRejectReason.h"
#include "flow/ThreadCmdManager.h"
#include "rules/GameManager.h"

// The controller of one deal: it owns the command channel, the rules object, the four seats and the
// card-list payloads, and runs the deal on the game thread. A new CardPlay is made for every deal; only
// the stored levels and declarer carry over.
//
// Everything here runs on the game thread, except what the table reads through the channel and the few
// atomic values of GameManager.
class CardPlay {
  public:
    // The rules object reads and writes the stored levels in `store` (the process-wide default store
    // when null).
    explicit CardPlay(KeyValueStore* store = nullptr);
    // Closes the payload pool (a sender still waiting for a payload gets none), empties the ten payload
    // lists, then the seats, the rules object and the channel go in that order.
    ~CardPlay();
    CardPlay(const CardPlay&) = delete;
    CardPlay& operator=(const CardPlay&) = delete;

    // ---- game thread and deal phases ----
    // Thread entry; the argument is the CardPlay.
    static void ThreadStart(void* cardPlay);
    // The thread body: the deal's loop, until running is cleared.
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
    void aiPlayCard(AiPlayer& seat);
    // Handles at most one message from the table.
    void UIMsgHandle();
    // The voice of a lead (message 19).
    void sendPlayCardKindMsg();
    // Sets the seats' shared rules object, names the seats, fills the deck and reads the stored levels:
    // what the thread body does before the first deal step.
    void prepareDeal();

    // ---- card-list payloads ----
    // Claims the first free payload of the ten; null when all are busy. Never blocks.
    [[nodiscard]] CmdPara* getFreeCmdPara();
    // The game thread's form: waits until a payload is handed back; null only once the pool is closed.
    [[nodiscard]] CmdPara* waitFreeCmdPara();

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
    // Why the last checkPlayCards refused the play; None when it accepted it.
    PlayRejectReason getPlayRejectReason() const { return playRejectReason_; }

    // ---- the deal's result ----
    // Scores the bottom, moves the levels, stores the next deal's levels and declarer, sends 14 and 15,
    // status 9 and stops the loop.
    void sendGameOverMsg();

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
    const std::atomic<std::int32_t>* getSoundCodeShared() const { return &soundCode_; }

  private:
    // Declared first so that it is destroyed last: queued card lists are handed back to its pool.
    ThreadCmdManager cmdManager_;
    GameManager gameManager_;
    GamePlayer player0_;
    AiPlayer aiPlayer3_;
    AiPlayer aiPlayer1_;
    AiPlayer aiPlayer2_;
    // The ten payloads live in the channel (getCmdParaPool()).
    GameStatus savedStatus_ = GameStatusNotStarted;
    std::atomic<bool> running_{true};
    // Outcome of the human's last play check: -1 nothing to report, 0 refused, 1 accepted after a failed
    // dump was cut down.
    int playCode_ = -1;
    PlayRejectReason playRejectReason_ = PlayRejectReason::None;
    // The voice sound code carried by message 19.
    std::atomic<std::int32_t> soundCode_{0};
};
