// SPDX-License-Identifier: MIT
// The per-frame dispatcher: one message of the game thread per frame, each turned into screen work and
// its payload disposed of as its kind asks (records deleted, card lists handed back to the pool, cards
// and none left alone).
#include "engine/Director.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"
#include "ui/widgets/BaseInfoSprite.h"

void GameLayer::update(float) {
    if (options_.stepped) stepGame();
    // A table on its way out shows nothing more; what is still queued goes with the channel.
    if (leaving_) return;
    ThreadCmdManager& channel = cardPlay.getThreadCmdManager();
    if (channel.cmdSizeBackToUI() <= 0) return;
    CmdMsg msg;
    if (!channel.popCmdFromBack(&msg)) return;
    handleMessage(msg);
}

void GameLayer::handleMessage(CmdMsg& msg) {
    const auto type = static_cast<std::int32_t>(msg.type);
    // Only the game thread's own types are handled; anything else is dropped as it came.
    if (type < 0 || type > kLastCmdToUI) return;
    ++handledMessages_;
    if (messageObserver_) messageObserver_(msg);
    if (aidsObserver_) aidsObserver_(msg);
    SoundManager* sound = SoundManager::getInstance();

    switch (msg.type) {
        case CmdType::DealCard:
            setCardSpritePos(msg.getCard());
            break;

        case CmdType::CallMainShow:
            if (auto* options = msg.getRecord<GamePlayerCallMainStruct>()) showCallMainOptions(*options);
            msg.disposeValue();
            break;

        case CmdType::CallMain:
            showCallMainCard(msg.getRecord<CallMainKind>());
            msg.disposeValue();
            break;

        case CmdType::GameInfo:
            if (auto* info = msg.getRecord<GameManagerMsg>()) {
                if (infoBar != nullptr) infoBar->setVS(info->mainName, info->playerPoint, info->aiPoint);
                setMainPlayerSprite(static_cast<PlayerName>(info->mainName));
            }
            msg.disposeValue();
            break;

        case CmdType::CallMainOver:
            if (auto* call = msg.getRecord<CallMainKind>()) {
                removeCallMainSpriteAndCallMainCard(call);
                settleHandTrump(*call);
                // Nobody called, or no-trump: the table says "no trump".
                if ((call->callSuit == CardTypeJoker || call->callSuit == CardTypeNone) && sound->isSfxOn()) {
                    sound->playCallMainSound(CallMainKindENoMain);
                }
                if (call->mainDecided) setMainPlayerSprite(cardPlay.getGameManager().getMainName());
            }
            msg.disposeValue();
            break;

        case CmdType::PressCards:
            if (CmdPara* para = msg.getPara()) {
                const CardList cards = para->getList();
                pressCardDo(para);
                addBottomCardsToHand(cards);
            }
            msg.disposeValue();
            break;

        case CmdType::PlayerTurn:
            showPlayBtn();
            break;

        case CmdType::PlayerPlayCards:
            if (CmdPara* para = msg.getPara()) {
                const CardList cards = para->getList();
                removePlayCardsSpite(cards);
                showPlayCards(msg.type, cards);
                setCardSpritePos();
            }
            msg.disposeValue();
            break;

        case CmdType::ShowPreCards:
            showPrePlayCards();
            break;

        case CmdType::Seat1PlayCards:
        case CmdType::Seat2PlayCards:
        case CmdType::Seat3PlayCards:
            if (CmdPara* para = msg.getPara()) showPlayCards(msg.type, para->getList());
            msg.disposeValue();
            break;

        case CmdType::PressOver:
            showPreBtn();
            break;

        case CmdType::PreCardsOver:
            reStartGamePreLook();
            break;

        case CmdType::Score:
            if (msg.value != nullptr) updateScore(msg.getIntRecord());
            msg.disposeValue();
            break;

        case CmdType::GameOver:
            if (auto* over = msg.getRecord<GameOverMsg>()) {
                doGameOverMsgShow(over);
                over->pressCards.clear();
            }
            msg.disposeValue();
            // The game has stopped by itself after sending the result.
            finishGame();
            break;

        case CmdType::TrickWinner:
            if (msg.value != nullptr) moveTrickWinnerFlag(msg.getIntRecord());
            msg.disposeValue();
            break;

        case CmdType::ForcePlayCards:
            if (CmdPara* para = msg.getPara()) autoBringCards(para->getList());
            msg.disposeValue();
            break;

        case CmdType::CallMainCountdown:
            showClockSprite();
            break;

        case CmdType::PlaySound:
            if (msg.value != nullptr && sound->isSfxOn()) sound->playCardMsgSound(msg.getIntRecord());
            msg.disposeValue();
            break;

        case CmdType::ExitGame:
            leaveTable();
            break;

        case CmdType::PlayError:
            if (auto* error = msg.getRecord<PlayErrorMsg>()) showErrorMsg(error->code, error->reason);
            msg.disposeValue();
            break;

        default:
            break;
    }
}

void GameLayer::leaveTable() {
    // The game thread sent this as its last act; the layer that holds its CardPlay may go only once the
    // thread has ended, so it is joined (not slept on).
    finishGame();
    SoundManager::getInstance()->exitGameLayer();
    goToStartScreen();
}
