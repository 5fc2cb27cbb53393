// SPDX-License-Identifier: MIT
// The table layer: everything drawn on the table during one deal, the game-flow controller of that deal,
// and the per-frame dispatcher of the game thread's messages.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "flow/CardPlay.h"
#include "flow/record/DealJournal.h"
#include "flow/table/TableModel.h"
#include "ui/table/ClickDelegate.h"
#include "ui/table/views/CallView.h"
#include "ui/table/views/HandView.h"
#include "ui/table/views/InfoView.h"
#include "ui/table/views/PlayControls.h"
#include "ui/table/views/ResultView.h"
#include "ui/table/views/SettingsPanel.h"
#include "ui/table/views/TableLayout.h"
#include "ui/table/views/TrickView.h"
#include "ui/table/views/TurnView.h"

class BaseInfoSprite;
class CallMainSprite;
class CardSprite;
class CardsSprite;
class ClockSprite;
class HeadSprite;
class LeaveDialog;
class DealRandom;
class DealRecorder;
namespace dealfile {
class Writer;
}

// How a table runs its deal. Set with GameLayer::setNextTableOptions before the scene is created; the
// game itself always uses the defaults.
struct TableOptions {
    // Stepped: the deal runs on the UI thread, a few ticks per frame and only while the game has no
    // message waiting for the table, so the table never falls behind and a run is deterministic. The
    // tick interval is 0 then. Otherwise the deal runs on its own game thread, one tick per `tick`.
    bool stepped = false;
    std::chrono::milliseconds tick{kDefaultTickInterval};
    // Most ticks stepped in one frame (stepped only). 0 holds the game after its start: a test then
    // drives the table with messages of its own.
    int ticksPerFrame = 8;
    // Where the stored levels are read and written; the app's settings when null.
    KeyValueStore* store = nullptr;
};

// One deal's table. The layer owns the deal's CardPlay and its game thread: it starts the thread when it
// is created and joins it before it goes (after the game has stopped at the deal's end or on leaving,
// or, when the table is torn down mid-deal, after a stop request). Everything here runs on the UI
// thread; the game thread is reached only through the command channel and the few atomic values of the
// rules object.
class GameLayer : public engine::Layer, public ClickDelegate {
  public:
    static constexpr int kNoSeat = 4;
    static constexpr int kPreviousTrickMenuTag = TrickView::kPreviousTrickMenuTag;
    static constexpr float kDesignHeight = 720;

    static GameLayer* create(bool unused);
    GameLayer();
    ~GameLayer() override;
    bool init(bool unused);

    // The options the next table is built with, and back to the game's own.
    static void setNextTableOptions(const TableOptions& options);
    static const TableOptions& getNextTableOptions();
    static void resetNextTableOptions();

    // ---- the frame's work: step a stepped deal, then handle at most one message of the game
    void update(float dt) override;

    // ---- layout of the table (shared by every part of the table)
    // Centre of a seat's played cards, cw being the group's unscaled width.
    engine::Vec2 playedCardsPosition(int seat, float cw) const { return layout_.playedCards(seat, cw); }
    // Centre of the cards of a seat's trump call.
    engine::Vec2 calledCardsPosition(int seat, float cw) const { return layout_.calledCards(seat, cw); }
    // Centre of a seat's portrait.
    engine::Vec2 seatHeadPosition(int seat) const { return layout_.seatHead(seat); }
    const TableLayout& getLayout() const { return layout_; }

    // ---- the hand (GameLayerHand.cpp)
    // A card dealt to the human (message 0).
    void setCardSpritePos(CardId card) { hand_.deal(card); }
    // Sorted insertion: trumps of the deal first (jokers, level cards by suit), then the suits from
    // spades down, each from the ace down. A copy of a card already held goes after it.
    void insertCardSprite(std::list<CardSprite*>& cards, CardSprite* card) { hand_.insert(cards, card); }
    // Lays the whole hand out along the bottom edge.
    void setCardSpritePos() { hand_.layOut(); }
    // Moves the trump suit forward once trump has settled in a suit.
    void reSortCardSprite(std::list<CardSprite*>& cards, const CallMainKind* call) {
        HandView::reSort(cards, call);
    }
    // The hand's side of trump settling (message 4): re-sort, trump markers, layout.
    void settleHandTrump(const CallMainKind& call) { hand_.settleTrump(call); }
    // The hand's side of the bottom cards reaching a human declarer (message 5).
    void addBottomCardsToHand(const CardIds& cards) { hand_.addBottom(cards, model_.settledCall()); }
    // Takes every raised card out of the hand and off the table and lays the rest out again (burying);
    // the cards taken, in hand order.
    CardList removeRaisedCards() { return hand_.removeRaised(); }
    // The hand's side of an accepted play (message 7): the played cards leave the hand.
    void removePlayCardsSpite(const CardIds& cards);
    // Pre-selection (message 17): raises the listed cards the hand holds.
    void autoBringCards(const CardIds& cards) { hand_.autoBring(cards); }
    // The raised cards in hand order, and how many there are.
    CardList getRaisedCards() const { return hand_.raised(); }
    int countRaisedCards() const { return hand_.countRaised(); }

    // ---- touches and keys (ClickDelegate)
    void onTouchBeganC(engine::Touch* touch, engine::Event* event) override;
    void onTouchMove(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnd(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancel(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased() override;
    // A touch crossing the card under `point`: mark it, or unmark on turning back.
    void touchCardSprite(const engine::Vec2& point) { hand_.touchAt(point); }
    // Flips every marked card (on release).
    void setCardSpritePosByClick() { hand_.flipMarked(); }

    // ---- the trump-call panel, the countdown and the seat markers (GameLayerCall.cpp)
    void initCallMainSprite() { calls_.build(); }
    // Message 1: which call buttons the human may use.
    void showCallMainOptions(const GamePlayerCallMainStruct& options) { calls_.showOptions(options); }
    void gameDealCallMainDo(const engine::Vec2& point);
    // Message 2: the call at its caller's place, and faded in the info bar.
    void showCallMainCard(const CallMainKind* call);
    // The panel's side of trump settling (message 4); the hand's side is settleHandTrump.
    void removeCallMainSpriteAndCallMainCard(const CallMainKind* call);
    void setMainPlayerSprite(PlayerName seat) { info_.markDeclarer(seat); }
    void setCallMainPlayerSprite(PlayerName seat) { info_.markCaller(seat); }
    void showClockSprite() { calls_.startCountdown(); }
    void callMainTimer(float) { calls_.tick(); }

    // ---- buttons, tricks, the error image and burying (GameLayerPlay.cpp)
    void showPlayBtn();
    void showPlayCards(CmdType type, const CardIds& cards);
    void showPrePlayCards();
    void reStartGamePreLook();
    void showPreBtn() {
        tricks_.addLookBackButtons(cardPlay.getGameManager().getMainName() == PlayerNameHuman);
    }
    // The bury button's side of message 5; the hand's side is addBottomCardsToHand.
    void pressCardDo() { controls_.startBury(); }
    // Message 16: the flag moves to the seat now winning the trick.
    void moveTrickWinnerFlag(int seat) { tricks_.moveFlag(seat); }
    void showErrorMsg(int code, PlayRejectReason reason = PlayRejectReason::None);
    void removeErrMsg(float) { tricks_.hideError(); }
    void removePressCardsSprite(float) { tricks_.hideBottom(); }
    // The play and reset buttons follow the raised cards (the button rule).
    void updatePlayButtons() { controls_.update(); }
    // The bury button is enabled exactly when eight cards are raised.
    void updateBuryButton() { controls_.updateBury(); }
    void playBtnCallBack() { controls_.play(); }
    void resetBtnCallBack() { controls_.reset(); }
    void pressCardBtnCallBack(engine::MenuItem*) { controls_.bury(); }
    void touchPreBtn(engine::MenuItem*) { tricks_.requestPrevious(); }
    void touchPressCardShowBtn(engine::MenuItem*) { tricks_.showBottom(); }

    // ---- the deal's result (GameLayerResult.cpp)
    void doGameOverMsgShow(const GameOverMsg& msg);
    // A trick's pause on the table at the game's normal pace: one paced turn.
    static constexpr float kTrickPauseSeconds =
        static_cast<float>(kTurnTicks * kDefaultTickInterval.count()) / 1000.0f;
    // The result has come and waits for the last trick's pause to end.
    bool isResultHeld() const { return heldResult_.has_value(); }
    void touchNexGameBtn(engine::MenuItem* sender);

    // ---- the info bar, leaving and sound settings
    void updateScore(int points);
    void exitBtnCallBack();
    void toolBtnCallBack() { settings_.open(); }
    void gameMusicBtnCallBack(engine::MenuItem* sender) { settings_.switchEffects(sender); }
    void bgMusicBtnCallBack(engine::MenuItem* sender) { settings_.switchMusic(sender); }
    void soundSetSpriteExitCallBack() { settings_.close(); }
    // The window's close button: true when the close waits for the player's answer (a deal is in
    // progress and the leave question is up), false when the app may close at once.
    bool requestWindowClose();
    // ---- the game's pace (1, 2 or 4 times as fast; see GamePace)
    int getPace() const { return pace_; }
    // Changes the pace at once (the game's plays and pauses; the table's timers of the play from their
    // next start) and stores it. The dealing, the calling and the countdown keep their own speed.
    void setPace(int pace);
    // A timer of the table's play, in seconds, at the game's pace.
    float atPace(float seconds) const { return seconds / static_cast<float>(pace_); }
    // The pace switch of the sound panel.
    void paceBtnCallBack(engine::MenuItem* sender) { settings_.switchPace(sender); }
    // The computer seats' level switch of the sound panel: stores 普通 or 高手, which the computer seats
    // (and the hint and auto-play) play at from the next deal on.
    void levelBtnCallBack(engine::MenuItem* sender) { settings_.switchLevel(sender); }
    // The leave question while it is up, else null.
    LeaveDialog* getLeaveDialog() const;
    // The sound settings panel is open (the aids' buttons keep out of its way).
    bool isSoundPanelOpen() const { return settings_.isOpen(); }
    // Asks the host to load the interstitial the result screen shows.
    void loadAd(float dt);

    // Sees every message of the game that the table handles, just before the table acts on it: a tool
    // or a test follows the deal as the table sees it. The observer only reads the payload.
    using MessageObserver = std::function<void(const CmdMsg&)>;
    void setMessageObserver(MessageObserver observer) { messageObserver_ = std::move(observer); }
    // The table's model of the deal: every message the table handles is taken in here first, and the
    // parts of the table that follow the deal (the aids) subscribe to it.
    const TableModel& getModel() const { return model_; }
    TableModel& getModel() { return model_; }
    // Raises exactly these cards of the hand and lowers every other, each moved as a tap moves it; the
    // buttons are left to the caller (the hint and the keys of the aids).
    void raiseExactly(const CardList& cards) { hand_.raiseExactly(cards); }

    // ---- the deal's record (GameLayerRecord.cpp)
    // Where the app keeps the record of the deal in progress, and the game's version it writes in it.
    // Without it (a tool, a test) a table keeps no record, unless it rebuilds one.
    struct DealRecording {
        std::string path;
        std::string version;
    };
    static void setDealRecording(std::optional<DealRecording> recording);
    // A deal to rebuild instead of a new one.
    struct RestoreRequest {
        DealJournal journal;
        bool toPersonTurn = false;
        int replayTrick = -1;  // a read-only replay at this trick
        int replayTricks = 0;
    };
    static const std::optional<DealRecording>& getDealRecording();
    // The next table rebuilds this deal instead of dealing a new one: to its last decision (continuing
    // a deal), or on to the person's next turn (a take-back).
    static void setNextRestore(DealJournal journal, bool toPersonTurn);
    static bool hasNextRestore();
    // The next table shows a record read-only, at the end of trick `trick` of `tricks` (0: the deal
    // once burying is over): Right and Left (or the buttons) step to the next or the previous trick.
    static void setNextReplay(DealJournal journal, int trick, int tricks);
    // The store of the replayed deal's start when the next table is a replay, else null.
    static KeyValueStore* nextReplayStore();
    // Tricks in a record's deal, by rebuilding it whole (0 when it cannot be).
    static int countTricks(const DealJournal& journal);
    // The trick a replaying table shows, -1 for a table that plays.
    int getReplayTrick() const { return replayTrick_; }
    // The record so far (none when this table keeps none).
    std::optional<DealJournal> getRecord() const;
    // The person's next play was chosen by the auto-play.
    void markAutomaticPlay();
    // On the person's turn: the last play (or, before the first lead, the bury) can be taken back.
    bool canTakeBack() const;
    // Takes it back: the record without it is written, and a table rebuilt from it replaces this one,
    // with the person to play (or bury) again. False when nothing can be taken back now.
    bool takeBack();
    // A deal given up: its record goes.
    void discardRecord();
    // The review page (L and its button): every trick so far, the calls and the bury.
    void openReview();
    std::vector<std::string> reviewLines() const;
    // The table was rebuilt from a record, and in how long (ms) on the UI thread.
    bool wasRestored() const { return restored_; }
    double getRestoreMillis() const { return restoreMillis_; }

    // ---- read-only access for tests and tools
    CardPlay& getCardPlay() { return cardPlay; }
    GameStatus getGameStatus() const { return cardPlay.getGameManager().getGameStatus(); }
    const std::list<CardSprite*>& getHandSprites() const { return hand_.sprites(); }
    HandView& getHand() { return hand_; }
    const CallMainKind& getSettledCall() const { return model_.settledCall(); }
    // Trump has settled (message 4 handled), whether or not anyone called.
    bool isTrumpSettled() const { return model_.trumpSettled(); }
    CardsSprite* getTrickGroup(int row, int seat) const { return tricks_.group(row, seat); }
    int getTrickRow() const { return tricks_.row(); }
    int getTrickPlayCount() const { return model_.currentTrick().count; }
    int getTrickWinnerSeat() const { return model_.currentTrick().winner; }
    bool isHumanTurn() const { return model_.humanTurn(); }
    // The play button was pressed and the game has not answered yet.
    bool isPlayPending() const { return controls_.isPending(); }
    engine::MenuItem* getBuryItem() const { return controls_.buryItem(); }
    bool isPlayEnabled() const { return controls_.isPlayEnabled(); }
    bool isResetEnabled() const { return controls_.isResetEnabled(); }
    PlayControls& getControls() { return controls_; }
    TrickView& getTricks() { return tricks_; }
    BaseInfoSprite* getInfoBar() const { return info_.bar(); }
    HeadSprite* getSeatHead(int seat) const { return info_.head(seat); }
    // The mark of the seat to play.
    const TurnView& getTurnMark() const { return turn_; }
    engine::Menu* getPlayMenu() const { return controls_.menu(); }
    engine::MenuItem* getPlayItem() const { return controls_.playItem(); }
    engine::MenuItem* getResetItem() const { return controls_.resetItem(); }
    engine::Menu* getToolMenu() const { return toolMenu_; }
    engine::Sprite* getTrickWinnerFlag() const { return tricks_.flag(); }
    CardsSprite* getCallCardsGroup() const { return calls_.shownCall(); }
    CallMainSprite* getCallMainPanel() const { return calls_.panel(); }
    const engine::Size& getWinSize() const { return layout_.win; }
    const TableOptions& getOptions() const { return options_; }
    // Messages handled since the table was made.
    std::int64_t getHandledMessages() const { return handledMessages_; }
    // The game's loop has ended and its thread (if any) has been joined.
    bool isGameFinished() const { return gameFinished_; }

  private:
    // ---- the deal's state, as the table shows it
    CardPlay cardPlay;
    TableModel model_;
    TableLayout layout_;
    HandView hand_;
    TrickView tricks_;
    CallView calls_;
    InfoView info_;
    TurnView turn_;
    ResultView result_;
    SettingsPanel settings_;
    PlayControls controls_;

    // ---- how this table runs
    TableOptions options_;
    engine::Menu* toolMenu_ = nullptr;
    bool gameStarted_ = false;
    bool gameFinished_ = false;
    bool leaving_ = false;
    // The exit request has gone to the game; its answer (message 20) takes the table away.
    bool exitPosted_ = false;
    engine::RefPtr<LeaveDialog> leaveDialog_;
    int pace_ = 1;
    std::int64_t handledMessages_ = 0;
    MessageObserver messageObserver_;
    // The deal's result, from its message until the panel shows it.
    std::optional<GameOverMsg> heldResult_;

    // ---- the record (declared after the deal: the game thread is joined before they go)
    std::unique_ptr<DealRandom> dealRandom_;
    std::unique_ptr<DealRecorder> recorder_;
    std::unique_ptr<dealfile::Writer> recordWriter_;
    std::string recordPath_;
    // The messages of a rebuilt deal are being shown: no sounds, nothing sent.
    bool restoring_ = false;
    bool restored_ = false;
    double restoreMillis_ = 0;
    engine::MenuItem* takeBackItem_ = nullptr;
    int replayTrick_ = -1;
    // Taken when the table is made; the deal is rebuilt at the first frame, once everything that
    // follows the deal on the scene (the aids) listens to the table's model.
    std::optional<RestoreRequest> restoreRequest_;
    bool restorePending_ = false;
    std::optional<DealJournal> replayJournal_;
    int replayTricks_ = 0;
    // The deal as the review shows it.
    struct ReviewTrick {
        int leader = -1;
        std::array<CardIds, 4> plays{};
        int count = 0;
        int winner = kNoSeat;
    };
    std::vector<ReviewTrick> reviewTricks_;
    std::vector<CallMainKind> reviewCalls_;

    // ---- GameLayer.cpp
    // Posts a message to the game.
    void send(CmdMsg msg);
    void buildFurniture();
    void startGame();
    // Steps a stepped deal for this frame.
    void stepGame();
    // Waits for the game thread to end (it has stopped, or been asked to) and marks the game finished.
    void finishGame();
    // Leaves for the start screen with the usual fade.
    void goToStartScreen();
    // Leaving as the quit button and the back key did before the question: an exit request to a game
    // in progress, else straight to the start screen.
    void leaveNow();
    // Shows the leave question; `giveUp` runs if the player confirms. Nothing when it is up already.
    void askToLeave(std::function<void()> giveUp);
    // The "?" button beside the quit button and the key F1: the help page.
    void addHelp();

    // ---- GameLayerRecord.cpp
    // Starts the deal with its record: a new one, or one rebuilt. False when this table keeps none.
    bool startRecorded();
    bool takeRestoreRequest();
    // A message of a deal being rebuilt.
    void restoreMessage(const CmdMsg& msg);
    // The record's end line, once the result is stored.
    void finishRecord();
    // The take-back button follows the person's turn.
    void updateTakeBack();
    void buildRecordControls();
    void buildReplayControls();
    void stepReplay(int by);
    // ---- GameLayerReview.cpp
    void noteReview(const CmdMsg& msg);

    // ---- GameLayerDispatch.cpp
    void handleMessage(const CmdMsg& msg);
    // Message 20: the game thread has stopped after the player asked to leave.
    void leaveTable();

    // ---- GameLayerResult.cpp
    // The held result over the cleared table, and the next deal's levels on the bar.
    void showResult();
};
