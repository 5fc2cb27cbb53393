// SPDX-License-Identifier: MIT
#pragma once

// A deal of four computer seats stopped at any turn, for the expert seat's tests: the real hands, the
// bottom, the cards of the closed tricks and the trick in progress, all on one rules object.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "ai/AiDeal.h"
#include "ai/AiPlayer.h"
#include "ai/expert/ExpertPlayout.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/Random.h"

namespace experttest {

// The tests' one generator: re-seeding from the clock does nothing, so a seed fixes the deal, the calls
// and every draw the seats make.
inline std::mt19937& generator() {
    static std::mt19937 g;
    return g;
}
inline int draw() { return static_cast<int>(generator()() & 0x7fffffffu); }
inline void noSeed(unsigned) {}

class DealGenerator {
  public:
    explicit DealGenerator(unsigned seed) {
        generator().seed(seed);
        Random::setGenerator(draw, noSeed);
        Random::setFixedClock(1700000000);
    }
    ~DealGenerator() { Random::reset(); }
    DealGenerator(const DealGenerator&) = delete;
    DealGenerator& operator=(const DealGenerator&) = delete;
};

// A deal dealt, called, buried and played for `turns` turns.
class StoppedDeal {
  public:
    StoppedDeal(unsigned seed, int turns) : generator_(seed), gm(&store) {
        store.setIntegerForKey(gm.playerPointKey, 2 + static_cast<int>(seed % 5));
        store.setIntegerForKey(gm.aiPointKey, 2 + static_cast<int>(seed / 5 % 5));
        store.setIntegerForKey(gm.mainPlayerKey, static_cast<int>(seed % 5));
        gm.init();
        Player::setGameManager(&gm);
        for (int s = 0; s < 4; ++s) {
            seats[s].setPlayerName(static_cast<PlayerName>(s));
            pointers[s] = &seats[s];
        }
        AiDeal::dealHands(gm, pointers, true);
        ok = AiDeal::buryBottom(gm, pointers);
        for (int t = 0; ok && !over && t < turns; ++t) ok = step();
    }
    ~StoppedDeal() { Player::setGameManager(nullptr); }
    StoppedDeal(const StoppedDeal&) = delete;
    StoppedDeal& operator=(const StoppedDeal&) = delete;

    // One turn of the computer seat to play (its choice as the hooks leave it); false when a seat broke
    // the rules.
    bool step(const AiDeal::Hooks& hooks = AiDeal::Hooks()) {
        if (over) return true;
        AiDeal::Play play;
        std::string fault;
        if (!AiDeal::playTurn(gm, pointers, hooks, play, fault)) return false;
        const PlayCardSession trick = gm.getPlayCardSession();
        const bool closing = (play.seat + 1) % 4 == trick.leader;
        over = gm.setNextPlayerCardName();
        if (closing && !over) {
            for (const std::vector<Card*>& cards : trick.plays)
                played.insert(played.end(), cards.begin(), cards.end());
        }
        return true;
    }

    // The deal as it stands, every hand as it really is.
    DealPicture truth() const {
        DealPicture picture = pictureOf(gm);
        for (int s = 0; s < 4; ++s) {
            const CardList held = AiDeal::heldCards(seats[s]);
            picture.hands[s].assign(held.begin(), held.end());
        }
        picture.bottom.assign(gm.getPressCard().begin(), gm.getPressCard().end());
        picture.played = played;
        return picture;
    }

    // The rest of the deal played on the real rules object, and its result.
    DealOutcome finish() {
        while (!over && step()) {
        }
        int score = gm.getScore();
        const PlayerName last = gm.getCurPlayName();
        const PlayerName declarer = gm.getMainName();
        if (last != declarer && !GameManager::isPartner(last, declarer))
            score += gm.getBottomTimes() * gm.getScoreInBottom();
        return settleScore(score);
    }

    DealGenerator generator_;
    MemoryKeyValueStore store;
    GameManager gm;
    std::array<AiPlayer, 4> seats;
    AiDeal::Seats pointers{};
    std::vector<Card*> played;
    bool ok = false;
    bool over = false;
};

}  // namespace experttest
