// The table side holds the game to the order in which a deal reaches the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableSide.h"
#include "common/CardFixture.h"

namespace {

struct OrderCase {
    const char* name;
    std::vector<CmdType> sent;
    const char* fault;  // a part of the fault; empty: the order is right
};

class SimOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(SimOrderTest, MessagesOutOfOrderAreFaults) {
    const OrderCase& c = GetParam();
    MemoryKeyValueStore store;
    CardPlay game(&store);
    game.prepareDeal();  // the seats' rules object, as before the game's first message
    DealRecord record;
    JudgeTables judges;
    TableSide table(game, record, judges);
    ThreadCmdManager& channel = game.getThreadCmdManager();
    for (CmdType type : c.sent) {
        switch (cmdPayloadOf(type)) {
            case CmdPayload::Record:
                if (type == CmdType::GameInfo)
                    channel.pushCmdToUI(CmdMsg::record(type, new GameManagerMsg()));
                if (type == CmdType::GameOver) channel.pushCmdToUI(CmdMsg::record(type, new GameOverMsg()));
                if (type == CmdType::Score || type == CmdType::TrickWinner || type == CmdType::PlaySound)
                    channel.pushCmdToUI(CmdMsg::intRecord(type, 0));
                break;
            case CmdPayload::Pool: {
                CmdPara* para = game.getFreeCmdPara();
                para->push_back(card("AS"));
                channel.pushCmdToUI(CmdMsg::pool(type, para));
                break;
            }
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
        if (*c.fault == '\0') {
            EXPECT_EQ(f.find("came"), std::string::npos) << f;
            EXPECT_EQ(f.find("began"), std::string::npos) << f;
        }
    }
    if (*c.fault != '\0') {
        EXPECT_TRUE(found) << c.fault << all;
    }
}

const OrderCase kOrderCases[] = {
    {"DealBeginsWithTheLevels", {CmdType::Seat1PlayCards}, "the deal began with message 9"},
    {"PlayBeforeBurying",
     {CmdType::GameInfo, CmdType::Seat1PlayCards, CmdType::PlaySound, CmdType::TrickWinner},
     "a play came before the bottom was buried"},
    {"ComputerPlayWithoutItsVoice",
     {CmdType::GameInfo, CmdType::PressOver, CmdType::Seat1PlayCards, CmdType::TrickWinner},
     "message 16 came where message 19 was due (after message 9)"},
    {"HumanPlayWithoutItsVoice",
     {CmdType::GameInfo, CmdType::PressOver, CmdType::PlayerPlayCards, CmdType::TrickWinner},
     "seat 0's play came without its voice before it"},
    {"ResultWithoutThePoints", {CmdType::GameInfo, CmdType::GameOver}, "the result came without the points"},
    {"InOrder",
     {CmdType::GameInfo, CmdType::PressOver, CmdType::Seat1PlayCards, CmdType::PlaySound,
      CmdType::ForcePlayCards, CmdType::TrickWinner, CmdType::Score, CmdType::GameOver},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Order, SimOrderTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

}  // namespace
