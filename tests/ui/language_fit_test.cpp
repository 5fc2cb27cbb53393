// SPDX-License-Identifier: MIT
// The table's words in both languages at the usual and the lowest screen: the call panel while the
// cards come in, the error sign with each reason a play is refused for, the result with its breakdown
// (a deal won and lost, a match won and lost); every text within its element, clear of the images of
// its element and, in English, without a Chinese character. And the info bar's own words are never
// under a trump tile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "TableFixture.h"
#include "common/TextFit.h"
#include "engine/FileUtils.h"
#include "engine/Texture.h"
#include "host/Language.h"
#include "ui/widgets/BaseInfoSprite.h"

namespace {

using tabletest::ScreenSize;
using tabletest::TableTest;

GameOverMsg fitResultOf(bool taken, PlayerName declarer, PlayerName next, int nextLevel) {
    GameOverMsg over;
    over.bottomTaken = taken;
    over.mainName = declarer;
    over.nextMainName = next;
    over.nextMainPoint = nextLevel;
    over.upLevel = 2;
    over.bottomTimes = taken ? 4 : 0;
    over.bottomScore = taken ? 60 : 0;
    over.score = taken ? 130 : 40;
    over.pressCards = CardIds(parseCards("5H 10H KS 3D 4D 6C 7C SJ"));
    return over;
}

class TableWords : public TableTest, public testing::WithParamInterface<std::tuple<Language, int>> {
  protected:
    void SetUp() override {
        setLanguageNow(language());
        openApp(ScreenSize{1280, std::get<1>(GetParam())});
        tabletest::storeLevels(levels_, 7, PlayerNameNone);
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
    }
    void TearDown() override {
        TableTest::TearDown();
        setLanguageNow(Language::Chinese);
    }
    Language language() const { return std::get<0>(GetParam()); }
    bool english() const { return language() == Language::English; }

    void settleTrump(int count) {
        CallMainKind call;
        call.callSuit = CardTypeHeart;
        call.callPoint = CardPoint7;
        call.caller = PlayerNameRight;
        call.count = count;
        post(CmdMsg(CmdType::CallMainOver, call));
        frames(1);
    }
    void checkScreen(const std::string& screen) {
        const engine::Size win = app_->getDirector()->getWinSize();
        EXPECT_GT(commontest::expectTextsFit(runningScene(), win, english(), screen), 0) << screen;
        const std::filesystem::path dir = SHENGJI_ARTIFACT_DIR;
        std::filesystem::create_directories(dir);
        const std::string file = std::string(english() ? "english-" : "chinese-") + screen + "-" +
                                 std::to_string(static_cast<int>(win.height)) + ".png";
        EXPECT_TRUE(app_->savePng((dir / file).string()));
    }

    GameLayer* layer_ = nullptr;
};

TEST_P(TableWords, TheCallPanelWhileTheCardsComeIn) {
    dealToHand(parseCards("7H 7H 7S BJ BJ 3D"));
    GamePlayerCallMainStruct options;
    for (CallMainType t : {CallMainTypeSpade, CallMainTypeHeart, CallMainTypeNoMain}) options[t] = true;
    post(CmdMsg(CmdType::CallMainShow, GamePlayerCallMainStruct(options)));
    frames(1);
    ASSERT_NE(layer_->getCallMainPanel(), nullptr);
    checkScreen("calls");
}

// Each reason, with the lead that gives it its words (a trump lead reads "trumps"), and a failed dump.
TEST_P(TableWords, TheErrorSignWithEachReason) {
    struct Refusal {
        int code;
        PlayRejectReason reason;
        const char* lead;
    };
    const Refusal refusals[] = {
        {0, PlayRejectReason::WrongCardCount, ""},
        {0, PlayRejectReason::TwoGroups, ""},
        {0, PlayRejectReason::MustFollowSuit, "KC"},
        {0, PlayRejectReason::MustFollowSuit, "KH"},
        {0, PlayRejectReason::MustPlayPair, "QD QD"},
        {0, PlayRejectReason::MustPlayTractor, "QD QD KD KD"},
        {0, PlayRejectReason::DumpShape, "AD KD"},
        {0, PlayRejectReason::NotInHand, ""},
        {1, PlayRejectReason::None, ""},
    };
    dealToHand(parseCards("AS KS QS JS 10S 9H 8H"));
    settleTrump(1);
    int n = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(n);
        setStatus(GameStatusHumanPlay);
        if (*r.lead != '\0') {
            postCards(CmdType::Seat3PlayCards, parseCards(r.lead));
            frames(1);
        }
        post(CmdMsg::none(CmdType::PlayerTurn));
        frames(1);
        post(CmdMsg(CmdType::PlayError, PlayErrorMsg{r.code, r.reason}));
        frames(1);
        engine::Node* sign = engine::findNodeByName(layer_, "errorImage");
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(engine::findNodeByName(sign, "errorReason") != nullptr, r.code == 0);
        checkScreen("refusal-" + std::to_string(n++));
        // The sign goes after its time; the next refusal brings its own.
        frames(120);
    }
}

TEST_P(TableWords, TheResultWithItsBreakdown) {
    struct Result {
        const char* name;
        GameOverMsg over;
    };
    settleTrump(2);
    const Result results[] = {
        {"result-kept", fitResultOf(false, PlayerNameHuman, PlayerNameOpposite, 9)},
        {"result-taken", fitResultOf(true, PlayerNameOpposite, PlayerNameLeft, 10)},
        {"result-match-won", fitResultOf(false, PlayerNameHuman, PlayerNameOpposite, kLevelPastAce)},
        {"result-match-lost", fitResultOf(true, PlayerNameHuman, PlayerNameLeft, kLevelPastAce)},
    };
    for (const Result& r : results) {
        SCOPED_TRACE(r.name);
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
        settleTrump(2);
        setStatus(GameStatusOver);
        post(CmdMsg(CmdType::GameOver, GameOverMsg(r.over)));
        frames(1);
        checkScreen(r.name);
        // The match's last word comes after the panel.
        frames(240);
        checkScreen(std::string(r.name) + "-later");
    }
}

// The bar's own words (its captions are drawn in the image) are never under a trump tile: no light
// pixel of the bar's image lies where a tile is drawn.
TEST_P(TableWords, NoCaptionOfTheInfoBarUnderATrumpTile) {
    for (int count : {1, 2}) {
        settleTrump(count);
        BaseInfoSprite* bar = layer_->getInfoBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->getTrumpIconCount(), count);
        const engine::Image& image = bar->getTexture()->getImage();
        int light = 0;
        for (engine::Node* child : bar->getChildren()) {
            auto* tile = dynamic_cast<engine::Sprite*>(child);
            if (tile == nullptr || tile == bar->getScoreSprite()) continue;
            const engine::Rect box = tile->getBoundingBox();  // the bar's own space, from its bottom
            for (int x = static_cast<int>(box.getMinX()) + 1; x < static_cast<int>(box.getMaxX()) - 1; ++x) {
                for (int y = static_cast<int>(box.getMinY()) + 1; y < static_cast<int>(box.getMaxY()) - 1;
                     ++y) {
                    const engine::Color4B c = image.getPixel(x, image.height - 1 - y);
                    if (c.a > 128 && c.r > 150 && c.g > 150 && c.b > 150) ++light;
                }
            }
        }
        EXPECT_EQ(light, 0) << count << " tile(s): caption pixels under the tiles";
    }
}

INSTANTIATE_TEST_SUITE_P(TwoLanguages, TableWords,
                         testing::Combine(testing::Values(Language::Chinese, Language::English),
                                          testing::Values(720, 576)),
                         [](const testing::TestParamInfo<std::tuple<Language, int>>& info) {
                             return std::string(std::get<0>(info.param) == Language::English ? "English"
                                                                                             : "Chinese") +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
