// SPDX-License-Identifier: MIT
// Many seeded deals of four computer seats, played on the rules object and the seats' hands with their
// own checks and trick step (the list-based rules), and beside them on the deal value: at every turn the
// value holds what the rules object and the hands hold (every card in its place), its play check gives the
// verdict of the rules' own checks for the seat's choice and for random other plays, and its turn step moves
// the deal on the same way. The seats play as the computer seats do, or draw random legal plays (leads of
// whole groups and of their pairs, so that tractors and dumps often open the last trick), and the deal's end
// (the bottom's multiplier, the bottom's points, the final score) is compared too. A deal played on the
// value takes no memory from the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "ai/AiDeal.h"
#include "common/CardFixture.h"
#include "rules/Deal.h"
#include "rules/PlayRules.h"
#include "rules/Random.h"

// Every allocation of this program is counted while a thread asks for it. The replaced operators take
// their memory from malloc and give it back with free, which GCC cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
thread_local bool tCounting = false;
std::atomic<long> gCounted{0};
}  // namespace

void* operator new(std::size_t size) {
    if (tCounting) gCounted.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too, so that every allocation and its release meet the same pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (tCounting) gCounted.fetch_add(1);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

#ifdef SHENGJI_SANITIZED_BUILD
constexpr unsigned kValueDeals = 150;
constexpr unsigned kRandomDeals = 100;
#else
constexpr unsigned kValueDeals = 2500;
constexpr unsigned kRandomDeals = 1500;
#endif

std::mt19937 g_valueDealGenerator;
int valueDealRand() { return static_cast<int>(g_valueDealGenerator() & 0x7fffffffu); }
void valueDealSeed(unsigned /*seed*/) {}

std::vector<CardId> idsOf(const CardList& cards) {
    std::vector<CardId> ids;
    for (const Card* c : cards) ids.push_back(cardIdOf(c));
    return ids;
}

CardList cardsOf(std::span<const CardId> ids) {
    CardList cards;
    for (CardId id : ids) cards.push_back(cardOfId(id));
    return cards;
}

void expectSameTrick(const DealTrick& a, const DealTrick& b, const char* what, unsigned seed) {
    EXPECT_EQ(a.kind, b.kind) << what << " seed " << seed;
    EXPECT_EQ(a.leadCount, b.leadCount) << what << " seed " << seed;
    EXPECT_EQ(a.leadType, b.leadType) << what << " seed " << seed;
    EXPECT_EQ(a.leader, b.leader) << what << " seed " << seed;
    EXPECT_EQ(a.winner, b.winner) << what << " seed " << seed;
    EXPECT_EQ(a.plays, b.plays) << what << " seed " << seed;
}

// Everything the value keeps but the seats' own void marks, which the computer seats set as they choose.
void expectSameDeal(const Deal& value, const Deal& picture, unsigned seed) {
    EXPECT_EQ(value.hands, picture.hands) << "seed " << seed;
    expectSameTrick(value.trick, picture.trick, "trick", seed);
    EXPECT_EQ(std::memcmp(&value.played, &picture.played, sizeof(PlayCardsOver)), 0) << "seed " << seed;
    EXPECT_EQ(value.score, picture.score) << "seed " << seed;
    EXPECT_EQ(value.toPlay, picture.toPlay) << "seed " << seed;
    EXPECT_EQ(value.declarer, picture.declarer) << "seed " << seed;
    EXPECT_EQ(value.bottom, picture.bottom) << "seed " << seed;
    EXPECT_EQ(value.bottomTimes, picture.bottomTimes) << "seed " << seed;
    EXPECT_EQ(value.rules.level, picture.rules.level) << "seed " << seed;
    EXPECT_EQ(value.rules.called, picture.rules.called) << "seed " << seed;
}

struct Recorded {
    Deal start;
    std::vector<std::pair<PlayerName, std::vector<CardId>>> plays;
};

struct Tally {
    int compared = 0;
    int cutDowns = 0;
    int refusals = 0;
    // The lead of each deal's last trick, by kind; of the dumps, those with two pairs or more.
    std::array<int, 5> lastLeads{};
    int lastDumpsOfPairs = 0;
    int bottomsTaken = 0;
};

// How the seats choose their plays.
enum class Seats { Computer, Random };

class Walk {
  public:
    Walk(unsigned seed, Tally& tally, Recorded* record, Seats seats = Seats::Computer)
        : seed_(seed), tally_(tally), record_(record), seatKind_(seats) {
        choices_.seed(seed * 7919u + (seats == Seats::Random ? 2u : 1u));
    }

    void run() {
        g_valueDealGenerator.seed(seed_);
        MemoryKeyValueStore store;
        store.setIntegerForKey("PlayerPointKey", 2 + static_cast<int>(seed_ % 13));
        store.setIntegerForKey("AIPOINTKEY", 2 + static_cast<int>(seed_ / 13 % 13));
        store.setIntegerForKey("MAINPLAYERKEY", static_cast<int>(seed_ % 5));
        GameManager gm(&store);
        gm.init();
        RulesScope rules(&gm);
        gm_ = &gm;
        for (int s = 0; s < 4; ++s) {
            seats_[s].setPlayerName(static_cast<PlayerName>(s));
            ptrs_[s] = &seats_[s];
            hands_[s] = &seats_[s];
        }
        AiDeal::dealHands(gm, ptrs_, true);
        ASSERT_TRUE(AiDeal::buryBottom(gm, ptrs_)) << "seed " << seed_;
        value_ = picture();
        stepped_.takePlayState(value_);
        if (record_ != nullptr) record_->start = value_;
        bool over = false;
        for (int turn = 0; turn < kCardsPlayedInDeal && !over && !::testing::Test::HasFailure(); ++turn) {
            over = this->turn();
        }
        EXPECT_TRUE(over) << "seed " << seed_;
        expectSameDeal(value_, picture(), seed_);
        EXPECT_EQ(value_.cardsPlayed(), kCardsPlayedInDeal);
        shown_.takePlayState(value_);
        EXPECT_EQ(shown_.getBottomTimes(), gm.getBottomTimes()) << "seed " << seed_;
        EXPECT_EQ(stepped_.getBottomTimes(), gm.getBottomTimes()) << "seed " << seed_;
        if (over) expectSameEnd(gm);
    }

  private:
    // The deal's end on both: the last trick's lead gives the bottom's multiplier; the bottom's points,
    // multiplied, go to the defenders when they take the last trick.
    void expectSameEnd(const GameManager& gm) {
        const DealTrick& last = value_.lastTrick;
        const PlayCardSession& trick = gm.getPlayCardSession();
        EXPECT_EQ(last.kind, trick.kind) << "seed " << seed_;
        EXPECT_EQ(bottomMultiplier(value_.rules, last), gm.getSizeForSession()) << "seed " << seed_;
        EXPECT_EQ(value_.bottomTimes, gm.getSizeForSession()) << "seed " << seed_;
        const int bottomPoints = cardPoints(value_.bottom.view());
        EXPECT_EQ(bottomPoints, gm.getScoreInBottom()) << "seed " << seed_;
        const bool taken =
            value_.toPlay != value_.declarer && !GameManager::isPartner(value_.toPlay, value_.declarer);
        const int valueScore = value_.score + (taken ? value_.bottomTimes * bottomPoints : 0);
        const int rulesScore = gm.getScore() + (taken ? gm.getBottomTimes() * gm.getScoreInBottom() : 0);
        EXPECT_EQ(valueScore, rulesScore) << "seed " << seed_;
        if (last.kind >= 0 && last.kind < static_cast<int>(tally_.lastLeads.size()))
            ++tally_.lastLeads[last.kind];
        if (last.kind == PlayKindDump && validLeader(last.leader) &&
            analyseIds(value_.rules, last.plays[static_cast<std::size_t>(last.leader)].view()).allPairs() >=
                2)
            ++tally_.lastDumpsOfPairs;
        tally_.bottomsTaken += taken ? 1 : 0;
    }

    static bool validLeader(PlayerName seat) { return seat >= PlayerNameHuman && seat <= PlayerNameLeft; }

    Deal picture() const { return dealOfGame(*gm_, {&seats_[0], &seats_[1], &seats_[2], &seats_[3]}); }

    // The contract as the rules object and the hand judge it: cards held and none twice, one group for
    // a lead, the lead's count and the follow rule for a follow.
    std::string ruleObjectContract(const Player& seat, const CardList& chosen) const {
        if (chosen.empty()) return "no cards chosen";
        std::vector<const Card*> seen;
        for (const Card* card : chosen) {
            if (card == nullptr) return "a null card";
            if (!seat.holdsCard(card)) return "a card the seat does not hold";
            if (std::find(seen.begin(), seen.end(), card) != seen.end()) return "a card named twice";
            seen.push_back(card);
        }
        const PlayCardSession& trick = gm_->getPlayCardSession();
        if (trick.kind == PlayKindNone) return gm_->isSameSuit(chosen) ? "" : "a lead of two groups";
        if (static_cast<int>(chosen.size()) != trick.leadCount.load()) return "not as many cards as were led";
        const FollowVerdict verdict = checkFollowCards(*gm_, seat, AiDeal::displayOrder(*gm_, chosen));
        if (verdict.accepted) return "";
        return std::string("an answer against the follow rule: ") + playRejectReasonText(verdict.reason);
    }

    // One turn played on the rules object and the hands with their own checks and step, and on the
    // value with its own; true when the deal is over.
    bool turn() {
        const PlayerName who = gm_->getCurPlayName();
        const Deal now = picture();
        expectSameDeal(value_, now, seed_);
        // A value filled again in place, over the last turn's, is the fresh one.
        takeDealView(*gm_, {&seats_[0], &seats_[1], &seats_[2], &seats_[3]}, refilled_);
        expectSameDeal(refilled_, now, seed_);
        EXPECT_EQ(refilled_.voidFlags, now.voidFlags) << "seed " << seed_;
        // A rules object shown the value's play state holds what the one the deal is played on holds.
        shown_.takePlayState(value_);
        const Deal shown = dealOfGame(shown_, {nullptr, nullptr, nullptr, nullptr});
        expectSameTrick(shown.trick, now.trick, "shown trick", seed_);
        EXPECT_EQ(std::memcmp(&shown.played, &now.played, sizeof(PlayCardsOver)), 0) << "seed " << seed_;
        EXPECT_EQ(shown.score, now.score) << "seed " << seed_;
        EXPECT_EQ(shown.toPlay, now.toPlay) << "seed " << seed_;
        // One shown only what each play changed holds the same.
        const Deal stepped = dealOfGame(stepped_, {nullptr, nullptr, nullptr, nullptr});
        expectSameTrick(stepped.trick, now.trick, "stepped trick", seed_);
        EXPECT_EQ(std::memcmp(&stepped.played, &now.played, sizeof(PlayCardsOver)), 0) << "seed " << seed_;
        EXPECT_EQ(stepped.score, now.score) << "seed " << seed_;
        EXPECT_EQ(stepped.toPlay, now.toPlay) << "seed " << seed_;

        AiPlayer& seat = seats_[who];
        CardList chosen;
        if (seatKind_ == Seats::Random) {
            chosen = randomLegalPlay(who, now);
        } else {
            seat.playCard(chosen);
        }
        compare(who, chosen);
        for (int i = 0; i < 6; ++i) compare(who, randomPlay(who, now));
        if (record_ != nullptr) record_->plays.emplace_back(who, idsOf(chosen));

        // The rules object and the hands.
        EXPECT_EQ(ruleObjectContract(seat, chosen), "") << "seed " << seed_;
        const bool lead = gm_->getPlayCardSession().kind == PlayKindNone;
        CardList cards = AiDeal::displayOrder(*gm_, chosen);
        if (lead) {
            checkDumpCards(*gm_, hands_, who, cards);
        } else if (seatKind_ == Seats::Random && checkFollowCards(*gm_, seat, cards).showsVoid) {
            // Shown out of the led group, as the table marks a seat that chooses for itself.
            const CardType led = gm_->getPlayCardSession().leadType;
            gm_->setVoidFlag(who, led);
            value_.setVoid(who, led);
        }
        EXPECT_TRUE(seat.deletePlayCards(cards)) << "seed " << seed_;
        bool won = false;
        gm_->insertPlayCardSession(who, cards, won);
        const bool closes = (who + 1) % 4 == gm_->getPlayCardSession().leader;
        const PlayCardSession full = gm_->getPlayCardSession();
        const int scoreBefore = gm_->getScore();
        const bool last = gm_->setNextPlayerCardName();

        // The value.
        const PlayCheck check = checkPlay(value_, who, idsOf(chosen));
        EXPECT_TRUE(check.accepted()) << "seed " << seed_ << ": " << playFaultText(check);
        const PlayStep step = play(value_, who, check.cards.view());
        EXPECT_TRUE(step.ok) << "seed " << seed_;
        if (step.ok) stepped_.takePlayStep(value_, who, check.cards.view());
        EXPECT_EQ(step.won, won) << "seed " << seed_;
        EXPECT_EQ(step.closedTrick, closes) << "seed " << seed_;
        EXPECT_EQ(step.dealOver, last) << "seed " << seed_;
        if (closes) {
            DealTrick closed;
            for (std::size_t s = 0; s < 4; ++s) {
                for (const Card* c : full.plays[s]) closed.plays[s].push_back(cardIdOf(c));
            }
            EXPECT_EQ(value_.lastTrick.plays, closed.plays) << "seed " << seed_;
            EXPECT_EQ(value_.lastTrick.winner, full.winner) << "seed " << seed_;
            EXPECT_EQ(value_.score - scoreBefore, gm_->getScore() - scoreBefore) << "seed " << seed_;
        }
        return last;
    }

    // A play the seat might have made: mostly cards of the led (or a random) group, sometimes any cards,
    // now and then a card twice or one the seat does not hold.
    CardList randomPlay(PlayerName who, const Deal& now) {
        const CardList held = AiDeal::heldCards(seats_[who]);
        std::vector<Card*> pool(held.begin(), held.end());
        std::shuffle(pool.begin(), pool.end(), choices_);
        const bool lead = now.trick.kind == PlayKindNone;
        const std::size_t count = lead ? 1 + choices_() % std::min<std::size_t>(pool.size(), 8)
                                       : static_cast<std::size_t>(now.trick.leadCount);
        const int mode = static_cast<int>(choices_() % 10);
        if (mode < 7 && !pool.empty()) {
            // The group of the lead, or of a random held card, first.
            const CardType group = lead ? gm_->getCardType(pool.front()) : now.trick.leadType;
            std::stable_partition(pool.begin(), pool.end(),
                                  [&](const Card* c) { return gm_->getCardType(c) == group; });
        }
        CardList out(pool.begin(), pool.begin() + static_cast<long>(std::min(count, pool.size())));
        if (mode == 8 && !out.empty()) out.back() = out.front();
        if (mode == 9 && !out.empty()) {
            for (int id = 0; id < kCardCount; ++id) {
                Card* c = cardOfId(static_cast<CardId>(id));
                if (!seats_[who].holdsCard(c)) {
                    out.back() = c;
                    break;
                }
            }
        }
        return out;
    }

    // A random play the rules accept. Cards of which the seat holds both copies are kept back now and
    // then, so that hands end in pairs and tractors: a lead is one single, or one group whole, its pairs
    // or a random part of it; a follow is drawn from the led group (singles first, or pairs first) until
    // the follow rule takes it, and is the seat's own choice when no draw does.
    CardList randomLegalPlay(PlayerName who, const Deal& now) {
        AiPlayer& seat = seats_[who];
        const CardList held = AiDeal::heldCards(seat);
        std::vector<Card*> pool(held.begin(), held.end());
        if (pool.empty()) return CardList();
        auto paired = [&](const Card* c) {
            return std::count_if(held.begin(), held.end(), [&](const Card* o) {
                       return o->suit == c->suit && o->point == c->point;
                   }) == 2;
        };
        std::shuffle(pool.begin(), pool.end(), choices_);
        if (now.trick.kind == PlayKindNone) {
            const auto single =
                std::find_if(pool.begin(), pool.end(), [&](const Card* c) { return !paired(c); });
            if (single != pool.end() && choices_() % 6 != 0) return CardList{*single};
            const CardType group = gm_->getCardType(pool.front());
            CardList ofGroup;
            CardList pairs;
            for (Card* c : pool) {
                if (gm_->getCardType(c) != group) continue;
                ofGroup.push_back(c);
                if (paired(c)) pairs.push_back(c);
            }
            const int mode = static_cast<int>(choices_() % 4);
            if (mode == 0) return ofGroup;
            if (mode == 1 && !pairs.empty()) return pairs;
            ofGroup.resize(1 + choices_() % ofGroup.size());
            return ofGroup;
        }
        const std::size_t count = static_cast<std::size_t>(now.trick.leadCount);
        const CardType led = now.trick.leadType;
        for (int attempt = 0; attempt < 24; ++attempt) {
            std::shuffle(pool.begin(), pool.end(), choices_);
            // Led group first; within it and after it, singles first or pairs first.
            const bool pairsFirst = attempt % 2 == 1;
            std::stable_partition(pool.begin(), pool.end(),
                                  [&](const Card* c) { return paired(c) == pairsFirst; });
            std::stable_partition(pool.begin(), pool.end(),
                                  [&](const Card* c) { return gm_->getCardType(c) == led; });
            if (pairsFirst) {
                // Both copies side by side, so that a pair goes whole.
                std::stable_sort(pool.begin(), pool.end(), [&](const Card* a, const Card* b) {
                    const bool ga = gm_->getCardType(a) == led;
                    const bool gb = gm_->getCardType(b) == led;
                    if (ga != gb) return ga;
                    if (paired(a) != paired(b)) return paired(a);
                    return paired(a) && (a->suit != b->suit ? a->suit < b->suit : a->point < b->point);
                });
            }
            const CardList out(pool.begin(), pool.begin() + static_cast<long>(std::min(count, pool.size())));
            if (ruleObjectContract(seat, out).empty()) return out;
        }
        CardList own;
        seat.playCard(own);
        return own;
    }

    // The value's verdict against the rules' own checks.
    void compare(PlayerName who, const CardList& cards) {
        AiPlayer& seat = seats_[who];
        const bool lead = gm_->getPlayCardSession().kind == PlayKindNone;
        const std::string fault = ruleObjectContract(seat, cards);
        // The contract check the seats share judges on the seat's view of the value; it says the same.
        EXPECT_EQ(AiDeal::checkContract(*gm_, seat, cards), fault)
            << "seed " << seed_ << ": " << toString(cards);
        const PlayCheck check = checkPlay(value_, who, idsOf(cards));
        ++tally_.compared;
        EXPECT_EQ(playFaultText(check), fault)
            << "seed " << seed_ << " seat " << who << ": " << toString(cards);
        const CardList ordered = AiDeal::displayOrder(*gm_, cards);
        if (!fault.empty()) {
            ++tally_.refusals;
            EXPECT_FALSE(check.accepted());
            if (check.contract == PlayContract::FollowRule) {
                const FollowVerdict verdict = checkFollowCards(*gm_, seat, ordered);
                EXPECT_EQ(check.reason, verdict.reason) << "seed " << seed_;
                EXPECT_EQ(check.showsVoid, verdict.showsVoid) << "seed " << seed_;
            }
            return;
        }
        ASSERT_TRUE(check.accepted()) << "seed " << seed_;
        if (lead) {
            CardList after = ordered;
            const bool stands = checkDumpCards(*gm_, hands_, who, after);
            EXPECT_EQ(check.outcome, stands ? PlayOutcome::Accepted : PlayOutcome::CutDown)
                << "seed " << seed_;
            EXPECT_EQ(cardsOf(check.cards.view()), after) << "seed " << seed_ << ": " << toString(cards);
            tally_.cutDowns += stands ? 0 : 1;
        } else {
            const FollowVerdict verdict = checkFollowCards(*gm_, seat, ordered);
            EXPECT_TRUE(verdict.accepted);
            EXPECT_EQ(check.showsVoid, verdict.showsVoid) << "seed " << seed_;
            EXPECT_EQ(cardsOf(check.cards.view()), ordered) << "seed " << seed_;
        }
    }

    unsigned seed_;
    Tally& tally_;
    Recorded* record_;
    Seats seatKind_;
    std::mt19937 choices_;
    GameManager* gm_ = nullptr;
    std::array<AiPlayer, 4> seats_;
    AiDeal::Seats ptrs_{};
    SeatHands hands_{};
    Deal value_;
    Deal refilled_;
    GameManager shown_;
    GameManager stepped_;  // takes each play's changes only
};

class DealValueWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        Random::setGenerator(valueDealRand, valueDealSeed);
        Random::setFixedClock(1700000000);
    }
    void TearDown() override { Random::reset(); }
};

TEST_F(DealValueWalk, TheValueJudgesAndPlaysAsTheRulesObjectAndTheHands) {
    Tally tally;
    for (unsigned seed = 1; seed <= kValueDeals && !::testing::Test::HasFailure(); ++seed) {
        Walk(seed, tally, nullptr).run();
    }
    std::printf("%u deals: %d plays compared, %d refused, %d cut down\n", kValueDeals, tally.compared,
                tally.refusals, tally.cutDowns);
    EXPECT_GT(tally.refusals, 0);
    EXPECT_GT(tally.cutDowns, 0);
}

TEST_F(DealValueWalk, RandomSeatsEndTheirDealsAsTheRulesObjectDoes) {
    Tally tally;
    for (unsigned seed = 1; seed <= kRandomDeals && !::testing::Test::HasFailure(); ++seed) {
        Walk(seed, tally, nullptr, Seats::Random).run();
    }
    std::printf(
        "%u random deals: %d plays compared, %d refused, %d cut down; last leads: %d singles, "
        "%d pairs, %d tractors, %d dumps (%d of two pairs or more); %d bottoms taken\n",
        kRandomDeals, tally.compared, tally.refusals, tally.cutDowns, tally.lastLeads[PlayKindSingle],
        tally.lastLeads[PlayKindPair], tally.lastLeads[PlayKindTractor], tally.lastLeads[PlayKindDump],
        tally.lastDumpsOfPairs, tally.bottomsTaken);
    EXPECT_GT(tally.cutDowns, 0);
    EXPECT_GT(tally.lastLeads[PlayKindTractor], 0);
    EXPECT_GT(tally.lastDumpsOfPairs, 0);
    EXPECT_GT(tally.bottomsTaken, 0);
}

TEST_F(DealValueWalk, ADealPlayedOnTheValueTakesNothingFromTheHeap) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Tally tally;
        Recorded recorded;
        Walk(seed, tally, &recorded).run();
        ASSERT_FALSE(recorded.plays.empty());

        Deal deal = recorded.start;
        bool over = false;
        gCounted.store(0);
        tCounting = true;
        for (const auto& [seat, ids] : recorded.plays) {
            const PlayCheck check = checkPlay(deal, seat, ids);
            const PlayStep step = play(deal, seat, check.cards.view());
            over = step.dealOver;
            if (!step.ok) break;
        }
        const Deal copy = deal;
        tCounting = false;
        EXPECT_EQ(gCounted.load(), 0) << "seed " << seed;
        EXPECT_TRUE(over) << "seed " << seed;
        EXPECT_EQ(copy.score, deal.score);
    }
}

}  // namespace
