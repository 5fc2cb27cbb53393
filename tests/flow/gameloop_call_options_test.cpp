// SPDX-License-Identifier: MIT
// The call buttons the table lights are always the calls the game side takes: after every dealing step
// and every tick of the call window and the countdown, the options last sent equal the options the
// human's hand gives against the call in force at that moment, whoever made that call.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

#include "flow/GameLoopTestSupport.h"

namespace {

// The kind of situation the options were checked in: what call is in force, and what the human holds.
std::string situationOf(const CallMainKind* call, bool anyCall, const GamePlayer& human, int level) {
    std::string inForce = "no call";
    if (anyCall) {
        const bool own = call->caller == PlayerNameHuman;
        if (call->callSuit == CardTypeJoker) {
            inForce = "no-trump";
        } else if (call->count >= 2) {
            inForce = own ? "own pair" : "another's pair";
        } else {
            inForce = own ? "own single" : "another's single";
        }
    }
    int levelCards[4] = {0, 0, 0, 0};
    int jokers[2] = {0, 0};
    std::set<const Card*> held;  // the lists of a block may be reached by two types
    auto count = [&](const Card* c) {
        if (!held.insert(c).second) return;
        if (c->point == level && c->suit >= CardTypeDiamond && c->suit <= CardTypeSpade)
            ++levelCards[c->suit];
        if (c->point == CardPointSmallJoker) ++jokers[0];
        if (c->point == CardPointBigJoker) ++jokers[1];
    };
    for (CardType type :
         {CardTypeDiamond, CardTypeClub, CardTypeHeart, CardTypeSpade, CardTypeMain, CardTypeJoker}) {
        for (const Card* c : human.getCardListByCardType(type)) count(c);
        for (const Pair& p : human.getPairListByCardType(type)) {
            count(p.first);
            count(p.second);
        }
    }
    bool pair = false, single = false;
    for (int n : levelCards) {
        pair = pair || n >= 2;
        single = single || n == 1;
    }
    std::string holds = pair ? "a level pair" : single ? "level singles" : "no level card";
    if (jokers[0] >= 2 || jokers[1] >= 2) holds += ", a joker pair";
    return inForce + " / " + holds;
}

bool sameOptions(const GamePlayerCallMainStruct& a, const GamePlayerCallMainStruct& b) {
    for (int i = 0; i < kCallMainButtonCount; ++i) {
        if (a.canCall[i] != b.canCall[i]) return false;
    }
    return true;
}

std::string optionLetters(const GamePlayerCallMainStruct& show) {
    const char letters[] = "SHCDN";
    std::string out;
    for (int i = 0; i < kCallMainButtonCount; ++i) out += show.canCall[i] ? letters[i] : '-';
    return out;
}

// Real shuffled deals, stepped: the table never calls unless a test step presses a lit button, and it
// lets the countdown run for a while before it answers, so that the countdown's ticks are checked too.
TEST(CallOptions, TheLitButtonsAreExactlyTheCallsTheGameTakes) {
    constexpr int kDeals = 60;
    constexpr int kCountdownTicks = 30;
    std::map<std::string, int> situations;
    int checks = 0, pressed = 0, mismatches = 0;
    for (int deal = 0; deal < kDeals; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        Random::reset();
        Random::setFixedClock(1700000000 + deal * 7919);
        Random::srand(static_cast<unsigned>(deal * 2654435761u));
        MemoryKeyValueStore store;
        // Levels from 2 to 14 and every declarer, so that calls happen at every level.
        storeLevels(store, 2 + deal % 13, 2 + (deal * 5) % 13, deal % 5);
        CardPlay cp(&store);
        cp.setTickInterval(std::chrono::milliseconds(0));
        TableSide table(cp, LoopMode::Stepped);
        std::int64_t countdownAt = -1;
        // The human presses a lit button once per deal, at a step chosen by the deal's number.
        const int pressAtCheck = 5 + deal * 3 % 40;
        int dealChecks = 0;
        table.onMessage = [&](TableSide& t, const Seen& s) {
            if (s.type == CmdType::CallMainCountdown) {
                countdownAt = cp.getTickCount();
                return true;  // answered later
            }
            if (s.type == CmdType::PlayerTurn) {
                t.sendExit();
                return true;
            }
            return false;
        };
        cp.beginDeal();
        table.pump();
        while (cp.stepTick()) {
            table.pump();
            const GameStatus status = cp.getGameManager().getGameStatus();
            const bool open =
                status == GameStatusDealing || status == GameStatusCallWindow || status == GameStatusLastCall;
            if (open) {
                const Seen* shown = table.last(CmdType::CallMainShow);
                GamePlayerCallMainStruct fresh;
                cp.getGamePlayer().isCallMainShow(&fresh);
                GamePlayerCallMainStruct lit;
                if (shown != nullptr) lit = shown->options;
                ++checks;
                ++dealChecks;
                CallMainKind call;
                const bool anyCall = cp.getGameManager().getCallMainKind(&call);
                ++situations[situationOf(&call, anyCall, cp.getGamePlayer(), 2 + deal % 13)];
                if (!sameOptions(lit, fresh)) {
                    ++mismatches;
                    ADD_FAILURE() << "tick " << cp.getTickCount() << ": the buttons show "
                                  << optionLetters(lit) << " but the game takes " << optionLetters(fresh)
                                  << " (" << situationOf(&call, anyCall, cp.getGamePlayer(), 2 + deal % 13)
                                  << ")";
                }
                // A touch on a lit button is taken: the next message is the human's call.
                if (dealChecks >= pressAtCheck && lit.any() && pressed <= deal) {
                    for (int i = 0; i < kCallMainButtonCount; ++i) {
                        if (!lit.canCall[i]) continue;
                        const int callsBefore = table.count(CmdType::CallMain);
                        table.sendCall(getCardTypeByCallMainType(static_cast<CallMainType>(i)));
                        ASSERT_TRUE(cp.stepTick());
                        table.pump();
                        ASSERT_EQ(table.count(CmdType::CallMain), callsBefore + 1)
                            << "the lit button " << optionLetters(lit)[i] << " was refused";
                        EXPECT_EQ(table.last(CmdType::CallMain)->call.caller, PlayerNameHuman);
                        ++pressed;
                        break;
                    }
                }
            }
            if (countdownAt >= 0 && cp.getTickCount() >= countdownAt + kCountdownTicks) {
                table.send(CmdMsg::none(CmdType::CallMainTimeOver));
                countdownAt = -1;
            }
            if (cp.getTickCount() > 20000) {
                ADD_FAILURE() << "the deal did not end";
                break;
            }
        }
        table.pump();
        cp.endDeal();
        if (mismatches > 0) break;  // one deal's report is enough to read
    }
    // The deals met every kind of situation the call rules tell apart.
    for (const char* kind :
         {"no call /", "own single /", "another's single /", "another's pair /", "own pair /", "no-trump /",
          "/ level singles", "/ a level pair", ", a joker pair"}) {
        int seen = 0;
        for (const auto& [name, count] : situations) {
            if (name.find(kind) != std::string::npos) seen += count;
        }
        EXPECT_GT(seen, 0) << "no check with " << kind;
    }
    EXPECT_GT(pressed, kDeals / 2);
    EXPECT_GT(checks, kDeals * 25);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
