// SPDX-License-Identifier: MIT
// The table's model of the deal: what each message of the game changes, and what it leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/table/TableModel.h"

namespace {

CardIds modelCards(std::initializer_list<int> ids) {
    CardIds out;
    for (int id : ids) out.push_back(static_cast<CardId>(id));
    return out;
}

CmdMsg modelPlay(int seat, std::initializer_list<int> ids) {
    static const CmdType types[] = {CmdType::PlayerPlayCards, CmdType::Seat1PlayCards,
                                    CmdType::Seat2PlayCards, CmdType::Seat3PlayCards};
    return CmdMsg::cards(types[seat], modelCards(ids));
}

CmdMsg modelDeal(int id) { return CmdMsg(CmdType::DealCard, DealtCard{static_cast<CardId>(id)}); }

CallMainKind modelCall(PlayerName caller, CardType suit) {
    CallMainKind call;
    call.caller = caller;
    call.callSuit = suit;
    call.count = 1;
    return call;
}

}  // namespace

TEST(TableModel, TheHandIsDealtTakesTheBottomAndLosesWhatIsPlayedAndBuried) {
    TableModel model;
    for (int id : {5, 9, 12, 30}) model.apply(modelDeal(id));
    model.apply(modelDeal(kNoCardId));  // no card of the array: left out
    EXPECT_EQ(model.cardsDealt(), 4);
    EXPECT_EQ(model.hand(), (std::vector<CardId>{5, 9, 12, 30}));

    model.apply(CmdMsg::cards(CmdType::PressCards, modelCards({40, 41})));
    EXPECT_EQ(model.bottomIn(), modelCards({40, 41}));
    EXPECT_EQ(model.hand(), (std::vector<CardId>{5, 9, 12, 30, 40, 41}));

    model.noteBuried(modelCards({9, 41}));
    EXPECT_EQ(model.bottom(), modelCards({9, 41}));
    EXPECT_EQ(model.hand(), (std::vector<CardId>{5, 12, 30, 40}));
    EXPECT_FALSE(model.buryOver());
    model.apply(CmdMsg::none(CmdType::PressOver));
    EXPECT_TRUE(model.buryOver());
    EXPECT_EQ(model.bottom(), modelCards({9, 41}));  // the person's own bury, not read again

    model.apply(CmdMsg::none(CmdType::PlayerTurn));
    EXPECT_TRUE(model.humanTurn());
    model.apply(modelPlay(PlayerNameHuman, {12, 40}));
    EXPECT_FALSE(model.humanTurn());
    EXPECT_EQ(model.hand(), (std::vector<CardId>{5, 30}));
    EXPECT_TRUE(model.holds(5));
    EXPECT_FALSE(model.holds(12));
}

TEST(TableModel, AnotherSeatsBuryAndTheDeclarerAreReadFromTheGame) {
    int declarerReads = 0;
    TableModel::GameFacts facts;
    facts.declarer = [&declarerReads] {
        ++declarerReads;
        return PlayerNameRight;
    };
    facts.bottom = [] { return modelCards({1, 2, 3}); };
    TableModel model(std::move(facts));
    GameManagerMsg info;
    info.mainName = PlayerNameNone;
    model.apply(CmdMsg(CmdType::GameInfo, info));
    EXPECT_TRUE(model.begun());
    EXPECT_EQ(model.declarer(), PlayerNameNone);
    model.apply(CmdMsg(CmdType::CallMainOver, modelCall(PlayerNameRight, CardTypeHeart)));
    EXPECT_EQ(declarerReads, 1);
    EXPECT_EQ(model.declarer(), PlayerNameRight);
    EXPECT_TRUE(model.bottom().empty());
    model.apply(CmdMsg::none(CmdType::PressOver));
    EXPECT_EQ(model.bottom(), modelCards({1, 2, 3}));
}

TEST(TableModel, CallsEndWhenTrumpSettles) {
    TableModel model;
    GamePlayerCallMainStruct options;
    options[CallMainTypeHeart] = true;
    model.apply(CmdMsg(CmdType::CallMainShow, options));
    EXPECT_TRUE(model.callOptions()[CallMainTypeHeart]);
    model.apply(CmdMsg(CmdType::CallMain, modelCall(PlayerNameNone, CardTypeSpade)));  // no seat: not shown
    EXPECT_FALSE(model.lastCall().has_value());
    model.apply(CmdMsg(CmdType::CallMain, modelCall(PlayerNameLeft, CardTypeSpade)));
    ASSERT_TRUE(model.lastCall().has_value());
    EXPECT_EQ(model.lastCall()->caller, PlayerNameLeft);
    model.apply(CmdMsg::none(CmdType::CallMainCountdown));
    EXPECT_TRUE(model.countdownStarted());

    model.apply(CmdMsg(CmdType::CallMainOver, modelCall(PlayerNameLeft, CardTypeSpade)));
    EXPECT_TRUE(model.trumpSettled());
    EXPECT_EQ(model.settledCall().callSuit, CardTypeSpade);
    EXPECT_FALSE(model.callOptions().any());
    // A call the game answers after trump has settled shows nothing.
    model.apply(CmdMsg(CmdType::CallMainShow, options));
    model.apply(CmdMsg(CmdType::CallMain, modelCall(PlayerNameHuman, CardTypeHeart)));
    EXPECT_FALSE(model.callOptions().any());
    EXPECT_EQ(model.lastCall()->caller, PlayerNameLeft);
    EXPECT_EQ(model.callsShown(), 1);
}

TEST(TableModel, ATrickMovesOnAtTheNextPlayOrTurn) {
    struct Case {
        std::string name;
        CmdMsg next;
        int countAfter;
    };
    const std::vector<Case> cases = {
        {"a play", modelPlay(PlayerNameRight, {20}), 1},
        {"the person's turn", CmdMsg::none(CmdType::PlayerTurn), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableModel model;
        model.apply(modelPlay(PlayerNameLeft, {1}));
        model.apply(CmdMsg::number(CmdType::TrickWinner, PlayerNameLeft));
        model.apply(modelPlay(PlayerNameHuman, {2}));
        model.apply(modelPlay(PlayerNameRight, {3}));
        model.apply(CmdMsg::number(CmdType::TrickWinner, PlayerNameRight));
        model.apply(modelPlay(PlayerNameOpposite, {4}));
        EXPECT_TRUE(model.currentTrick().complete());
        EXPECT_EQ(model.currentTrick().winner, PlayerNameRight);
        EXPECT_EQ(model.tricksBegun(), 1);
        EXPECT_FALSE(model.trickMovedOn());

        model.apply(c.next);
        EXPECT_TRUE(model.trickMovedOn());
        EXPECT_EQ(model.currentTrick().count, c.countAfter);
        EXPECT_EQ(model.currentTrick().winner, TableModel::kNoSeat);
        EXPECT_EQ(model.previousTrick().count, 4);
        EXPECT_EQ(model.previousTrick().of(PlayerNameOpposite), modelCards({4}));
        EXPECT_EQ(model.previousTrick().winner, PlayerNameRight);
    }
}

TEST(TableModel, ASecondPlayOfASeatReplacesItsFirstAndAStrayWinnerIsIgnored) {
    TableModel model;
    model.apply(modelPlay(PlayerNameLeft, {1}));
    model.apply(CmdMsg::number(CmdType::TrickWinner, PlayerNameOpposite));  // no play of that seat
    EXPECT_EQ(model.currentTrick().winner, TableModel::kNoSeat);
    model.apply(CmdMsg::number(CmdType::TrickWinner, 7));  // no seat at all
    EXPECT_EQ(model.currentTrick().winner, TableModel::kNoSeat);
    model.apply(CmdMsg::number(CmdType::TrickWinner, PlayerNameLeft));
    model.apply(modelPlay(PlayerNameLeft, {6, 7}));
    EXPECT_TRUE(model.playReplaced());
    EXPECT_EQ(model.currentTrick().count, 1);
    EXPECT_EQ(model.currentTrick().winner, TableModel::kNoSeat);
    EXPECT_EQ(model.currentTrick().of(PlayerNameLeft), modelCards({6, 7}));
}

TEST(TableModel, TheRestOfTheDealAndWhoIsTold) {
    TableModel model;
    std::vector<std::string> heard;
    model.subscribe([&](const CmdMsg& msg) {
        heard.push_back(std::to_string(static_cast<int>(msg.type)) + ":" + std::to_string(model.points()));
    });
    model.subscribe([&](const CmdMsg&) { heard.push_back("second"); });

    model.apply(CmdMsg::number(CmdType::Score, 35));
    EXPECT_EQ(model.points(), 35);
    // A message for the game is none of the table's: nothing changes and nobody hears of it.
    EXPECT_FALSE(model.apply(CmdMsg::none(CmdType::ScoreRequest)));
    EXPECT_EQ(heard, (std::vector<std::string>{"14:35", "second"}));

    model.apply(CmdMsg::none(CmdType::ShowPreCards));
    EXPECT_TRUE(model.lookingBack());
    model.apply(CmdMsg::none(CmdType::PreCardsOver));
    EXPECT_FALSE(model.lookingBack());
    model.apply(CmdMsg::cards(CmdType::ForcePlayCards, modelCards({8})));
    EXPECT_EQ(model.forced(), modelCards({8}));
    model.apply(CmdMsg(CmdType::PlayError, PlayErrorMsg{0, PlayRejectReason::MustFollowSuit}));
    ASSERT_TRUE(model.refusal().has_value());
    EXPECT_EQ(model.refusal()->reason, PlayRejectReason::MustFollowSuit);
    EXPECT_EQ(model.refusals(), 1);

    model.apply(modelPlay(PlayerNameLeft, {1}));
    GameOverMsg over;
    over.score = 90;
    model.apply(CmdMsg(CmdType::GameOver, over));
    ASSERT_TRUE(model.result().has_value());
    EXPECT_EQ(model.result()->score, 90);
    EXPECT_EQ(model.currentTrick().count, 0);
    EXPECT_FALSE(model.exited());
    model.apply(CmdMsg::none(CmdType::ExitGame));
    EXPECT_TRUE(model.exited());
    EXPECT_EQ(model.handled(), 8);
}
