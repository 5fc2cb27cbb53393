// SPDX-License-Identifier: MIT
#include "ui/dialogs/ReviewPage.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/RichText.h"
#include "engine/Sprite.h"
#include "ui/sound/SoundManager.h"

namespace {

constexpr float kTitleFromTop = 50;
constexpr float kTextTop = 100;
constexpr float kTextX = 50;
constexpr float kFontSize = 21;
constexpr float kCloseInset = 50;
constexpr float kMargin = 10;

void buttonSound() {
    if (SoundManager::getInstance()->isSfxOn()) SoundManager::getInstance()->playBtnPressSound();
}

}  // namespace

ReviewPage* ReviewPage::create(std::string title, std::vector<std::string> lines) {
    return engine::createAutoreleased<ReviewPage>(std::move(title), std::move(lines));
}

bool ReviewPage::init(std::string title, std::vector<std::string> lines) {
    if (!initModal()) return false;
    setName(kNodeName);
    lines_ = std::move(lines);
    panel_ = addFittedPanel("images/reviewPanel.png", "reviewPanel", kMargin);
    if (panel_ == nullptr) return false;
    const engine::Size& p = panel_->getContentSize();
    if (engine::Label* heading = addText(panel_, title, 36, {p.width / 2, p.height - kTitleFromTop})) {
        heading->setName("reviewTitle");
        heading->setColor(engine::Color3B{242, 193, 78});
    }
    text_ = engine::RichText::create("", kFontSize, engine::Color3B::WHITE);
    if (text_ == nullptr) return false;
    text_->setName("reviewLines");
    text_->setAnchorPoint({0, 1});
    text_->setFixedWidth(p.width - 2 * kTextX - 40);
    text_->setPosition(kTextX, p.height - kTextTop);
    panel_->addChild(text_, 1);
    more_ = addText(panel_, "", 20, {p.width / 2, 28});
    if (more_ != nullptr) more_->setName("reviewMore");

    engine::MenuItem* closeItem =
        engine::ImageMenuItem::create("images/sound_exit.png", "", [this](engine::MenuItem*) {
            buttonSound();
            close();
        });
    engine::MenuItem* up =
        engine::TextMenuItem::create("▲", [this](engine::MenuItem*) { scroll(-kShownLines + 1); });
    engine::MenuItem* down =
        engine::TextMenuItem::create("▼", [this](engine::MenuItem*) { scroll(kShownLines - 1); });
    if (closeItem == nullptr || up == nullptr || down == nullptr) return false;
    closeItem->setName("reviewCloseItem");
    up->setName("reviewUpItem");
    down->setName("reviewDownItem");
    engine::Menu* closeMenu = engine::Menu::create({closeItem});
    closeMenu->setName("reviewCloseMenu");
    closeMenu->setPosition(p.width - kCloseInset, p.height - kCloseInset);
    panel_->addChild(closeMenu, 1);
    engine::Menu* scrollMenu = engine::Menu::create({up, down});
    scrollMenu->setName("reviewScrollMenu");
    scrollMenu->alignItemsVerticallyWithPadding(p.height - kTextTop - 120);
    scrollMenu->setPosition(p.width - 40, (p.height - kTextTop) / 2 + 20);
    panel_->addChild(scrollMenu, 1);
    // The newest tricks are the ones asked about most: the page opens at its end.
    top_ = std::max(0, static_cast<int>(lines_.size()) - kShownLines);
    show();
    return true;
}

ReviewPage* ReviewPage::find(engine::Node* scene) {
    if (scene == nullptr) return nullptr;
    auto* page = dynamic_cast<ReviewPage*>(scene->getChildByName(kNodeName));
    return page != nullptr && !page->isDismissed() ? page : nullptr;
}

void ReviewPage::scroll(int lines) {
    const int last = std::max(0, static_cast<int>(lines_.size()) - kShownLines);
    const int top = std::clamp(top_ + lines, 0, last);
    if (top == top_) return;
    top_ = top;
    show();
}

void ReviewPage::show() {
    std::string markup;
    const int end = std::min(static_cast<int>(lines_.size()), top_ + kShownLines);
    for (int i = top_; i < end; ++i) {
        if (!markup.empty()) markup += "<br/>";
        markup += lines_[static_cast<std::size_t>(i)];
    }
    text_->setMarkup(markup);
    if (more_ != nullptr) {
        more_->setString(static_cast<int>(lines_.size()) > kShownLines
                             ? std::to_string(top_ + 1) + "–" + std::to_string(end) + " / " +
                                   std::to_string(lines_.size())
                             : std::string());
    }
}

void ReviewPage::close() { dismiss(); }

void ReviewPage::onKey(engine::KeyCode code) {
    switch (code) {
        case engine::KeyCode::Escape:
        case engine::KeyCode::Backspace:
        case engine::KeyCode::L:
            close();
            break;
        case engine::KeyCode::Up:
            scroll(-1);
            break;
        case engine::KeyCode::Down:
            scroll(1);
            break;
        case engine::KeyCode::PageUp:
            scroll(-(kShownLines - 1));
            break;
        case engine::KeyCode::PageDown:
            scroll(kShownLines - 1);
            break;
        case engine::KeyCode::Home:
            scroll(-static_cast<int>(lines_.size()));
            break;
        case engine::KeyCode::End:
            scroll(static_cast<int>(lines_.size()));
            break;
        default:
            break;
    }
}
