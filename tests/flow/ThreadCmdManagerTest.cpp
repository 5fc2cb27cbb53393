// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "flow/FakeCard.h"
#include "flow/ThreadCmdManager.h"

namespace {

// A record that counts how many of its kind are alive, to see that queued records get deleted.
struct TrackedRecord {
    static inline std::atomic<int> live{0};
    TrackedRecord() { ++live; }
    ~TrackedRecord() { --live; }
};

std::vector<CmdType> drainToUI(ThreadCmdManager& channel) {
    std::vector<CmdType> types;
    CmdMsg msg;
    while (channel.cmdSizeBackToUI() > 0 && channel.popCmdFromBack(&msg)) types.push_back(msg.type);
    return types;
}

std::vector<CmdType> drainToBack(ThreadCmdManager& channel) {
    std::vector<CmdType> types;
    CmdMsg msg;
    while (channel.cmdSizeUIToBack() > 0 && channel.popCmdFromUI(&msg)) types.push_back(msg.type);
    return types;
}

}  // namespace

TEST(ThreadCmdManager, EachQueueKeepsItsOwnOrder) {
    ThreadCmdManager channel;
    const std::vector<CmdType> toUI = {CmdType::GameInfo, CmdType::DealCard, CmdType::CallMainShow,
                                       CmdType::DealCard, CmdType::CallMain};
    const std::vector<CmdType> toBack = {CmdType::PlayerCallMain, CmdType::PlayerCallMain,
                                         CmdType::PreCardsRequest};
    // Interleaved pushes must not mix the two directions.
    for (std::size_t i = 0; i < toUI.size(); ++i) {
        channel.pushCmdToUI(CmdMsg{toUI[i], fakeCard(static_cast<int>(i)), nullptr});
        if (i < toBack.size()) channel.pushCmdToBack(CmdMsg{toBack[i], nullptr, nullptr});
    }
    EXPECT_EQ(channel.cmdSizeBackToUI(), 5);
    EXPECT_EQ(channel.cmdSizeUIToBack(), 3);

    CmdMsg first;
    ASSERT_TRUE(channel.popCmdFromBack(&first));
    EXPECT_EQ(first.type, CmdType::GameInfo);
    EXPECT_EQ(first.getCard(), fakeCard(0));  // the payload pointer travels unchanged

    EXPECT_EQ(drainToUI(channel), std::vector<CmdType>(toUI.begin() + 1, toUI.end()));
    EXPECT_EQ(drainToBack(channel), toBack);
}

TEST(ThreadCmdManager, PopFromAnEmptyQueueAnswersFalseAndLeavesTheMessage) {
    ThreadCmdManager channel;
    CmdMsg msg = CmdMsg::none(CmdType::PlayerTurn);
    EXPECT_FALSE(channel.popCmdFromBack(&msg));
    EXPECT_FALSE(channel.popCmdFromUI(&msg));
    EXPECT_EQ(msg.type, CmdType::PlayerTurn);
    EXPECT_FALSE(channel.popCmdFromBack(nullptr));
}

TEST(ThreadCmdManager, DisposingAPayloadFollowsItsKind) {
    ThreadCmdManager channel;
    CmdPara* list = channel.getFreeCmdPara();
    ASSERT_NE(list, nullptr);
    list->push_back(fakeCard(8));

    // Records are freed and the card list goes back; a card points into the card array, which nobody frees.
    const int before = TrackedRecord::live;
    const std::vector<CmdMsg> msgs = {
        CmdMsg::record(CmdType::GameOver, new TrackedRecord),
        CmdMsg::card(CmdType::DealCard, fakeCard(2)),
        CmdMsg::intRecord(CmdType::Score, 35),
        CmdMsg::none(CmdType::PressOver),
        CmdMsg::pool(CmdType::Seat2PlayCards, list),
    };
    EXPECT_EQ(TrackedRecord::live, before + 1);
    for (const CmdMsg& sent : msgs) {
        SCOPED_TRACE(static_cast<int>(sent.type));
        channel.pushCmdToUI(sent);
        CmdMsg got;
        ASSERT_TRUE(channel.popCmdFromBack(&got));
        got.disposeValue();
        EXPECT_EQ(got.value, nullptr);
    }
    EXPECT_EQ(TrackedRecord::live, before);
    EXPECT_FALSE(list->isBusy());
    EXPECT_TRUE(list->getList().empty());
}

TEST(ThreadCmdManager, IntRecordsCarryTheirValue) {
    ThreadCmdManager channel;
    channel.pushCmdToBack(CmdMsg::intRecord(CmdType::PlayerCallMain, 4));
    channel.pushCmdToUI(CmdMsg::intRecord(CmdType::PlayError, 1));
    CmdMsg call, error;
    ASSERT_TRUE(channel.popCmdFromUI(&call));
    ASSERT_TRUE(channel.popCmdFromBack(&error));
    EXPECT_EQ(call.getIntRecord(), 4);
    EXPECT_EQ(error.getIntRecord(), 1);
    call.disposeValue();
    error.disposeValue();
}

TEST(ThreadCmdManager, LateMessagesKeepTheValueTheyWereSentWith) {
    // A table that falls behind (a slow frame, a minimised window) handles a trick's winners after the
    // game has moved on; each message still names the seat that was winning when it was sent.
    ThreadCmdManager channel;
    for (std::int32_t seat : {1, 3, 0}) channel.pushCmdToUI(CmdMsg::intRecord(CmdType::TrickWinner, seat));
    channel.pushCmdToUI(
        CmdMsg::record(CmdType::PlayError, new PlayErrorMsg{0, PlayRejectReason::MustPlayPair}));
    std::vector<std::int32_t> winners;
    CmdMsg msg;
    while (channel.popCmdFromBack(&msg)) {
        if (msg.type == CmdType::TrickWinner) {
            winners.push_back(msg.getIntRecord());
        } else {
            EXPECT_EQ(msg.getRecord<PlayErrorMsg>()->code, 0);
            EXPECT_EQ(msg.getRecord<PlayErrorMsg>()->reason, PlayRejectReason::MustPlayPair);
        }
        msg.disposeValue();
    }
    EXPECT_EQ(winners, (std::vector<std::int32_t>{1, 3, 0}));
}

TEST(ThreadCmdManager, DestroyingTheChannelDisposesOfEverythingQueued) {
    const int before = TrackedRecord::live;
    auto channel = std::make_unique<ThreadCmdManager>();
    for (int i = 0; i < 3; ++i) {
        CmdPara* list = channel->getFreeCmdPara();
        ASSERT_NE(list, nullptr);
        list->push_back(fakeCard(i));
        list->push_back(fakeCard(i + 50));
        channel->pushCmdToUI(CmdMsg::pool(CmdType::Seat1PlayCards, list));
    }
    CmdPara* play = channel->getFreeCmdPara();
    ASSERT_NE(play, nullptr);
    play->push_back(fakeCard(77));
    channel->pushCmdToBack(CmdMsg::pool(CmdType::PlayerPlay, play));
    channel->pushCmdToUI(CmdMsg::record(CmdType::CallMain, new TrackedRecord));
    channel->pushCmdToUI(CmdMsg::record(CmdType::GameInfo, new GameManagerMsg{5, 9, 2}));
    channel->pushCmdToUI(CmdMsg::intRecord(CmdType::PlayError, 0));
    channel->pushCmdToBack(CmdMsg::intRecord(CmdType::PlayerCallMain, 2));
    channel->pushCmdToBack(CmdMsg::record(CmdType::PlayerCallMain, new TrackedRecord));
    channel->pushCmdToBack(CmdMsg::none(CmdType::ExitRequest));
    EXPECT_EQ(TrackedRecord::live, before + 2);
    EXPECT_EQ(channel->getCmdParaPool().freeCount(), kCmdParaPoolSize - 4);

    // The leak checker of the address-sanitizer build sees any record left behind; handing the lists
    // back after the pool were gone would be a use after free.
    channel.reset();
    EXPECT_EQ(TrackedRecord::live, before);
}

// The game thread sends card lists faster than the table takes them, so the pool runs dry again and
// again and the game thread waits; the table sends plays back with the non-blocking claim. Both
// directions must arrive complete and in order, and every list must come back to the pool.
TEST(ThreadCmdManager, TwoThreadsExchangeInOrderUnderPoolPressure) {
    constexpr int kCardLists = 4000;
    constexpr int kMaxPlaysInFlight = 2;  // the table sends one play and waits for the answer, roughly
    ThreadCmdManager channel;
    std::atomic<int> playsInFlight{0};

    auto seatType = [](int seq) { return static_cast<CmdType>(9 + seq % 3); };

    int gameErrors = 0;
    int playsReceived = 0;
    std::thread game([&] {
        bool exitSeen = false;
        auto handleUI = [&] {
            CmdMsg msg;
            while (channel.cmdSizeUIToBack() > 0 && channel.popCmdFromUI(&msg)) {
                if (msg.type == CmdType::ExitRequest) {
                    exitSeen = true;
                    continue;
                }
                CmdPara* list = msg.getPara();
                if (msg.type != CmdType::PlayerPlay || list->getList().size() != 1 ||
                    list->getList().front() != fakeCard(playsReceived)) {
                    ++gameErrors;
                }
                ++playsReceived;
                list->setListEmpty();
                --playsInFlight;
            }
        };
        for (int seq = 0; seq < kCardLists; ++seq) {
            CmdPara* list = channel.waitFreeCmdPara();
            if (list == nullptr) {
                ++gameErrors;
                break;
            }
            list->push_back(fakeCard(seq));
            list->push_back(fakeCard(seq + 1));
            channel.pushCmdToUI(CmdMsg::pool(seatType(seq), list));
            channel.pushCmdToUI(CmdMsg::intRecord(CmdType::Score, seq));
            handleUI();
        }
        while (!exitSeen) {
            handleUI();
            std::this_thread::yield();
        }
    });

    int uiErrors = 0;
    int listsSeen = 0;
    int scoresSeen = 0;
    int lastScore = -1;
    int playsSent = 0;
    int noneFree = 0;
    while (listsSeen < kCardLists || scoresSeen < kCardLists) {
        CmdMsg msg;
        if (channel.cmdSizeBackToUI() == 0 || !channel.popCmdFromBack(&msg)) {
            std::this_thread::yield();
            continue;
        }
        if (msg.type == CmdType::Score) {
            // Each points message carries the value sent right after its card list.
            const int now = msg.getIntRecord();
            msg.disposeValue();
            if (now <= lastScore || now != listsSeen - 1) ++uiErrors;
            lastScore = now;
            ++scoresSeen;
            continue;
        }
        CmdPara* list = msg.getPara();
        const std::list<Card*> expected = {fakeCard(listsSeen), fakeCard(listsSeen + 1)};
        if (msg.type != seatType(listsSeen) || list->getList() != expected) ++uiErrors;
        ++listsSeen;
        list->setListEmpty();

        if (playsInFlight.load() < kMaxPlaysInFlight) {
            if (CmdPara* play = channel.getFreeCmdPara()) {
                play->push_back(fakeCard(playsSent++));
                ++playsInFlight;
                channel.pushCmdToBack(CmdMsg::pool(CmdType::PlayerPlay, play));
            } else {
                ++noneFree;  // the table never waits: it just tries again later
            }
        }
    }
    channel.pushCmdToBack(CmdMsg::none(CmdType::ExitRequest));
    game.join();

    EXPECT_EQ(uiErrors, 0);
    EXPECT_EQ(gameErrors, 0);
    EXPECT_EQ(playsReceived, playsSent);
    EXPECT_GT(playsSent, 0);
    EXPECT_EQ(channel.cmdSizeBackToUI(), 0);
    EXPECT_EQ(channel.cmdSizeUIToBack(), 0);
    EXPECT_EQ(channel.getCmdParaPool().freeCount(), kCmdParaPoolSize);
    RecordProperty("noneFree", noneFree);
}
