// SPDX-License-Identifier: MIT
// Shared by the tests of the play aids: stepped tables seeded as the simulator seeds its deals, the
// aids of the running table, and the card counter's figures from the game's own record.
#pragma once

#include <cstdlib>
#include <string>

#include "SimRandom.h"
#include "TableFixture.h"
#include "engine/Query.h"
#include "flow/GameOverMsg.h"
#include "ui/aids/TableAids.h"

namespace aidstest {

// Sanitizer builds play fewer deals: a stepped deal costs about four times as much there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// A count from the environment, else the default.
inline int countFromEnv(const char* name, int fallback) {
    if (const char* v = std::getenv(name)) {
        const int n = std::atoi(v);
        if (n > 0 && n <= 100000) return n;
    }
    return fallback;
}

inline std::uint32_t dealSeed(int deal) {
    return static_cast<std::uint32_t>(simrandom::mix64(0xA1D5ull + static_cast<std::uint64_t>(deal)) >> 32);
}

// Copies of a kind of card still out for the person, from the game's own record: not played, not in
// seat 0's hand, and for a declarer not buried. Read only on a stepped table, between frames.
inline int outFromGame(GameLayer& table, int kind) {
    CardPlay& game = table.getCardPlay();
    const GameManager& rules = game.getGameManager();
    const PlayCardsOver& record = rules.getPlayCardsOver();
    int played = 0;
    if (kind == 52) {
        played = record.smallJoker.count;
    } else if (kind == 53) {
        played = record.bigJoker.count;
    } else {
        const int suit = kind / 13;
        const int point = kind % 13 + 2;
        played = point == rules.getMainPoint() ? record.levelCards[suit].count
                                               : record.getSuitEntry(suit, point).count;
    }
    int known = 0;
    for (const Card* card : handCards(game.getPlayer(PlayerNameHuman)))
        known += CardCounter::kindOf(card) == kind;
    if (rules.getMainName() == PlayerNameHuman) {
        for (const Card* card : rules.getPressCard()) known += CardCounter::kindOf(card) == kind;
    }
    return CardCounter::kCopies - played - known;
}

class AidsTest : public tabletest::TableTest {
  protected:
    void TearDown() override {
        tabletest::TableTest::TearDown();
        if (simInstalled_) simrandom::uninstall();
    }
    void installSimRandom() {
        simrandom::install();
        simInstalled_ = true;
    }
    TableAids& aids() {
        auto* found = dynamic_cast<TableAids*>(engine::findNodeByName(runningScene(), "tableAids"));
        EXPECT_NE(found, nullptr) << "the table has no aids";
        return *found;
    }
    bool resultShown() {
        GameLayer& t = table();
        return t.getGameStatus() == GameStatusOver && t.isGameFinished() &&
               engine::findNodeByName(&t, "nextDealItem") != nullptr;
    }
    // A new stepped table for deal `deal`, its randomness set first.
    GameLayer* openDeal(int deal) {
        simrandom::startDeal(dealSeed(deal));
        return openSteppedTable();
    }

    // The next deal on a fresh table, without a touch: the scene is replaced as the next-deal button
    // replaces it.
    GameLayer* replaceTable(int deal) {
        simrandom::startDeal(dealSeed(deal));
        return replaceWithSteppedTable();
    }

    bool simInstalled_ = false;
};

}  // namespace aidstest
