// SPDX-License-Identifier: MIT
// engine-demo: a scene with a sprite sheet, labels with Chinese text, a menu, rich text with links
// and a moving sprite, in a window or rendered headless to a PNG.
//
//   engine-demo                       open the window (Escape quits)
//   engine-demo --headless out.png    step 1.5 s of the scene and write its last frame
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "DemoAssets.h"
#include "engine/Engine.h"
#include "engine/Headless.h"
#include "engine/Window.h"

namespace {

using namespace engine;

Scene* buildScene(Label*& status) {
    Scene* scene = Scene::create();
    Size win = Director::getInstance()->getWinSize();

    Sprite* table = Sprite::create("table.png");
    table->setPosition(win.width / 2, win.height / 2);
    table->setScale(1, win.height / 720);
    scene->addChild(table, -1);

    Label* title = Label::createWithSystemFont("升级 · 引擎演示", "Arial", 56);
    title->setPosition(win.width / 2, win.height - 70);
    title->setColor(Color3B{255, 215, 0});
    scene->addChild(title);

    status = Label::createWithSystemFont("点一张牌，或者按下面的按钮", "Arial", 26);
    status->setPosition(win.width / 2, win.height - 135);
    scene->addChild(status);

    // Four cards from the sheet; a tap raises or lowers one.
    Layer* hand = Layer::create();
    scene->addChild(hand);
    const char* names[4] = {"方块", "梅花", "红桃", "黑桃"};
    for (int i = 0; i < 4; ++i) {
        Sprite* card = Sprite::create("sheet.png", Rect(static_cast<float>(i * demo::kCardWidth), 0,
                                                        demo::kCardWidth, demo::kCardHeight));
        card->setAnchorPoint(Vec2(0, 0));
        card->setScale(1.32f);
        card->setPosition(win.width / 2 - 290 + static_cast<float>(i) * 150, 150);
        card->setName(names[i]);
        hand->addChild(card, i);
    }
    TouchListener* cards = TouchListener::create();
    cards->onTouchBegan = [hand](Touch* touch, Event*) {
        const auto& sorted = hand->getSortedChildren();
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            if ((*it)->getBoundingBox().containsPoint(hand->convertTouchToNodeSpace(touch))) return true;
        }
        return false;
    };
    cards->onTouchEnded = [hand, &status](Touch* touch, Event*) {
        const auto& sorted = hand->getSortedChildren();
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            Node* card = *it;
            if (!card->getBoundingBox().containsPoint(hand->convertTouchToNodeSpace(touch))) continue;
            bool raised = card->getPositionY() > 150;
            card->runAction(MoveBy::create(0.15f, Vec2(0, raised ? -20.0f : 20.0f)));
            status->setString(std::string(raised ? "放下了 " : "选中了 ") + card->getName());
            return;
        }
    };
    Director::getInstance()->getEventDispatcher()->addTouchListener(cards, hand);

    // A card that keeps sliding to and fro.
    Sprite* mover =
        Sprite::create("sheet.png", Rect(2 * demo::kCardWidth, 0, demo::kCardWidth, demo::kCardHeight));
    mover->setScale(0.8f);
    mover->setPosition(160, win.height / 2 + 40);
    auto* slide = MoveBy::create(2.0f, Vec2(win.width - 320, 0));
    mover->runAction(RepeatForever::create(Sequence::create({slide, slide->reverse()})));
    scene->addChild(mover);

    // A menu: an image button with a caption, a text item and a toggle.
    Sprite* normal = Sprite::create("button.png");
    Sprite* pressed = Sprite::create("button_down.png");
    for (Sprite* face : {normal, pressed}) {
        Label* caption = Label::createWithSystemFont("开始", "Arial", 30);
        caption->setPosition(face->getContentSize().width / 2, face->getContentSize().height / 2);
        face->addChild(caption);
    }
    auto* start = SpriteMenuItem::create(normal, pressed, Sprite::create("button_off.png"),
                                         [&status](MenuItem*) { status->setString("按下了 开始"); });
    auto* score = ScaleBy::create(0.2f, 1.3f);
    TextMenuItem::setDefaultFontSize(32);
    auto* notice = TextMenuItem::create("禁赌公告", [&status, title, score](MenuItem*) {
        status->setString("禁赌公告：请理性游戏");
        title->runAction(Sequence::create({score->clone(), score->reverse()}));
    });
    notice->setColor(Color3B{120, 190, 255});
    auto* on = TextMenuItem::create("音乐：开", nullptr);
    auto* off = TextMenuItem::create("音乐：关", nullptr);
    auto* music = ToggleMenuItem::create(
        [&status](MenuItem* sender) {
            status->setString(static_cast<ToggleMenuItem*>(sender)->getSelectedIndex() == 0 ? "音乐开"
                                                                                            : "音乐关");
        },
        {on, off});
    Menu* menu = Menu::create({start, notice, music});
    menu->alignItemsHorizontallyWithPadding(60);
    menu->setPosition(win.width / 2, 90);
    scene->addChild(menu);

    RichText* links = RichText::create(
        "阅读 <a href=\"https://example.com/agreement\">《用户协议》</a> 和 <a "
        "href=\"https://example.com/privacy\">《隐私政策》</a>，<font "
        "color=\"#FFD700\">祝您游戏愉快！</font>",
        24);
    links->setAnchorsUnderlined(true);
    links->setFixedWidth(420);
    links->setPosition(links->getContentSize().width / 2 + 20,
                       win.height - links->getContentSize().height / 2 - 20);
    links->setLinkHandler([&status](const std::string& url) { status->setString("打开 " + url); });
    scene->addChild(links);

    Label* health = Label::createWithSystemFont("健康游戏忠告: 抵制不良游戏，拒绝盗版游戏。", "Arial", 20);
    health->setPosition(win.width / 2, 20);
    scene->addChild(health);

    // Escape (the back key) ends the demo.
    KeyListener* keys = KeyListener::create();
    keys->onKeyReleased = [](KeyCode code, Event*) {
        if (code == KeyCode::Escape || code == KeyCode::Backspace) Director::getInstance()->requestExit();
    };
    Director::getInstance()->getEventDispatcher()->addKeyListener(keys, scene);
    return scene;
}

int run(int argc, char** argv) {
    std::string png;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0 && i + 1 < argc) {
            png = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--headless out.png]\n", argv[0]);
            return 2;
        }
    }
    // The images go to a folder of this run's own, removed when the demo ends.
    std::string error;
    std::unique_ptr<demo::PrivateFolder> assets = demo::PrivateFolder::create("engine-demo", &error);
    if (assets == nullptr) {
        std::fprintf(stderr, "engine-demo: %s\n", error.c_str());
        return 1;
    }
    if (!demo::writeDemoAssets(assets->path())) {
        std::fprintf(stderr, "engine-demo: cannot write the demo images to %s\n", assets->path().c_str());
        return 1;
    }

    static Label* status = nullptr;
    if (!png.empty()) {
        HeadlessConfig config;
        config.assetPaths = {assets->path()};
        HeadlessApp app(config);
        Director::getInstance()->runWithScene(buildScene(status));
        app.advance(1.5f);
        app.tap(Vec2(640 - 290 + 150 + 60, 200));  // raise the second card
        app.advance(0.5f);
        if (!app.savePng(png)) return 1;  // the reason is on standard error
        if (std::printf("engine-demo: wrote %s\n", png.c_str()) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "engine-demo: wrote %s, but cannot say so on standard output\n",
                         png.c_str());
            return 1;
        }
        return 0;
    }

    WindowApp window;
    WindowConfig config;
    config.title = "升级 · engine demo";
    config.assetPaths = {assets->path()};
    if (!window.open(config)) return 1;
    Director::getInstance()->runWithScene(buildScene(status));
    std::printf("engine-demo: %s renderer; Escape quits\n",
                window.isAccelerated() ? "accelerated" : "software");
    return window.run();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine-demo: %s\n", e.what());
        return 1;
    }
}
