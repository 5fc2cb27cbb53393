// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "flow/CmdPara.h"
#include "flow/FakeCard.h"

namespace {

// Claims every object of the pool and checks that each claim came back in the fixed order.
void claimAll(CmdParaPool& pool) {
    for (int i = 0; i < kCmdParaPoolSize; ++i) {
        CmdPara* para = pool.getFreeCmdPara();
        ASSERT_NE(para, nullptr);
        ASSERT_EQ(pool.indexOf(para), i);
    }
}

// Spins (yielding, never sleeping) until a sender is asleep in waitFreeCmdPara.
void waitUntilSenderSleeps(const CmdParaPool& pool) {
    while (pool.waitingSenders() == 0) std::this_thread::yield();
}

}  // namespace

TEST(CmdPara, GetUsedClaimsOnceUntilTheListIsHandedBack) {
    CmdPara para;
    EXPECT_FALSE(para.getUsed());  // was free, now claimed
    EXPECT_TRUE(para.getUsed());   // already claimed
    para.push_back(fakeCard(3));
    para.push_back(fakeCard(5));
    EXPECT_EQ(para.getList().size(), 2u);

    para.setListEmpty();
    EXPECT_TRUE(para.getList().empty());
    EXPECT_FALSE(para.isBusy());
    EXPECT_FALSE(para.getUsed());
}

TEST(CmdParaPool, ClaimsInFixedOrderAndAnswersNullWhenExhausted) {
    CmdParaPool pool;
    claimAll(pool);
    EXPECT_EQ(pool.getFreeCmdPara(), nullptr);
    EXPECT_EQ(pool.freeCount(), 0);

    // Handed back out of order, the objects are claimed again lowest index first.
    pool.at(7).setListEmpty();
    pool.at(4).setListEmpty();
    EXPECT_EQ(pool.indexOf(pool.getFreeCmdPara()), 4);
    EXPECT_EQ(pool.indexOf(pool.getFreeCmdPara()), 7);
    EXPECT_EQ(pool.getFreeCmdPara(), nullptr);
}

TEST(CmdParaPool, TwoThreadsNeverClaimTheSameObject) {
    for (int round = 0; round < 200; ++round) {
        CmdParaPool pool;
        std::vector<CmdPara*> got[2];
        auto grab = [&pool](std::vector<CmdPara*>& out) {
            while (CmdPara* para = pool.getFreeCmdPara()) out.push_back(para);
        };
        std::thread other(grab, std::ref(got[1]));
        grab(got[0]);
        other.join();

        std::vector<CmdPara*> all = got[0];
        all.insert(all.end(), got[1].begin(), got[1].end());
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all.size(), static_cast<std::size_t>(kCmdParaPoolSize));
        ASSERT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    }
}

TEST(CmdParaPool, WaitingSenderWakesWhenAnObjectIsHandedBack) {
    CmdParaPool pool;
    claimAll(pool);

    CmdPara* woke = nullptr;
    std::thread game([&] { woke = pool.waitFreeCmdPara(); });
    waitUntilSenderSleeps(pool);

    // The receiver of message 6's list hands it back; the game thread gets exactly that one, empty.
    pool.at(6).push_back(fakeCard(1));
    pool.at(6).setListEmpty();
    game.join();

    ASSERT_EQ(woke, &pool.at(6));
    EXPECT_TRUE(woke->isBusy());
    EXPECT_TRUE(woke->getList().empty());
    EXPECT_EQ(pool.waitingSenders(), 0);
}

TEST(CmdParaPool, WaitAnswersAtOnceWhileObjectsAreFree) {
    CmdParaPool pool;
    EXPECT_EQ(pool.indexOf(pool.waitFreeCmdPara()), 0);
    EXPECT_EQ(pool.indexOf(pool.waitFreeCmdPara()), 1);
}

TEST(CmdParaPool, CloseWakesAWaitingSenderWithNull) {
    CmdParaPool pool;
    claimAll(pool);

    CmdPara* woke = &pool.at(0);
    std::thread game([&] { woke = pool.waitFreeCmdPara(); });
    waitUntilSenderSleeps(pool);
    pool.close();
    game.join();

    EXPECT_EQ(woke, nullptr);
    EXPECT_TRUE(pool.isClosed());
    EXPECT_EQ(pool.waitFreeCmdPara(), nullptr);  // later waits do not block either
}

TEST(CmdParaPool, ManyHandBacksWhileTheGameThreadWaitsLoseNoWakeUp) {
    // The game thread claims one object at a time and the other thread hands each one back at once; a
    // hand-back that slipped in between the scan and the sleep would hang this test.
    CmdParaPool pool;
    claimAll(pool);
    constexpr int kRounds = 30000;

    std::atomic<CmdPara*> claimed{nullptr};
    std::thread ui([&] {
        pool.at(9).setListEmpty();  // one object circulates
        for (int i = 0; i < kRounds; ++i) {
            CmdPara* para = nullptr;
            while ((para = claimed.exchange(nullptr)) == nullptr) std::this_thread::yield();
            para->setListEmpty();
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        CmdPara* para = pool.waitFreeCmdPara();
        EXPECT_EQ(para, &pool.at(9));
        if (para == nullptr) para = &pool.at(9);  // keep the other thread going so it can be joined
        para->push_back(fakeCard(i));
        claimed.store(para);
    }
    ui.join();
    EXPECT_EQ(pool.freeCount(), 1);
}
