// SPDX-License-Identifier: MIT
// The call panel over real deals, stepped through the table: at every dealing step, every call and
// every tick of the countdown, each lit button, touched where it is drawn, is a call the game takes (the
// call shows at the person's seat), and a dark one sends nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "rules/GameManager.h"
#include "rules/Random.h"
#include "ui/call/CallMainSprite.h"
#include "ui/widgets/ClockSprite.h"

namespace {

using tabletest::TableTest;

// One seeded deal, with the levels and declarer it is played at.
struct TouchDealCase {
    unsigned seed;
    int level;
    int declarer;
};

// What is in force when the buttons are checked, as the call rules tell the cases apart.
std::string touchSituation(GameManager& game) {
    CallMainKind call;
    if (!game.getCallMainKind(&call)) return "no call";
    if (call.callSuit == CardTypeJoker) return "no-trump";
    if (call.count >= 2) return "a pair";
    return call.caller == PlayerNameHuman ? "own single" : "another's single";
}

// The buttons lit, as letters (spades, hearts, clubs, diamonds, no-trump; "-" for dark).
std::string litLetters(CallMainSprite* panel) {
    const char letters[] = "SHCDN";
    std::string out;
    for (int i = 0; i < kCallMainButtonCount; ++i)
        out += panel->isCallMainEnabled(static_cast<CallMainType>(i)) ? letters[i] : '-';
    return out;
}

class CallTouchDealTest : public TableTest {
  protected:
    // The frame's time step: long enough that a countdown second is a few frames.
    static constexpr float kFrameSeconds = 0.1f;

    GameLayer* openDeal(const TouchDealCase& c) {
        openApp({});
        Random::reset();
        Random::setFixedClock(1700000000);
        Random::srand(c.seed);
        tabletest::storeLevels(levels_, c.level, c.declarer);
        return openSteppedTable();
    }

    static std::string clockText(GameLayer* layer) {
        auto* clock = dynamic_cast<ClockSprite*>(engine::findNodeByName(layer, "clockSprite"));
        return clock != nullptr && clock->getNumLabel() != nullptr ? clock->getNumLabel()->getString() : "";
    }

    // Steps the deal until trump settles. At every checkpoint (the table has taken in all the game sent,
    // the game has taken in all the table sent, and since the last checkpoint a message came or the
    // countdown moved) `visit` sees the checkpoint's
    // number; false from it stops the run. False when trump did not settle.
    bool runCalling(GameLayer* layer, const std::function<bool(int)>& visit) {
        std::int64_t handled = -1;
        std::string clock;
        int checkpoint = 0;
        for (int frame = 0; frame < 4000; ++frame) {
            app_->step(kFrameSeconds);
            if (layer->isTrumpSettled()) return true;
            // Not while the table's end of calling waits for the game: a touch then comes too late.
            if (queuedForTable() > 0 || layer->getCallMainPanel() == nullptr ||
                layer->getCardPlay().getThreadCmdManager().cmdSizeUIToBack() > 0)
                continue;
            if (layer->getHandledMessages() == handled && clockText(layer) == clock) continue;
            handled = layer->getHandledMessages();
            clock = clockText(layer);
            if (!visit(checkpoint++)) return false;
        }
        return layer->isTrumpSettled();
    }

    // Touches button `type` where it is drawn (the middle of its touch area, in design coordinates) and
    // returns what the table sent the game, taken off the queue so that the game never sees it.
    std::vector<CmdMsg> touchAndTake(CallMainType type) {
        const engine::Rect area = CallMainSprite::hitRect(type);
        app_->tap({area.getMidX(), area.getMidY()});
        return takeSentToGame();
    }

    // Every button at one checkpoint: lit exactly when the game takes its call, a touch on a lit one
    // sends its suit once, a touch on a dark one sends nothing. The lit buttons are noted.
    void checkButtons(GameLayer* layer, int checkpoint, std::vector<CallMainType>* lit) {
        CallMainSprite* panel = layer->getCallMainPanel();
        GamePlayer& person = layer->getCardPlay().getGamePlayer();
        SCOPED_TRACE("checkpoint " + std::to_string(checkpoint) + ", " +
                     touchSituation(layer->getCardPlay().getGameManager()) + ", lit " + litLetters(panel));
        for (int i = 0; i < kCallMainButtonCount; ++i) {
            const auto type = static_cast<CallMainType>(i);
            CallMainKind call;
            CallMainKindE kind = CallMainKindEFirst;
            const bool taken = person.getCallMainByCardType(
                static_cast<CardType>(CallMainSprite::suitOfButton(type)), &call, kind);
            const bool on = panel->isCallMainEnabled(type);
            EXPECT_EQ(on, taken) << "button " << i
                                 << (on ? " is lit but the game refuses it"
                                        : " is dark but the game would take it");
            const std::vector<CmdMsg> sent = touchAndTake(type);
            if (on) {
                ASSERT_EQ(sent.size(), 1u) << "button " << i;
                EXPECT_EQ(sent[0].type, CmdType::PlayerCallMain);
                EXPECT_EQ(sent[0].getNumber(), CallMainSprite::suitOfButton(type));
                lit->push_back(type);
            } else {
                EXPECT_TRUE(sent.empty()) << "dark button " << i << " sent something";
            }
        }
    }
};

// Deals chosen so that, between them, the call in force is each case the rules tell apart at some
// checkpoint, and a computer seat calls in the window after the deal over a call the person could
// still have overcalled before it.
const TouchDealCase kTouchDeals[] = {
    {14, 3, 4}, {33, 9, 3}, {41, 4, 1}, {96, 7, 1}, {45, 8, 0}, {10, 12, 0},
};

TEST_F(CallTouchDealTest, EveryLitButtonTakesAndEveryDarkOneDoesNothing) {
    std::map<std::string, int> situations;
    int touched = 0;
    bool pictured = false;
    for (const TouchDealCase& c : kTouchDeals) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        // The deal as it runs when the person never calls; the lit buttons at each checkpoint.
        std::vector<std::vector<CallMainType>> litAt;
        std::vector<std::string> stateAt;
        GameLayer* layer = openDeal(c);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(runCalling(layer, [&](int k) {
            std::vector<CallMainType> lit;
            checkButtons(layer, k, &lit);
            litAt.push_back(lit);
            // A picture of the calling screen with lit buttons and another seat's call on the table.
            if (!pictured && !lit.empty() && layer->getCallCardsGroup() != nullptr) {
                const std::filesystem::path dir = SHENGJI_ARTIFACT_DIR;
                std::filesystem::create_directories(dir);
                EXPECT_TRUE(app_->savePng((dir / "call-lit-buttons-deal.png").string()));
                pictured = true;
            }
            stateAt.push_back(touchSituation(layer->getCardPlay().getGameManager()) + " " +
                              litLetters(layer->getCallMainPanel()));
            ++situations[touchSituation(layer->getCardPlay().getGameManager())];
            return !HasFatalFailure();
        }));

        // Each lit button is then touched for real, once for every change of what is lit or in force:
        // the same deal again up to that checkpoint, the touch, and the game's answer.
        for (std::size_t k = 0; k < litAt.size(); ++k) {
            if (k > 0 && stateAt[k] == stateAt[k - 1]) continue;
            for (CallMainType type : litAt[k]) {
                SCOPED_TRACE("touch at checkpoint " + std::to_string(k) + " (" + stateAt[k] + ") button " +
                             std::to_string(type));
                GameLayer* again = openDeal(c);
                ASSERT_NE(again, nullptr);
                int callsBefore = -1;
                bool answered = false;
                const bool settled = runCalling(again, [&](int at) {
                    std::vector<CallMainType> lit;
                    if (at < static_cast<int>(k)) return true;
                    if (at == static_cast<int>(k)) {
                        // The same deal reaches the same buttons.
                        EXPECT_EQ(touchSituation(again->getCardPlay().getGameManager()) + " " +
                                      litLetters(again->getCallMainPanel()),
                                  stateAt[k]);
                        callsBefore = again->getModel().callsShown();
                        const engine::Rect area = CallMainSprite::hitRect(type);
                        app_->tap({area.getMidX(), area.getMidY()});
                        return true;
                    }
                    if (!answered) {
                        // The game's answer: the person's call, shown at the person's seat.
                        answered = true;
                        EXPECT_EQ(again->getModel().callsShown(), callsBefore + 1)
                            << "the touch on a lit button did nothing";
                        const auto& shown = again->getModel().lastCall();
                        EXPECT_TRUE(shown.has_value() && shown->caller == PlayerNameHuman);
                        CardsSprite* group = again->getCallCardsGroup();
                        EXPECT_NE(group, nullptr);
                        if (group != nullptr) {
                            EXPECT_EQ(
                                group->getPosition(),
                                again->calledCardsPosition(PlayerNameHuman, group->getContentSize().width));
                        }
                    }
                    // After the touch the buttons still hold to the game at every checkpoint.
                    checkButtons(again, at, &lit);
                    ++situations[touchSituation(again->getCardPlay().getGameManager())];
                    return !HasFatalFailure();
                });
                EXPECT_TRUE(settled);
                EXPECT_TRUE(answered) << "no checkpoint came after the touch";
                ++touched;
            }
        }
    }
    for (const char* kind : {"no call", "own single", "another's single", "a pair", "no-trump"}) {
        EXPECT_GT(situations[kind], 0) << "no checkpoint with " << kind << " in force";
    }
    EXPECT_GT(touched, 5);
    EXPECT_TRUE(pictured);
    int checkpoints = 0;
    for (const auto& [kind, n] : situations) checkpoints += n;
    RecordProperty("checkpoints", checkpoints);
    RecordProperty("touched", touched);
}

}  // namespace
