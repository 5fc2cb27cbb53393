// SPDX-License-Identifier: MIT
#include "app/shell/GameReadyLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/shell/DealContinue.h"
#include "app/shell/Dialogs.h"
#include "app/shell/ShellText.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/RichText.h"
#include "engine/Sprite.h"
#include "host/AppSettings.h"
#include "host/DealRecordFile.h"
#include "host/Language.h"
#include "host/PlatformApi.h"
#include "host/WordCache.h"
#include "rules/GameManager.h"
#include "ui/dialogs/ConfirmDialog.h"
#include "ui/dialogs/HelpPage.h"
#include "ui/dialogs/StatsPage.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"
#include "ui/table/GameScene.h"
#include "ui/widgets/LevelText.h"

using engine::MenuItem;
using engine::Vec2;

namespace {

// The start button's face: the button image with the word "开始" centred on it.
engine::Sprite* startButtonFace(const char* image) {
    engine::Sprite* face = engine::Sprite::create(image);
    engine::Sprite* text = engine::Sprite::create("images/start_screen_text_start.png");
    // Null when either picture is missing, so a face without its word is never handed out.
    if (face == nullptr || text == nullptr) return nullptr;
    text->setPosition(face->getContentSize().width / 2, face->getContentSize().height / 2);
    face->addChild(text);
    return face;
}

std::string word(const char* key) { return WordCache::getInstance()->getChineseWord(key); }

// The word-table keys of the match's words.
constexpr const char* kNewMatchKey = "345";
constexpr const char* kNewMatchTitleKey = "346";
constexpr const char* kNewMatchNoteKey = "347";
constexpr const char* kStatisticsKey = "350";
constexpr const char* kDeclarerKey = "340";
constexpr const char* kUndecidedKey = "341";
constexpr const char* kLevelKey = "342";
constexpr const char* kLevelNameKey = "11";
constexpr const char* kContinueKey = "452";
// The least room between the continue button and the notice word beside it.
constexpr float kContinueNoticeGap = 20;
constexpr const char* kGiveUpKey = "453";
constexpr float kMatchLineY = 80;
constexpr float kMatchLineSize = 24;
// The two buttons left of the start button, on its line.
constexpr float kMatchMenuX = 235;
// The document links at the bottom right.
constexpr float kLinkSize = 30;
constexpr float kLinksWidth = 400;
constexpr float kEnglishLinkSize = 26;
constexpr float kEnglishLinksWidth = 230;

// A small button of the start screen: the dialog button's image with a word on it.
engine::MenuItem* wordButton(const std::string& text, std::function<void()> action) {
    engine::MenuItem* item = engine::ImageMenuItem::create(
        "images/dialog_ok.png", "images/dialog_ok1.png", [action = std::move(action)](MenuItem*) {
            if (SoundManager::getInstance()->isSfxOn()) SoundManager::getInstance()->playBtnPressSound();
            action();
        });
    if (item == nullptr) return nullptr;
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 28);
    if (label == nullptr) return nullptr;
    label->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
    item->addChild(label, 1);
    return item;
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
        // A missing setting reads as 0, so the question is asked unless exactly 1 was stored.
        if (appSettings().getInteger(kUserAgreedKey, 0) == 1) {
            // Same two calls in the same order as in onAgree: the host learns of the consent
            // before it is told to log in.
            PlatformApi::onUserAgreed();
            PlatformApi::onAppLogin();
        } else {
            userAgreedLayer = UserAgreedLayer::create([this](MenuItem* sender) { onAgree(sender); });
            // Without the dialog the whole start screen fails to build, so a first-time player is
            // not let in without being asked.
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
    if (!buildMatch(w)) return false;
    buildContinue(start);

    // The two links: side by side in Chinese, whose brackets part them; one above the other in English,
    // smaller and close to the right edge, clear of the match line.
    const bool english = currentLanguage() == Language::English;
    engine::RichText* links = engine::RichText::create(
        shell::agreementLinkMarkup() + (english ? "<br/>" : "") + shell::privacyLinkMarkup() + " ",
        english ? kEnglishLinkSize : kLinkSize, engine::Color3B::WHITE);
    if (links == nullptr) return false;
    links->setName("documentLinks");
    links->setAnchorsUnderlined(true);
    links->setFixedWidth(english ? kEnglishLinksWidth : kLinksWidth);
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

    engine::TextMenuItem* notice = engine::TextMenuItem::create(
        shell::shellWords().noticeTitle, [this](MenuItem* sender) { onHomeNoticeLayerShow(sender); });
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
    separateNoticeFromContinue();

    engine::Label* holder = engine::Label::createWithSystemFont(shell::holderLine(), "Arial", 20);
    engine::Label* health =
        engine::Label::createWithSystemFont(shell::shellWords().healthAdvice, "Arial", 20);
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

bool GameReadyLayer::buildMatch(float w) {
    engine::Label* line = engine::Label::createWithSystemFont(matchLineText(), "Arial", kMatchLineSize);
    if (line == nullptr) return false;
    line->setName("matchLine");
    line->setPosition(w / 2, kMatchLineY);
    addChild(line);

    engine::MenuItem* newMatch = wordButton(word(kNewMatchKey), [this] { askNewMatch(); });
    engine::MenuItem* statistics = wordButton(word(kStatisticsKey), [this] { openStatistics(); });
    if (newMatch == nullptr || statistics == nullptr) return false;
    newMatch->setName("newMatchButton");
    statistics->setName("statisticsButton");
    engine::Menu* menu = engine::Menu::create({newMatch, statistics});
    if (menu == nullptr) return false;
    menu->setName("matchMenu");
    menu->alignItemsHorizontallyWithPadding(20);
    menu->setPosition(kMatchMenuX, 150);
    addChild(menu);

    // N asks for a new match, S opens the statistics; not while the consent is asked for, and a dialog
    // on top takes the keys before they come here.
    engine::KeyListener* keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
        if (userAgreedLayer != nullptr) return;
        if (code == engine::KeyCode::N) askNewMatch();
        if (code == engine::KeyCode::S) openStatistics();
    };
    engine::Director::getInstance()->getEventDispatcher()->addKeyListener(keys, this);
    return true;
}

std::string GameReadyLayer::matchLineText() {
    // Read as the next deal reads them: anything unusable is a fresh match.
    GameManager match(&appKeyValueStore());
    match.init();
    const int declarer = match.getMainName();
    const std::string seat =
        declarer >= 0 && declarer <= 3 ? word(std::to_string(declarer + 5).c_str()) : word(kUndecidedKey);
    if (currentLanguage() == Language::English) {
        // "Us Level 2 · Them Level 3 · Declarer Right": the level's word before its figure.
        return word("2") + " " + word(kLevelNameKey) + " " + levelText(match.getPlayerPoint()) + " · " +
               word("1") + " " + word(kLevelNameKey) + " " + levelText(match.getAiPoint()) + " · " +
               word(kDeclarerKey) + " " + seat;
    }
    return word("2") + " " + levelText(match.getPlayerPoint()) + word(kLevelKey) + "　" + word("1") + " " +
           levelText(match.getAiPoint()) + word(kLevelKey) + "　" + word(kDeclarerKey) + " " + seat;
}

ConfirmDialog* GameReadyLayer::askNewMatch() {
    if (auto* up = dynamic_cast<ConfirmDialog*>(getChildByName("newMatchDialog"))) {
        if (!up->isDismissed()) return up;
    }
    ConfirmDialog* question = ConfirmDialog::create(word(kNewMatchTitleKey), word(kNewMatchNoteKey),
                                                    "newMatchDialog", [this] { startNewMatch(); }, {});
    if (question != nullptr) addChild(question, kDialogZOrder);
    return question;
}

void GameReadyLayer::startNewMatch() {
    // What the match starts from after a side has gone past the ace, and what a first start reads.
    GameManager(&appKeyValueStore()).setNextGameInfo(CardPoint2, CardPoint2, PlayerNameNone);
    if (auto* line = dynamic_cast<engine::Label*>(getChildByName("matchLine")))
        line->setString(matchLineText());
}

void GameReadyLayer::openStatistics() { StatsPage::open(engine::Director::getInstance()->getRunningScene()); }

void GameReadyLayer::separateLinksFromNotice() {
    // Placed as laid out, the links' line (its box reaching the right edge) and the notice button just
    // above it share a strip of about twenty units. The links, the nearer of the two to the edge, move
    // down just far enough for the two boxes to meet without overlapping.
    engine::Node* links = getChildByName("documentLinks");
    engine::Node* noticeMenu = getChildByName("noticeMenu");
    if (links == nullptr || noticeMenu == nullptr || noticeMenu->getChildren().empty()) return;
    // Measures the button itself, not the menu that holds it, because the button is what the links
    // must not cover.
    engine::Rect noticeBox = noticeMenu->getChildren().front()->getWorldBoundingBox();
    engine::Rect linkBox = links->getWorldBoundingBox();
    // Boxes with no column in common cannot overlap, whatever their heights; edges that just touch
    // count as apart.
    const bool sideBySide =
        linkBox.getMaxX() <= noticeBox.getMinX() || noticeBox.getMaxX() <= linkBox.getMinX();
    // How far the links' top rises above the button's bottom. Links from 100 to 140 and a button
    // from 120 to 150 give 20, and the links end up at 80 to 120. Zero or less means they are
    // already clear.
    const float overlap = linkBox.getMaxY() - noticeBox.getMinY();
    // The last test covers links lying wholly above the button: the difference is positive there
    // too, but nothing overlaps.
    if (sideBySide || overlap <= 0 || linkBox.getMinY() >= noticeBox.getMaxY()) return;
    // The distance was measured on the screen and is applied to a position inside the layer, so
    // the two must share one scale.
    links->setPositionY(links->getPositionY() - overlap);
}

void GameReadyLayer::buildContinue(engine::MenuItem* start) {
    // Only the app's own tables keep records.
    if (!GameLayer::getDealRecording()) return;
    unfinished_ = shell::unfinishedDeal();
    if (!unfinished_) return;
    engine::MenuItem* resume = wordButton(word(kContinueKey), [this] { continueCallBack(); });
    if (resume == nullptr) return;
    resume->setName("continueButton");
    engine::Menu* menu = engine::Menu::create({resume});
    menu->setName("continueMenu");
    const float x = start->getParent()->getPositionX() + start->getContentSize().width / 2 + 30 +
                    resume->getContentSize().width / 2;
    menu->setPosition(x, 150);
    addChild(menu);
}

void GameReadyLayer::separateNoticeFromContinue() {
    // A notice word longer than 禁赌公告 (in English) would reach the continue button: it moves right,
    // clear of it.
    engine::Node* noticeMenu = getChildByName("noticeMenu");
    engine::Node* resume = getChildByName("continueMenu");
    if (noticeMenu == nullptr || noticeMenu->getChildren().empty() || resume == nullptr ||
        resume->getChildren().empty()) {
        return;
    }
    const float gap = noticeMenu->getChildren().front()->getWorldBoundingBox().getMinX() -
                      resume->getChildren().front()->getWorldBoundingBox().getMaxX();
    if (gap < kContinueNoticeGap)
        noticeMenu->setPositionX(noticeMenu->getPositionX() + kContinueNoticeGap - gap);
}

void GameReadyLayer::continueCallBack() {
    if (!PlatformApi::getLoginStatus() || !unfinished_) return;
    GameLayer::setNextRestore(*unfinished_, false);
    openTable(nullptr);
}

void GameReadyLayer::startCallBack(MenuItem* sender) {
    if (!PlatformApi::getLoginStatus()) return;
    if (unfinished_) {
        // A new deal gives the unfinished one up: asked first.
        if (auto* up = dynamic_cast<ConfirmDialog*>(getChildByName("giveUpDialog"));
            up != nullptr && !up->isDismissed())
            return;
        ConfirmDialog* question = ConfirmDialog::create(word(kContinueKey), word(kGiveUpKey), "giveUpDialog",
                                                        [this, sender] {
                                                            dealfile::remove(shell::dealRecordPath());
                                                            unfinished_.reset();
                                                            openTable(sender);
                                                        },
                                                        {});
        if (question != nullptr) addChild(question, kDialogZOrder);
        return;
    }
    openTable(sender);
}

void GameReadyLayer::openTable(MenuItem* sender) {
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

// Makes a new dialog on every tap. The dialog takes the touches while it is up, so a second tap
// cannot stack another, and its own button closes it. If it cannot be made, the screen simply
// stays as it is.
void GameReadyLayer::onHomeNoticeLayerShow(MenuItem*) {
    if (HomeNoticeLayer* notice = HomeNoticeLayer::create()) addChild(notice, kDialogZOrder);
}

void GameReadyLayer::onAgePromptLayerShow(MenuItem*) {
    if (AgePropmtLayer* prompt = AgePropmtLayer::create()) addChild(prompt, kDialogZOrder);
}

// Reports the consent, then stores it, so the next launch takes the stored branch in init and
// shows no dialog.
void GameReadyLayer::onAgree(MenuItem*) {
    PlatformApi::onUserAgreed();
    PlatformApi::onAppLogin();
    appSettings().setInteger(kUserAgreedKey, 1);
    if (userAgreedLayer != nullptr) {
        // Done last, since the tap being handled came from a button inside this dialog. The tree
        // owns the dialog, so the pointer is cleared with it and getUserAgreedLayer returns null
        // from then on.
        removeChild(userAgreedLayer, true);
        userAgreedLayer = nullptr;
    }
}
