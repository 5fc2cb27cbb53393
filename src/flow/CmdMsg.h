// SPDX-License-Identifier: MIT
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "flow/CallMain.h"
#include "flow/CardIds.h"
#include "flow/CmdType.h"
#include "flow/GameOverMsg.h"
#include "rules/CallMainKind.h"
#include "rules/PlayRejectReason.h"

// Payload of message 21. A refused play carries the reason the check gave, so the table can say what the
// rules asked for; a failed dump that was cut down carries code 1 and no reason.
struct PlayErrorMsg {
    std::int32_t code = 0;  // 0 refused, 1 a failed dump was cut down
    PlayRejectReason reason = PlayRejectReason::None;

    bool operator==(const PlayErrorMsg&) const = default;
};

// Payload of message 3: both sides' levels and the declarer. The levels hold CardPoint values (2..14),
// the declarer a PlayerName (4 while not yet decided).
struct GameManagerMsg {
    std::int32_t playerPoint = 2;  // level of seats 0 and 2, the human's side
    std::int32_t aiPoint = 2;      // level of seats 1 and 3
    std::int32_t mainName = 4;     // declarer
};

// Payload of message 0: the card just dealt to seat 0.
struct DealtCard {
    CardId card = kNoCardId;
};

// What a message carries: nothing, a dealt card, the call options, a call, the levels, a card list, a
// 32-bit int (the points, the trick's winner, a voice code, the suit called), the deal's result or a
// refusal. The message owns its value; it is moved through the queue and goes with the message.
using CmdValue = std::variant<std::monostate, DealtCard, GamePlayerCallMainStruct, CallMainKind,
                              GameManagerMsg, CardIds, std::int32_t, GameOverMsg, PlayErrorMsg>;

namespace cmdmsg_detail {
template <class T, class V>
struct Alternative;
template <class T, class... Ts>
struct Alternative<T, std::variant<Ts...>> {
    static constexpr std::size_t index() {
        std::size_t i = 0;
        const bool found = ((std::is_same_v<T, Ts> ? true : (++i, false)) || ...);
        return found ? i : sizeof...(Ts);
    }
};
}  // namespace cmdmsg_detail

// The place in CmdValue of the kind T.
template <class T>
inline constexpr std::size_t kCmdValueIndex = cmdmsg_detail::Alternative<T, CmdValue>::index();

// The kind of value a message of `type` carries.
constexpr std::size_t cmdValueIndexOf(CmdType type) {
    switch (type) {
        case CmdType::DealCard:
            return kCmdValueIndex<DealtCard>;
        case CmdType::CallMainShow:
            return kCmdValueIndex<GamePlayerCallMainStruct>;
        case CmdType::CallMain:
        case CmdType::CallMainOver:
            return kCmdValueIndex<CallMainKind>;
        case CmdType::GameInfo:
            return kCmdValueIndex<GameManagerMsg>;
        case CmdType::PressCards:
        case CmdType::PlayerPlayCards:
        case CmdType::Seat1PlayCards:
        case CmdType::Seat2PlayCards:
        case CmdType::Seat3PlayCards:
        case CmdType::ForcePlayCards:
        case CmdType::PlayerPressCards:
        case CmdType::PlayerPlay:
            return kCmdValueIndex<CardIds>;
        case CmdType::Score:
        case CmdType::TrickWinner:
        case CmdType::PlaySound:
        case CmdType::PlayerCallMain:
            return kCmdValueIndex<std::int32_t>;
        case CmdType::GameOver:
            return kCmdValueIndex<GameOverMsg>;
        case CmdType::PlayError:
            return kCmdValueIndex<PlayErrorMsg>;
        case CmdType::PlayerTurn:
        case CmdType::ShowPreCards:
        case CmdType::PressOver:
        case CmdType::PreCardsOver:
        case CmdType::CallMainCountdown:
        case CmdType::ExitGame:
        case CmdType::PreCardsRequest:
        case CmdType::CallMainTimeOver:
        case CmdType::ExitRequest:
        case CmdType::ScoreRequest:
            break;
    }
    return kCmdValueIndex<std::monostate>;
}

// Whether a message of `type` carries a T.
template <class T>
constexpr bool cmdCarries(CmdType type) {
    return cmdValueIndexOf(type) == kCmdValueIndex<T>;
}

// One queued message: its type and the value it owns. Build it with the type's own kind of value (the
// constructor checks the pair in a debug build); read it with get<T>(), which answers null for any other
// kind.
struct CmdMsg {
    CmdType type = CmdType::DealCard;
    CmdValue value;

    CmdMsg() = default;
    CmdMsg(CmdType t, CmdValue v) : type(t), value(std::move(v)) {
        assert(value.index() == cmdValueIndexOf(type));
    }
    // A value of one of the kinds is made in the message itself, not moved in through a CmdValue.
    template <class T,
              std::enable_if_t<kCmdValueIndex<std::decay_t<T>><std::variant_size_v<CmdValue>, int> = 0>
                  CmdMsg(CmdType t, T&& v) : type(t),
              value(std::in_place_type<std::decay_t<T>>, std::forward<T>(v)) {
        assert(value.index() == cmdValueIndexOf(type));
    }

    static CmdMsg none(CmdType type) { return CmdMsg(type, std::monostate{}); }
    static CmdMsg card(CmdType type, const Card* card) { return CmdMsg(type, DealtCard{cardIdOf(card)}); }
    static CmdMsg cards(CmdType type, CardIds&& ids) { return CmdMsg(type, std::move(ids)); }
    static CmdMsg cards(CmdType type, const CardIds& ids) { return CmdMsg(type, ids); }
    template <class Cards>
    static CmdMsg cards(CmdType type, const Cards& cards) {
        return CmdMsg(type, CardIds(cards));
    }
    // The 32-bit ints of messages 14, 16, 19 and 22: the value as it was when the message was sent,
    // however late the receiver handles it.
    static CmdMsg number(CmdType type, std::int32_t v) { return CmdMsg(type, v); }

    template <class T>
    const T* get() const {
        return std::get_if<T>(&value);
    }
    // The int of messages 14, 16, 19 and 22; `otherwise` for a message without one.
    std::int32_t getNumber(std::int32_t otherwise = 0) const {
        const std::int32_t* v = get<std::int32_t>();
        return v != nullptr ? *v : otherwise;
    }
};
