// SPDX-License-Identifier: MIT
// The table side holds the game to the order in which a deal reaches the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableSide.h"
#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "common/MessageKind.h"

namespace {

// Feeds hand-made message sequences to a TableSide and looks at the faults it reports. No deal is
// played: the test puts the messages on the game's channel itself, lets the table handle them all,
// and then searches the failures. The sequences are built from a common start, a complete dealing
// and calling, with a few messages added that break the order or keep it.
struct OrderCase {
    const char* name;
    std::vector<CmdType> sent;
    const char* fault;  // a part of the fault; empty: the order is right
};
SHENGJI_CASE_PRINTER(OrderCase, name)

class SimOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(SimOrderTest, MessagesOutOfOrderAreFaults) {
    const OrderCase& c = GetParam();
    MemoryKeyValueStore store;
    CardPlay game(&store);
    game.prepareDeal();  // the seats' rules object, as before the game's first message
    DealRecord record;
    TableSide table(game, record);
    ThreadCmdManager& channel = game.getThreadCmdManager();
    for (CmdType type : c.sent) {
        switch (messageKindOf(type)) {
            case MessageKind::Record:
                if (type == CmdType::GameInfo) channel.pushCmdToUI(CmdMsg(type, GameManagerMsg()));
                if (type == CmdType::GameOver) channel.pushCmdToUI(CmdMsg(type, GameOverMsg()));
                if (type == CmdType::Score || type == CmdType::TrickWinner || type == CmdType::PlaySound)
                    channel.pushCmdToUI(CmdMsg::number(type, 0));
                if (type == CmdType::CallMainShow)
                    channel.pushCmdToUI(CmdMsg(type, GamePlayerCallMainStruct()));
                if (type == CmdType::CallMainOver) channel.pushCmdToUI(CmdMsg(type, CallMainKind()));
                break;
            case MessageKind::Card:
                channel.pushCmdToUI(CmdMsg::card(type, game.getGameManager().getRandCard()));
                break;
            case MessageKind::Cards:
                channel.pushCmdToUI(CmdMsg::cards(type, CardList{card("AS")}));
                break;
            default:
                channel.pushCmdToUI(CmdMsg::none(type));
                break;
        }
    }
    table.handleAll();
    std::string all;
    bool found = false;
    for (const std::string& f : table.failures()) {
        all += "\n  " + f;
        if (*c.fault != '\0' && f.find(c.fault) != std::string::npos) found = true;
        // The order's faults name the message; the table's other checks may find other faults here.
        if (*c.fault == '\0') {
            EXPECT_NE(f.rfind("message ", 0), 0u) << f;
        }
    }
    if (*c.fault != '\0') {
        EXPECT_TRUE(found) << c.fault << all;
    }
}

// Dealing and calling as they come: 25 cards, each with the call options, the countdown, the end of
// calling.
std::vector<CmdType> dealtAndCalled() {
    // The sequence has 1 + 25 * 2 + 2 = 53 messages, and the positions named in expected faults
    // count from it.
    std::vector<CmdType> out{CmdType::GameInfo};
    for (int i = 0; i < 25; ++i) {
        out.push_back(CmdType::DealCard);
        out.push_back(CmdType::CallMainShow);
    }
    out.push_back(CmdType::CallMainCountdown);
    out.push_back(CmdType::CallMainOver);
    return out;
}

// Takes the sequence by value, so the messages are added to a copy.
std::vector<CmdType> then(std::vector<CmdType> first, std::initializer_list<CmdType> more) {
    first.insert(first.end(), more);
    return first;
}

// Most rows leave out one needed message or send one too late. In ComputerPlayWithoutItsVoice the
// 53 common messages are followed by PressOver, the play and the trick winner, which makes the
// winner number 56, as in "#56". Adding or removing a message in the common start changes that
// number. InOrder has an empty fault and shows that a correct sequence is not reported.
const OrderCase kOrderCases[] = {
    {"DealBeginsWithTheLevels", {CmdType::Seat1PlayCards}, "the levels do not come first"},
    {"PlayBeforeBurying",
     then(dealtAndCalled(), {CmdType::Seat1PlayCards, CmdType::PlaySound, CmdType::TrickWinner}),
     "a play before burying is over"},
    {"ComputerPlayWithoutItsVoice",
     then(dealtAndCalled(), {CmdType::PressOver, CmdType::Seat1PlayCards, CmdType::TrickWinner}),
     "message 16 (#56): a trick winner without a play"},
    {"HumanPlayWithoutItsVoice",
     then(dealtAndCalled(), {CmdType::PressOver, CmdType::PlayerPlayCards, CmdType::TrickWinner}),
     "the human's play without its voice"},
    {"CardAfterDealing", then(dealtAndCalled(), {CmdType::DealCard}), "a card dealt outside dealing"},
    {"ResultWithoutThePoints", {CmdType::GameInfo, CmdType::GameOver}, "the result without the points"},
    {"InOrder",
     then(dealtAndCalled(), {CmdType::PressOver, CmdType::Seat1PlayCards, CmdType::PlaySound,
                             CmdType::ForcePlayCards, CmdType::TrickWinner, CmdType::Score}),
     ""},
};

INSTANTIATE_TEST_SUITE_P(Order, SimOrderTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

}  // namespace
