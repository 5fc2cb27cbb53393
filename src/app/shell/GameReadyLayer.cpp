// SPDX-License-Identifier: MIT
#include "app/shell/GameReadyLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/shell/Dialogs.h"
#include "app/shell/ShellText.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/RichText.h"
#include "engine/Sprite.h"
#include "host/AppSettings.h"
#include "host/PlatformApi.h"
#include "ui/dialogs/HelpPage.h"
#include "ui/table/GameScene.h"

using engine::MenuItem;
using engine::Vec2;

namespace {

// The start button's face: the button image with the word "开始" centred on it.
engine::Sprite* startButtonFace(const char* image) {
    engine::Sprite* face = engine::Sprite::create(image);
    engine::Sprite* text = engine::Sprite::create("images/start_screen_text_start.png");
    if (face == nullptr || text == nullptr) return nullptr;
    text->setPosition(face->getContentSize().width / 2, face->getContentSize().height / 2);
    face->addChild(text);
    return face;
}

}  // namespace

GameReadyLayer* GameReadyLayer::create(int fromGame) {
    return engine::createAutoreleased<GameReadyLayer>(fromGame);
}

bool GameReadyLayer::init(int fromGame) {
    if (!Layer::init() || !buildScreen()) return false;

    // Only the first entry of the process asks for consent; coming back from the table never does, so
    // the host hears of the consent exactly once.
    if (fromGame == 0) {
        if (appSettings().getInteger(kUserAgreedKey, 0) == 1) {
            PlatformApi::onUserAgreed();
            PlatformApi::onAppLogin();
        } else {
            userAgreedLayer = UserAgreedLayer::create([this](MenuItem* sender) { onAgree(sender); });
            if (userAgreedLayer == nullptr) return false;
            addChild(userAgreedLayer, kDialogZOrder);
        }
    }
    return true;
}

bool GameReadyLayer::buildScreen() {
    const engine::Size& size = getContentSize();
    const float w = size.width;
    const float h = size.height;

    engine::Sprite* background = engine::Sprite::create("images/readyBg.png");
    if (background == nullptr) return false;
    background->setName("readyBg");
    background->setPosition(w / 2, h / 2);
    background->setScaleY(h / 720);
    addChild(background);

    engine::Sprite* normal = startButtonFace("images/start_screen_blue_btn.png");
    engine::Sprite* pressed = startButtonFace("images/start_screen_blue_btn_down.png");
    engine::SpriteMenuItem* start =
        engine::SpriteMenuItem::create(normal, pressed, [this](MenuItem* sender) { startCallBack(sender); });
    if (start == nullptr) return false;
    start->setName("startButton");
    engine::Menu* startMenu = engine::Menu::create({start});
    if (startMenu == nullptr) return false;
    startMenu->setName("startMenu");
    startMenu->setPosition(w / 2, 150);
    addChild(startMenu);

    engine::RichText* links = engine::RichText::create(
        shell::agreementLinkMarkup() + shell::privacyLinkMarkup() + " ", 30, engine::Color3B::WHITE);
    if (links == nullptr) return false;
    links->setName("documentLinks");
    links->setAnchorsUnderlined(true);
    links->setFixedWidth(400);
    links->setLinkHandler([this](const std::string& url) {
        if (url.empty() || PlatformApi::openUrl(url.c_str())) return;
        // A page the host cannot open is shown across the screen, midway between the health advice and
        // the links.
        engine::Node* health = getChildByName("healthAdvice");
        engine::Node* linkLine = getChildByName("documentLinks");
        if (health == nullptr || linkLine == nullptr) return;
        const float y = (health->getBoundingBox().getMaxY() + linkLine->getBoundingBox().getMinY()) / 2;
        showUnopenedLink(this, url, {getContentSize().width / 2, y}, getContentSize().width - 80);
    });
    const engine::Size& linkSize = links->getContentSize();
    links->setPosition(w - linkSize.width / 2, linkSize.height / 2 + 100);
    addChild(links);

    engine::TextMenuItem* notice =
        engine::TextMenuItem::create("禁赌公告", [this](MenuItem* sender) { onHomeNoticeLayerShow(sender); });
    if (notice == nullptr) return false;
    notice->setName("noticeButton");
    notice->setColor(engine::Color3B{0, 60, 255});
    engine::TextMenuItem::setDefaultFontSize(kMenuFontSizeAfterNotice);
    engine::Menu* noticeMenu = engine::Menu::create({notice});
    if (noticeMenu == nullptr) return false;
    noticeMenu->setName("noticeMenu");
    noticeMenu->alignItemsHorizontallyWithPadding(200);
    noticeMenu->setPosition(w - 220, notice->getContentSize().height / 2 + 120);
    addChild(noticeMenu);
    separateLinksFromNotice();

    engine::Label* holder = engine::Label::createWithSystemFont(shell::holderLine(), "Arial", 20);
    engine::Label* health = engine::Label::createWithSystemFont(shell::kHealthAdvice, "Arial", 20);
    if (holder == nullptr || health == nullptr) return false;
    holder->setName("holderLine");
    holder->setPosition(w / 2, 15);
    addChild(holder);

    health->setName("healthAdvice");
    health->setPosition(w / 2, 40);
    addChild(health);

    engine::ImageMenuItem* badge = engine::ImageMenuItem::create(
        "images/slts.png", "images/slts.png", [this](MenuItem* sender) { onAgePromptLayerShow(sender); });
    if (badge == nullptr) return false;
    badge->setName("ageBadge");
    badge->setPosition(w - 100, h - 100);
    engine::Menu* ageMenu = engine::Menu::create({badge});
    if (ageMenu == nullptr) return false;
    ageMenu->setName("ageMenu");
    ageMenu->setPosition(0, 0);
    addChild(ageMenu);

    // The help page: the "?" in the top-left corner, opposite the age badge, and the key F1.
    if (MenuItem* help = HelpPage::createButton()) {
        help->setScale(2.0f);
        engine::Menu* helpMenu = engine::Menu::create({help});
        helpMenu->setName("helpMenu");
        helpMenu->setPosition(70, h - 60);
        addChild(helpMenu);
    }
    HelpPage::addKey(this);
    return true;
}

void GameReadyLayer::separateLinksFromNotice() {
    // Placed as laid out, the links' line (its box reaching the right edge) and the notice button just
    // above it share a strip of about twenty units. The links, the nearer of the two to the edge, move
    // down just far enough for the two boxes to meet without overlapping.
    engine::Node* links = getChildByName("documentLinks");
    engine::Node* noticeMenu = getChildByName("noticeMenu");
    if (links == nullptr || noticeMenu == nullptr || noticeMenu->getChildren().empty()) return;
    engine::Rect noticeBox = noticeMenu->getChildren().front()->getWorldBoundingBox();
    engine::Rect linkBox = links->getWorldBoundingBox();
    const bool sideBySide =
        linkBox.getMaxX() <= noticeBox.getMinX() || noticeBox.getMaxX() <= linkBox.getMinX();
    const float overlap = linkBox.getMaxY() - noticeBox.getMinY();
    if (sideBySide || overlap <= 0 || linkBox.getMinY() >= noticeBox.getMaxY()) return;
    links->setPositionY(links->getPositionY() - overlap);
}

void GameReadyLayer::startCallBack(MenuItem* sender) {
    if (!PlatformApi::getLoginStatus()) return;
    GameScene* table = GameScene::create(false);
    if (table == nullptr) {
        // Replacing the start screen with nothing would leave a black window; stay here instead, and the
        // button can be tried again.
        std::fprintf(stderr, "shengji: the table could not be built; staying on the start screen\n");
        return;
    }
    if (sender != nullptr) sender->setEnabled(false);
    engine::Director::getInstance()->replaceScene(engine::FadeTransition::create(1.0f, table));
}

void GameReadyLayer::onHomeNoticeLayerShow(MenuItem*) {
    if (HomeNoticeLayer* notice = HomeNoticeLayer::create()) addChild(notice, kDialogZOrder);
}

void GameReadyLayer::onAgePromptLayerShow(MenuItem*) {
    if (AgePropmtLayer* prompt = AgePropmtLayer::create()) addChild(prompt, kDialogZOrder);
}

void GameReadyLayer::onAgree(MenuItem*) {
    PlatformApi::onUserAgreed();
    PlatformApi::onAppLogin();
    appSettings().setInteger(kUserAgreedKey, 1);
    if (userAgreedLayer != nullptr) {
        removeChild(userAgreedLayer, true);
        userAgreedLayer = nullptr;
    }
}
