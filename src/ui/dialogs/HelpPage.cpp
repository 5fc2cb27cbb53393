// SPDX-License-Identifier: MIT
#include "ui/dialogs/HelpPage.h"

#include <algorithm>
#include <utility>

#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/RichText.h"
#include "engine/Sprite.h"
#include "host/WordCache.h"
#include "ui/sound/SoundManager.h"

namespace {

// Places in the panel's own space (see assets/svg/helpPanel.svg).
constexpr float kTitleFromTop = 50;
constexpr float kColumnTop = 112;
constexpr float kKeysX = 40;
// Between the longest key name and the keys' words.
constexpr float kKeyWordsGap = 16;
constexpr float kRulesX = 400;
// What the keys' columns leave before the rules' column (its dividing line lies there).
constexpr float kBeforeRules = 30;
constexpr float kRulesWidth = 720;
constexpr float kKeysFontSize = 22;
constexpr float kRulesFontSize = 20;
constexpr float kCloseInset = 50;
// The screen's edge keeps this much of the dim around the panel when the panel has to shrink.
constexpr float kMargin = 10;

// The same colour as the title's Color3B in init, 242, 193, 78 written in hex, so the two have to
// change together.
const char* const kHeading = "#F2C14E";
const char* const kTerm = "#9FE3B8";

std::string word(const char* key) { return WordCache::getInstance()->getChineseWord(key); }

void buttonSound() {
    if (SoundManager::getInstance()->isSfxOn()) SoundManager::getInstance()->playBtnPressSound();
}

std::string coloured(const std::string& text, const char* colour) {
    return std::string("<font color=\"") + colour + "\">" + engine::RichText::escape(text) + "</font>";
}

// The keys' word split into two columns of mark-up, line for line: the heading and every line's key
// name (up to its first "　"), and every line's words (the heading's line left empty).
std::pair<std::string, std::string> keyColumns(const std::string& text) {
    static const std::string kGap = "　";
    std::string names;
    std::string words;
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (first) {
            names = coloured(line, kHeading);
            first = false;
        } else {
            const std::size_t at = line.find(kGap);
            names += "<br/>" + coloured(line.substr(0, at), kTerm);
            words += "<br/>";
            if (at != std::string::npos) words += engine::RichText::escape(line.substr(at + kGap.size()));
        }
        start = end + 1;
    }
    return {names, words};
}

}  // namespace

std::string HelpPage::toMarkup(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!out.empty()) out += "<br/>";
        if (first) {
            out += coloured(line, kHeading);
            first = false;
        } else {
            // The term a line explains ends at its first full-width colon or blank.
            std::size_t cut = std::string::npos;
            for (const char* mark : {"：", "　"}) {
                const std::size_t at = line.find(mark);
                if (at != std::string::npos) {
                    cut = std::min(cut, at + std::string(mark).size());
                }
            }
            if (cut == std::string::npos) {
                out += engine::RichText::escape(line);
            } else {
                out += coloured(line.substr(0, cut), kTerm) + engine::RichText::escape(line.substr(cut));
            }
        }
        start = end + 1;
    }
    return out;
}

HelpPage* HelpPage::create() { return engine::createAutoreleased<HelpPage>(); }

bool HelpPage::init() {
    if (!initModal()) return false;
    setName(kNodeName);
    // A screen lower than the page (a wide window) gets the page smaller, never cut off.
    panel_ = addFittedPanel("images/helpPanel.png", "helpPanel", kMargin);
    if (panel_ == nullptr) return false;
    const engine::Size& p = panel_->getContentSize();

    if (engine::Label* title =
            addText(panel_, word(kTitleKey), 40, {p.width / 2, p.height - kTitleFromTop})) {
        title->setName("helpTitle");
        title->setColor(engine::Color3B{242, 193, 78});
    }

    auto column = [this, &p](const char* key, float x, float width, float size, const char* name) {
        engine::RichText* text = engine::RichText::create(toMarkup(word(key)), size, engine::Color3B::WHITE);
        if (text == nullptr) return static_cast<engine::RichText*>(nullptr);
        text->setName(name);
        text->setFixedWidth(width);
        text->setAnchorPoint({0, 1});
        text->setPosition(x, p.height - kColumnTop);
        panel_->addChild(text, 1);
        return text;
    };
    rules_ = column(kRulesKey, kRulesX, kRulesWidth, kRulesFontSize, "helpRules");
    if (rules_ == nullptr) return false;

    // The key names in one column, their words in the next, each line of one at the height of the
    // same line of the other (both columns of one font and size, neither wrapped: the words are short).
    const auto [names, words] = keyColumns(word(kKeysKey));
    keys_ = engine::RichText::create(names, kKeysFontSize, engine::Color3B::WHITE);
    keyWords_ = engine::RichText::create(words, kKeysFontSize, engine::Color3B::WHITE);
    if (keys_ == nullptr || keyWords_ == nullptr) return false;
    keys_->setName("helpKeys");
    keys_->setAnchorPoint({0, 1});
    keys_->setPosition(kKeysX, p.height - kColumnTop);
    panel_->addChild(keys_, 1);
    keyWords_->setName("helpKeyWords");
    keyWords_->setAnchorPoint({0, 1});
    // Keys whose words reach the rules' column (a longer language's) are drawn smaller, both columns
    // alike so that their lines stay side by side.
    const float keysWidth = keys_->getContentSize().width + kKeyWordsGap + keyWords_->getContentSize().width;
    const float keysRoom = kRulesX - kBeforeRules - kKeysX;
    const float scale = keysWidth > keysRoom ? keysRoom / keysWidth : 1.0f;
    keys_->setScale(scale);
    keyWords_->setScale(scale);
    const float wordsX = kKeysX + (keys_->getContentSize().width + kKeyWordsGap) * scale;
    keyWords_->setPosition(wordsX, p.height - kColumnTop);
    panel_->addChild(keyWords_, 1);

    closeItem_ = engine::ImageMenuItem::create("images/sound_exit.png", "", [this](engine::MenuItem*) {
        buttonSound();
        close();
    });
    if (closeItem_ == nullptr) return false;
    closeItem_->setName("helpCloseItem");
    engine::Menu* menu = engine::Menu::create({closeItem_});
    menu->setName("helpCloseMenu");
    menu->setPosition(p.width - kCloseInset, p.height - kCloseInset);
    panel_->addChild(menu, 1);
    return true;
}

HelpPage* HelpPage::find(engine::Node* scene) {
    if (scene == nullptr) return nullptr;
    // The cast turns a node of another class under this name into null, and a page already
    // dismissed counts as gone, so open can then make a new one.
    auto* page = dynamic_cast<HelpPage*>(scene->getChildByName(kNodeName));
    return page != nullptr && !page->isDismissed() ? page : nullptr;
}

HelpPage* HelpPage::open(engine::Node* scene) {
    if (scene == nullptr) return nullptr;
    if (HelpPage* up = find(scene)) return up;
    HelpPage* page = create();
    if (page == nullptr) return nullptr;
    scene->addChild(page, kModalZOrder);
    return page;
}

void HelpPage::addKey(engine::Node* owner) {
    engine::KeyListener* keys = engine::KeyListener::create();
    // Opening waits for the release: if the press opened the page, the release of the same F1
    // would reach the page's own onKey and close it again.
    keys->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
        // The scene is looked up when the key is released, not when the listener is added.
        if (code == engine::KeyCode::F1) open(engine::Director::getInstance()->getRunningScene());
    };
    engine::Director::getInstance()->getEventDispatcher()->addKeyListener(keys, owner);
}

engine::MenuItem* HelpPage::createButton() {
    engine::MenuItem* item =
        engine::ImageMenuItem::create("images/help.png", "images/help.png", [](engine::MenuItem*) {
            buttonSound();
            open(engine::Director::getInstance()->getRunningScene());
        });
    if (item != nullptr) item->setName("helpItem");
    return item;
}

void HelpPage::close() { dismiss(); }

// ModalLayer calls this on a key's release, after stopping the event, and no longer once the page
// is dismissed.
void HelpPage::onKey(engine::KeyCode code) {
    switch (code) {
        case engine::KeyCode::F1:
        case engine::KeyCode::Escape:
        case engine::KeyCode::Backspace:
        case engine::KeyCode::Return:
            close();
            break;
        default:
            break;
    }
}
