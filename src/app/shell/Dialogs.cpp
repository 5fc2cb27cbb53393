// SPDX-License-Identifier: MIT
#include "app/shell/Dialogs.h"

#include "app/shell/ShellText.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "host/PlatformApi.h"

using engine::Color3B;
using engine::Color4B;
using engine::MenuItem;

namespace {

const Color3B kAcceptColor{0, 60, 255};

// The link handler of every document link: an address that did not resolve is left alone rather than
// handed to the browser empty.
void openDocument(const std::string& url) {
    if (!url.empty()) PlatformApi::openUrl(url.c_str());
}

}  // namespace

bool ShellDialog::initDialog(const DialogLook& look) {
    if (!ColorLayer::init(Color4B{0, 0, 0, kDimAlpha})) return false;
    setOpacity(255);

    // Every touch that reaches the dim layer stops here, so the screen below never sees it.
    engine::TouchListener* swallow = engine::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addTouchListener(swallow, this);

    const engine::Size& size = getContentSize();
    panel_ = engine::Sprite::create("images/koudi_back2.png");
    if (panel_ == nullptr) return false;
    panel_->setName("dialogPanel");
    panel_->setScale(look.panelScale);
    panel_->setPosition(size.width / 2, size.height / 2);
    addChild(panel_);
    const float panelWidth = panel_->getContentSize().width;

    engine::Label* title = engine::Label::createWithSystemFont(look.title, "Arial", kTitleFontSize);
    if (title == nullptr) return false;
    title->setName("dialogTitle");
    title->setPosition(panelWidth / 2, kTitleY);
    panel_->addChild(title);

    body_ = engine::RichText::create(look.bodyMarkup, look.bodyFontSize, Color3B::WHITE);
    if (body_ == nullptr) return false;
    body_->setName("dialogBody");
    body_->setAnchorsUnderlined(true);
    body_->setFixedWidth(look.bodyWidth);
    body_->setLinkHandler(openDocument);
    body_->setPosition(panelWidth / 2, look.bodyY);
    panel_->addChild(body_);

    std::vector<MenuItem*> items;
    for (const DialogLook::Button& button : look.buttons) {
        engine::TextMenuItem* item = engine::TextMenuItem::create(button.text, button.action);
        if (item == nullptr) return false;
        if (button.accept) item->setColor(kAcceptColor);
        items.push_back(item);
    }
    engine::TextMenuItem::setDefaultFontSize(look.menuFontSizeAfter);
    buttonMenu_ = engine::Menu::createWithItems(items);
    if (buttonMenu_ == nullptr) return false;
    buttonMenu_->setName("dialogButtons");
    buttonMenu_->alignItemsHorizontallyWithPadding(kButtonSpacing);
    buttonMenu_->setPosition(panelWidth / 2, look.buttonY);
    panel_->addChild(buttonMenu_);
    return true;
}

void ShellDialog::draw(engine::Renderer& renderer, const engine::Transform& world, std::uint8_t opacity) {
    ColorLayer::draw(renderer, world, static_cast<std::uint8_t>(unsigned{opacity} * kDimAlpha / 255));
}

MenuItem* ShellDialog::getButton(const std::string& text) const {
    if (buttonMenu_ == nullptr) return nullptr;
    for (engine::Node* child : buttonMenu_->getChildren()) {
        auto* item = dynamic_cast<engine::TextMenuItem*>(child);
        if (item != nullptr && item->getString() == text) return item;
    }
    return nullptr;
}

// ---- the consent dialog

UserAgreedLayer* UserAgreedLayer::create(MenuItem::Callback onAccept) {
    return engine::createAutoreleased<UserAgreedLayer>(std::move(onAccept));
}

bool UserAgreedLayer::init(MenuItem::Callback onAccept) {
    DialogLook look;
    look.panelScale = 1.0f;
    look.title = shell::kConsentTitle;
    look.bodyMarkup = shell::consentBodyMarkup();
    look.bodyFontSize = 30;
    look.bodyWidth = 530;
    look.bodyY = 195;
    look.buttons = {{"不同意", false, [this](MenuItem* sender) { onRefuse(sender); }},
                    {"同意", true, std::move(onAccept)}};
    look.menuFontSizeAfter = 35;
    look.buttonY = 50;
    return initDialog(look);
}

void UserAgreedLayer::onRefuse(MenuItem*) { PlatformApi::onAppExit(); }

// ---- the anti-gambling notice

HomeNoticeLayer* HomeNoticeLayer::create() { return engine::createAutoreleased<HomeNoticeLayer>(); }

bool HomeNoticeLayer::init() {
    DialogLook look;
    look.panelScale = 0.8f;
    look.title = shell::kNoticeTitle;
    look.bodyMarkup = shell::kNoticeBody;
    look.bodyFontSize = 30;
    look.bodyWidth = 530;
    look.bodyY = 185;
    look.buttons = {{"知道了", true, [this](MenuItem* sender) { onAgree(sender); }}};
    look.menuFontSizeAfter = 35;
    look.buttonY = 50;
    return initDialog(look);
}

void HomeNoticeLayer::onAgree(MenuItem*) { removeFromParent(true); }

// ---- the age prompt

AgePropmtLayer* AgePropmtLayer::create() { return engine::createAutoreleased<AgePropmtLayer>(); }

bool AgePropmtLayer::init() {
    DialogLook look;
    look.panelScale = 0.8f;
    look.title = shell::kAgeTitle;
    look.bodyMarkup = shell::ageBodyMarkup();
    look.bodyFontSize = 22;
    look.bodyWidth = 570;
    look.bodyY = 170;
    look.buttons = {{"确定", true, [this](MenuItem* sender) { onAgree(sender); }}};
    look.menuFontSizeAfter = 32;
    look.buttonY = 35;
    return initDialog(look);
}

void AgePropmtLayer::onAgree(MenuItem*) { removeFromParent(true); }
