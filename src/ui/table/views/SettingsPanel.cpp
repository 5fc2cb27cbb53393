// SPDX-License-Identifier: MIT
// The sound settings panel of the table's settings button: a switch for the effects, one for the
// background music, the game's pace, the computer seats' level, and a close button. The sound switches
// themselves belong to the sound manager.
#include "ui/table/views/SettingsPanel.h"

#include <string>
#include <vector>

#include "ai/expert/ExpertLevel.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "host/AppSettings.h"
#include "host/Language.h"
#include "host/WordCache.h"
#include "ui/dialogs/GamePace.h"
#include "ui/dialogs/StatsPage.h"
#include "ui/sound/SoundManager.h"

namespace {

// Over everything else of the table.
constexpr int kSoundPanelZ = 30;
// The pace row, below the two sound switches.
constexpr float kPaceRowY = 48;
constexpr const char* kPaceNameKey = "310";
constexpr const char* kLevelNameKey = "330";
// The level's switch in the pace row's right half, clear of the pace's longest word.
constexpr float kLevelSwitchX = 470;

// The language switch in the title row, between the title and the close button, and the line under
// the title row that says when a change shows.
constexpr float kLanguageSwitchX = 545;
constexpr float kTitleRowY = 245;
constexpr float kLanguageNoteY = 176;
constexpr const char* kLanguageNoteKey = "442";

// The statistics button, in the title row's left end.
constexpr float kStatsButtonX = 110;
constexpr float kStatsButtonScale = 0.8f;

// The word of a pace: "311", "312", "313" for 1, 2, 4.
std::string paceWord(int pace) {
    return WordCache::getInstance()->getChineseWord(std::to_string(311 + GamePace::indexOf(pace)));
}

// The word of a level: "331" 普通, "332" 高手.
std::string levelWord(ComputerLevel level) {
    return WordCache::getInstance()->getChineseWord(level == ComputerLevel::Expert ? "332" : "331");
}

// The room of the two words of the pace row: the pace's, up to the level's switch, and the level's, up
// to the panel's edge, each with a margin. A longer word is drawn smaller, never over its neighbour.
constexpr float kPaceWordX = 306;
constexpr float kLevelWordX = kLevelSwitchX + 140;
constexpr float kSwitchHalfWidth = 48;
constexpr float kWordMargin = 14;
constexpr float kEdgeMargin = 26;

void fitWidth(engine::Label* label, float room) {
    label->setScale(1);
    const float width = label->getContentSize().width;
    if (width > room && width > 0) label->setScale(room / width);
}

engine::MenuItem* switchImage(const char* image) {
    return engine::ImageMenuItem::create(image, image, nullptr);
}

}  // namespace

void SettingsPanel::open() {
    if (open_) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    open_ = true;

    engine::Sprite* panel = engine::Sprite::create("images/soundBackGround.png");
    if (panel == nullptr) {
        open_ = false;
        return;
    }
    panel_ = panel;
    panel->setName("soundPanel");
    panel->setPosition(layout_.win.width / 2, layout_.win.height / 2);
    table_->addChild(panel, kSoundPanelZ);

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
    sfxOn_ = switchImage("images/selectTures.png");
    sfxOff_ = switchImage("images/selectFalse.png");
    auto* effects = engine::ToggleMenuItem::create(
        [this](engine::MenuItem* sender) { switchEffects(sender); }, {sfxOn_, sfxOff_});
    effects->setName("effectsSwitch");
    effects->setSelectedIndex(sound->isSfxOn() ? 0 : 1);
    toggleMenu(effects, "effectsMenu", {105, 125});

    // Music, the same way.
    bgOn_ = switchImage("images/selectTures.png");
    bgOff_ = switchImage("images/selectFalse.png");
    auto* music = engine::ToggleMenuItem::create([this](engine::MenuItem* sender) { switchMusic(sender); },
                                                 {bgOn_, bgOff_});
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
        engine::ToggleMenuItem::create([this](engine::MenuItem* sender) { switchPace(sender); }, paces);
    paceSwitch->setName("paceSwitch");
    paceSwitch->setSelectedIndex(GamePace::indexOf(hooks_.pace()));
    toggleMenu(paceSwitch, "paceMenu", {105, kPaceRowY});
    WordCache* words = WordCache::getInstance();
    if (engine::Label* name =
            engine::Label::createWithSystemFont(words->getChineseWord(kPaceNameKey), "Arial", 30)) {
        name->setName("paceName");
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(178, kPaceRowY);
        panel->addChild(name, 1);
    }
    paceWord_ = engine::Label::createWithSystemFont(paceWord(hooks_.pace()), "Arial", 30);
    if (paceWord_ != nullptr) {
        paceWord_->setName("paceWord");
        paceWord_->setColor(engine::Color3B{242, 193, 78});
        paceWord_->setAnchorPoint({0, 0.5f});
        // Right after the pace's name, leaving the row's right half to the computer seats' level.
        paceWord_->setPosition(kPaceWordX, kPaceRowY);
        panel->addChild(paceWord_, 1);
        fitPaceWord();
    }

    // The computer seats' level: a switch of two images (普通, 高手), its name and the stored level's word.
    const ComputerLevel level = readComputerLevel(appKeyValueStore());
    auto* levelSwitch = engine::ToggleMenuItem::create(
        [this](engine::MenuItem* sender) { switchLevel(sender); },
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
        levelWord_->setPosition(kLevelWordX, kPaceRowY);
        panel->addChild(levelWord_, 1);
        fitLevelWord();
    }

    // The statistics of the deals played, opposite the close button: the page opens over the table and
    // the panel stays as it was beneath it.
    engine::MenuItem* stats =
        engine::ImageMenuItem::create("images/dialog_ok.png", "images/dialog_ok1.png", [](engine::MenuItem*) {
            SoundManager* sound = SoundManager::getInstance();
            if (sound->isSfxOn()) sound->playBtnPressSound();
            StatsPage::open(engine::Director::getInstance()->getRunningScene());
        });
    if (stats != nullptr) {
        stats->setName("statsButton");
        stats->setScale(kStatsButtonScale);
        if (engine::Label* word = engine::Label::createWithSystemFont(
                words->getChineseWord(StatsPage::kTitleKey), "Arial", 30)) {
            word->setPosition(stats->getContentSize().width / 2, stats->getContentSize().height / 2);
            stats->addChild(word, 1);
        }
        toggleMenu(stats, "statsMenu", {kStatsButtonX, 245});
    }

    // The language: 中文 or English (each written in its own language, so the same in both), stored and
    // in force from the next screen on.
    auto* languageSwitch = engine::ToggleMenuItem::create(
        [this](engine::MenuItem* sender) { switchLanguage(sender); },
        {switchImage("images/language_zh.png"), switchImage("images/language_en.png")});
    languageSwitch->setName("languageSwitch");
    languageSwitch->setSelectedIndex(chosenLanguage() == Language::English ? 1 : 0);
    toggleMenu(languageSwitch, "languageMenu", {kLanguageSwitchX, kTitleRowY});
    if (engine::Label* note =
            engine::Label::createWithSystemFont(words->getChineseWord(kLanguageNoteKey), "Arial", 20)) {
        note->setName("languageNote");
        note->setColor(engine::Color3B{242, 193, 78});
        note->setPosition(panel->getContentSize().width / 2, kLanguageNoteY);
        panel->addChild(note, 1);
    }

    engine::MenuItem* close = engine::ImageMenuItem::create("images/sound_exit.png", "",
                                                            [this](engine::MenuItem*) { this->close(); });
    close->setName("soundPanelClose");
    toggleMenu(close, "soundCloseMenu", {665, 245});
}

void SettingsPanel::switchEffects(engine::MenuItem* sender) {
    auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(sender);
    if (toggle == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    // The press is heard when the effects were on before it: switching them off sounds, on does not.
    if (sound->isSfxOn()) sound->playBtnPressSound();
    sound->setGameMusicPlay(toggle->getSelectedItem() != sfxOff_);
}

void SettingsPanel::switchMusic(engine::MenuItem* sender) {
    auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(sender);
    if (toggle == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    if (toggle->getSelectedItem() == bgOff_) {
        sound->setBgMusicPlay(false);
        sound->stopBgMusic();
    } else {
        sound->setBgMusicPlay(true);
        sound->playBgMusic();
    }
}

void SettingsPanel::close() {
    if (!open_) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    if (panel_ != nullptr) panel_->removeFromParent(true);
    panel_ = nullptr;
    sfxOn_ = sfxOff_ = bgOn_ = bgOff_ = nullptr;
    paceWord_ = nullptr;
    levelWord_ = nullptr;
    open_ = false;
}

void SettingsPanel::switchPace(engine::MenuItem* sender) {
    auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(sender);
    if (toggle == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    hooks_.setPace(GamePace::atIndex(static_cast<int>(toggle->getSelectedIndex())));
}

void SettingsPanel::switchLevel(engine::MenuItem* sender) {
    auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(sender);
    if (toggle == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    // Stored only: this deal's seats keep the level they began with, the next deal takes the new one.
    const ComputerLevel level =
        toggle->getSelectedIndex() == 1 ? ComputerLevel::Expert : ComputerLevel::Normal;
    storeComputerLevel(appKeyValueStore(), level);
    if (levelWord_ != nullptr) levelWord_->setString(levelWord(level));
    fitLevelWord();
}

void SettingsPanel::fitPaceWord() {
    if (paceWord_ != nullptr)
        fitWidth(paceWord_, kLevelSwitchX - kSwitchHalfWidth - kWordMargin - kPaceWordX);
}

void SettingsPanel::fitLevelWord() {
    if (levelWord_ != nullptr && panel_ != nullptr)
        fitWidth(levelWord_, panel_->getContentSize().width - kEdgeMargin - kLevelWordX);
}

void SettingsPanel::switchLanguage(engine::MenuItem* sender) {
    auto* toggle = dynamic_cast<engine::ToggleMenuItem*>(sender);
    if (toggle == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playBtnPressSound();
    // This screen keeps its words; the next one speaks the language chosen.
    const Language language = toggle->getSelectedIndex() == 1 ? Language::English : Language::Chinese;
    appSettings().setInteger(kLanguageKey, storedValueOf(language));
    chooseLanguageForNextScreen(language);
}

void SettingsPanel::showPace(int pace) {
    if (paceWord_ != nullptr) paceWord_->setString(paceWord(pace));
    fitPaceWord();
}

bool SettingsPanel::covers(const engine::Vec2& point) const {
    return open_ && panel_ != nullptr && panel_->getBoundingBox().containsPoint(point);
}
