// SPDX-License-Identifier: MIT
// The table layer's life: its furniture, its game (on a thread or stepped), and its end.
#include "ui/table/GameLayer.h"

#include "flow/record/DealRandom.h"
#include "flow/record/DealRecorder.h"
#include "host/DealRecordFile.h"

#include "ai/expert/ExpertLevel.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "host/AppSettings.h"
#include "host/PlatformApi.h"
#include "ui/cards/CardSprite.h"
#include "ui/dialogs/GamePace.h"
#include "ui/dialogs/LeaveDialog.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/StartScreen.h"
#include "ui/widgets/BaseInfoSprite.h"
#include "ui/widgets/HeadSprite.h"
#include "ui/widgets/UserNameSprite.h"

namespace {

TableOptions& nextOptions() {
    static TableOptions options;
    return options;
}

KeyValueStore* storeOf(const TableOptions& options) {
    if (KeyValueStore* replay = GameLayer::nextReplayStore()) return replay;
    return options.store != nullptr ? options.store : &appKeyValueStore();
}

}  // namespace

// ---- options ----

void GameLayer::setNextTableOptions(const TableOptions& options) { nextOptions() = options; }

const TableOptions& GameLayer::getNextTableOptions() { return nextOptions(); }

void GameLayer::resetNextTableOptions() { nextOptions() = TableOptions(); }

// ---- life ----

GameLayer* GameLayer::create(bool unused) { return engine::createAutoreleased<GameLayer>(unused); }

GameLayer::GameLayer()
    : cardPlay(storeOf(nextOptions())),
      model_(TableModel::GameFacts{[this] { return cardPlay.getGameManager().getMainName(); },
                                   [this] { return CardIds(cardPlay.getGameManager().getPressCard()); }}),
      hand_(this, [this] { return cardPlay.getGameManager().getMainPoint(); }),
      tricks_(this, layout_, model_,
              TrickView::Hooks{[this](CmdMsg msg) { send(std::move(msg)); },
                               [this](float seconds) { return atPace(seconds); },
                               [this] { return cardPlay.getGameManager().getPressCard(); },
                               [this] { return cardPlay.getGameManager().getMainPoint(); }}),
      calls_(this, layout_, model_, CallView::Hooks{[this](CmdMsg msg) { send(std::move(msg)); }}),
      info_(this, layout_),
      turn_(this, layout_, model_),
      result_(this, layout_, [this] { touchNexGameBtn(nullptr); }),
      settings_(this, layout_,
                SettingsPanel::Hooks{[this] { return pace_; }, [this](int pace) { setPace(pace); }}),
      controls_(this, layout_, model_, hand_,
                PlayControls::Hooks{[this](CmdMsg msg) { send(std::move(msg)); },
                                    [this] { return getGameStatus(); },
                                    [this] { return cardPlay.getGameManager().getLeadCount(); },
                                    [this](const CardIds& cards) {
                                        // The person's bury leaves the model's hand as it goes to the game.
                                        model_.noteBuried(cards);
                                        send(CmdMsg::cards(CmdType::PlayerPressCards, cards));
                                    }}),
      options_(nextOptions()) {
    if (options_.ticksPerFrame < 0) options_.ticksPerFrame = 0;
    // The mark of the seat to play follows the model at every message.
    model_.subscribe([this](const CmdMsg&) { turn_.follow(); });
}

GameLayer::~GameLayer() {
    // The game thread goes first: a table torn down mid-deal (the window closed) asks it to stop and
    // waits for it, so nothing of the deal is destroyed under it.
    finishGame();
}

bool GameLayer::init(bool) {
    if (!engine::Layer::init()) return false;
    layout_.win = engine::Director::getInstance()->getWinSize();
    layout_.safeLeft = PlatformApi::getSaftAreaLeft();

    // The interstitial must be loaded by the time the result screen asks for it.
    scheduleOnce([this](float dt) { loadAd(dt); }, 15.0f, "loadAd");
    pace_ = GamePace::read();
    buildFurniture();
    addHelp();
    if (SoundManager::getInstance()->isBgOn()) SoundManager::getInstance()->playBgMusic();
    initCallMainSprite();
    buildRecordControls();
    startGame();
    // Idle-safe: a frame in which no message arrived and nothing changed is not drawn, so a table waiting
    // for the player rests.
    scheduleIdleSafeUpdate();
    return true;
}

void GameLayer::loadAd(float) { PlatformApi::loadInterAd(1); }

void GameLayer::buildFurniture() {
    const float W = layout_.win.width;
    const float H = layout_.win.height;

    // The background is drawn for a 720-high screen and stretched to the screen's height.
    engine::Sprite* background = engine::Sprite::create("images/groundBack.png");
    background->setName("background");
    background->setPosition(W / 2, H / 2);
    background->setScaleY(H / kDesignHeight);
    addChild(background);

    // Play and reset, hidden (not removed) until the human's turn.
    controls_.build();

    // The four seats: portrait and name.
    info_.buildSeats();
    turn_.build();

    // Kept for the layer's whole life and moved from group to group; never added here.
    tricks_.init();

    info_.buildBar();

    auto toolButton = [](const char* image, engine::MenuItem::Callback callback) {
        engine::MenuItem* item = engine::ImageMenuItem::create(image, image, std::move(callback));
        item->setScale(1.5f);
        return item;
    };
    engine::MenuItem* quit = toolButton("images/quit.png", [this](engine::MenuItem*) { exitBtnCallBack(); });
    quit->setName("quitItem");
    engine::MenuItem* settings =
        toolButton("images/set.png", [this](engine::MenuItem*) { toolBtnCallBack(); });
    settings->setName("settingsItem");
    toolMenu_ = engine::Menu::create({quit, settings});
    toolMenu_->setName("toolMenu");
    toolMenu_->alignItemsHorizontallyWithPadding(50);
    toolMenu_->setPosition(1170, H - 30);
    addChild(toolMenu_, 1);
}

// ---- the game ----

void GameLayer::startGame() {
    gameStarted_ = true;
    // The computer seats play the whole deal at the level stored when it begins.
    cardPlay.setComputerLevel(readComputerLevel(appKeyValueStore()));
    cardPlay.setPace(pace_);
    if (takeRestoreRequest()) {
        restorePending_ = true;
        return;
    }
    if (startRecorded()) return;
    if (options_.stepped) {
        cardPlay.setTickInterval(std::chrono::milliseconds(0));
        cardPlay.beginDeal();
    } else {
        cardPlay.setTickInterval(options_.tick);
        cardPlay.startGameThread();
    }
}

void GameLayer::stepGame() {
    if (!gameStarted_ || gameFinished_) return;
    ThreadCmdManager& channel = cardPlay.getThreadCmdManager();
    // Only while the table has caught up: a stepped game never gets ahead of the screen.
    // At a faster pace more of the play's ticks pass in a frame, as more pass in a second on a thread;
    // the dealing and the calling keep their speed.
    const bool paced = CardPlay::isPacedStatus(getGameStatus());
    const int ticks = options_.ticksPerFrame * (paced ? pace_ : 1);
    for (int i = 0; i < ticks && channel.cmdSizeBackToUI() == 0; ++i) {
        if (!cardPlay.stepTick()) {
            finishGame();
            break;
        }
    }
    // A recorded deal draws from its own randomness only while its loop runs.
    if (dealRandom_) DealRandom::detach();
}

void GameLayer::finishGame() {
    if (!gameStarted_ || gameFinished_) return;
    gameFinished_ = true;
    if (options_.stepped) {
        cardPlay.endDeal();
        return;
    }
    // Cuts the thread's last pause short; after the deal's result or an exit it has left its loop
    // already, so the join is short. A sleep would only guess that the thread is gone.
    cardPlay.requestStop();
    cardPlay.joinGameThread();
}

void GameLayer::goToStartScreen() {
    if (leaving_) return;
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(
        engine::FadeTransition::create(1.0f, createStartScreenScene(1)));
}

// ---- leaving and the info bar ----

void GameLayer::exitBtnCallBack() {
    if (SoundManager::getInstance()->isSfxOn()) SoundManager::getInstance()->playBtnPressSound();
    onKeyReleased();
}

void GameLayer::onKeyReleased() {
    if (leaving_ || exitPosted_) return;
    // A deal in progress is not thrown away by a stray key: the player is asked first.
    if (getGameStatus() != GameStatusOver) {
        askToLeave([this] { leaveNow(); });
        return;
    }
    leaveNow();
}

void GameLayer::leaveNow() {
    if (leaving_ || exitPosted_) return;
    if (getGameStatus() != GameStatusOver) {
        // The game thread stops and answers with message 20, and the table leaves then.
        exitPosted_ = true;
        cardPlay.getThreadCmdManager().pushCmdToBack(CmdMsg::none(CmdType::ExitRequest));
        return;
    }
    // The result is up and the game has stopped by itself: leave at once.
    finishGame();
    SoundManager::getInstance()->exitGameLayer();
    goToStartScreen();
}

void GameLayer::send(CmdMsg msg) { cardPlay.getThreadCmdManager().pushCmdToBack(std::move(msg)); }

void GameLayer::updateScore(int points) { info_.showPoints(points); }
