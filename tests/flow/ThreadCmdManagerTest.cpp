// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "flow/ThreadCmdManager.h"

namespace {

// The channel never reads the cards it carries, so its tests name them by identity alone.
CardId someCard(int i) { return static_cast<CardId>(i % kCardCount); }

CardIds someCards(std::initializer_list<int> places) {
    CardIds ids;
    for (int i : places) ids.push_back(someCard(i));
    return ids;
}

// A message whatever its type carries: the channel itself does not look.
CmdMsg carrying(CmdType type, CmdValue value) {
    CmdMsg msg;
    msg.type = type;
    msg.value = std::move(value);
    return msg;
}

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
        channel.pushCmdToUI(carrying(toUI[i], DealtCard{someCard(static_cast<int>(i))}));
        if (i < toBack.size()) channel.pushCmdToBack(carrying(toBack[i], std::monostate{}));
    }
    EXPECT_EQ(channel.cmdSizeBackToUI(), 5);
    EXPECT_EQ(channel.cmdSizeUIToBack(), 3);

    CmdMsg first;
    ASSERT_TRUE(channel.popCmdFromBack(&first));
    EXPECT_EQ(first.type, CmdType::GameInfo);
    ASSERT_NE(first.get<DealtCard>(), nullptr);
    EXPECT_EQ(first.get<DealtCard>()->card, someCard(0));  // the payload travels unchanged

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

TEST(ThreadCmdManager, IntRecordsCarryTheirValue) {
    ThreadCmdManager channel;
    channel.pushCmdToBack(CmdMsg::number(CmdType::PlayerCallMain, 4));
    channel.pushCmdToUI(carrying(CmdType::PlayError, std::int32_t{1}));
    CmdMsg call, error;
    ASSERT_TRUE(channel.popCmdFromUI(&call));
    ASSERT_TRUE(channel.popCmdFromBack(&error));
    EXPECT_EQ(call.getNumber(), 4);
    EXPECT_EQ(error.getNumber(), 1);
}

TEST(ThreadCmdManager, LateMessagesKeepTheValueTheyWereSentWith) {
    // A table that falls behind (a slow frame, a minimised window) handles a trick's winners after the
    // game has moved on; each message still names the seat that was winning when it was sent.
    ThreadCmdManager channel;
    for (std::int32_t seat : {1, 3, 0}) channel.pushCmdToUI(CmdMsg::number(CmdType::TrickWinner, seat));
    channel.pushCmdToUI(CmdMsg(CmdType::PlayError, PlayErrorMsg{0, PlayRejectReason::MustPlayPair}));
    std::vector<std::int32_t> winners;
    CmdMsg msg;
    while (channel.popCmdFromBack(&msg)) {
        if (msg.type == CmdType::TrickWinner) {
            winners.push_back(msg.getNumber());
        } else {
            EXPECT_EQ(msg.get<PlayErrorMsg>()->code, 0);
            EXPECT_EQ(msg.get<PlayErrorMsg>()->reason, PlayRejectReason::MustPlayPair);
        }
    }
    EXPECT_EQ(winners, (std::vector<std::int32_t>{1, 3, 0}));
}

TEST(ThreadCmdManager, ReadingAMessageAsAnotherKindFindsNothing) {
    const CmdMsg play = CmdMsg::cards(CmdType::Seat1PlayCards, someCards({3, 60}));
    EXPECT_EQ(play.get<GameOverMsg>(), nullptr);
    EXPECT_EQ(play.get<std::int32_t>(), nullptr);
    EXPECT_EQ(play.getNumber(-1), -1);
    ASSERT_NE(play.get<CardIds>(), nullptr);
    EXPECT_EQ(*play.get<CardIds>(), someCards({3, 60}));
    for (int t = 0; t <= kLastCmdType; ++t) {
        const auto type = static_cast<CmdType>(t);
        EXPECT_EQ(cmdCarries<CardIds>(type),
                  t == 5 || t == 7 || (t >= 9 && t <= 11) || t == 17 || t == 23 || t == 24)
            << t;
    }
}

TEST(ThreadCmdManager, CardListsKeepTheirOrderPastTheRoomKeptInPlace) {
    // Lists on both sides of the room kept in place, up to more entries than the array has cards: each
    // keeps every identity in order, and a copy or a message compares equal to it; a shorter list with
    // the same start does not.
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, CardIds::kInline, CardIds::kInline + 1,
                               std::size_t{kCardCount + 20}}) {
        SCOPED_TRACE(length);
        CardIds ids;
        for (std::size_t i = 0; i < length; ++i) ids.push_back(static_cast<CardId>((i * 7) % kCardCount));
        ASSERT_EQ(ids.size(), length);
        std::size_t i = 0;
        for (CardId id : ids) EXPECT_EQ(id, static_cast<CardId>((i++ * 7) % kCardCount));
        const CmdMsg msg = CmdMsg::cards(CmdType::PressCards, ids);
        ASSERT_NE(msg.get<CardIds>(), nullptr);
        EXPECT_EQ(*msg.get<CardIds>(), ids);
        CardIds copy;
        copy.push_back(CardId{5});
        copy = ids;
        EXPECT_EQ(copy, ids);
        if (length > 0) {
            CardIds shorter;
            for (std::size_t k = 0; k + 1 < length; ++k)
                shorter.push_back(static_cast<CardId>((k * 7) % kCardCount));
            EXPECT_FALSE(shorter == ids);
        }
    }
}

// Rounds of sending and taking in both directions, so that the queues wrap round their room and grow
// while wrapped: every message still comes out once, in the order sent, with its own value.
TEST(ThreadCmdManager, OrderHoldsWhileTheQueuesWrapAndGrow) {
    struct Round {
        int sent;
        int taken;
    };
    const std::vector<std::vector<Round>> patterns = {
        {{20, 15}, {20, 15}, {40, 10}, {100, 140}},  // wraps, then grows twice while wrapped
        {{31, 31}, {33, 1}, {64, 0}, {0, 96}},       // a full first room, then a grow at each doubling
        {{1, 1}, {1, 0}, {200, 50}, {3, 154}},
    };
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        SCOPED_TRACE(p);
        ThreadCmdManager channel;
        int sent = 0;
        int taken = 0;
        for (const Round& round : patterns[p]) {
            for (int i = 0; i < round.sent; ++i, ++sent) {
                channel.pushCmdToUI(CmdMsg::cards(CmdType::Seat2PlayCards, someCards({sent, sent + 1})));
                channel.pushCmdToBack(CmdMsg::number(CmdType::PlayerCallMain, sent));
            }
            for (int i = 0; i < round.taken; ++i, ++taken) {
                CmdMsg toUI;
                CmdMsg toBack;
                ASSERT_TRUE(channel.popCmdFromBack(&toUI));
                ASSERT_TRUE(channel.popCmdFromUI(&toBack));
                ASSERT_NE(toUI.get<CardIds>(), nullptr);
                EXPECT_EQ(*toUI.get<CardIds>(), someCards({taken, taken + 1})) << taken;
                EXPECT_EQ(toBack.getNumber(-1), taken);
            }
            EXPECT_EQ(channel.cmdSizeBackToUI(), sent - taken);
            EXPECT_EQ(channel.cmdSizeUIToBack(), sent - taken);
        }
        CmdMsg none = CmdMsg::none(CmdType::PlayerTurn);
        EXPECT_FALSE(channel.popCmdFromBack(&none));
        EXPECT_EQ(none.type, CmdType::PlayerTurn);
    }
}

TEST(ThreadCmdManager, DestroyingTheChannelDestroysEverythingQueued) {
    auto channel = std::make_unique<ThreadCmdManager>();
    for (int i = 0; i < 3; ++i)
        channel->pushCmdToUI(CmdMsg::cards(CmdType::Seat1PlayCards, someCards({i, i + 50})));
    channel->pushCmdToBack(CmdMsg::cards(CmdType::PlayerPlay, someCards({77})));
    GameOverMsg over;
    over.pressCards = someCards({1, 2, 3, 4, 5, 6, 7, 8});
    channel->pushCmdToUI(CmdMsg(CmdType::GameOver, over));
    channel->pushCmdToUI(CmdMsg(CmdType::GameInfo, GameManagerMsg{5, 9, 2}));
    channel->pushCmdToUI(CmdMsg(CmdType::PlayError, PlayErrorMsg{0, PlayRejectReason::None}));
    channel->pushCmdToBack(CmdMsg::number(CmdType::PlayerCallMain, 2));
    channel->pushCmdToBack(CmdMsg::none(CmdType::ExitRequest));
    EXPECT_EQ(channel->cmdSizeBackToUI(), 6);
    EXPECT_EQ(channel->cmdSizeUIToBack(), 3);
    // The leak checker of the address-sanitizer build sees any value left behind.
    channel.reset();
}

// A channel that goes with messages still queued leaves its room to the next channel on the thread, never
// its messages: the next one starts empty and carries its own in order, through its whole room and past.
TEST(ThreadCmdManager, ANewChannelStartsEmptyWhatEverTheOneBeforeLeftQueued) {
    struct Case {
        int leftQueued;  // messages still queued each way when the first channel goes
        int taken;       // of those sent, how many were taken first (the ring's head moved on)
        int sentAfter;   // messages the next channel carries each way
    };
    const Case cases[] = {{0, 0, 5}, {5, 2, 40}, {31, 31, 31}, {40, 7, 3}, {70, 65, 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftQueued);
        {
            ThreadCmdManager before;
            for (int i = 0; i < c.leftQueued + c.taken; ++i) {
                before.pushCmdToUI(CmdMsg::cards(CmdType::Seat3PlayCards, someCards({i, i + 7})));
                before.pushCmdToBack(CmdMsg::number(CmdType::PlayerCallMain, 1000 + i));
            }
            CmdMsg msg;
            for (int i = 0; i < c.taken; ++i) {
                ASSERT_TRUE(before.popCmdFromBack(&msg));
                ASSERT_TRUE(before.popCmdFromUI(&msg));
            }
        }
        ThreadCmdManager after;
        EXPECT_EQ(after.cmdSizeBackToUI(), 0);
        EXPECT_EQ(after.cmdSizeUIToBack(), 0);
        CmdMsg untouched = CmdMsg::none(CmdType::PlayerTurn);
        EXPECT_FALSE(after.popCmdFromBack(&untouched));
        EXPECT_FALSE(after.popCmdFromUI(&untouched));
        EXPECT_EQ(untouched.type, CmdType::PlayerTurn);
        for (int i = 0; i < c.sentAfter; ++i) {
            after.pushCmdToUI(CmdMsg::cards(CmdType::Seat1PlayCards, someCards({i})));
            after.pushCmdToBack(CmdMsg::number(CmdType::PlayerCallMain, i));
        }
        for (int i = 0; i < c.sentAfter; ++i) {
            CmdMsg toUI;
            CmdMsg toBack;
            ASSERT_TRUE(after.popCmdFromBack(&toUI));
            ASSERT_TRUE(after.popCmdFromUI(&toBack));
            EXPECT_EQ(toUI.type, CmdType::Seat1PlayCards);
            ASSERT_NE(toUI.get<CardIds>(), nullptr);
            EXPECT_EQ(*toUI.get<CardIds>(), someCards({i}));
            EXPECT_EQ(toBack.getNumber(-1), i);
        }
        EXPECT_EQ(after.cmdSizeBackToUI(), 0);
    }
}

// The game thread sends card lists faster than the table takes them; the table sends plays back. Both
// directions must arrive complete and in order.
TEST(ThreadCmdManager, TwoThreadsExchangeInOrder) {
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
                const CardIds* list = msg.get<CardIds>();
                if (msg.type != CmdType::PlayerPlay || list == nullptr ||
                    *list != someCards({playsReceived})) {
                    ++gameErrors;
                }
                ++playsReceived;
                --playsInFlight;
            }
        };
        for (int seq = 0; seq < kCardLists; ++seq) {
            channel.pushCmdToUI(CmdMsg::cards(seatType(seq), someCards({seq, seq + 1})));
            channel.pushCmdToUI(CmdMsg::number(CmdType::Score, seq));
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
    while (listsSeen < kCardLists || scoresSeen < kCardLists) {
        CmdMsg msg;
        if (channel.cmdSizeBackToUI() == 0 || !channel.popCmdFromBack(&msg)) {
            std::this_thread::yield();
            continue;
        }
        if (msg.type == CmdType::Score) {
            // Each points message carries the value sent right after its card list.
            const int now = msg.getNumber();
            if (now <= lastScore || now != listsSeen - 1) ++uiErrors;
            lastScore = now;
            ++scoresSeen;
            continue;
        }
        const CardIds* list = msg.get<CardIds>();
        if (msg.type != seatType(listsSeen) || list == nullptr ||
            *list != someCards({listsSeen, listsSeen + 1}))
            ++uiErrors;
        ++listsSeen;

        if (playsInFlight.load() < kMaxPlaysInFlight) {
            ++playsInFlight;
            channel.pushCmdToBack(CmdMsg::cards(CmdType::PlayerPlay, someCards({playsSent++})));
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
}
