// SPDX-License-Identifier: MIT
// Whole deals of four computer seats, many seeds: every answer passes the human's follow check, every
// trick closes with four plays of the lead's size, all 100 hand cards are played, and the points the
// defenders are credited with are exactly the score cards of the tricks they took.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ai/AiDeal.h"
#include "common/CardFixture.h"
#include "flow/CardPlay.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/Random.h"

namespace {

// The deals' one generator. Re-seeding from the clock does nothing, so the deal's seed alone fixes the
// deal, the calls and every draw the seats make.
std::mt19937 g_generator;
// The mask keeps the low 31 bits, so the cast to int cannot turn negative and callers may take a
// remainder of the draw.
int dealRand() { return static_cast<int>(g_generator() & 0x7fffffffu); }
void dealSeed(unsigned /*seed*/) {}

// Installs the seeded generator for the life of one test and resets Random on the way out, even if
// the test body leaves early. It must exist before the first DealRun, whose seats draw through
// Random.
class DealGenerator {
  public:
    DealGenerator() {
        Random::setGenerator(dealRand, dealSeed);
        // A constant clock keeps a value derived from Random's time from differing between two
        // runs of the same seed.
        Random::setFixedClock(1700000000);
    }
    ~DealGenerator() { Random::reset(); }
};

// The switch has no default, so a compiler can warn when a new reason is left out. The return
// after it catches a value outside the enumeration.
const char* reasonName(PlayRejectReason reason) {
    switch (reason) {
        case PlayRejectReason::None:
            return "none";
        case PlayRejectReason::WrongCardCount:
            return "wrong card count";
        case PlayRejectReason::TwoGroups:
            return "two groups";
        case PlayRejectReason::MustFollowSuit:
            return "must follow suit";
        case PlayRejectReason::MustPlayPair:
            return "must play a pair";
        case PlayRejectReason::MustPlayTractor:
            return "must play a tractor";
        case PlayRejectReason::DumpShape:
            return "dump shape";
        case PlayRejectReason::NotInHand:
            return "not in hand";
    }
    return "?";
}

// Seats are written in playing order, starting from the leader: leader 3 gives 3, 0, 1, 2. Seats
// that have not played yet are skipped, so the text also serves for a trick in progress.
std::string trickText(const PlayCardSession& trick) {
    std::string out = "kind " + std::to_string(trick.kind) + " suit " + std::to_string(trick.leadType) + ":";
    // Without a seated leader the index below could fall outside the four plays, so only the kind
    // and suit are reported.
    if (trick.leader < PlayerNameHuman || trick.leader > PlayerNameLeft) return out;
    for (int k = 0; k < 4; ++k) {
        const int s = (trick.leader + k) % 4;
        if (trick.plays[s].empty()) continue;
        out += " [" + std::to_string(s) + "] " + toString(trick.plays[s]);
    }
    return out + " (winner " + std::to_string(trick.winner) + ")";
}

// Which tactic the turn comes to, worked out again from the trick, for the report of a fault.
std::string routeOf(const GameManager& gm, const AiPlayer& seat) {
    const PlayCardSession& t = gm.getPlayCardSession();
    if (t.kind == PlayKindNone) return "lead";
    const PlayerName me = seat.getPlayerName();
    const std::vector<Card*>& win = t.plays[t.winner];
    // A winning play of trumps on a side-suit lead is a ruff. With hearts called, 9H lying over a
    // led 9S makes this true.
    const bool ruffed =
        t.leadType != CardTypeMain && !win.empty() && gm.getCardType(win.back()) == CardTypeMain;
    const int held = seat.getSizeByCardType(t.leadType);
    // The position counts from 1, so 4 is the seat that closes the trick.
    const bool last = gm.getIndexInPlayCardSession(me) == 4;
    const int points = gm.getPlayCardTotalScore();
    if (t.winner == GameManager::getPartner(me))
        return last ? "feed (last)" : "partner holds it (feed, low or take)";
    if (!last) {
        if (t.leadType == CardTypeMain) return "take with a sure top (trump lead)";
        if (ruffed) return held > 0 ? "low (ruffed, holding the suit)" : "over-ruff";
        return "take with a sure top or ruff";
    }
    if (t.leadType == CardTypeMain) return "take cheaply or low (trump lead, last)";
    // Score cards count 5 or 10, so more than 9 means at least ten points. An unruffed pair lead
    // with one five on it fails both tests and falls through to "low (last)".
    if (!ruffed && (points > 9 || t.kind == PlayKindSingle)) return "take cheaply or ruff (last)";
    // Being void with ten or more points can reach this line only after a ruff, since the line
    // above has already returned for an unruffed trick of that worth.
    return held > 0 || points < 10 ? "low (last)" : "over-ruff (last)";
}

// The human's follow check judges a computer answer: seat 0 of a table in the same trump context holds
// the answering seat's hand and faces the same trick. `emptied` tells whether the judge's hand was
// cleared again afterwards.
bool judgeFollow(CardPlay& judge, GameManager& gm, const Player& seat, const CardList& chosen,
                 PlayRejectReason& reason, bool& emptied) {
    // The judge gets a copy of the trick, so nothing the check does to its session reaches the
    // real deal.
    GameManager& rules = judge.getGameManager();
    rules.getPlayCardSession() = gm.getPlayCardSession();
    Player& human = judge.getPlayer(PlayerNameHuman);
    // The rules pointer is static and shared by every Player. It has to name the judge's table
    // while the human's hand is filled, checked and emptied, and must go back to gm before
    // returning, because the computer seats play on with it.
    Player::setGameManager(&rules);
    for (Card* c : AiDeal::heldCards(seat)) human.insertCard(c);
    // Equal cards must stand side by side, or the check would read a pair as two singles.
    CardList cards = AiDeal::displayOrder(gm, chosen);
    const bool legal = judge.checkPlayCards(cards);
    reason = judge.getPlayRejectReason();
    // One judge serves every answer of a deal. Cards left behind would be added to the next seat's
    // hand and make the judge demand suits or pairs that seat does not hold.
    emptied = human.deletePlayCards(AiDeal::heldCards(human));
    Player::setGameManager(&gm);
    return legal;
}

// Totals for a whole block, shared by reference among its deals. Faults are gathered as text
// instead of failing at once, so one bad deal does not hide the ones after it.
struct Figures {
    int deals = 0;
    int completeDeals = 0;
    int seatCallDeals = 0;
    int seatsCalled = 0;  // of those, deals in which a seat made a call
    int leads = 0;
    int answersChecked = 0;
    int ruffedVoidAnswers = 0;  // void seats answering a trick an opponent had ruffed
    int overRuffsTaken = 0;     // of those, answers that took the trick over
    int tricks = 0;
    std::vector<std::string> violations;
};

// Plays one deal from one seed. The constructor fixes level, declarer and call; run() deals,
// buries, sets up the judge and plays, with the private hooks checking each step; finish()
// balances the books. The seat pointers refer to this object's own seats, so it must not be copied
// or moved.
class DealRun {
  public:
    DealRun(unsigned seed, Figures& figures) : seed_(seed), figures_(figures), gm_(&store_) {
        g_generator.seed(seed);
        // Level, call and declarer come from a second generator, so choosing them takes no draws
        // from the one that drives the cards and the seats. The unsigned product simply wraps.
        std::mt19937 setup(seed * 2654435761u + 7u);
        // Every fourth seed leaves the call to the seats, 250 deals in a block of 1000. Half of
        // those, the multiples of 8, also start without a declarer: seed 4 has one, seed 8 does
        // not.
        seatsCall_ = seed % 4 == 0;
        // The remainder is 0 to 12, so the level runs from 2 to 14.
        const auto level = static_cast<CardPoint>(2 + setup() % 13);
        const CardType calls[] = {CardTypeNone,  CardTypeDiamond, CardTypeClub,
                                  CardTypeHeart, CardTypeSpade,   CardTypeJoker};
        const CardType call = seatsCall_ ? CardTypeNone : calls[setup() % 6];
        auto declarer = static_cast<PlayerName>(setup() % 4);
        if (seatsCall_ && seed % 8 == 0) declarer = PlayerNameNone;
        setupDeal(gm_, store_, level, declarer, call);
        level_ = level;
        for (int s = 0; s < 4; ++s) {
            seats_[s].setPlayerName(static_cast<PlayerName>(s));
            seatPtrs_[s] = &seats_[s];
        }
        context_ = "seed " + std::to_string(seed) + " level " + std::to_string(level);
    }
    // The shared rules pointer refers to gm_, which is destroyed right after this body, so it is
    // cleared first.
    ~DealRun() { Player::setGameManager(nullptr); }

    void run() {
        ++figures_.deals;
        if (seatsCall_) ++figures_.seatCallDeals;
        AiDeal::dealHands(gm_, seatPtrs_, seatsCall_);
        // Without a proper burial the hands are not 25 cards each, so the deal ends here. It is
        // not counted as complete, which the block's test notices as well.
        if (!AiDeal::buryBottom(gm_, seatPtrs_)) {
            fault("the declarer did not bury 8 cards");
            return;
        }
        if (seatsCall_ && gm_.hasCallMain()) ++figures_.seatsCalled;
        context_ +=
            " call " + std::to_string(gm_.getCallSuit()) + " declarer " + std::to_string(gm_.getMainName());
        // The judge can be set up only now, because calling may have changed the declarer and the
        // trump suit, and its verdicts hold only under the same trumps. The shared pointer is then
        // set to this deal's manager before play begins.
        setupDeal(oracle_.getGameManager(), oracleStore_, level_, gm_.getMainName(), gm_.getCallSuit());
        Player::setGameManager(&gm_);

        AiDeal::Hooks hooks;
        hooks.beforePlay = [this](PlayerName seat, const CardList& chosen) {
            return beforePlay(seat, chosen);
        };
        hooks.afterPlay = [this](const AiDeal::Play& play) { afterPlay(play); };
        hooks.trickClosed = [this](const PlayCardSession& trick, int before, int after) {
            trickClosed(trick, before, after);
        };
        const AiDeal::Result result = AiDeal::playTricks(gm_, seatPtrs_, hooks);
        // A deal that stopped early would fail nearly every balance in finish(), so only the cause
        // is reported.
        if (!result.complete) {
            fault("the deal stopped at trick " + std::to_string(result.tricks) + ": " + result.fault +
                  " (seat " + std::to_string(result.faultySeat) + " chose " + toString(result.faultyPlay) +
                  ")");
            return;
        }
        finish(result);
    }

  private:
    void fault(const std::string& what) { figures_.violations.push_back(context_ + ": " + what); }

    // Runs while the chosen cards are still in the hand, as the follow check needs the full
    // holding. It returns true even after a fault: the violation is recorded and the hook does not
    // veto the play.
    bool beforePlay(PlayerName who, const CardList& chosen) {
        const PlayCardSession& trick = gm_.getPlayCardSession();
        AiPlayer& seat = seats_[who];
        // An empty trick has no suit to follow and no winner to look up, so a lead is only
        // counted.
        if (trick.kind == PlayKindNone) {
            ++figures_.leads;
            return true;
        }
        ++figures_.answersChecked;
        const std::vector<Card*>& win = trick.plays[trick.winner];
        // Worked out before the play, because afterwards the hand and perhaps the winner have
        // changed. Example: seat 3 leads a spade, seat 0 ruffs and seat 1 holds no spade. Leads do
        // not refresh the flag, which is why afterPlay() tests for a lead first.
        ruffedVoid_ =
            trick.leadType != CardTypeMain && !win.empty() && gm_.getCardType(win.back()) == CardTypeMain &&
            seat.getSizeByCardType(trick.leadType) == 0 && !GameManager::isPartner(trick.winner, who);
        if (ruffedVoid_) ++figures_.ruffedVoidAnswers;

        PlayRejectReason reason = PlayRejectReason::None;
        bool emptied = true;
        const bool legal = judgeFollow(oracle_, gm_, seat, chosen, reason, emptied);
        const CardList hand = AiDeal::heldCards(seat);
        if (!emptied) fault("the judge's hand could not be emptied");
        if (!legal) {
            fault("trick " + std::to_string(trickIndex_) + " seat " + std::to_string(who) + " (" +
                  routeOf(gm_, seat) + ") holding " + toString(AiDeal::displayOrder(gm_, hand)) +
                  " answers " + toString(AiDeal::displayOrder(gm_, chosen)) + " to " + trickText(trick) +
                  ", refused: " + reasonName(reason));
        }
        return true;
    }

    void afterPlay(const AiDeal::Play& play) {
        for (Card* c : play.cards) {
            // The set holds card pointers, so the two copies of a card count separately and only
            // the same physical card trips it.
            if (!played_.insert(c).second) fault("a card played twice: " + cardName(c));
        }
        if (!play.lead && ruffedVoid_ && play.won) ++figures_.overRuffsTaken;
        // A void mark is a promise: the seat holds nothing of that group any more. Each false mark is
        // reported once.
        const AiPlayer& seat = seats_[play.seat];
        for (CardType g : {CardTypeDiamond, CardTypeClub, CardTypeHeart, CardTypeSpade, CardTypeMain}) {
            // The insertion comes last in the condition, so only false marks enter the set. The
            // key is seat times 8 plus group, which stays unique while group values are below 8.
            if (gm_.getVoidFlag(play.seat, g) && seat.getSizeByCardType(g) > 0 &&
                falseVoids_.insert(play.seat * 8 + g).second) {
                fault("trick " + std::to_string(trickIndex_) + " seat " + std::to_string(play.seat) +
                      " is marked void in " + std::to_string(g) + " but holds " +
                      std::to_string(seat.getSizeByCardType(g)));
            }
        }
    }

    // Here before and after are the defenders' score around the trick. The trick number is raised
    // last, so every fault above it names the trick being closed, counted from 0.
    void trickClosed(const PlayCardSession& trick, int before, int after) {
        ++figures_.tricks;
        const int count = trick.leadCount.load();
        int points = 0;
        for (int s = 0; s < 4; ++s) {
            if (static_cast<int>(trick.plays[s].size()) != count) {
                fault("trick " + std::to_string(trickIndex_) + " closed with seat " + std::to_string(s) +
                      " playing " + std::to_string(trick.plays[s].size()) + " of " + std::to_string(count));
            }
            for (const Card* c : trick.plays[s]) points += getCardScore(c);
        }
        const PlayerName declarer = gm_.getMainName();
        // Defenders are the two seats that are neither the declarer nor the partner. With declarer
        // 1 and partner 3, a trick with a king and a five won by seat 0 must add 15; won by seat 3
        // it must add 0.
        const bool defenders = trick.winner != declarer && !GameManager::isPartner(trick.winner, declarer);
        if (after - before != (defenders ? points : 0)) {
            fault("trick " + std::to_string(trickIndex_) + " worth " + std::to_string(points) + " won by " +
                  std::to_string(trick.winner) + " moved the score by " + std::to_string(after - before));
        }
        if (gm_.getCurPlayName() != trick.winner) fault("the trick's winner does not lead next");
        allPoints_ += points;
        if (defenders) defenderPoints_ += points;
        ++trickIndex_;
    }

    void finish(const AiDeal::Result& result) {
        ++figures_.completeDeals;
        for (const AiPlayer& seat : seats_) {
            if (seat.getCardSize() != 0) fault("a hand still holds cards");
        }
        if (gm_.getPlayCardsSize() != 100) fault("not 100 cards played");
        std::set<const Card*> all(played_.begin(), played_.end());
        for (const Card* c : gm_.getPressCard()) all.insert(c);
        // Played and buried cards go into one set, so a card in both places would leave it short
        // of 100 + 8 = 108.
        if (played_.size() != 100 || all.size() != 108) fault("the cards played and buried are not the deck");
        // Each deck has four fives, four tens and four kings, 100 points, so two decks hold 200.
        // Tricks of both sides count here, plus what lies buried.
        if (allPoints_ + gm_.getScoreInBottom() != 200) fault("the deck's points do not add up to 200");
        // Only trick points are compared, so the score must not yet include anything for the
        // bottom.
        if (gm_.getScore() != defenderPoints_) {
            fault("the defenders hold " + std::to_string(gm_.getScore()) + " but took " +
                  std::to_string(defenderPoints_) + " in tricks");
        }
        if (result.tricks != trickIndex_) fault("tricks counted twice");
    }

    unsigned seed_;
    Figures& figures_;
    // Each store is declared before the object that keeps its address, so it is built first and
    // destroyed last.
    MemoryKeyValueStore store_;
    GameManager gm_;
    std::array<AiPlayer, 4> seats_;
    AiDeal::Seats seatPtrs_{};
    MemoryKeyValueStore oracleStore_;
    CardPlay oracle_{&oracleStore_};
    CardPoint level_ = CardPoint2;
    bool seatsCall_ = false;
    bool ruffedVoid_ = false;
    int trickIndex_ = 0;
    int allPoints_ = 0;
    int defenderPoints_ = 0;
    std::set<const Card*> played_;
    std::set<int> falseVoids_;  // seat and group of each false void mark already reported
    std::string context_;
};

// 6000 deals in six blocks of seeds, so that the blocks can run side by side.
constexpr unsigned kDealsPerBlock = 1000;

class DealBlockTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(DealBlockTest, FourComputerSeatsPlayEveryDealByTheRules) {
    DealGenerator generator;
    Figures figures;
    // Seeds start at 1: block 0 covers 1 to 1000 and block 5 covers 5001 to 6000.
    const unsigned first = GetParam() * kDealsPerBlock + 1;
    for (unsigned seed = first; seed < first + kDealsPerBlock; ++seed) {
        DealRun deal(seed, figures);
        deal.run();
    }
    std::printf(
        "seeds %u-%u: deals %d (seats calling in %d, a call made in %d), complete %d, tricks %d, leads %d, "
        "answers checked %d, "
        "ruffed-void answers %d (took the trick %d), violations %zu\n",
        first, first + kDealsPerBlock - 1, figures.deals, figures.seatCallDeals, figures.seatsCalled,
        figures.completeDeals, figures.tricks, figures.leads, figures.answersChecked,
        figures.ruffedVoidAnswers, figures.overRuffsTaken, figures.violations.size());
    // At most 20 faults are printed, as one mistake can repeat over many deals; the expectation
    // below gives the full number.
    for (size_t i = 0; i < figures.violations.size() && i < 20; ++i) {
        ADD_FAILURE() << figures.violations[i];
    }
    EXPECT_TRUE(figures.violations.empty()) << figures.violations.size() << " violations";
    EXPECT_EQ(figures.completeDeals, static_cast<int>(kDealsPerBlock));
    // The deals reach the over-ruff, and some over-ruffs take the trick.
    EXPECT_GT(figures.ruffedVoidAnswers, 0);
    EXPECT_GT(figures.overRuffsTaken, 0);
    // Without this, the deals left to the seats could pass with nobody calling and the calling
    // path untested.
    EXPECT_GT(figures.seatsCalled, 0);
}

INSTANTIATE_TEST_SUITE_P(DispatchDeals, DealBlockTest, ::testing::Range(0u, 6u));

// The judge itself: it refuses an answer that keeps back a card of the led suit, and a pair answer that
// splits a held pair, and accepts the proper answers.
TEST(DispatchDeals, TheJudgeRefusesIllegalAnswers) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    setupDeal(gm, store, CardPoint2, PlayerNameHuman, CardTypeHeart);
    MemoryKeyValueStore judgeStore;
    CardPlay judge(&judgeStore);
    setupDeal(judge.getGameManager(), judgeStore, CardPoint2, PlayerNameHuman, CardTypeHeart);
    // Set after both tables are ready, since the seat's hand is filled under gm's rules.
    // judgeFollow() relies on gm being the current one and restores it.
    Player::setGameManager(&gm);
    AiPlayer seat;
    seat.setPlayerName(PlayerNameRight);
    CardDealer dealer;
    const CardList hand = dealer.take("QS QS 4S 7D 5H");
    for (Card* c : hand) seat.insertCard(c);
    CardList lead = AiDeal::displayOrder(gm, dealer.take("9S 9S"));
    bool won = false;
    gm.insertPlayCardSession(PlayerNameHuman, lead, won);

    // Picks by position in the hand as written: 0 and 1 are the queens, 2 the four of spades, 3
    // the diamond, 4 the trump.
    auto nth = [&hand](int i) { return *std::next(hand.begin(), i); };
    struct Answer {
        CardList cards;
        bool legal;
    };
    const Answer answers[] = {
        {{nth(0), nth(1)}, true},   // the pair
        {{nth(0), nth(2)}, false},  // a pair held but split
        {{nth(2), nth(3)}, false},  // spades held but a diamond played
        {{nth(3), nth(4)}, false},  // no spade at all
        {{nth(0)}, false},          // one card short
    };
    for (const Answer& a : answers) {
        PlayRejectReason reason = PlayRejectReason::None;
        bool emptied = false;
        EXPECT_EQ(judgeFollow(judge, gm, seat, a.cards, reason, emptied), a.legal) << toString(a.cards);
        EXPECT_TRUE(emptied);
        EXPECT_EQ(judge.getPlayer(PlayerNameHuman).getCardSize(), 0);
    }
    // The judge works on borrowed pointers, so the seat's own hand must still have its five cards
    // after five verdicts.
    EXPECT_EQ(seat.getCardSize(), 5);
    Player::setGameManager(nullptr);
}

}  // namespace
