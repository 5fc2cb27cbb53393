// SPDX-License-Identifier: MIT
// The three modal dialogs of the start screen: the consent dialog (user agreement and privacy policy),
// the anti-gambling notice and the age-suitability prompt.
//
// Each is a dimmed layer over the whole screen that takes every touch, so nothing under it reacts while
// it is up. On it sits the panel with a title, a body of rich text and one or two text buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

// A page the host could not open (no browser opener on this system), shown so that the person can open
// it by hand: one line of small text, "请手动打开：" and the page's path (a web page's address), no wider
// than `maxWidth`; a longer path loses its middle to "…". The line is made under `parent` the first time
// and changed after, named "unopenedLink".
constexpr float kUnopenedLinkFontSize = 16;
std::string unopenedLinkText(const std::string& url, float maxWidth);
engine::Label* showUnopenedLink(engine::Node* parent, const std::string& url, const engine::Vec2& centre,
                                float maxWidth);

// What sets one dialog apart from the others.
struct DialogLook {
    float panelScale = 1;
    std::string title;
    std::string bodyMarkup;
    float bodyFontSize = 30;
    float bodyWidth = 530;
    float bodyY = 195;
    struct Button {
        std::string text;
        bool accept = false;  // drawn blue
        engine::MenuItem::Callback action;
    };
    std::vector<Button> buttons;  // left to right
    // The global text-button size set once the buttons are made.
    float menuFontSizeAfter = 35;
    float buttonY = 50;
};

// The common construction; the three dialogs differ only in their look.
class ShellDialog : public engine::ColorLayer {
  public:
    // The dim over the screen: black at this alpha.
    static constexpr std::uint8_t kDimAlpha = 126;
    static constexpr float kTitleY = 320;
    static constexpr float kTitleFontSize = 38;
    static constexpr float kButtonSpacing = 200;
    // The room a page that could not be opened leaves on either side inside the panel.
    static constexpr float kUnopenedLinkMargin = 25;
    // The room a title leaves on either side inside the panel; the room the body keeps below the
    // title (its rule lies there) and above the buttons.
    static constexpr float kTextMargin = 24;
    static constexpr float kUnderTitle = 22;
    static constexpr float kAboveButtons = 8;
    static constexpr float kSmallestBodySize = 16;

    engine::Sprite* getPanel() const { return panel_; }
    engine::RichText* getBody() const { return body_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }
    // The button showing this text, or null.
    engine::MenuItem* getButton(const std::string& text) const;
    std::uint8_t getDimAlpha() const { return kDimAlpha; }
    // The line showing a page that a link could not open, on the panel between the body and the
    // buttons; null until that happens.
    engine::Label* getUnopenedLinkLine() const { return unopenedLink_; }

    // The engine fades a node's children with the node, so the dim's alpha is kept out of the layer's
    // opacity and applied to its fill alone: the panel and its text stay opaque over the dimmed screen.
    void draw(engine::Renderer& renderer, const engine::Transform& world, std::uint8_t opacity) override;

  protected:
    bool initDialog(const DialogLook& look);

  private:
    // A link of the body: handed to the host, and shown on the panel when the host cannot open it.
    void openDocument(const std::string& url);
    // The body in a font size (a new one replaces the one shown).
    bool makeBody(const DialogLook& look, float fontSize);
    // Keeps the body between `top` and `bottom` (the panel's own space).
    void fitBody(const DialogLook& look, float top, float bottom);

    engine::Sprite* panel_ = nullptr;
    engine::RichText* body_ = nullptr;
    engine::Menu* buttonMenu_ = nullptr;
    engine::Label* unopenedLink_ = nullptr;
    float unopenedLinkY_ = 0;
};

// The consent dialog. "不同意" leaves the app; "同意" runs the action given at creation (the start
// screen stores the consent and takes the dialog away).
class UserAgreedLayer : public ShellDialog {
  public:
    static UserAgreedLayer* create(engine::MenuItem::Callback onAccept);
    bool init(engine::MenuItem::Callback onAccept);
    void onRefuse(engine::MenuItem* sender);
};

// The anti-gambling notice; "知道了" closes it.
class HomeNoticeLayer : public ShellDialog {
  public:
    static HomeNoticeLayer* create();
    bool init() override;
    void onAgree(engine::MenuItem* sender);
};

// The age-suitability prompt; "确定" closes it.
class AgePropmtLayer : public ShellDialog {
  public:
    static AgePropmtLayer* create();
    bool init() override;
    void onAgree(engine::MenuItem* sender);
};
