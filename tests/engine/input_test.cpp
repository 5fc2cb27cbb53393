// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

using namespace engine;

// A screen-sized layer that logs what its touch listener hears.
struct Probe {
    Layer* layer = nullptr;
    TouchListener* listener = nullptr;
    std::vector<std::string>* log = nullptr;
};

// The probes share one log, so a test can check the order of calls across listeners as well as
// which of them were called.
class InputTest : public enginetest::EngineTest {
  protected:
    void SetUp() override { scene_ = runScene(); }

    // `claims` is what the listener answers when a touch begins; without a claim it hears no move
    // or end. `swallows` matters only together with a claim. The listener is tied to the layer, so
    // `z` decides its turn.
    Probe addProbe(const std::string& name, bool claims, bool swallows, int z = 0) {
        Probe p{Layer::create(), TouchListener::create(), &log_};
        p.listener->setSwallowTouches(swallows);
        // The name and the answer are captured by value, because the callback runs long after this
        // call has returned.
        p.listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log_.push_back(name + " began");
            return claims;
        };
        p.listener->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + " moved"); };
        p.listener->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + " ended"); };
        app_.getEventDispatcher()->addTouchListener(p.listener, p.layer);
        scene_->addChild(p.layer, z);
        return p;
    }

    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(InputTest, TopmostHearsFirstAndASwallowingClaimHidesTheTouchBelow) {
    struct Case {
        bool topClaims;
        bool topSwallows;
        std::vector<std::string> expected;
    };
    // In the last case the top layer is set to swallow but does not claim, so the touch goes on to
    // the bottom one.
    const std::vector<Case> cases = {
        {true, true, {"top began", "top moved", "top ended"}},
        {true,
         false,
         {"top began", "bottom began", "top moved", "bottom moved", "top ended", "bottom ended"}},
        {false, true, {"top began", "bottom began", "bottom moved", "bottom ended"}},
    };
    for (const Case& c : cases) {
        // Removes the previous round's probes, which would otherwise hear the touches too.
        scene_->removeAllChildren();
        log_.clear();
        addProbe("bottom", true, false);
        addProbe("top", c.topClaims, c.topSwallows);  // added later: drawn on top
        app_.touchBegan(Vec2(10, 10));
        app_.touchMoved(Vec2(20, 10));
        app_.touchEnded(Vec2(20, 10));
        EXPECT_EQ(log_, c.expected) << c.topClaims << c.topSwallows;
    }
}

TEST_F(InputTest, ZOrderDecidesWhoIsOnTopNotTheOrderOfAdding) {
    // Added first, yet with order 5 it lies above "low" and swallows the tap. A tap has no move,
    // so only two entries appear.
    addProbe("high", true, true, 5);
    addProbe("low", true, true, 0);
    app_.tap(Vec2(1, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"high began", "high ended"}));
}

TEST_F(InputTest, HiddenOrRemovedNodesHearNothing) {
    // This probe and the removed one would claim and swallow the tap if they were still heard,
    // leaving nothing for "base" below them.
    Probe hidden = addProbe("hidden", true, true);
    hidden.layer->setVisible(false);
    Probe removed = addProbe("removed", true, true);
    scene_->removeChild(removed.layer);
    addProbe("base", true, false, -1);
    app_.tap(Vec2(1, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"base began", "base ended"}));
}

TEST_F(InputTest, TouchLocationConvertsIntoNodeSpace) {
    Layer* layer = Layer::create();
    layer->setPosition(100, 50);
    layer->setScale(2);
    scene_->addChild(layer);
    Vec2 seen;
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        seen = layer->convertTouchToNodeSpace(touch);
        // Only the start of the touch is of interest, so it is not claimed.
        return false;
    };
    app_.getEventDispatcher()->addTouchListener(listener, layer);
    app_.touchBegan(Vec2(300, 250));
    // The layer's offset comes off first, then its scale: (300 - 100) / 2 = 100 and (250 - 50) / 2
    // = 100.
    EXPECT_FLOAT_EQ(seen.x, 100);
    EXPECT_FLOAT_EQ(seen.y, 100);
}

TEST_F(InputTest, KeysReachEveryKeyListenerWithTheEngineCodes) {
    std::vector<int> released;
    for (int i = 0; i < 2; ++i) {
        KeyListener* keys = KeyListener::create();
        keys->onKeyReleased = [&](KeyCode code, Event*) { released.push_back(static_cast<int>(code)); };
        Layer* layer = Layer::create();
        app_.getEventDispatcher()->addKeyListener(keys, layer);
        scene_->addChild(layer);
    }
    app_.keyTap(KeyCode::Escape);
    app_.keyTap(KeyCode::Backspace);
    // Two listeners hear each key, with no claiming as for touches: Escape as 6 twice, then
    // Backspace as 7 twice. Escape and Back share the code 6.
    EXPECT_EQ(released, (std::vector<int>{6, 6, 7, 7}));
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
}

// ---- menus

class MenuTest : public InputTest {
  protected:
    void SetUp() override {
        // The base sets scene_, which the menu tests add to. The three images are all 100 x 40,
        // the size that the touch positions in the tests rely on.
        InputTest::SetUp();
        normal_ = enginetest::writeSolidPng(assets_, "btn.png", 100, 40, {0, 0, 255, 255});
        pressed_ = enginetest::writeSolidPng(assets_, "btn1.png", 100, 40, {0, 255, 0, 255});
        disabled_ = enginetest::writeSolidPng(assets_, "btn2.png", 100, 40, {128, 128, 128, 255});
    }
    // The callback records the name, so pressedNames_ lists activations in order, not mere
    // touches.
    ImageMenuItem* makeItem(const std::string& name) {
        return ImageMenuItem::create(normal_, pressed_, disabled_,
                                     [this, name](MenuItem*) { pressedNames_.push_back(name); });
    }

    std::string normal_, pressed_, disabled_;
    std::vector<std::string> pressedNames_;
};

TEST_F(MenuTest, ItemActsOnlyWhenReleasedOnItAndShowsItsPressedImageMeanwhile) {
    ImageMenuItem* item = makeItem("play");
    Menu* menu = Menu::create({item});
    // The item is centred on the menu's position and covers x 590 to 690 and y 205 to 245, so
    // (900, 225) is well off it.
    menu->setPosition(640, 225);
    scene_->addChild(menu);
    Vec2 on(640, 225);
    Vec2 off(900, 225);

    app_.touchBegan(on);
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage());
    app_.touchMoved(off);
    // The normal image returns as soon as the finger leaves, while the touch is still held.
    EXPECT_EQ(item->getShownImage(), item->getNormalImage());
    app_.touchEnded(off);
    EXPECT_TRUE(pressedNames_.empty());

    app_.touchBegan(on);
    app_.touchMoved(off);
    app_.touchMoved(on);  // back onto the item
    EXPECT_TRUE(item->isSelected());
    app_.touchEnded(on);
    // Leaving and coming back activates the item once, on release.
    EXPECT_EQ(pressedNames_, (std::vector<std::string>{"play"}));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getShownImage(), item->getNormalImage());
}

TEST_F(MenuTest, DisabledItemsAndMenusAreInertAndLetTheTouchThrough) {
    ImageMenuItem* item = makeItem("bury");
    item->setEnabled(false);
    EXPECT_EQ(item->getShownImage(), item->getDisabledImage());
    Menu* menu = Menu::create({item});
    menu->setPosition(640, 225);
    // Lies below the menu and claims what reaches it, so the log shows whether the menu let a
    // touch through.
    addProbe("table", true, false, -1);
    scene_->addChild(menu);
    app_.tap(Vec2(640, 225));
    EXPECT_TRUE(pressedNames_.empty());
    EXPECT_EQ(log_, (std::vector<std::string>{"table began", "table ended"}));

    item->setEnabled(true);
    menu->setEnabled(false);
    app_.tap(Vec2(640, 225));
    EXPECT_TRUE(pressedNames_.empty());
    menu->setEnabled(true);
    // The tap on the disabled menu may have reached the table; clearing the log leaves only the
    // last tap to judge.
    log_.clear();
    app_.tap(Vec2(640, 225));
    EXPECT_EQ(pressedNames_, (std::vector<std::string>{"bury"}));
    EXPECT_TRUE(log_.empty());  // the menu swallowed it
}

TEST_F(MenuTest, TransparentMenuStillTakesTouches) {
    Menu* menu = Menu::create({makeItem("play")});
    menu->setPosition(640, 225);
    // Zero opacity is not the same as setVisible(false), which does stop touches.
    menu->setOpacity(0);
    scene_->addChild(menu);
    app_.tap(Vec2(640, 225));
    EXPECT_EQ(pressedNames_, (std::vector<std::string>{"play"}));
}

TEST_F(MenuTest, HorizontalAlignmentWithPaddingCentresTheRow) {
    ImageMenuItem* reset = makeItem("reset");
    ImageMenuItem* play = makeItem("play");
    Menu* menu = Menu::create({reset, play});
    menu->alignItemsHorizontallyWithPadding(70);
    menu->setPosition(640, 225);
    scene_->addChild(menu);
    // The row is 100 + 70 + 100 = 270 wide and runs from -135 to 135, which puts the item centres
    // at -85 and 85.
    EXPECT_FLOAT_EQ(reset->getPositionX(), -85);
    EXPECT_FLOAT_EQ(play->getPositionX(), 85);
    app_.tap(Vec2(640 - 85, 225));
    app_.tap(Vec2(640, 225));  // the gap
    // 49 across and 19 up from the centre, just inside the half sizes of 50 and 20.
    app_.tap(Vec2(640 + 85 + 49, 225 + 19));
    EXPECT_EQ(pressedNames_, (std::vector<std::string>{"reset", "play"}));
}

TEST_F(MenuTest, ScaledItemsTakeTouchesOverTheirScaledArea) {
    ImageMenuItem* quit = makeItem("quit");
    quit->setScale(1.5f);
    Menu* menu = Menu::create({quit});
    menu->setPosition(1170, 690);
    scene_->addChild(menu);
    app_.tap(Vec2(1170 + 70, 690));  // outside the unscaled 100 x 40, inside 150 x 60
    EXPECT_EQ(pressedNames_, (std::vector<std::string>{"quit"}));
}

TEST_F(MenuTest, ToggleMovesToItsNextItemThenCallsBack) {
    ImageMenuItem* on = makeItem("on");
    ImageMenuItem* off = makeItem("off");
    std::vector<std::size_t> seen;
    ToggleMenuItem* toggle = ToggleMenuItem::create(
        [&](MenuItem* sender) { seen.push_back(static_cast<ToggleMenuItem*>(sender)->getSelectedIndex()); },
        {on, off});
    Menu* menu = Menu::create({toggle});
    menu->setPosition(105, 125);
    scene_->addChild(menu);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    // Swaps the visible item without calling back: `seen` holds only the two taps.
    toggle->setSelectedIndex(1);
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());
    app_.tap(Vec2(105, 125));
    app_.tap(Vec2(105, 125));
    // The first tap goes from index 1 round to 0, the second to 1. The callback already sees the
    // new index.
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(pressedNames_.empty());  // sub-items do not act themselves
}

TEST_F(MenuTest, TextItemsTakeTheGlobalSizeAtCreation) {
    // The default is shared by the whole class and read when an item is created, so changing it
    // later leaves `first` at 35.
    TextMenuItem::setDefaultFontSize(35);
    TextMenuItem* first = TextMenuItem::create("知道了", nullptr);
    TextMenuItem::setDefaultFontSize(20);
    TextMenuItem* second = TextMenuItem::create("知道了", nullptr);
    EXPECT_EQ(first->getLabel()->getFontSize(), 35);
    EXPECT_EQ(second->getLabel()->getFontSize(), 20);
    EXPECT_GT(first->getContentSize().height, second->getContentSize().height);
    first->setColor(Color3B{0, 60, 255});
    EXPECT_EQ(first->getLabel()->getColor(), (Color3B{0, 60, 255}));
    first->setEnabled(false);
    // Any colour but the one set will do; the test does not fix which one a disabled item shows.
    EXPECT_NE(first->getLabel()->getColor(), (Color3B{0, 60, 255}));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    Menu* menu = nullptr;
    // Captures `menu` by reference because it is still null here; it is assigned on the next line,
    // before any tap can run the callback.
    MenuItem* item = ImageMenuItem::create(normal_, pressed_, [&](MenuItem*) { menu->removeFromParent(); });
    menu = Menu::create({item});
    menu->setPosition(640, 360);
    scene_->addChild(menu);
    // The menu is removed while it is still handling this very touch, so the touch handling must
    // not rely on the menu staying in the scene.
    app_.tap(Vec2(640, 360));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // Nothing is left to hit. No expectation follows: the tap only has to get through without a
    // crash.
    app_.tap(Vec2(640, 360));
}

}  // namespace
