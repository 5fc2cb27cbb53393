// SPDX-License-Identifier: MIT
#include "flow/record/DealRecorder.h"

DealRecorder::DealRecorder(DealJournal::Header header, LineSink sink) : sink_(std::move(sink)) {
    journal_.header = std::move(header);
    write(DealJournal::headerLine(journal_.header));
}

DealRecorder::DealRecorder(const DealJournal& journal, LineSink sink)
    : journal_(journal), sink_(std::move(sink)) {}

CardPlay::DecisionHook DealRecorder::hook() {
    return [this](const CmdMsg& msg, std::int64_t tick, bool took) {
        if (!took) return;
        std::optional<DealJournal::Decision> decision = DealJournal::decisionOf(msg, tick);
        if (!decision) return;
        if (decision->type == CmdType::PlayerPlay) decision->automatic = automatic_.exchange(false);
        std::lock_guard<std::mutex> guard(lock_);
        journal_.decisions.push_back(*decision);
        if (sink_) sink_(DealJournal::decisionLine(*decision));
    };
}

void DealRecorder::markTakeBack() {
    std::lock_guard<std::mutex> guard(lock_);
    if (journal_.takeBack) return;
    journal_.takeBack = true;
    if (sink_) sink_(DealJournal::takeBackLine());
}

void DealRecorder::finish() {
    std::lock_guard<std::mutex> guard(lock_);
    if (journal_.finished) return;
    journal_.finished = true;
    if (sink_) sink_(DealJournal::endLine());
}

DealJournal DealRecorder::journal() const {
    std::lock_guard<std::mutex> guard(lock_);
    return journal_;
}

void DealRecorder::write(const std::string& line) {
    std::lock_guard<std::mutex> guard(lock_);
    if (sink_) sink_(line);
}
