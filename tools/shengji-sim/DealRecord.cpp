// SPDX-License-Identifier: MIT
// The storage of a deal's record, kept from deal to deal.
#include "DealRecord.h"

#include <utility>

namespace {

// The longest play: 25 cards dealt and the 8 of the bottom.
constexpr std::size_t kLongestPlay = 33;

}  // namespace

void RecordSpares::reclaim(DealRecord& record) {
    for (TrickRecord& trick : record.tricks) {
        for (PlayRecord& play : trick.plays) {
            if (play.cards.capacity() >= kLongestPlay) cards_.push_back(std::move(play.cards));
        }
        trick.plays.clear();
        if (trick.plays.capacity() >= 4) plays_.push_back(std::move(trick.plays));
    }
    // The lists of the deal as a whole keep their room too.
    std::vector<TrickRecord> tricks = std::move(record.tricks);
    std::array<CardVec, 4> dealt = std::move(record.dealt);
    CardVec bottom = std::move(record.bottom);
    CardVec buried = std::move(record.buried);
    std::vector<CallRecord> calls = std::move(record.calls);
    record = DealRecord();
    tricks.clear();
    for (CardVec& hand : dealt) hand.clear();
    bottom.clear();
    buried.clear();
    calls.clear();
    record.tricks = std::move(tricks);
    record.dealt = std::move(dealt);
    record.bottom = std::move(bottom);
    record.buried = std::move(buried);
    record.calls = std::move(calls);
}

CardVec RecordSpares::takeCards() {
    if (cards_.empty()) {
        CardVec fresh;
        fresh.reserve(kLongestPlay);
        return fresh;
    }
    CardVec out = std::move(cards_.back());
    cards_.pop_back();
    out.clear();
    return out;
}

std::vector<PlayRecord> RecordSpares::takePlays() {
    if (plays_.empty()) {
        std::vector<PlayRecord> fresh;
        fresh.reserve(4);
        return fresh;
    }
    std::vector<PlayRecord> out = std::move(plays_.back());
    plays_.pop_back();
    out.clear();
    return out;
}
