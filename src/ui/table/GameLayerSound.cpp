// SPDX-License-Identifier: MIT
// The sound settings panel of the table's settings button: a switch for the effects, one for the
// background music, the game's pace, the computer seats' level, and a close button. The sound switches
// themselves belong to the sound manager. And the question asked before a deal in progress is given up.
#include <string>
#include <vector>

#include "ai/expert/ExpertLevel.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "host/AppSettings.h"
#include "host/WordCache.h"
#include "ui/dialogs/GamePace.h"
#include "ui/dialogs/HelpPage.h"
#include "ui/dialogs/LeaveDialog.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"

namespace {

// Over everything else of the table.
constexpr int kSoundPanelZ = 30;
// The pace row, below the two sound switches.
constexpr float kPaceRowY = 48;
constexpr const char* kPaceNameKey = "310";
constexpr const char* kLevelNameKey = "330";
// The level's switch in the pace row's right half, clear of the pace's longest word.
constexpr float kLevelSwitchX = 470;
// The quit and settings buttons' centres are about 101 apart, the quit button's at 1119.
constexpr float kHelpButtonX = 1018;

// The word of a pace: "311", "312", "313" for 1, 2, 4.
std::string paceWord(int pace) {
    return WordCache::getInstance()->getChineseWord(std::to_string(311 + GamePace::indexOf(pace)));
}

// The word of a level: "331" 普通, "332" 高手.
std::string levelWord(ComputerLevel level) {
    return WordCache::getInstance()->getChineseWord(level == ComputerLevel::Expert ? "332" : "331");
}

engine::MenuItem* switchImage(const char* image) {
    return engine::ImageMenuItem::create(image, image, nullptr);
}

}  // namespace

void GameLayer::toolBtnCallBack() {
    if (soundPanelOpen) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    soundPanelOpen = true;

    engine::Sprite* panel = engine::Sprite::create("images/soundBackGround.png");
    if (panel == nullptr) {
        soundPanelOpen = false;
        return;
    }
    soundPanel = panel;
    panel->setName("soundPanel");
    panel->setPosition(layout_.win.width / 2, layout_.win.height / 2);
    addChild(panel, kSoundPanelZ);

    // The panel takes every touch that begins on it, so that a touch on the panel never presses a button
    // of the table beneath it (the play buttons reach under its lower edge).
    engine::TouchListener* blocker = engine::TouchListener::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [panel](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = panel->convertTouchToNodeSpace(touch);
        const engine::Size& size = panel->getContentSize();
        return at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height;
    };
    engine::Director::getInstance()->getEventDispatcher()->addTouchListener(blocker, panel);

    auto toggleMenu = [panel](engine::MenuItem* toggle, const char* name, const engine::Vec2& at) {
        engine::Menu* menu = engine::Menu::create({toggle});
        menu->setName(name);
        menu->setPosition(at);
        panel->addChild(menu, 1);
    };

    // Effects: the second image shows while they are off.
    sfxOnItem = switchImage("images/selectTures.png");
    sfxOffItem = switchImage("images/selectFalse.png");
    auto* effects = engine::ToggleMenuItem::create(
        [this](engine::MenuItem* sender) { gameMusicBtnCallBack(sender); }, {sfxOnItem, sfxOffItem});
    effects->setName("effectsSwitch");
    effects->setSelectedIndex(sound->isSfxOn() ? 0 : 1);
    toggleMenu(effects, "effectsMenu", {105, 125});

    // Music, the same way.
    bgOnItem = switchImage("images/selectTures.png");
    bgOffItem = switchImage("images/selectFalse.png");
    auto* music = engine::ToggleMenuItem::create(
        [this](engine::MenuItem* sender) { bgMusicBtnCallBack(sender); }, {bgOnItem, bgOffItem});
    music->setName("musicSwitch");
    music->setSelectedIndex(sound->isBgOn() ? 0 : 1);
    toggleMenu(music, "musicMenu", {425, 125});

    // The game's pace: one image per pace on a switch that goes round 1, 2, 4, its name and the
    // current pace's word beside it.
    std::vector<engine::MenuItem*> paces;
    for (int pace : GamePace::kPaces) {
        const std::string image = "images/pace_" + std::to_string(pace) + ".png";
        paces.push_back(switchImage(image.c_str()));
    }
    auto* paceSwitch =
        engine::ToggleMenuItem::create([this](engine::MenuItem* sender) { paceBtnCallBack(sender); }, paces);
    paceSwitch->setName("paceSwitch");
    paceSwitch->setSelectedIndex(GamePace::indexOf(pace_));
    toggleMenu(paceSwitch, "paceMenu", {105, kPaceRowY});
    WordCache* words = WordCache::getInstance();
    if (engine::Label* name =
            engine::Label::createWithSystemFont(words->getChineseWord(kPaceNameKey), "Arial", 30)) {
        name->setName("paceName");
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(178, kPaceRowY);
        panel->addChild(name, 1);
    }
    paceWord_ = engine::Label::createWithSystemFont(paceWord(pace_), "Arial", 30);
    if (paceWord_ != nullptr) {
        paceWord_->setName("paceWord");
        paceWord_->setColor(engine::Color3B{242, 193, 78});
        paceWord_->setAnchorPoint({0, 0.5f});
        // Right after the pace's name, leaving the row's right half to the computer seats' level.
        paceWord_->setPosition(306, kPaceRowY);
        panel->addChild(paceWord_, 1);
    }

    // The computer seats' level: a switch of two images (普通, 高手), its name and the stored level's word.
    const ComputerLevel level = readComputerLevel(appKeyValueStore());
    auto* levelSwitch = engine::ToggleMenuItem::create(
        [this](engine::MenuItem* sender) { levelBtnCallBack(sender); },
        {switchImage("images/level_0.png"), switchImage("images/level_1.png")});
    levelSwitch->setName("levelSwitch");
    levelSwitch->setSelectedIndex(level == ComputerLevel::Expert ? 1 : 0);
    toggleMenu(levelSwitch, "levelMenu", {kLevelSwitchX, kPaceRowY});
    if (engine::Label* name =
            engine::Label::createWithSystemFont(words->getChineseWord(kLevelNameKey), "Arial", 30)) {
        name->setName("levelName");
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(kLevelSwitchX + 62, kPaceRowY);
        panel->addChild(name, 1);
    }
    levelWord_ = engine::Label::createWithSystemFont(levelWord(level), "Arial", 30);
    if (levelWord_ != nullptr) {
        levelWord_->setName("levelWord");
        levelWord_->setColor(engine::Color3B{242, 193, 78});
        levelWord_->setAnchorPoint({0, 0.5f});
        levelWord_->setPosition(kLevelSwitchX + 140, kPaceRowY);
        panel->addChild(levelWord_, 1);
    }

    engine::MenuItem* close = engine::ImageMenuItem::create(
        "images/sound_exit.png", "", [this](engine::MenuItem*) { soundSetSpriteExitCallBack(); });
    close->setName("soundPanelClose");
    toggleMenu(close, "soundCloseMenu", {665, 245});
}

void GameLayer::gameMusicBtnCallBack(engine::MenuItem* sender) {
    auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(sender);
    if (toggle == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    // The press is heard when the effects were on before it: switching them off sounds, on does not.
    if (sound->isSfxOn()) sound->playBtnPressSound();
    sound->setGameMusicPlay(toggle->getSelectedItem() != sfxOffItem);
}

void GameLayer::bgMusicBtnCallBack(engine::MenuItem* sender) {
    auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(sender);
    if (toggle == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    if (toggle->getSelectedItem() == bgOffItem) {
        sound->setBgMusicPlay(false);
        sound->stopBgMusic();
    } else {
        sound->setBgMusicPlay(true);
        sound->playBgMusic();
    }
}

void GameLayer::soundSetSpriteExitCallBack() {
    if (!soundPanelOpen) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    if (soundPanel != nullptr) soundPanel->removeFromParent(true);
    soundPanel = nullptr;
    sfxOnItem = sfxOffItem = bgOnItem = bgOffItem = nullptr;
    paceWord_ = nullptr;
    levelWord_ = nullptr;
    soundPanelOpen = false;
}

// ---- the leave question ----

void GameLayer::askToLeave(std::function<void()> giveUp) {
    if (leaveDialog_.get() != nullptr && !leaveDialog_->isDismissed()) return;
    LeaveDialog* dialog = LeaveDialog::create(std::move(giveUp), {});
    if (dialog == nullptr) return;
    leaveDialog_ = dialog;
    // On the scene, over the input layer: its listeners then come before the table's.
    engine::Node* host = getParent() != nullptr ? getParent() : this;
    host->addChild(dialog, ModalLayer::kModalZOrder);
}

LeaveDialog* GameLayer::getLeaveDialog() const {
    return leaveDialog_.get() != nullptr && !leaveDialog_->isDismissed() ? leaveDialog_.get() : nullptr;
}

bool GameLayer::requestWindowClose() {
    if (leaving_ || exitPosted_ || getGameStatus() == GameStatusOver) return false;
    // Closing the window gives the deal up as it always did: the app ends, and the table, torn down
    // with it, stops and joins its game.
    askToLeave([] { engine::Director::getInstance()->requestExit(); });
    return true;
}

// ---- the game's pace ----

std::chrono::milliseconds GameLayer::pacedTick() const {
    const auto tick = options_.tick / pace_;
    // A paused loop stays paused at any pace: a tick of 0 would make the game thread spin.
    if (options_.tick.count() > 0 && tick.count() == 0) return std::chrono::milliseconds(1);
    return tick;
}

void GameLayer::setPace(int pace) {
    pace_ = GamePace::isValid(pace) ? pace : GamePace::kNormal;
    GamePace::store(pace_);
    // A threaded game takes the new tick from its next pause; a stepped one from the next frame.
    if (gameStarted_ && !gameFinished_ && !options_.stepped) cardPlay.setTickInterval(pacedTick());
    if (paceWord_ != nullptr) paceWord_->setString(paceWord(pace_));
}

void GameLayer::paceBtnCallBack(engine::MenuItem* sender) {
    auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(sender);
    if (toggle == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    setPace(GamePace::atIndex(static_cast<int>(toggle->getSelectedIndex())));
}

void GameLayer::levelBtnCallBack(engine::MenuItem* sender) {
    auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(sender);
    if (toggle == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    // Stored only: this deal's seats keep the level they began with, the next deal takes the new one.
    const ComputerLevel level =
        toggle->getSelectedIndex() == 1 ? ComputerLevel::Expert : ComputerLevel::Normal;
    storeComputerLevel(appKeyValueStore(), level);
    if (levelWord_ != nullptr) levelWord_->setString(levelWord(level));
}

// ---- the help page ----

void GameLayer::addHelp() {
    engine::MenuItem* help = HelpPage::createButton();
    if (help != nullptr) {
        // Drawn as the quit and settings buttons are, one more step to the left of them.
        help->setScale(1.5f);
        engine::Menu* menu = engine::Menu::create({help});
        menu->setName("helpMenu");
        menu->setPosition(kHelpButtonX, layout_.win.height - 30);
        addChild(menu, 1);
    }
    HelpPage::addKey(this);
}
