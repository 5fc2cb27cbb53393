// SPDX-License-Identifier: MIT
// The per-frame dispatcher: one message of the game thread per frame, each turned into screen work. A
// message owns its value and goes, value and all, when the frame is done with it.
#include "engine/Director.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"

void GameLayer::update(float) {
    if (restorePending_) {
        restorePending_ = false;
        startRecorded();
        return;
    }
    if (options_.stepped) stepGame();
    // A table on its way out shows nothing more; what is still queued goes with the channel.
    if (leaving_) return;
    ThreadCmdManager& channel = cardPlay.getThreadCmdManager();
    if (channel.cmdSizeBackToUI() <= 0) return;
    CmdMsg msg;
    if (!channel.popCmdFromBack(&msg)) return;
    handleMessage(msg);
}

void GameLayer::handleMessage(const CmdMsg& msg) {
    const auto type = static_cast<std::int32_t>(msg.type);
    // Only the game thread's own types are handled; anything else is dropped as it came.
    if (type < 0 || type > kLastCmdToUI) return;
    ++handledMessages_;
    if (messageObserver_) messageObserver_(msg);
    model_.apply(msg);
    SoundManager* sound = SoundManager::getInstance();

    switch (msg.type) {
        case CmdType::DealCard:
            if (const auto* dealt = msg.get<DealtCard>()) setCardSpritePos(dealt->card);
            break;

        case CmdType::CallMainShow:
            if (const auto* options = msg.get<GamePlayerCallMainStruct>()) showCallMainOptions(*options);
            break;

        case CmdType::CallMain:
            showCallMainCard(msg.get<CallMainKind>());
            break;

        case CmdType::GameInfo:
            if (const auto* info = msg.get<GameManagerMsg>()) {
                info_.showLevels(*info);
                setMainPlayerSprite(static_cast<PlayerName>(info->mainName));
            }
            break;

        case CmdType::CallMainOver:
            if (const auto* call = msg.get<CallMainKind>()) {
                removeCallMainSpriteAndCallMainCard(call);
                settleHandTrump(*call);
                // Nobody called, or no-trump: the table says "no trump".
                if ((call->callSuit == CardTypeJoker || call->callSuit == CardTypeNone) && sound->isSfxOn() &&
                    !restoring_) {
                    sound->playCallMainSound(CallMainKindENoMain);
                }
                if (call->mainDecided) setMainPlayerSprite(cardPlay.getGameManager().getMainName());
            }
            break;

        case CmdType::PressCards:
            if (const auto* cards = msg.get<CardIds>()) {
                pressCardDo();
                addBottomCardsToHand(*cards);
            }
            break;

        case CmdType::PlayerTurn:
            showPlayBtn();
            break;

        case CmdType::PlayerPlayCards:
            if (const auto* cards = msg.get<CardIds>()) {
                removePlayCardsSpite(*cards);
                showPlayCards(msg.type, *cards);
                setCardSpritePos();
            }
            break;

        case CmdType::ShowPreCards:
            showPrePlayCards();
            break;

        case CmdType::Seat1PlayCards:
        case CmdType::Seat2PlayCards:
        case CmdType::Seat3PlayCards:
            if (const auto* cards = msg.get<CardIds>()) showPlayCards(msg.type, *cards);
            break;

        case CmdType::PressOver:
            showPreBtn();
            break;

        case CmdType::PreCardsOver:
            reStartGamePreLook();
            break;

        case CmdType::Score:
            if (const auto* points = msg.get<std::int32_t>()) updateScore(*points);
            break;

        case CmdType::GameOver:
            if (const auto* over = msg.get<GameOverMsg>()) doGameOverMsgShow(*over);
            // The next deal's levels are stored: the record is finished.
            finishRecord();
            // The game has stopped by itself after sending the result.
            finishGame();
            break;

        case CmdType::TrickWinner:
            if (const auto* seat = msg.get<std::int32_t>()) moveTrickWinnerFlag(*seat);
            break;

        case CmdType::ForcePlayCards:
            if (const auto* cards = msg.get<CardIds>()) autoBringCards(*cards);
            break;

        case CmdType::CallMainCountdown:
            showClockSprite();
            break;

        case CmdType::PlaySound:
            if (const auto* code = msg.get<std::int32_t>();
                code != nullptr && sound->isSfxOn() && !restoring_)
                sound->playCardMsgSound(*code);
            break;

        case CmdType::ExitGame:
            leaveTable();
            break;

        case CmdType::PlayError:
            if (const auto* error = msg.get<PlayErrorMsg>()) showErrorMsg(error->code, error->reason);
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
