// SPDX-License-Identifier: MIT
#include "app/shell/Dialogs.h"

#include <algorithm>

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
const char* const kUnopenedLinkFont = "Arial";

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

float textWidth(const std::string& text) {
    return engine::Label::measure(text, kUnopenedLinkFont, kUnopenedLinkFontSize).width;
}

}  // namespace

std::string unopenedLinkText(const std::string& url, float maxWidth) {
    const std::string path = PlatformApi::linkAsText(url);
    std::string line = std::string(shell::shellWords().openByHand) + path;
    if (textWidth(line) <= maxWidth) return line;
    // The most characters that still fit, as many from the start as from the end, but the file's name
    // (from the last '/') whole where it takes no more than all of them.
    const std::vector<std::string> chars = characters(path);
    std::size_t nameLength = 0;
    while (nameLength < chars.size() && chars[chars.size() - 1 - nameLength] != "/") ++nameLength;
    auto shortened = [&](std::size_t keep) {
        std::string text = shell::shellWords().openByHand;
        const std::size_t tail = std::min(keep, std::max(keep - keep / 2, nameLength + 1));
        const std::size_t head = keep - tail;
        for (std::size_t i = 0; i < head; ++i) text += chars[i];
        text += "…";
        for (std::size_t i = chars.size() - tail; i < chars.size(); ++i) text += chars[i];
        return text;
    };
    std::size_t lo = 0;
    std::size_t hi = chars.size() - 1;  // the whole path did not fit
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (textWidth(shortened(mid)) <= maxWidth) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return shortened(lo);
}

engine::Label* showUnopenedLink(engine::Node* parent, const std::string& url, const engine::Vec2& centre,
                                float maxWidth) {
    const std::string text = unopenedLinkText(url, maxWidth);
    auto* line = dynamic_cast<engine::Label*>(parent->getChildByName("unopenedLink"));
    if (line == nullptr) {
        line = engine::Label::createWithSystemFont(text, kUnopenedLinkFont, kUnopenedLinkFontSize);
        if (line == nullptr) return nullptr;
        line->setName("unopenedLink");
        parent->addChild(line);
    } else {
        line->setString(text);
    }
    line->setPosition(centre.x, centre.y);
    return line;
}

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
    // A title wider than the panel less its margins is drawn smaller.
    const float titleRoom = panelWidth - 2 * kTextMargin;
    if (title->getContentSize().width > titleRoom) title->setScale(titleRoom / title->getContentSize().width);
    panel_->addChild(title);

    if (!makeBody(look, look.bodyFontSize)) return false;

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

    // A page that cannot be opened is shown midway between the body and the buttons' tops.
    float buttonsTop = look.buttonY;
    for (MenuItem* item : items) {
        buttonsTop =
            std::max(buttonsTop, look.buttonY + item->getContentSize().height * item->getScaleY() / 2);
    }
    fitBody(look, title->getBoundingBox().getMinY() - kUnderTitle, buttonsTop + kAboveButtons);
    unopenedLinkY_ = (body_->getBoundingBox().getMinY() + buttonsTop) / 2;
    return true;
}

bool ShellDialog::makeBody(const DialogLook& look, float fontSize) {
    if (body_ != nullptr) panel_->removeChild(body_, true);
    body_ = engine::RichText::create(look.bodyMarkup, fontSize, Color3B::WHITE);
    if (body_ == nullptr) return false;
    body_->setName("dialogBody");
    body_->setAnchorsUnderlined(true);
    body_->setFixedWidth(look.bodyWidth);
    body_->setLinkHandler([this](const std::string& url) { openDocument(url); });
    body_->setPosition(panel_->getContentSize().width / 2, look.bodyY);
    panel_->addChild(body_);
    return true;
}

void ShellDialog::fitBody(const DialogLook& look, float top, float bottom) {
    // A body that reaches the title's rule or the buttons (a longer language's words) is set in a
    // smaller size, its lines as wide as before, until it fits, and centred between them; one that
    // fits stays where its look puts it.
    const float room = top - bottom;
    engine::Rect box = body_->getBoundingBox();
    if ((box.getMaxY() <= top && box.getMinY() >= bottom) || room <= 0) return;
    for (float size = look.bodyFontSize - 1; box.size.height > room && size >= kSmallestBodySize; size -= 1) {
        if (!makeBody(look, size)) return;
        box = body_->getBoundingBox();
    }
    // Still too tall at the smallest size: drawn smaller as a whole.
    if (box.size.height > room) body_->setScale(room / box.size.height);
    body_->setPositionY((top + bottom) / 2);
}

// An address that did not resolve is left alone rather than handed to the browser empty.
void ShellDialog::openDocument(const std::string& url) {
    if (url.empty() || PlatformApi::openUrl(url.c_str())) return;
    const float panelWidth = panel_->getContentSize().width;
    unopenedLink_ =
        showUnopenedLink(panel_, url, {panelWidth / 2, unopenedLinkY_}, panelWidth - 2 * kUnopenedLinkMargin);
}

void ShellDialog::draw(engine::Renderer& renderer, const engine::Transform& world, std::uint8_t opacity) {
    // Opacity 255 gives exactly kDimAlpha and 0 gives 0, so a fade scales the dimming. The product
    // comes before the division because opacity / 255 in whole numbers would be 0 for every value
    // below 255.
    ColorLayer::draw(renderer, world, static_cast<std::uint8_t>(unsigned{opacity} * kDimAlpha / 255));
}

// Finds the first button whose text equals the argument exactly; children that are not text items
// are skipped, and null means no match or no menu.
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
    look.title = shell::shellWords().consentTitle;
    look.bodyMarkup = shell::consentBodyMarkup();
    look.bodyFontSize = 30;
    look.bodyWidth = 530;
    look.bodyY = 195;
    look.buttons = {{shell::shellWords().refuse, false, [this](MenuItem* sender) { onRefuse(sender); }},
                    {shell::shellWords().agree, true, std::move(onAccept)}};
    look.menuFontSizeAfter = 35;
    look.buttonY = 50;
    return initDialog(look);
}

// With no host installed this does nothing, and the dialog stays up.
void UserAgreedLayer::onRefuse(MenuItem*) { PlatformApi::onAppExit(); }

// ---- the anti-gambling notice

HomeNoticeLayer* HomeNoticeLayer::create() { return engine::createAutoreleased<HomeNoticeLayer>(); }

bool HomeNoticeLayer::init() {
    DialogLook look;
    look.panelScale = 0.8f;
    look.title = shell::shellWords().noticeTitle;
    look.bodyMarkup = shell::shellWords().noticeBody;
    look.bodyFontSize = 30;
    look.bodyWidth = 530;
    look.bodyY = 185;
    look.buttons = {{shell::shellWords().understood, true, [this](MenuItem* sender) { onAgree(sender); }}};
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
    look.title = shell::shellWords().ageTitle;
    look.bodyMarkup = shell::ageBodyMarkup();
    look.bodyFontSize = 22;
    look.bodyWidth = 570;
    look.bodyY = 170;
    look.buttons = {{shell::shellWords().ok, true, [this](MenuItem* sender) { onAgree(sender); }}};
    look.menuFontSizeAfter = 32;
    look.buttonY = 35;
    return initDialog(look);
}

// Closing is all the button does; no answer is stored or passed to the host.
void AgePropmtLayer::onAgree(MenuItem*) { removeFromParent(true); }
