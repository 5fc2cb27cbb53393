// SPDX-License-Identifier: MIT
#include "app/shell/MatchRecorder.h"

#include "host/AppSettings.h"
#include "rules/Random.h"

DealRecord recordOfDeal(const CardPlay::FinishedDeal& deal, std::int64_t time) {
    const GameOverMsg& result = deal.result;
    const DealSettlement settled = settleDeal(deal.playerPoint, deal.aiPoint, result.mainName, result.score);
    DealRecord record;
    record.time = time;
    record.computerLevel = deal.computerLevel == ComputerLevel::Expert ? 1 : 0;
    record.declarer = static_cast<int>(result.mainName);
    record.points = result.score;
    record.usBefore = deal.playerPoint;
    record.themBefore = deal.aiPoint;
    record.usAfter = settled.playerPoint;
    record.themAfter = settled.aiPoint;
    record.takeBack = deal.takeBack;
    return record;
}

void installMatchRecorder() {
    CardPlay::setDealObserver([](const CardPlay::FinishedDeal& deal) {
        if (deal.store != &appKeyValueStore()) return;
        // When the deal was played: the process's clock, not the deal's own (which a recorded deal's
        // thread reads, so that the deal replays the same).
        appMatchHistory().append(recordOfDeal(deal, Random::processTime()));
    });
}

void uninstallMatchRecorder() { CardPlay::setDealObserver({}); }
