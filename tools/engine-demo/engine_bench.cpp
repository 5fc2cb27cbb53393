// SPDX-License-Identifier: MIT
// One frame (update and draw, software renderer) of a table-like scene: the table, 40 card sprites
// (a 25-card hand and three small played groups), 20 labels and a menu.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "DemoAssets.h"
#include "engine/Engine.h"
#include "engine/Headless.h"

namespace {

using namespace engine;

// The demo images, written once by main into a folder of this run's own.
std::string assetFolder;

// Builds the whole scene and steps it once in the constructor, so a benchmark loop times only
// later frames. assetFolder must be filled before one is made.
struct TableScene {
    explicit TableScene(bool moving) {
        HeadlessConfig config;
        config.assetPaths = {assetFolder};
        config.renderEveryFrame = true;
        // Comes before any node, since the sprites below name their images without a folder and
        // rely on the app's asset path.
        app = std::make_unique<HeadlessApp>(config);
        Scene* scene = Scene::create();
        Sprite* table = Sprite::create("table.png");
        table->setPosition(640, 360);
        scene->addChild(table);
        auto card = [](int i) {
            // The column repeats every four cards: card 6 takes column 2, which starts at x 206.
            Sprite* s = Sprite::create("sheet.png", Rect(static_cast<float>((i % 4) * demo::kCardWidth), 0,
                                                         demo::kCardWidth, demo::kCardHeight));
            // With the anchor in the corner, a position means the card's lower left. Scaled by
            // 1.32 a card is about 136 wide.
            s->setAnchorPoint(Vec2(0, 0));
            s->setScale(1.32f);
            return s;
        };
        for (int i = 0; i < 25; ++i) {
            Sprite* s = card(i);
            // The step is far less than a card's width, so the hand overlaps heavily; cards 0, 5,
            // 10, 15 and 20 stand 20 higher.
            s->setPosition(68 + static_cast<float>(i) * 47.67f, i % 5 == 0 ? 20.0f : 0.0f);
            Sprite* mark =
                Sprite::create("button_off.png");  // a small marker on every card, as the trump mark
            mark->setScale(0.25f);
            mark->setPosition(15, 15);
            s->addChild(mark);
            // The index as z-order puts each card above the one to its left.
            scene->addChild(s, i);
            hand.push_back(s);
        }
        for (int g = 0; g < 3; ++g) {
            Node* group = Node::create();
            // Four steps plus one full card: 4 * 45.33 + 136 = 317.32 before the group's own
            // scale.
            group->setContentSize(Size(4 * 45.33f + 136, 176));
            group->setScale(0.6f);
            group->setPosition(static_cast<float>(300 + g * 340), 420);
            for (int i = 0; i < 5; ++i) {
                Sprite* s = card(g + i);
                s->setPosition(static_cast<float>(i) * 45.33f, 0);
                group->addChild(s);
            }
            scene->addChild(group);
        }
        for (int i = 0; i < 20; ++i) {
            // Even labels show the word and odd ones a number from 5 to 95, in sizes 20, 25 and
            // 30. They fill two rows of ten.
            Label* label = Label::createWithSystemFont(i % 2 == 0 ? "下家" : std::to_string(i * 5), "Arial",
                                                       static_cast<float>(20 + i % 3 * 5));
            label->setPosition(static_cast<float>(60 + (i % 10) * 120),
                               static_cast<float>(600 + (i / 10) * 50));
            scene->addChild(label);
        }
        // Set before the menu is built, because the text item is created without a size of its
        // own.
        TextMenuItem::setDefaultFontSize(32);
        Menu* menu =
            Menu::create({ImageMenuItem::create("button.png", "button_down.png", "button_off.png", nullptr),
                          ImageMenuItem::create("button.png", "button_down.png", "button_off.png", nullptr),
                          TextMenuItem::create("禁赌公告", nullptr)});
        menu->alignItemsHorizontallyWithPadding(70);
        menu->setPosition(640, 225);
        scene->addChild(menu);
        if (moving) {
            Sprite* mover = card(2);
            mover->setPosition(100, 300);
            // Two seconds to the right and two back bring the card to its start, so the endless
            // repeat never drifts off. Its z-order of 100 keeps it above the hand.
            auto* slide = MoveBy::create(2, Vec2(1000, 0));
            mover->runAction(RepeatForever::create(Sequence::create({slide, slide->reverse()})));
            scene->addChild(mover, 100);
        }
        Director::getInstance()->runWithScene(scene);
        app->step();  // first frame: images resampled into the renderer's cache
    }
    std::unique_ptr<HeadlessApp> app;
    // Plain pointers for recolouring; the sprites belong to the scene, so these are of use only
    // while it exists.
    std::vector<Sprite*> hand;
};

void BM_TableFrame(benchmark::State& state) {
    TableScene table(false);
    // The scene is built outside the timed loop, and the fixed step of 1/60 s keeps the animation
    // independent of the machine's speed.
    for (auto _ : state) table.app->step(1.0f / 60);
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMillisecond);

// With a card sliding across and hand cards tinted grey and back (one change a frame), as while a
// finger drags over the hand.
void BM_TableFrameWithMotion(benchmark::State& state) {
    TableScene table(true);
    int frame = 0;
    for (auto _ : state) {
        // 25 is odd, so a card gets the other colour at each visit: card 0 turns grey in frame 0
        // and white in frame 25.
        table.hand[static_cast<std::size_t>(frame % 25)]->setColor(frame % 2 == 0 ? Color3B{200, 200, 200}
                                                                                  : Color3B::WHITE);
        ++frame;
        table.app->step(1.0f / 60);
    }
}
BENCHMARK(BM_TableFrameWithMotion)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    // Held until main returns, so the images are there for every benchmark and the folder also
    // goes on the early returns below.
    std::unique_ptr<demo::PrivateFolder> assets = demo::PrivateFolder::create("engine-bench", &error);
    if (assets == nullptr) {
        std::fprintf(stderr, "engine-bench: %s\n", error.c_str());
        return 1;
    }
    if (!demo::writeDemoAssets(assets->path())) {
        std::fprintf(stderr, "engine-bench: cannot write the demo images to %s\n", assets->path().c_str());
        return 1;
    }
    // Has to happen before the benchmarks run, as each TableScene reads it.
    assetFolder = assets->path();
    // Removes the library's own flags from argv; what is left over is then reported as unknown and
    // ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
