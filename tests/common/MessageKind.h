// SPDX-License-Identifier: MIT
#pragma once

#include "flow/CmdMsg.h"

// What a message carries, for tests that build one message of each type: a dealt card, a card list,
// nothing, or one of the other values.
enum class MessageKind { Card, Cards, None, Record };

inline MessageKind messageKindOf(CmdType type) {
    if (cmdCarries<DealtCard>(type)) return MessageKind::Card;
    if (cmdCarries<CardIds>(type)) return MessageKind::Cards;
    if (cmdCarries<std::monostate>(type)) return MessageKind::None;
    return MessageKind::Record;
}
