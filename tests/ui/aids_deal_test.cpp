// SPDX-License-Identifier: MIT
// The hint and auto-play over whole deals at the table, stepped and seeded: auto-play makes every one
// of the person's decisions as the hint makes it, through the table's own buttons, with no touch.
//
// At every turn of the person the hint must be the computer seats' own choice for seat 0 (the play the
// simulator's seat 0 would send, judged on the game's void marks) and the aids' void marks the game's;
// every hinted play must pass the person's check (a dump may be cut down); after every play that changes the
// trick's winner (every trick's first among them) the card counter must agree with the game's own record of
// the cards played.
#include <gtest/gtest.h>

#include <cstdio>

#include "AidsFixture.h"
#include "flow/CardPlay.h"
#include "rules/PlayRules.h"

namespace {

using aidstest::AidsTest;

// Deals of the property run; ThreadSanitizer and AddressSanitizer builds play 200.
constexpr int kDeals = 1000;
constexpr int kSanitizedDeals = 200;

struct Tally {
    int deals = 0;
    int turns = 0;
    int hintedPlays = 0;
    int refused = 0;
    int failedDumps = 0;
    int humanBuries = 0;
    int humanCalls = 0;
    int plays = 0;
    int counted = 0;
    int counterMismatches = 0;
    int hintMismatches = 0;
    int voidMismatches = 0;
};

class AutoPlayDealTest : public AidsTest {
  protected:
    // Watches the deal of the running table as its messages come, before the table acts on each.
    void watch(GameLayer& t, Tally& tally) {
        t.setMessageObserver([this, &t, &tally](const CmdMsg& msg) {
            TableAids& a = aids();
            CardPlay& game = t.getCardPlay();
            switch (msg.type) {
                case CmdType::PlayerTurn: {
                    ++tally.turns;
                    SeatZero& seat = a.picture();
                    RulesScope scope(&seat.picture());
                    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
                        for (int g = CardTypeDiamond; g <= CardTypeMain; ++g) {
                            const auto seatName = static_cast<PlayerName>(s);
                            const auto group = static_cast<CardType>(g);
                            if (seat.picture().getVoidFlag(seatName, group) !=
                                game.getGameManager().getVoidFlag(seatName, group)) {
                                ++tally.voidMismatches;
                            }
                        }
                    }
                    EXPECT_EQ(seat.compareTrick(game.getGameManager()), "");
                    const CardVec own = seat.choosePlay();
                    const CardVec simulator = seat.choosePlay(game.getGameManager());
                    if (own != simulator) ++tally.hintMismatches;
                    break;
                }
                case CmdType::PlayError:
                    if (msg.get<PlayErrorMsg>()->code == 0) {
                        ++tally.refused;
                        ADD_FAILURE() << "the game refused a hinted play ("
                                      << playRejectReasonText(game.getPlayRejectReason()) << ")";
                    } else {
                        ++tally.failedDumps;
                    }
                    break;
                case CmdType::PlayerPlayCards:
                case CmdType::Seat1PlayCards:
                case CmdType::Seat2PlayCards:
                case CmdType::Seat3PlayCards:
                    ++tally.plays;
                    break;
                case CmdType::PressCards:
                    ++tally.humanBuries;
                    break;
                case CmdType::TrickWinner: {
                    // After every play: the aids have seen it, and the stepped game has made it and
                    // nothing after it.
                    ++tally.counted;
                    const std::vector<const Card*> hand = a.handShown();
                    for (int kind = 0; kind < CardCounter::kKinds; ++kind) {
                        if (a.counter().outOf(kind, hand) != aidstest::outFromGame(t, kind)) {
                            ++tally.counterMismatches;
                        }
                    }
                    break;
                }
                case CmdType::CallMain: {
                    const auto* call = msg.get<CallMainKind>();
                    if (call->caller == PlayerNameHuman) ++tally.humanCalls;
                    break;
                }
                default:
                    break;
            }
        });
    }

    // Plays the running table's deal with auto-play on to its result screen.
    void playToResult(GameLayer& t, Tally& tally) {
        aids().setAutoPlay(true);
        ASSERT_TRUE(aids().isAutoPlay());
        ASSERT_TRUE(framesUntil([this] { return resultShown(); }, 20000)) << "the deal did not end";
        EXPECT_EQ(t.getCardPlay().getGameManager().getPlayCardsSize(), kDealPlayCards);
        ++tally.deals;
    }
};

TEST_F(AutoPlayDealTest, HintedDecisionsAreTheSeatsOwnAndAlwaysAccepted) {
    installSimRandom();
    const int deals =
        aidstest::countFromEnv("SHENGJI_AIDS_DEALS", aidstest::kSanitized ? kSanitizedDeals : kDeals);
    Tally tally;
    GameLayer* t = aidstest::AidsTest::replaceTable(0);
    ASSERT_NE(t, nullptr);
    for (int deal = 0; deal < deals; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        if (deal > 0) {
            t = replaceTable(deal);
            ASSERT_NE(t, nullptr);
        }
        watch(*t, tally);
        playToResult(*t, tally);
        if (HasFatalFailure()) return;
    }
    std::printf(
        "[ aids ] %d deals stepped, %d turns of the person: %d refused, %d failed dumps cut down, %d calls, "
        "%d buries, %d plays, the counter compared %d times, %d counter mismatches, %d hint mismatches, %d "
        "void-mark mismatches\n",
        tally.deals, tally.turns, tally.refused, tally.failedDumps, tally.humanCalls, tally.humanBuries,
        tally.plays, tally.counted, tally.counterMismatches, tally.hintMismatches, tally.voidMismatches);
    EXPECT_EQ(tally.deals, deals);
    EXPECT_EQ(tally.refused, 0);
    EXPECT_EQ(tally.counterMismatches, 0);
    EXPECT_EQ(tally.hintMismatches, 0);
    EXPECT_EQ(tally.voidMismatches, 0);
    // Every trick is four plays, and the counter was compared after each.
    EXPECT_EQ(tally.plays % 4, 0);
    EXPECT_EQ(tally.counted, tally.plays);
    EXPECT_GT(tally.humanBuries, 0);
    EXPECT_GT(tally.humanCalls, 0);
}

}  // namespace
