// SPDX-License-Identifier: MIT
// The play controls and the tricks on the table: the play, reset and bury buttons, the played-card
// groups with the trick-winner flag, the previous-trick view, the bottom-card view and the error image.
//
// The trick state changes only through the game's messages, so the table always shows the plays in the
// game's order. The buttons only post the human's choice; the game thread judges it and answers.
#include "engine/Label.h"
#include "host/WordCache.h"
#include "ui/cards/CardSprite.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"

namespace {

constexpr float kErrorSeconds = 1.5f;
constexpr float kBottomViewSeconds = 2.0f;
constexpr const char* kRefusedImage = "images/playerr.png";
constexpr const char* kFailedDumpImage = "images/shuaipaisbai.png";
// Above the played groups: a wide dump at a side seat reaches under the error image and the bottom view.
constexpr int kNoticeZOrder = 2;
// The reason line under the error image: one short line, a little apart from the image's lower edge.
constexpr float kReasonFontSize = 26;
constexpr float kReasonGap = 20;
const engine::Color3B kReasonColor{255, 236, 140};

// The seat whose play a message shows, or -1 for any other message.
int seatOfPlay(CmdType type) {
    switch (type) {
        case CmdType::PlayerPlayCards:
            return PlayerNameHuman;
        case CmdType::Seat1PlayCards:
            return PlayerNameRight;
        case CmdType::Seat2PlayCards:
            return PlayerNameOpposite;
        case CmdType::Seat3PlayCards:
            return PlayerNameLeft;
        default:
            return -1;
    }
}

bool isSeat(int seat) { return seat >= PlayerNameHuman && seat <= PlayerNameLeft; }

void playButtonSound() {
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
}

// The word-table key of the line that says why a play was refused; null when there is nothing to say.
// Not following the led group reads differently for a trump lead and a side-suit lead.
const char* reasonWordKey(PlayRejectReason reason, bool trumpLed) {
    switch (reason) {
        case PlayRejectReason::WrongCardCount:
            return "90";
        case PlayRejectReason::TwoGroups:
            return "91";
        case PlayRejectReason::MustFollowSuit:
            return trumpLed ? "93" : "92";
        case PlayRejectReason::MustPlayPair:
            return "94";
        case PlayRejectReason::MustPlayTractor:
            return "95";
        case PlayRejectReason::DumpShape:
            return "96";
        case PlayRejectReason::NotInHand:
            return "97";
        default:
            return nullptr;
    }
}

}  // namespace

// ---- the human's turn and the two buttons ----

void GameLayer::showPlayBtn() {
    humanTurn = true;
    playPending_ = false;
    removePlayCards();
    if (playMenu != nullptr) playMenu->setOpacity(255);
    updatePlayButtons();
}

void GameLayer::updatePlayButtons() {
    // Only the count is checked here; whether the cards follow the lead is the game thread's to judge.
    // While a play is on its way to the game, both stay off: every release in the human's turn comes
    // here, the one that pressed the play button included, and it must not arm the button again.
    // The human leads when no play of this trick is on the table. The rules keep the last lead's count
    // until the next lead is made, so it is read only while following.
    const int raised = countRaisedCards();
    const int led = trickPlayCount == 0 ? 0 : cardPlay.getGameManager().getLeadCount();
    resetEnabled = !playPending_ && raised > 0;
    playEnabled = !playPending_ && raised > 0 && (led == 0 || raised == led);
    if (resetItem != nullptr) resetItem->setEnabled(resetEnabled);
    if (playItem != nullptr) playItem->setEnabled(playEnabled);
}

void GameLayer::playBtnCallBack() {
    if (!playEnabled || getGameStatus() != GameStatusHumanPlay) return;
    const CardList raised = getRaisedCards();
    if (raised.empty()) return;
    cardPlay.getThreadCmdManager().pushCmdToBack(CmdMsg::cards(CmdType::PlayerPlay, raised));
    // One play at a time: the buttons come back when the game has answered, after a refusal with the
    // next change of the selection. The items keep their look until then.
    playPending_ = true;
    playEnabled = false;
    resetEnabled = false;
}

void GameLayer::resetBtnCallBack() {
    if (!resetEnabled || getGameStatus() != GameStatusHumanPlay) return;
    playButtonSound();
    hand_.lowerAll();
}

// ---- the played cards ----

void GameLayer::showPlayCards(CmdType type, const CardIds& cards) {
    const int seat = seatOfPlay(type);
    if (seat < 0) return;
    if (seat == PlayerNameHuman) playPending_ = false;
    CardsSprite* group = CardsSprite::create(cards.cards(), true);
    if (group == nullptr) return;
    removePlayCards();

    CardsSprite*& slot = trickGroups[static_cast<std::size_t>(trickRow)][static_cast<std::size_t>(seat)];
    if (slot != nullptr) {
        // A seat shows one play per trick; should a second come, it replaces the first rather than
        // leaking it or counting the seat twice.
        if (trickWinnerSeat == seat) {
            slot->removeMaxFlag(trickWinnerFlag);
            trickWinnerSeat = kNoSeat;
        }
        slot->removeFromParent(true);
        slot->release();
    } else {
        ++trickPlayCount;
    }
    slot = group;
    if (trickPlayCount == 4) {
        // The whole trick is on screen: the game adds up its points now.
        cardPlay.getThreadCmdManager().pushCmdToBack(CmdMsg::none(CmdType::ScoreRequest));
    }
    addChild(group);
    group->setPosition(playedCardsPosition(seat, group->getContentSize().width));
}

void GameLayer::removePlayCards() {
    if (trickPlayCount != 4) return;
    auto& current = trickGroups[static_cast<std::size_t>(trickRow)];
    if (isSeat(trickWinnerSeat) && current[static_cast<std::size_t>(trickWinnerSeat)] != nullptr) {
        current[static_cast<std::size_t>(trickWinnerSeat)]->removeMaxFlag(trickWinnerFlag);
    }
    trickPlayCount = 0;
    trickWinnerSeat = kNoSeat;
    // Off the table but kept: this is now the previous trick.
    for (CardsSprite* group : current) {
        if (group != nullptr) group->removeFromParent(false);
    }
    trickRow = 1 - trickRow;
    // The trick before it is forgotten.
    for (CardsSprite*& group : trickGroups[static_cast<std::size_t>(trickRow)]) {
        if (group == nullptr) continue;
        group->removeFromParent(true);
        group->release();
        group = nullptr;
    }
}

void GameLayer::moveTrickWinnerFlag(int seat) {
    if (!isSeat(seat) || seat == trickWinnerSeat) return;
    auto& current = trickGroups[static_cast<std::size_t>(trickRow)];
    // A winner with no group in the current trick (a message read after the table moved on) is ignored;
    // the flag stays where it is.
    CardsSprite* winner = current[static_cast<std::size_t>(seat)];
    if (winner == nullptr) return;
    if (isSeat(trickWinnerSeat) && current[static_cast<std::size_t>(trickWinnerSeat)] != nullptr) {
        current[static_cast<std::size_t>(trickWinnerSeat)]->removeMaxFlag(trickWinnerFlag);
    }
    trickWinnerSeat = seat;
    winner->setMaxFlag(trickWinnerFlag);
}

// ---- looking back ----

void GameLayer::showPreBtn() {
    // Once per deal; a repeated message would stack a second menu under the first.
    if (getChildByTag(kPreviousTrickMenuTag) != nullptr) return;
    const float W = winSize.width;
    engine::MenuItem* previous = engine::ImageMenuItem::create(
        "images/pre.png", "images/pre1.png", [this](engine::MenuItem* item) { touchPreBtn(item); });
    if (previous == nullptr) return;
    previous->setName("previousTrickItem");
    engine::Menu* menu = nullptr;
    if (cardPlay.getGameManager().getMainName() == PlayerNameHuman) {
        engine::MenuItem* bottom =
            engine::ImageMenuItem::create("images/bottomcard.png", "images/bottomcard1.png",
                                          [this](engine::MenuItem* item) { touchPressCardShowBtn(item); });
        if (bottom == nullptr) return;
        bottom->setName("bottomCardItem");
        menu = engine::Menu::create({previous, bottom});
        if (menu == nullptr) return;
        menu->alignItemsHorizontallyWithPadding(30);
        menu->setPosition(W - 160, 226);
    } else {
        menu = engine::Menu::create({previous});
        if (menu == nullptr) return;
        menu->setPosition(W - 120, 226);
    }
    menu->setName("previousTrickMenu");
    menu->setTag(kPreviousTrickMenuTag);
    addChild(menu, 0);
}

void GameLayer::touchPreBtn(engine::MenuItem*) {
    playButtonSound();
    // The game pauses the play and answers with 8 now and 13 when the pause is over.
    cardPlay.getThreadCmdManager().pushCmdToBack(CmdMsg::none(CmdType::PreCardsRequest));
}

void GameLayer::showPrePlayCards() {
    if (playMenu != nullptr) playMenu->setOpacity(0);
    for (CardsSprite* group : trickGroups[static_cast<std::size_t>(trickRow)]) {
        if (group != nullptr) group->removeFromParent(false);
    }
    // Before the first trick is complete there is no previous trick: the table shows no plays meanwhile.
    const auto& previous = trickGroups[static_cast<std::size_t>(1 - trickRow)];
    for (std::size_t seat = 0; seat < previous.size(); ++seat) {
        CardsSprite* group = previous[seat];
        if (group == nullptr) continue;
        if (group->getParent() == nullptr) addChild(group);
        group->setPosition(playedCardsPosition(static_cast<int>(seat), group->getContentSize().width));
    }
}

void GameLayer::reStartGamePreLook() {
    for (CardsSprite* group : trickGroups[static_cast<std::size_t>(1 - trickRow)]) {
        if (group != nullptr) group->removeFromParent(false);
    }
    const auto& current = trickGroups[static_cast<std::size_t>(trickRow)];
    for (std::size_t seat = 0; seat < current.size(); ++seat) {
        CardsSprite* group = current[seat];
        if (group == nullptr) continue;
        if (group->getParent() == nullptr) addChild(group);
        group->setPosition(playedCardsPosition(static_cast<int>(seat), group->getContentSize().width));
    }
    if (humanTurn) {
        if (playMenu != nullptr) playMenu->setOpacity(255);
        updatePlayButtons();
    }
}

void GameLayer::touchPressCardShowBtn(engine::MenuItem*) {
    if (bottomViewShown) return;
    playButtonSound();
    // The bottom was written before burying was reported (message 12), and the game only reads it after
    // that, so the table may read it too.
    CardsSprite* view = CardsSprite::create(cardPlay.getGameManager().getPressCard(), true);
    if (view == nullptr) return;
    bottomViewShown = true;
    bottomView = view;
    bottomView->setName("bottomView");
    bottomView->setPosition(winSize.width / 2, winSize.height / 2 + 50);
    addChild(bottomView, kNoticeZOrder);
    scheduleOnce([this](float dt) { removePressCardsSprite(dt); }, atPace(kBottomViewSeconds),
                 "removePressCardsSprite");
}

void GameLayer::removePressCardsSprite(float) {
    if (bottomView != nullptr) {
        bottomView->removeFromParent(true);
        bottomView->release();
        bottomView = nullptr;
    }
    bottomViewShown = false;
}

// ---- burying ----

void GameLayer::pressCardDo() {
    if (buryMenu != nullptr) return;  // already burying
    buryItem = engine::ImageMenuItem::create("images/presscard.png", "images/presscard1.png",
                                             "images/presscard2.png",
                                             [this](engine::MenuItem* item) { pressCardBtnCallBack(item); });
    if (buryItem == nullptr) return;
    buryItem->setName("buryItem");
    buryMenu = engine::Menu::create({buryItem});
    if (buryMenu == nullptr) {
        buryItem = nullptr;
        return;
    }
    buryMenu->setName("buryMenu");
    const float h =
        playItem != nullptr ? playItem->getContentSize().height : buryItem->getContentSize().height;
    buryMenu->setPosition(winSize.width / 2, 196 + h / 2);
    addChild(buryMenu, 1);
    updateBuryButton();
}

void GameLayer::updateBuryButton() {
    if (buryItem != nullptr) buryItem->setEnabled(countRaisedCards() == kBottomCards);
}

void GameLayer::pressCardBtnCallBack(engine::MenuItem*) {
    if (getGameStatus() != GameStatusHumanPress || buryMenu == nullptr) return;
    if (countRaisedCards() != kBottomCards) return;
    playButtonSound();
    const CardIds buried(removeRaisedCards());
    model_.noteBuried(buried);
    cardPlay.getThreadCmdManager().pushCmdToBack(CmdMsg::cards(CmdType::PlayerPressCards, buried));
    // Removed from within its own item's action: the touch dispatch holds the menu until it returns.
    buryMenu->removeFromParent(true);
    buryMenu = nullptr;
    buryItem = nullptr;
}

// ---- a refused play ----

void GameLayer::showErrorMsg(int code, PlayRejectReason reason) {
    // The game has answered the play: a new selection may be sent.
    if (code == 0) playPending_ = false;
    if (errorImage != nullptr) return;  // one at a time, and no second sound
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) {
        if (code == 0) {
            sound->playErrorSound();
        } else {
            sound->playShuaipsSound();
        }
    }
    errorImage = engine::Sprite::create(code == 0 ? kRefusedImage : kFailedDumpImage);
    if (errorImage == nullptr) return;
    errorImage->setName("errorImage");
    errorImage->setPosition(winSize.width / 2, winSize.height / 2 + 60);
    addChild(errorImage, kNoticeZOrder);

    // A refusal says what the rules asked for, in one line just under the image; it goes with the image.
    if (code == 0) {
        bool trumpLed = false;
        // The human is about to play, so the plays on show run from the leader to seat 3.
        int leader = PlayerNameLeft + 1;
        const auto& current = trickGroups[static_cast<std::size_t>(trickRow)];
        while (leader > PlayerNameRight && current[static_cast<std::size_t>(leader - 1)] != nullptr) --leader;
        if (leader <= PlayerNameLeft && trickPlayCount < 4) {
            const auto& led = current[static_cast<std::size_t>(leader)]->getCardSprites();
            if (!led.empty()) {
                const Card* card = led.front()->getCard();
                const CardType suit = model_.settledCall().callSuit;
                trumpLed = card->isJoker() || card->point == cardPlay.getGameManager().getMainPoint() ||
                           (suit >= CardTypeDiamond && suit <= CardTypeSpade && card->suit == suit);
            }
        }
        if (const char* key = reasonWordKey(reason, trumpLed)) {
            const std::string words = WordCache::getInstance()->getChineseWord(key);
            engine::Label* line = words.empty()
                                      ? nullptr
                                      : engine::Label::createWithSystemFont(words, "Arial", kReasonFontSize);
            if (line != nullptr) {
                line->setName("errorReason");
                line->setColor(kReasonColor);
                line->setPosition(errorImage->getContentSize().width / 2,
                                  -kReasonGap - line->getContentSize().height / 2);
                errorImage->addChild(line);
            }
        }
    }
    scheduleOnce([this](float dt) { removeErrMsg(dt); }, atPace(kErrorSeconds), "removeErrMsg");
}

void GameLayer::removeErrMsg(float) {
    if (errorImage == nullptr) return;
    errorImage->removeFromParent(true);
    errorImage = nullptr;
}
