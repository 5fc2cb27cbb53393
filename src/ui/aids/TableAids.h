// SPDX-License-Identifier: MIT
// The play aids of the table: the hint, auto-play (托管), the keyboard and the card counter (记牌器).
//
// The aids follow the deal through the table's model (they subscribe to it) and judge for the person
// with the computer seats' own routines on a rules picture fed from it, on the UI thread and with a
// rules object of their own: they never read the game's state beyond what the table itself reads. Every
// decision they make goes through the table's own views (the hand, the play controls, the call panel),
// so the game sees the messages a tap sends.
#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "flow/CmdMsg.h"
#include "flow/seat/SeatZero.h"
#include "ui/aids/CardCounter.h"

class GameLayer;
class HandView;
class PlayControls;

class TableAids : public engine::Layer {
  public:
    // The stored setting of the counter's panel: 1 open, anything else closed.
    static constexpr const char* kCounterOpenKey = "CardCounterOpen";
    // How long auto-play waits before it acts, on a table whose game has its own thread (a stepped
    // table acts at once: its pace is the stepping).
    static constexpr float kAutoPlayDelay = 0.6f;

    static TableAids* create(GameLayer* table);
    bool init(GameLayer* table);
    void update(float dt) override;

    // ---- what the buttons and keys do
    // Shows what the computer seats' judgement would do for the person now: raises the cards to play or
    // to bury, or makes the call button to press pulse. False when there is nothing to show.
    bool hint();
    void setAutoPlay(bool on);
    bool isAutoPlay() const { return autoPlay_; }
    void setCounterOpen(bool open);
    bool isCounterOpen() const { return counterOpen_; }
    // A key released at the table. The back key's own path stays with the input layer.
    void onKey(engine::KeyCode key);
    // The focused card of the hand (Left and Right), -1 for none.
    int getFocus() const { return focus_; }

    // ---- for tests and tools
    SeatZero& picture() { return seat_; }
    const CardCounter& counter() const { return counter_; }
    // The person's hand as the table shows it.
    std::vector<const Card*> handShown() const;
    // Times the hint found something to show, and auto-play's decisions.
    int getHints() const { return hints_; }
    int getAutoDecisions() const { return autoDecisions_; }
    // The cards the last hint raised (to play or to bury).
    const CardVec& getLastHint() const { return lastHint_; }
    // The call button the last hint made pulse, CallMainTypeNone for none.
    int getPulsedButton() const { return pulsed_; }

  private:
    void onMessage(const CmdMsg& msg);
    void onPlay(PlayerName seat, const CardList& cards);
    // Auto-play's decision for this moment, if one is due; true when it acted.
    bool autoAct();
    // The point is on one of the aids' own buttons (which do their own work with auto-play).
    bool onOwnButton(const engine::Vec2& point) const;
    // The call the seats' judgement would make now (0..3, 4 no-trump), CardTypeNone for none; drawn from
    // a generator of the aids' own, so the game's draws stay the game's.
    CardType judgeCall();
    void raiseFocused(int how);  // 1 raise, 0 lower, 2 flip
    void playOrBury();
    void pressMenuItem(const char* name);
    void layOut();
    void refreshCounter();
    // The counter grows on a window smaller than its design size, so its letters stay readable, and
    // the aids' buttons keep below it.
    void fitCounter();
    void refreshBadge();
    bool dealInProgress() const;
    // The leave question or the help page is over the table.
    bool underModal() const;

    GameLayer* table_ = nullptr;
    // The views of the table the aids work through.
    HandView* hand_ = nullptr;
    PlayControls* controls_ = nullptr;
    SeatZero seat_;
    CardCounter counter_;
    int callJudgedAt_ = 0;
    bool callDue_ = false;
    PlayerName declarer_ = PlayerNameNone;
    bool autoPlay_ = false;
    bool counterOpen_ = false;
    float waited_ = 0;
    int focus_ = -1;
    int hints_ = 0;
    int autoDecisions_ = 0;
    int pulsed_ = -1;
    CardVec lastHint_;
    bool counterDirty_ = true;

    engine::Menu* menu_ = nullptr;
    engine::MenuItem* hintItem_ = nullptr;
    engine::MenuItem* autoItem_ = nullptr;
    engine::MenuItem* counterItem_ = nullptr;
    engine::Sprite* autoOnMark_ = nullptr;  // on the toggle while auto-play is on
    engine::Sprite* badge_ = nullptr;       // on the person's portrait while auto-play is on
    engine::Sprite* focusMark_ = nullptr;
    engine::Sprite* counterPanel_ = nullptr;
};
