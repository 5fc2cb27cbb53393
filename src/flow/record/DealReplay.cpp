// SPDX-License-Identifier: MIT
#include "flow/record/DealReplay.h"

namespace {

// Past the last decision, the person's turn comes within a trick's plays and a previous-trick pause.
constexpr std::int64_t kTurnWithinTicks = 4 * kTurnTicks + kLookBackTicks + 2 * kCallWindowTicks + 16;

void drain(CardPlay& game, const DealReplay::Sink& sink) {
    ThreadCmdManager& channel = game.getThreadCmdManager();
    CmdMsg msg;
    while (channel.popCmdFromBack(&msg)) {
        if (sink) sink(msg);
    }
}

}  // namespace

CardPlay::TickHook DealReplay::liveTickHook(DealRandom& random) {
    return [&random](CardPlay& game, std::int64_t) { random.onTick(game.getGameManager().getGameStatus()); };
}

DealReplay::Outcome DealReplay::rebuild(CardPlay& game, DealRandom& random, const DealJournal& journal,
                                        std::size_t count, Stop stop, const Sink& sink,
                                        const std::function<bool()>& stopWhen) {
    Outcome out;
    const std::vector<DealJournal::Decision>& decisions = journal.decisions;
    if (count > decisions.size()) count = decisions.size();
    if (game.getComputerLevel() != journal.header.level) {
        out.error = "the computer level differs from the record's";
        return out;
    }
    std::size_t next = 0;
    bool pending = false;
    std::string error;
    game.setTickInterval(std::chrono::milliseconds(0));
    game.setSkipIdleTicks(false);
    game.setTickHook([&](CardPlay& g, std::int64_t tick) {
        random.onTick(g.getGameManager().getGameStatus());
        // What the table asked meanwhile is left unread: only the record's decisions reach the game.
        ThreadCmdManager& channel = g.getThreadCmdManager();
        CmdMsg dropped;
        while (channel.popCmdFromUI(&dropped)) {
        }
        if (next < count && !pending && decisions[next].tick == tick) {
            channel.pushCmdToBack(DealJournal::messageOf(decisions[next]));
            pending = true;
        }
    });
    game.setDecisionHook([&](const CmdMsg& msg, std::int64_t tick, bool took) {
        if (!pending) return;
        pending = false;
        if (!took) {
            error = "decision " + std::to_string(next + 1) + " (tick " + std::to_string(tick) +
                    ") is not legal at its point";
            return;
        }
        ++next;
        // The decision goes before what the game sent on taking it (the person's bury before the end of
        // burying). The game waits for every decision but a call, so nothing else came in its tick but
        // the dealing's messages, whose order to a call does not matter.
        if (sink) sink(msg);
        drain(game, sink);
    });

    random.attach();
    game.beginDeal();
    // The levels the deal began with must be the record's.
    {
        const GameManager& rules = game.getGameManager();
        if (rules.getPlayerPoint() != journal.header.playerPoint ||
            rules.getAiPoint() != journal.header.aiPoint ||
            static_cast<int>(rules.getMainName()) != journal.header.mainPlayer) {
            error = "the stored levels are not the record's";
        }
    }
    drain(game, sink);
    const std::int64_t lastTick = count > 0 ? decisions[count - 1].tick : 0;
    std::int64_t turnLimit = -1;
    while (error.empty()) {
        if (stopWhen && stopWhen()) break;
        if (next >= count) {
            if (stop == Stop::AfterLast) break;
            const GameStatus status = game.getGameManager().getGameStatus();
            if (status == GameStatusHumanPlay || status == GameStatusHumanPress) break;
            if (turnLimit < 0) turnLimit = game.getTickCount() + kTurnWithinTicks;
            if (game.getTickCount() > turnLimit) {
                error = "the person's turn did not come";
                break;
            }
        } else if (game.getTickCount() > decisions[next].tick) {
            error = "decision " + std::to_string(next + 1) + " was not taken at its tick";
            break;
        }
        if (!game.stepTick()) {
            drain(game, sink);
            if (next < count || stop == Stop::PersonToPlay) error = "the deal ended before the record did";
            break;
        }
        drain(game, sink);
        if (next < count && game.getTickCount() > lastTick + 1) {
            error = "decision " + std::to_string(next + 1) + " was not taken at its tick";
        }
    }
    out.fed = next;
    out.ticks = game.getTickCount();
    game.setTickHook({});
    game.setDecisionHook({});
    DealRandom::detach();
    if (!error.empty()) {
        out.error = error;
        return out;
    }
    out.ok = true;
    return out;
}
