// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>

#include "flow/CmdPara.h"
#include "flow/CmdType.h"
#include "flow/PlayRejectReason.h"

class Card;

using CmdDisposer = void (*)(void*);

// One queued message, passed and stored by value. `value` is the payload; its kind depends on `type`
// (see cmdPayloadOf). `dispose` is how a message that was never handled gets rid of its payload when the
// channel is destroyed: it deletes a record, hands a card list back to the pool, and is null for payloads
// nobody frees. Build messages with the factories below so that it is always set right.
struct CmdMsg {
    CmdType type = CmdType::DealCard;
    void* value = nullptr;
    CmdDisposer dispose = nullptr;

    static CmdMsg none(CmdType type) {
        assert(cmdPayloadOf(type) == CmdPayload::None);
        return CmdMsg{type, nullptr, nullptr};
    }

    static CmdMsg card(CmdType type, Card* card) {
        assert(cmdPayloadOf(type) == CmdPayload::Card);
        return CmdMsg{type, card, nullptr};
    }

    static CmdMsg pool(CmdType type, CmdPara* para) {
        assert(cmdPayloadOf(type) == CmdPayload::Pool);
        return CmdMsg{type, para, [](void* p) { static_cast<CmdPara*>(p)->setListEmpty(); }};
    }

    // Takes ownership of a record allocated with new.
    template <class T>
    static CmdMsg record(CmdType type, T* rec) {
        assert(cmdPayloadOf(type) == CmdPayload::Record);
        return CmdMsg{type, rec, [](void* p) { delete static_cast<T*>(p); }};
    }

    // The 32-bit int records of messages 14, 16, 19 and 22: the value as it was when the message was sent,
    // however late the receiver handles it.
    static CmdMsg intRecord(CmdType type, std::int32_t v) { return record(type, new std::int32_t(v)); }

    Card* getCard() const { return static_cast<Card*>(value); }
    CmdPara* getPara() const { return static_cast<CmdPara*>(value); }
    template <class T>
    T* getRecord() const {
        return static_cast<T*>(value);
    }
    std::int32_t getIntRecord() const { return *static_cast<const std::int32_t*>(value); }

    // Deletes a record or hands a card list back, then forgets the payload. Does nothing for payloads
    // that are never freed. A receiver may call this once it is done with the payload.
    void disposeValue() {
        if (dispose != nullptr && value != nullptr) dispose(value);
        value = nullptr;
        dispose = nullptr;
    }
};

// Payload of message 21. A refused play carries the reason the check gave, so the table can say what the
// rules asked for; a failed dump that was cut down carries code 1 and no reason.
struct PlayErrorMsg {
    std::int32_t code = 0;  // 0 refused, 1 a failed dump was cut down
    PlayRejectReason reason = PlayRejectReason::None;
};

// Payload of message 3: both sides' levels and the declarer. The levels hold CardPoint values (2..14),
// the declarer a PlayerName (4 while not yet decided).
struct GameManagerMsg {
    std::int32_t playerPoint = 2;  // level of seats 0 and 2, the human's side
    std::int32_t aiPoint = 2;      // level of seats 1 and 3
    std::int32_t mainName = 4;     // declarer
};
