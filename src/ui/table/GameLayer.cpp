// SPDX-License-Identifier: MIT
// The table layer's life: its furniture, its game (on a thread or stepped), and its end.
#include "ui/table/GameLayer.h"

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
    return options.store != nullptr ? options.store : &appKeyValueStore();
}

// One frame of a button sheet: normal, pressed and disabled side by side.
engine::Sprite* sheetFrame(const char* sheet, int frame) {
    constexpr float kW = 123;
    constexpr float kH = 58;
    return engine::Sprite::create(sheet, engine::Rect(kW * static_cast<float>(frame), 0, kW, kH));
}

engine::MenuItem* sheetButton(const char* sheet, engine::MenuItem::Callback callback) {
    return engine::SpriteMenuItem::create(sheetFrame(sheet, 0), sheetFrame(sheet, 1), sheetFrame(sheet, 2),
                                          std::move(callback));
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
      options_(nextOptions()) {
    if (options_.ticksPerFrame < 0) options_.ticksPerFrame = 0;
}

GameLayer::~GameLayer() {
    // The game thread goes first: a table torn down mid-deal (the window closed) asks it to stop and
    // waits for it, so nothing of the deal is destroyed under it.
    finishGame();
    if (trickWinnerFlag != nullptr) trickWinnerFlag->release();
    // The groups this layer holds a reference to, on screen or off: the two trick rows, the call shown
    // and the bottom on view. A table left mid-deal still holds some of them.
    for (auto& row : trickGroups) {
        for (CardsSprite*& group : row) {
            if (group != nullptr) group->release();
            group = nullptr;
        }
    }
    if (callCardsGroup != nullptr) callCardsGroup->release();
    if (bottomView != nullptr) bottomView->release();
}

bool GameLayer::init(bool) {
    if (!engine::Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    safeLeft_ = PlatformApi::getSaftAreaLeft();

    // The interstitial must be loaded by the time the result screen asks for it.
    scheduleOnce([this](float dt) { loadAd(dt); }, 15.0f, "loadAd");
    pace_ = GamePace::read();
    buildFurniture();
    addHelp();
    if (SoundManager::getInstance()->isBgOn()) SoundManager::getInstance()->playBgMusic();
    initCallMainSprite();
    startGame();
    // Idle-safe: a frame in which no message arrived and nothing changed is not drawn, so a table waiting
    // for the player rests.
    scheduleIdleSafeUpdate();
    return true;
}

void GameLayer::loadAd(float) { PlatformApi::loadInterAd(1); }

void GameLayer::buildFurniture() {
    const float W = winSize.width;
    const float H = winSize.height;
    const float SL = safeLeft_;

    // The background is drawn for a 720-high screen and stretched to the screen's height.
    engine::Sprite* background = engine::Sprite::create("images/groundBack.png");
    background->setName("background");
    background->setPosition(W / 2, H / 2);
    background->setScaleY(H / kDesignHeight);
    addChild(background);

    // Play and reset, hidden (not removed) until the human's turn.
    resetItem =
        sheetButton("images/rule_aux_reselect.png", [this](engine::MenuItem*) { resetBtnCallBack(); });
    resetItem->setName("resetItem");
    playItem = sheetButton("images/rule_aux_out_card.png", [this](engine::MenuItem*) { playBtnCallBack(); });
    playItem->setName("playItem");
    playMenu = engine::Menu::create({resetItem, playItem});
    playMenu->setName("playMenu");
    playMenu->alignItemsHorizontallyWithPadding(70);
    playMenu->setPosition(W / 2, 196 + playItem->getContentSize().height / 2);
    playMenu->setOpacity(0);
    addChild(playMenu, 1);

    // The four seats: portrait and name, in the order top, left, right, human.
    struct Seat {
        int seat;
        const char* picture;
        engine::Vec2 name;
        int nameIndex;
    };
    const Seat seats[] = {
        {PlayerNameOpposite, "images/head1.png", {W / 2 + SL - 278, H - 223}, 1},
        {PlayerNameLeft, "images/head4.png", {SL + 25, H / 2 - 50}, 2},
        {PlayerNameRight, "images/head3.png", {W - 80, H / 2 - 50}, 0},
        {PlayerNameHuman, "images/head2.png", {SL + 30, 121}, 3},
    };
    bool first = true;
    for (const Seat& s : seats) {
        HeadSprite* head = HeadSprite::create();
        if (head == nullptr) continue;
        head->addHead(s.picture);
        head->setName("seatHead" + std::to_string(s.seat));
        head->setPosition(seatHeadPosition(s.seat));
        addChild(head);
        seatHeads[static_cast<std::size_t>(s.seat)] = head;
        if (first) {
            headSize = head->getContentSize();
            first = false;
        }
        UserNameSprite* name = UserNameSprite::create(s.nameIndex);
        if (name == nullptr) continue;
        name->setName("seatName" + std::to_string(s.seat));
        name->setPosition(s.name);
        addChild(name);
    }

    // Kept for the layer's whole life and moved from group to group; never added here.
    trickWinnerFlag = engine::Sprite::create("images/big.png");
    trickWinnerFlag->setName("trickWinnerFlag");
    trickWinnerFlag->setScale(0.2f);
    trickWinnerFlag->retain();

    infoBar = BaseInfoSprite::create();
    if (infoBar != nullptr) {
        infoBar->setName("infoBar");
        infoBar->setPosition(W / 2, H - infoBar->getContentSize().height / 2);
        addChild(infoBar);
    }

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

engine::Vec2 GameLayer::seatHeadPosition(int seat) const {
    const float W = winSize.width;
    const float H = winSize.height;
    switch (seat) {
        case PlayerNameHuman:
            return {55 + safeLeft_, 221};
        case PlayerNameRight:
            return {W - 55, H / 2 + 50};
        case PlayerNameOpposite:
            return {W / 2 + safeLeft_ - 250, H - 125};
        default:
            return {55 + safeLeft_, H / 2 + 50};
    }
}

engine::Vec2 GameLayer::playedCardsPosition(int seat, float cw) const {
    const float W = winSize.width;
    const float H = winSize.height;
    switch (seat) {
        case PlayerNameHuman:
            return {W / 2, 261};
        case PlayerNameRight:
            return {W - 200 - cw / 4, H / 2 + 50};
        case PlayerNameOpposite:
            return {W / 2, H - 125};
        default:
            return {200 + safeLeft_ + cw / 4, H / 2 + 50};
    }
}

engine::Vec2 GameLayer::calledCardsPosition(int seat, float cw) const {
    if (seat == PlayerNameHuman) return {200 + cw / 4, 251};
    return playedCardsPosition(seat, cw);
}

// ---- the game ----

void GameLayer::startGame() {
    gameStarted_ = true;
    // The computer seats play the whole deal at the level stored when it begins.
    cardPlay.setComputerLevel(readComputerLevel(appKeyValueStore()));
    if (options_.stepped) {
        cardPlay.setTickInterval(std::chrono::milliseconds(0));
        cardPlay.beginDeal();
    } else {
        cardPlay.setTickInterval(pacedTick());
        cardPlay.startGameThread();
    }
}

void GameLayer::stepGame() {
    if (!gameStarted_ || gameFinished_) return;
    ThreadCmdManager& channel = cardPlay.getThreadCmdManager();
    // Only while the table has caught up: a stepped game never gets ahead of the screen.
    // At a faster pace more of the deal's ticks pass in a frame, as more pass in a second on a thread.
    const int ticks = options_.ticksPerFrame * pace_;
    for (int i = 0; i < ticks && channel.cmdSizeBackToUI() == 0; ++i) {
        if (!cardPlay.stepTick()) {
            finishGame();
            return;
        }
    }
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

void GameLayer::updateScore(int points) {
    if (infoBar == nullptr || !infoBar->setScore(points)) return;
    if (SoundManager::getInstance()->isSfxOn()) SoundManager::getInstance()->playChangeScoreSound();
    // The new number pops and settles back; the widget has no size, so it grows from its corner.
    if (engine::Node* score = infoBar->getScoreSprite()) {
        auto* grow = engine::ScaleBy::create(0.4f, 1.5f);
        score->runAction(engine::Sequence::create({grow, grow->reverse()}));
    }
}
