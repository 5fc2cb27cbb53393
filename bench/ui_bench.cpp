// SPDX-License-Identifier: MIT
// The table's frame and a touch-move over the hand, headless with the software renderer.
//
//   ./build/bench/ui-bench
//
// Targets: one frame of the table with the 33 cards of a human declarer's hand (drawn in software)
// within 2 ms, one frame of the table with the deal's result and its breakdown of the points within
// 2 ms, and one touch-move (the hit test and the marks) within 50 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Headless.h"
#include "engine/Query.h"
#include "host/AppSettings.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "ui/cards/CardPosManager.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"
#include "ui/table/GameScene.h"

namespace {

// A table whose game is held after its start, with a 33-card hand laid out on it.
class BenchTable {
  public:
    explicit BenchTable(bool renderEveryFrame) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ui-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        settings_ = std::make_unique<engine::SettingsStore>(dir_ + "/settings.txt");
        setAppSettings(settings_.get());
        SoundManager::destroyInstance();

        engine::HeadlessConfig config;
        config.assetPaths = {SHENGJI_ASSET_DIR};
        config.renderEveryFrame = renderEveryFrame;
        app_ = std::make_unique<engine::HeadlessApp>(config);

        TableOptions options;
        options.stepped = true;
        options.ticksPerFrame = 0;
        options.store = &levels_;
        GameLayer::setNextTableOptions(options);
        GameScene* scene = GameScene::create(false);
        app_->getDirector()->runWithScene(scene);
        app_->step();
        layer_ = scene->getGameLayer();
        for (int i = 0; i < 33; ++i) layer_->setCardSpritePos(static_cast<CardId>(i * 3));
        layer_->getCardPlay().getGameManager().setGameStatus(GameStatusHumanPlay);
        app_->step();
    }
    ~BenchTable() {
        app_.reset();
        GameLayer::resetNextTableOptions();
        SoundManager::destroyInstance();
        setAppSettings(nullptr);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    engine::HeadlessApp& app() { return *app_; }
    GameLayer& layer() { return *layer_; }

  private:
    std::string dir_;
    std::unique_ptr<engine::SettingsStore> settings_;
    MemoryKeyValueStore levels_;
    std::unique_ptr<engine::HeadlessApp> app_;
    GameLayer* layer_ = nullptr;
};

void BM_TableFrame33Cards(benchmark::State& state) {
    BenchTable table(true);
    for (auto _ : state) table.app().step();
    state.counters["cards"] = static_cast<double>(table.layer().getHandSprites().size());
}
BENCHMARK(BM_TableFrame33Cards)->Unit(benchmark::kMillisecond);

// The deal's result over the table: the panel, the bottom, the three lines and the breakdown's column
// (the bottom taken with a pair lead), drawn every frame.
void BM_TableFrameResultBreakdown(benchmark::State& state) {
    BenchTable table(true);
    GameLayer& layer = table.layer();
    layer.getCardPlay().getGameManager().setGameStatus(GameStatusOver);
    GameOverMsg over;
    over.bottomTaken = true;
    over.mainName = PlayerNameRight;
    over.bottomTimes = 4;
    over.bottomScore = 60;
    over.score = 130;
    over.upLevel = 1;
    over.nextMainName = PlayerNameOpposite;
    over.nextMainPoint = 6;
    CardList bottom;
    for (int i = 0; i < 8; ++i) bottom.push_back(cardOfId(static_cast<CardId>(100 + i)));
    over.pressCards = CardIds(bottom);
    layer.getCardPlay().getThreadCmdManager().pushCmdToUI(CmdMsg(CmdType::GameOver, std::move(over)));
    table.app().step();
    for (auto _ : state) table.app().step();
    state.counters["breakdown"] = engine::findNodeByName(&layer, "resultBreakdown") != nullptr ? 1 : 0;
}
BENCHMARK(BM_TableFrameResultBreakdown)->Unit(benchmark::kMillisecond);

// One move of a finger dragging along the hand, through the input dispatch: the hit test from the right
// and the marks. The finger sweeps right and back so the marks keep changing.
void BM_TouchMoveOverHand(benchmark::State& state) {
    BenchTable table(false);
    const int n = static_cast<int>(table.layer().getHandSprites().size());
    const float start = CardPosManager::getCardStartPos(n);
    const float interval = CardPosManager::getCardInterval(n);
    table.app().touchBegan({start + 5, 60});
    int i = 0;
    int step = 1;
    for (auto _ : state) {
        i += step;
        if (i == n - 1 || i == 0) step = -step;
        table.app().touchMoved({start + interval * static_cast<float>(i) + 5, 60});
    }
    table.app().touchCancelled();
}
BENCHMARK(BM_TouchMoveOverHand)->Unit(benchmark::kMicrosecond);

}  // namespace
