// SPDX-License-Identifier: MIT
// Many seeded random deals played out trick by trick. At every answer both ways of trying to win the
// trick are asked for: each must name exactly as many cards as were led, all held, none twice, and the
// human's play check must accept it as a follow. One of the two answers is then played.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AiTable.h"
#include "flow/CardPlay.h"

namespace {

using aitable::heldCards;

struct Figures {
    int deals = 0;
    int answersChecked = 0;
    int violations = 0;
    int tookTheTrick = 0;
    int voidAnswers = 0;
    std::array<int, 5> byLeadKind{};
};

// A whole deal in the rules object of a CardPlay, so that its play check can judge the answers: the
// human's seat of the CardPlay stands in for the answering seat while the check runs. The four computer
// seats that play the deal are separate.
class RandomDeal {
  public:
    explicit RandomDeal(unsigned seed) : rng_(seed), cp_(&store_) {
        description_ = aitable::dealAtRandom(seed, rng_, gm(), store_, seats_).description;
    }

    void playOut(Figures& figures) {
        ++figures.deals;
        // Every seat holds as many cards as the others between tricks.
        for (int trick = 0; seats_[0].getCardSize() > 0 && !::testing::Test::HasFatalFailure(); ++trick) {
            SCOPED_TRACE(description_ + " trick " + std::to_string(trick));
            lead();
            for (int i = 0; i < 3 && !::testing::Test::HasFatalFailure(); ++i) follow(figures);
        }
        for (const AiPlayer& seat : seats_) EXPECT_EQ(seat.getCardSize(), 0);
        EXPECT_EQ(gm().getPlayCardsSize(), 100);
    }

  private:
    GameManager& gm() { return cp_.getGameManager(); }

    // Mostly the seat's own lead; now and then a random part of one group, for shapes the seat would not
    // choose (the game thread plays a computer lead as it stands).
    void lead() {
        const PlayerName leader = gm().getCurPlayName();
        AiPlayer& seat = seats_[leader];
        CardList out;
        if (rng_() % 3 == 0) {
            randomLead(seat, out);
        } else {
            seat.playCardFirst(out);
        }
        ASSERT_FALSE(out.empty()) << "seat " << leader << " holds " << toString(heldCards(seat));
        ASSERT_TRUE(gm().isSameSuit(out));
        commit(leader, out);
    }

    void randomLead(const AiPlayer& seat, CardList& out) {
        std::vector<CardType> groups;
        for (CardType g : {CardTypeDiamond, CardTypeClub, CardTypeHeart, CardTypeSpade, CardTypeMain}) {
            SuitCardsMsgForPlay r;
            r.type = g;
            seat.analyseSuitForPlay(&r);
            if (r.cardSize > 0 && (g == CardTypeMain || gm().getCardType(cardOf(r)) == g))
                groups.push_back(g);
        }
        if (groups.empty()) return;
        SuitCardsMsgForPlay r;
        r.type = groups[rng_() % groups.size()];
        seat.analyseSuitForPlay(&r);
        switch (rng_() % 4) {
            case 0:
                if (!r.tractorList.empty()) {
                    for (const Pair& p : r.tractorList.front()) out.insert(out.end(), {p.first, p.second});
                    return;
                }
                [[fallthrough]];
            case 1:
                if (!r.pairList.empty()) {
                    const Pair& p = r.pairList.back();
                    out.insert(out.end(), {p.first, p.second});
                    return;
                }
                [[fallthrough]];
            case 2: {
                // A dump: a random handful of the group.
                CardList all;
                for (Card* c : r.singleList) all.push_back(c);
                for (const Pair& p : r.pairList) all.insert(all.end(), {p.first, p.second});
                for (const Tractor& t : r.tractorList) {
                    for (const Pair& p : t) all.insert(all.end(), {p.first, p.second});
                }
                std::vector<Card*> v(all.begin(), all.end());
                std::shuffle(v.begin(), v.end(), rng_);
                const size_t n = 1 + rng_() % std::min<size_t>(v.size(), 6);
                out.assign(v.begin(), v.begin() + static_cast<long>(n));
                return;
            }
            default:
                out.push_back(r.singleList.empty() ? r.pairList.empty() ? r.tractorList.front().front().first
                                                                        : r.pairList.front().first
                                                   : r.singleList.front());
                return;
        }
    }

    // Any card of a non-empty record.
    static const Card* cardOf(const SuitCardsMsgForPlay& r) {
        if (!r.singleList.empty()) return r.singleList.front();
        if (!r.pairList.empty()) return r.pairList.front().first;
        return r.tractorList.front().front().first;
    }

    void follow(Figures& figures) {
        const PlayerName who = gm().getCurPlayName();
        AiPlayer& seat = seats_[who];
        const PlayCardSession& trick = gm().getPlayCardSession();
        const CardType group = trick.leadType;
        const PlayKind kind = trick.kind;
        const int count = trick.leadCount.load();
        const bool voidInGroup = seat.getSizeByCardType(group) == 0;

        CardList byMax;
        seat.tryEatCardByTypeMax(group, kind, count, byMax);
        CardList last;
        seat.tryEatCard(group, kind, count, last);
        const bool byMaxGood = check(who, byMax, "tryEatCardByTypeMax", figures);
        const bool lastGood = check(who, last, "tryEatCard", figures);
        ++figures.byLeadKind[kind];
        if (voidInGroup) ++figures.voidAnswers;
        ASSERT_TRUE(byMaxGood && lastGood);

        const bool won = commit(who, (rng_() % 2 == 0) ? byMax : last);
        if (won) ++figures.tookTheTrick;
    }

    // The contract, and the human's play check as the judge of legality.
    bool check(PlayerName who, const CardList& answer, const char* wrapper, Figures& figures) {
        ++figures.answersChecked;
        const AiPlayer& seat = seats_[who];
        const PlayCardSession& trick = gm().getPlayCardSession();
        const std::string what = std::string(wrapper) + " by seat " + std::to_string(who) + ": " +
                                 toString(answer) + " holding " + toString(heldCards(seat)) + " on " +
                                 toString(trick.plays[trick.leader]);
        bool good = static_cast<int>(answer.size()) == trick.leadCount.load();
        EXPECT_TRUE(good) << "wrong count, " << what;
        std::set<const Card*> seen;
        for (const Card* c : answer) {
            if (c == nullptr || !seat.holdsCard(c) || !seen.insert(c).second) {
                ADD_FAILURE() << "not held or named twice, " << what;
                good = false;
                break;
            }
        }
        if (good) {
            // The human's seat holds the answering seat's cards for the check; the check may mark the
            // human void, which is put back.
            Player& human = cp_.getPlayer(PlayerNameHuman);
            const CardList held = heldCards(seat);
            for (Card* c : held) human.insertCard(c);
            const CardType group = trick.leadType;
            const bool humanVoid = gm().getVoidFlag(PlayerNameHuman, group);
            CardList play = aitable::displaySorted(gm(), answer);
            const bool accepted = cp_.checkPlayCards(play);
            gm().setVoidFlag(PlayerNameHuman, group, humanVoid);
            EXPECT_TRUE(human.deletePlayCards(held));
            EXPECT_TRUE(accepted) << "refused (reason " << static_cast<int>(cp_.getPlayRejectReason())
                                  << "), " << what;
            good = accepted;
        }
        if (!good) ++figures.violations;
        return good;
    }

    bool commit(PlayerName who, const CardList& cards) {
        CardList play = aitable::displaySorted(gm(), cards);
        EXPECT_TRUE(seats_[who].deletePlayCards(play));
        bool won = false;
        gm().insertPlayCardSession(who, play, won);
        gm().setNextPlayerCardName();
        return won;
    }

    std::mt19937 rng_;
    MemoryKeyValueStore store_;
    CardPlay cp_;
    std::array<AiPlayer, 4> seats_;
    std::string description_;
};

TEST(EatProperty, EveryAnswerIsLegalInRandomDeals) {
    Figures figures;
    constexpr unsigned kDeals = 1000;
    for (unsigned seed = 1; seed <= kDeals && !::testing::Test::HasFatalFailure(); ++seed) {
        RandomDeal deal(seed);
        deal.playOut(figures);
    }
    Player::setGameManager(nullptr);
    EXPECT_EQ(figures.violations, 0);
    EXPECT_EQ(figures.deals, static_cast<int>(kDeals));
    // The deals reach every lead shape and voids.
    for (int kind = PlayKindSingle; kind <= PlayKindDump; ++kind) EXPECT_GT(figures.byLeadKind[kind], 0);
    EXPECT_GT(figures.voidAnswers, 0);
    EXPECT_GT(figures.tookTheTrick, 0);
    std::cout << "[ figures ] deals " << figures.deals << ", answers checked " << figures.answersChecked
              << ", violations " << figures.violations << ", answers by lead kind single "
              << figures.byLeadKind[1] << " pair " << figures.byLeadKind[2] << " tractor "
              << figures.byLeadKind[3] << " dump " << figures.byLeadKind[4] << ", void answers "
              << figures.voidAnswers << ", tricks taken " << figures.tookTheTrick << "\n";
}

}  // namespace
