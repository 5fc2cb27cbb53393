// SPDX-License-Identifier: MIT
#pragma once

// Shared set-up of the CardPlay tests: a deal whose stored levels and declarer come from an in-memory
// store, and the messages the game side has sent to the table.

#include <gtest/gtest.h>

#include <vector>

#include "common/CardFixture.h"
#include "flow/CardPlay.h"

// What the game side has queued for the table, taken off the queue in order.
class SentToUI {
  public:
    explicit SentToUI(CardPlay& cp) {
        CmdMsg msg;
        while (cp.getThreadCmdManager().popCmdFromBack(&msg)) msgs.push_back(std::move(msg));
    }
    SentToUI(const SentToUI&) = delete;
    SentToUI& operator=(const SentToUI&) = delete;

    std::vector<CmdType> types() const {
        std::vector<CmdType> out;
        for (const CmdMsg& msg : msgs) out.push_back(msg.type);
        return out;
    }

    std::vector<CmdMsg> msgs;
};

// Stores both levels and the declarer as a finished deal would (declarer 4: the first deal of a
// match, still open) and prepares the deal from them.
inline void storeLevels(MemoryKeyValueStore& store, int playerPoint, int aiPoint, int declarer) {
    store.setIntegerForKey("PlayerPointKey", playerPoint);
    store.setIntegerForKey("AIPOINTKEY", aiPoint);
    store.setIntegerForKey("MAINPLAYERKEY", declarer);
}

inline CallMainKind makeCall(CardType suit, CardPoint point, PlayerName caller, int count) {
    CallMainKind call;
    call.callSuit = suit;
    call.callPoint = point;
    call.caller = caller;
    call.count = count;
    return call;
}
