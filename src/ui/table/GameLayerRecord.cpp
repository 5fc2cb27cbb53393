// SPDX-License-Identifier: MIT
// The deal's record on the table: every decision of the person's written as it is taken, a deal rebuilt
// from its record (continuing after the game was closed, or after a take-back), and the take-back itself.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "flow/record/DealRandom.h"
#include "flow/record/DealRecorder.h"
#include "flow/record/DealReplay.h"
#include "host/AppSettings.h"
#include "host/DealRecordFile.h"
#include "host/WordCache.h"
#include "rules/KeyValueStore.h"
#include "rules/Player.h"
#include "ui/table/GameLayer.h"
#include "ui/table/GameScene.h"

namespace {

// A button of the aids' look with a word of the word table on it.
engine::MenuItem* wordButton(const char* key, engine::MenuItem::Callback callback) {
    engine::MenuItem* item =
        engine::ImageMenuItem::create("images/aid_button.png", "images/aid_button1.png", std::move(callback));
    engine::Label* label =
        engine::Label::createWithSystemFont(WordCache::getInstance()->getChineseWord(key), "Arial", 22);
    if (item != nullptr && label != nullptr) {
        label->setName("word");
        label->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        item->addChild(label, 1);
    }
    return item;
}

std::optional<GameLayer::DealRecording>& recording() {
    static std::optional<GameLayer::DealRecording> value;
    return value;
}

using Restore = GameLayer::RestoreRequest;

std::optional<Restore>& nextRestore() {
    static std::optional<Restore> value;
    return value;
}

// The levels and declarer a replayed deal began with: its table reads them from here, not from the
// stored settings (which have moved on since), and what the deal would write back is dropped.
DealStartStore& replayStore() {
    static DealStartStore store(2, 2, 4);
    return store;
}

}  // namespace

void GameLayer::setDealRecording(std::optional<DealRecording> value) { recording() = std::move(value); }

const std::optional<GameLayer::DealRecording>& GameLayer::getDealRecording() { return recording(); }

void GameLayer::setNextRestore(DealJournal journal, bool toPersonTurn) {
    nextRestore() = Restore{std::move(journal), toPersonTurn};
}

bool GameLayer::hasNextRestore() { return nextRestore().has_value(); }

bool GameLayer::takeRestoreRequest() {
    restoreRequest_ = std::move(nextRestore());
    nextRestore().reset();
    return restoreRequest_.has_value();
}

void GameLayer::setNextReplay(DealJournal journal, int trick, int tricks) {
    replayStore().set(journal.header.playerPoint, journal.header.aiPoint, journal.header.mainPlayer);
    nextRestore() = Restore{std::move(journal), false, std::max(0, trick), tricks};
}

KeyValueStore* GameLayer::nextReplayStore() {
    return nextRestore() && nextRestore()->replayTrick >= 0 ? &replayStore() : nullptr;
}

int GameLayer::countTricks(const DealJournal& journal) {
    DealStartStore start(journal.header.playerPoint, journal.header.aiPoint, journal.header.mainPlayer);
    RulesScope scope(Player::getGameManager());
    CardPlay game(&start);
    game.setComputerLevel(journal.header.level);
    DealRandom random(journal.header.seed);
    int plays = 0;
    const DealReplay::Outcome outcome = DealReplay::rebuild(
        game, random, journal, journal.decisions.size(), DealReplay::Stop::AfterLast,
        [&plays](const CmdMsg& msg) { plays += TableModel::seatOfPlay(msg.type) >= 0 ? 1 : 0; });
    game.endDeal();
    if (!outcome.ok) return 0;
    // The computer seats' plays after the person's last decision come too, up to the deal's end.
    return (plays + 3) / 4;
}

std::optional<DealJournal> GameLayer::getRecord() const {
    if (replayJournal_) return replayJournal_;
    if (!recorder_) return std::nullopt;
    return recorder_->journal();
}

void GameLayer::markAutomaticPlay() {
    if (recorder_) recorder_->markAutomatic();
}

bool GameLayer::startRecorded() {
    std::optional<Restore> restore = std::move(restoreRequest_);
    restoreRequest_.reset();
    if (!recording() && !restore) return false;
    recordPath_ = recording() ? recording()->path : std::string();
    recordWriter_ = std::make_unique<dealfile::Writer>();
    auto sink = [this](const std::string& line) {
        if (recordWriter_->isOpen()) recordWriter_->line(line);
    };
    // A deal that goes on on its own thread is begun here under a scope: this thread's seats read
    // whatever they read before once it is done. A stepped deal goes on on this thread.
    std::optional<RulesScope> scope;
    if (!options_.stepped) scope.emplace(Player::getGameManager());
    if (restore && restore->replayTrick >= 0) {
        // Read-only: the deal is rebuilt to the trick and held there; nothing is recorded.
        const DealJournal& journal = restore->journal;
        replayTrick_ = restore->replayTrick;
        replayJournal_ = journal;
        replayTricks_ = restore->replayTricks;
        options_.stepped = true;
        options_.ticksPerFrame = 0;
        cardPlay.setComputerLevel(journal.header.level);
        dealRandom_ = std::make_unique<DealRandom>(journal.header.seed);
        restoring_ = true;
        int plays = 0;
        const int wanted = replayTrick_ * 4;
        DealReplay::rebuild(
            cardPlay, *dealRandom_, journal, journal.decisions.size(), DealReplay::Stop::AfterLast,
            [this, &plays](const CmdMsg& msg) {
                plays += TableModel::seatOfPlay(msg.type) >= 0 ? 1 : 0;
                restoreMessage(msg);
            },
            [this, &plays, wanted] { return wanted == 0 ? model_.buryOver() : plays >= wanted; });
        restoring_ = false;
        restored_ = true;
        // The points as the game holds them, which the table would have asked for.
        cardPlay.getThreadCmdManager().pushCmdToUI(
            CmdMsg::number(CmdType::Score, cardPlay.getGameManager().getScoreShared()->load()));
        buildReplayControls();
        return true;
    }
    if (restore) {
        const auto began = std::chrono::steady_clock::now();
        const DealJournal& journal = restore->journal;
        cardPlay.setComputerLevel(journal.header.level);
        dealRandom_ = std::make_unique<DealRandom>(journal.header.seed);
        restoring_ = true;
        const DealReplay::Outcome outcome = DealReplay::rebuild(
            cardPlay, *dealRandom_, journal, journal.decisions.size(),
            restore->toPersonTurn ? DealReplay::Stop::PersonToPlay : DealReplay::Stop::AfterLast,
            [this](const CmdMsg& msg) { restoreMessage(msg); });
        restoring_ = false;
        if (!outcome.ok) {
            // Checked on the start screen already; should it fail here all the same, the record is kept
            // aside and a new table deals a new deal.
            if (!recordPath_.empty()) dealfile::setAside(recordPath_, "cannot be rebuilt: " + outcome.error);
            scheduleOnce(
                [](float) {
                    if (GameScene* fresh = GameScene::create(false))
                        engine::Director::getInstance()->replaceScene(fresh);
                },
                0.0f, "freshDeal");
            return true;
        }
        restored_ = true;
        if (!recordPath_.empty()) recordWriter_->open(recordPath_, true);
        recorder_ = std::make_unique<DealRecorder>(journal, sink);
        cardPlay.setTakeBack(journal.takeBack);
        // The points were asked for while the deal was rebuilt; the answers were not kept.
        send(CmdMsg::none(CmdType::ScoreRequest));
        restoreMillis_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    } else {
        dealRandom_ = std::make_unique<DealRandom>(DealRandom::freshSeed());
        dealRandom_->attach();
        cardPlay.beginDeal();
        DealRandom::detach();
        const GameManager& rules = cardPlay.getGameManager();
        DealJournal::Header header;
        header.version = recording()->version;
        header.seed = dealRandom_->seed();
        header.playerPoint = rules.getPlayerPoint();
        header.aiPoint = rules.getAiPoint();
        header.mainPlayer = static_cast<int>(rules.getMainName());
        header.level = cardPlay.getComputerLevel();
        recordWriter_->open(recordPath_, false);
        recorder_ = std::make_unique<DealRecorder>(header, sink);
    }
    cardPlay.setTickHook(DealReplay::liveTickHook(*dealRandom_));
    cardPlay.setDecisionHook(recorder_->hook());
    if (options_.stepped) {
        cardPlay.setTickInterval(std::chrono::milliseconds(0));
    } else {
        cardPlay.setTickInterval(options_.tick);
        cardPlay.continueOnGameThread();
    }
    updateTakeBack();
    return true;
}

void GameLayer::restoreMessage(const CmdMsg& msg) {
    if (isCmdToUI(msg.type)) {
        handleMessage(msg);
        return;
    }
    if (msg.type == CmdType::PlayerPressCards) {
        // The person's bury, as the bury button would have taken it.
        if (const CardIds* ids = msg.get<CardIds>()) {
            hand_.raiseExactly(ids->cards());
            hand_.removeRaised();
            model_.noteBuried(*ids);
            controls_.endBury();
        }
    }
}

void GameLayer::finishRecord() {
    if (recorder_) recorder_->finish();
    if (recordWriter_) recordWriter_->close();
}

void GameLayer::discardRecord() {
    if (recordWriter_) recordWriter_->close();
    // The deal's decisions may still come: they are no longer kept.
    if (recorder_) recorder_.reset();
    if (!recordPath_.empty()) dealfile::remove(recordPath_);
}

bool GameLayer::canTakeBack() const {
    if (!recorder_ || leaving_ || exitPosted_ || restoring_) return false;
    const GameStatus status = getGameStatus();
    if (status != GameStatusHumanPlay || !model_.humanTurn()) return false;
    const DealJournal journal = recorder_->journal();
    for (const DealJournal::Decision& d : journal.decisions) {
        if (d.type == CmdType::PlayerPlay || d.type == CmdType::PlayerPressCards) return true;
    }
    return false;
}

bool GameLayer::takeBack() {
    if (!canTakeBack()) return false;
    DealJournal journal = recorder_->journal();
    // Back to before the person's last play, or the bury when no play is left.
    int cut = journal.lastPlayIndex();
    if (cut < 0) {
        for (int i = static_cast<int>(journal.decisions.size()) - 1; i >= 0; --i) {
            if (journal.decisions[static_cast<std::size_t>(i)].type == CmdType::PlayerPressCards) {
                cut = i;
                break;
            }
        }
    }
    if (cut < 0) return false;
    journal.decisions.resize(static_cast<std::size_t>(cut));
    journal.takeBack = true;
    journal.finished = false;
    if (!recordPath_.empty() && !dealfile::rewrite(recordPath_, journal.text())) {
        std::fprintf(stderr, "deal record: %s cannot be rewritten; nothing is taken back\n",
                     recordPath_.c_str());
        return false;
    }
    GameScene* table = nullptr;
    {
        // The game stops here; the new table rebuilds the deal without the play.
        cardPlay.requestStop();
        cardPlay.joinGameThread();
        recordWriter_->close();
        setNextRestore(journal, true);
        table = GameScene::create(false);
    }
    if (table == nullptr) return false;
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(table);
    return true;
}

void GameLayer::buildRecordControls() {
    // A row on the left, between the left seat and the person's portraits, clear of the cards played
    // and of the buttons on the right: 悔牌 and 本局回顾.
    takeBackItem_ = wordButton("450", [this](engine::MenuItem*) { takeBack(); });
    engine::MenuItem* review = wordButton("451", [this](engine::MenuItem*) { openReview(); });
    if (takeBackItem_ == nullptr || review == nullptr) return;
    takeBackItem_->setName("takeBackItem");
    review->setName("reviewItem");
    engine::Menu* menu = engine::Menu::create({takeBackItem_, review});
    menu->setName("recordMenu");
    menu->alignItemsHorizontallyWithPadding(14);
    const float width = takeBackItem_->getContentSize().width * 2 + 14;
    menu->setPosition(layout_.safeLeft + 118 + width / 2, 295);
    addChild(menu, 2);
    takeBackItem_->setEnabled(false);
    model_.subscribe([this](const CmdMsg& msg) {
        noteReview(msg);
        updateTakeBack();
    });

    engine::KeyListener* keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
        if (getLeaveDialog() != nullptr) return;
        if (replayTrick_ >= 0) return;
        if (code == engine::KeyCode::U || code == engine::KeyCode::Undo) takeBack();
        if (code == engine::KeyCode::L) openReview();
    };
    engine::Director::getInstance()->getEventDispatcher()->addKeyListener(keys, this);
}

void GameLayer::buildReplayControls() {
    if (takeBackItem_ != nullptr) takeBackItem_->setVisible(false);
    engine::MenuItem* previous = wordButton("468", [this](engine::MenuItem*) { stepReplay(-1); });
    engine::MenuItem* next = wordButton("469", [this](engine::MenuItem*) { stepReplay(1); });
    if (previous == nullptr || next == nullptr) return;
    previous->setName("replayPreviousItem");
    next->setName("replayNextItem");
    engine::Menu* menu = engine::Menu::create({previous, next});
    menu->setName("replayMenu");
    menu->alignItemsHorizontallyWithPadding(14);
    // Top right, below the tool buttons and clear of every seat's cards.
    menu->setPosition(layout_.win.width - 190, layout_.win.height - 120);
    addChild(menu, 3);
    std::string text = WordCache::getInstance()->getChineseWord("470") + "  " +
                       WordCache::getInstance()->getChineseWord("471");
    for (const int n : {replayTrick_, replayTricks_}) {
        const std::size_t at = text.find("%d");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    }
    if (engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 24)) {
        label->setName("replayLabel");
        label->setPosition(layout_.win.width - 190, layout_.win.height - 165);
        addChild(label, 3);
    }
    engine::KeyListener* keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Right) stepReplay(1);
        if (code == engine::KeyCode::Left) stepReplay(-1);
    };
    engine::Director::getInstance()->getEventDispatcher()->addKeyListener(keys, this);
}

void GameLayer::stepReplay(int by) {
    const int trick = replayTrick_ + by;
    if (replayTrick_ < 0 || leaving_ || trick < 0 || trick > replayTricks_) return;
    std::optional<DealJournal> journal = getRecord();
    if (!journal) return;
    setNextReplay(*journal, trick, replayTricks_);
    GameScene* table = GameScene::create(false);
    if (table == nullptr) return;
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(table);
}

void GameLayer::updateTakeBack() {
    if (takeBackItem_ != nullptr) takeBackItem_->setEnabled(canTakeBack());
}
