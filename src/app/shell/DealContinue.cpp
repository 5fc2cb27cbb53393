// SPDX-License-Identifier: MIT
#include "app/shell/DealContinue.h"

#include "app/shell/ProgramOptions.h"
#include "flow/CardPlay.h"
#include "flow/record/DealRandom.h"
#include "flow/record/DealReplay.h"
#include "host/AppSettings.h"
#include "host/DealRecordFile.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/Player.h"
#include "ui/table/GameLayer.h"

namespace shell {

std::string dealRecordPath() { return dealfile::pathBeside(appSettings().getPath()); }

void installDealRecording() {
    GameLayer::setDealRecording(GameLayer::DealRecording{dealRecordPath(), programVersion()});
}

std::string checkRecord(const DealJournal& journal) {
    if (journal.header.version != programVersion()) {
        return "was written by " + journal.header.version + ", not by " + programVersion();
    }
    GameManager stored(&appKeyValueStore());
    stored.init();
    if (stored.getPlayerPoint() != journal.header.playerPoint ||
        stored.getAiPoint() != journal.header.aiPoint ||
        static_cast<int>(stored.getMainName()) != journal.header.mainPlayer) {
        return "began from other levels than the stored ones";
    }
    DealStartStore start(journal.header.playerPoint, journal.header.aiPoint, journal.header.mainPlayer);
    // The rebuild points this thread's seats at its own rules object; they point back when it is done.
    RulesScope scope(Player::getGameManager());
    CardPlay game(&start);
    game.setComputerLevel(journal.header.level);
    DealRandom random(journal.header.seed);
    const DealReplay::Outcome outcome =
        DealReplay::rebuild(game, random, journal, journal.decisions.size(), DealReplay::Stop::AfterLast, {});
    game.endDeal();
    return outcome.ok ? std::string() : "cannot be replayed: " + outcome.error;
}

std::optional<DealJournal> unfinishedDeal() {
    const std::string path = dealRecordPath();
    std::string text;
    std::string problem;
    switch (dealfile::readText(path, text, problem)) {
        case dealfile::ReadState::None:
            return std::nullopt;
        case dealfile::ReadState::Bad:
            dealfile::setAside(path, problem);
            return std::nullopt;
        case dealfile::ReadState::Read:
            break;
    }
    DealJournal journal;
    if (!DealJournal::parse(text, journal, problem)) {
        dealfile::setAside(path, "is not a record of a deal (" + problem + ")");
        return std::nullopt;
    }
    if (journal.finished) return std::nullopt;
    problem = checkRecord(journal);
    if (!problem.empty()) {
        dealfile::setAside(path, problem);
        return std::nullopt;
    }
    return journal;
}

}  // namespace shell
