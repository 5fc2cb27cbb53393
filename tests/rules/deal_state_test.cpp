// SPDX-License-Identifier: MIT
// Deal state: the initial values, the stored levels (including values a user has corrupted), the call in
// force, the bottom, and reading the shared values from the table's thread.
#include <gtest/gtest.h>

#include <thread>

#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "rules/Random.h"

namespace {

// The expectations run before init(), so they describe what the constructor alone leaves behind:
// no declarer, no call, an empty deck and level 2.
TEST(DealState, StartsEmpty) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    EXPECT_EQ(gm.getGameStatus(), GameStatusNotStarted);
    EXPECT_EQ(gm.getMainPoint(), CardPoint2);
    EXPECT_EQ(gm.getMainName(), PlayerNameNone);
    EXPECT_FALSE(gm.hasCallMain());
    EXPECT_EQ(gm.getCallSuit(), CardTypeNone);
    EXPECT_TRUE(gm.getDeck().empty());
    EXPECT_TRUE(gm.getPressCard().empty());
    EXPECT_EQ(gm.getScore(), 0);
    const PlayCardSession& trick = gm.getPlayCardSession();
    EXPECT_EQ(trick.kind, PlayKindNone);
    EXPECT_EQ(trick.leadType, CardTypeNone);
    EXPECT_EQ(trick.leader, PlayerNameNone);
    EXPECT_EQ(gm.getPlayCardsSize(), 0);
    // The three key names are pinned because levels already saved under them would no longer be
    // found if a key were renamed. The stored-level tests below write to the same literal strings.
    EXPECT_EQ(gm.playerPointKey, "PlayerPointKey");
    EXPECT_EQ(gm.aiPointKey, "AIPOINTKEY");
    EXPECT_EQ(gm.mainPlayerKey, "MAINPLAYERKEY");
}

// The deck is two packs of 54 cards, hence 108. Comparing addresses rather than faces shows that
// the deck holds pointers into the array from initcardlist(), in the same order, and not copies of
// the cards.
TEST(DealState, InitFillsTheDeckInArrayOrder) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    gm.init();
    ASSERT_EQ(gm.getDeck().size(), 108u);
    Card* cards = GameManager::initcardlist();
    int i = 0;
    for (Card* c : gm.getDeck()) EXPECT_EQ(c, &cards[i++]);
    gm.init();  // a second init does not deal the deck twice
    EXPECT_EQ(gm.getDeck().size(), 108u);
}

// One state of the store before init() and what the manager must report after it. The stored
// values are plain integers, so a row can hold numbers that match no level or seat.
struct StoredCase {
    const char* name;
    // Stored values; -100 leaves the key out.
    int player;
    int ai;
    int declarer;
    // The level after init(): the stored number when all the values are accepted, 2 when any of
    // them is refused.
    int expectedPlayer;
    int expectedAi;
    // The level this deal is played at, which is the declaring side's: the player's for seats 0
    // and 2, the AI's for seats 1 and 3, and also the AI's when the declarer is still open (4).
    CardPoint level;
    PlayerName mainName;
    bool rejected;
};
SHENGJI_CASE_PRINTER(StoredCase, name)

constexpr int kMissing = -100;

class StoredLevels : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredLevels, InitReadsThemBack) {
    const StoredCase& c = GetParam();
    MemoryKeyValueStore store;
    GameManager gm(&store);
    // A key marked kMissing is never written, so init() meets a truly absent key instead of a
    // stored placeholder.
    if (c.player != kMissing) store.setIntegerForKey("PlayerPointKey", c.player);
    if (c.ai != kMissing) store.setIntegerForKey("AIPOINTKEY", c.ai);
    if (c.declarer != kMissing) store.setIntegerForKey("MAINPLAYERKEY", c.declarer);
    // The manager is built before the values are written, so it is init() and not the constructor
    // that has to read them.
    gm.init();
    EXPECT_EQ(gm.getPlayerPoint(), c.expectedPlayer);
    EXPECT_EQ(gm.getAiPoint(), c.expectedAi);
    EXPECT_EQ(gm.getMainPoint(), c.level);
    EXPECT_EQ(gm.getMainName(), c.mainName);
    // The first turn follows the declarer, and it stays at none while the declarer is open.
    EXPECT_EQ(gm.getCurPlayName(), c.mainName);
    EXPECT_EQ(gm.getStoredLevelsRejected(), c.rejected);
}

// Levels 2 to 14 and declarers 0 to 4 are accepted, and one bad value discards all three: 15, 9, 3
// gives 2, 2 and no declarer, although 9 and 3 are fine on their own. With every key absent it is
// a normal first start and not a rejection, but one level without the other is rejected. A missing
// declarer beside two good levels reads as seat 0, so 5, 9 plays at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredLevels,
    ::testing::Values(
        StoredCase{"FirstStart", kMissing, kMissing, kMissing, 2, 2, CardPoint2, PlayerNameNone, false},
        StoredCase{"OpponentsDeclare", 5, 9, 3, 5, 9, CardPoint9, PlayerNameLeft, false},
        StoredCase{"PartnerDeclares", 5, 9, 2, 5, 9, CardPoint5, PlayerNameOpposite, false},
        StoredCase{"HumanDeclaresAtAce", 14, 3, 0, 14, 3, CardPointAce, PlayerNameHuman, false},
        StoredCase{"AfterAResetDeclarerOpen", 2, 2, 4, 2, 2, CardPoint2, PlayerNameNone, false},
        StoredCase{"OpenDeclarerPlaysTheirLevel", 6, 8, 4, 6, 8, CardPoint8, PlayerNameNone, false},
        StoredCase{"MissingDeclarerReadsAsSeat0", 5, 9, kMissing, 5, 9, CardPoint5, PlayerNameHuman, false},
        StoredCase{"LevelPastTheAce", 15, 9, 3, 2, 2, CardPoint2, PlayerNameNone, true},
        StoredCase{"LevelBelowTwo", 1, 9, 3, 2, 2, CardPoint2, PlayerNameNone, true},
        StoredCase{"OneLevelMissing", 5, kMissing, 1, 2, 2, CardPoint2, PlayerNameNone, true},
        StoredCase{"NegativeLevel", -7, 4, 1, 2, 2, CardPoint2, PlayerNameNone, true},
        StoredCase{"HugeLevel", 5, 1000000, 1, 2, 2, CardPoint2, PlayerNameNone, true},
        StoredCase{"DeclarerOutOfRange", 5, 9, 5, 2, 2, CardPoint2, PlayerNameNone, true},
        StoredCase{"NegativeDeclarer", 5, 9, -1, 2, 2, CardPoint2, PlayerNameNone, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first manager is destroyed at the end of the inner scope, so the second one can learn the
// result only through the store.
TEST(StoredLevelsRoundTrip, NextGameInfoIsReadByTheNextDeal) {
    MemoryKeyValueStore store;
    {
        GameManager deal(&store);
        deal.init();
        deal.setNextGameInfo(CardPoint7, CardPointJack, PlayerNameRight);
    }
    EXPECT_EQ(store.getIntegerForKey("PlayerPointKey", 0), 7);
    EXPECT_EQ(store.getIntegerForKey("AIPOINTKEY", 0), 11);
    EXPECT_EQ(store.getIntegerForKey("MAINPLAYERKEY", 0), 1);
    // The three values reach the store with a single flush, so they are not flushed one by one.
    EXPECT_EQ(store.getFlushCount(), 1);
    GameManager next(&store);
    next.init();
    // Seat 1 declares next and belongs to the AI's side, so the level is the jack (11) and not the
    // player's 7.
    EXPECT_EQ(next.getMainPoint(), CardPointJack);
    EXPECT_EQ(next.getMainName(), PlayerNameRight);
}

TEST(StoredLevelsRoundTrip, DefaultStoreIsUsedWhenNoneIsGiven) {
    MemoryKeyValueStore store;
    store.setIntegerForKey("PlayerPointKey", 4);
    store.setIntegerForKey("AIPOINTKEY", 6);
    store.setIntegerForKey("MAINPLAYERKEY", 0);
    // The default has to be in place before gm is built, because gm gets no store of its own.
    GameManager::setDefaultKeyValueStore(&store);
    GameManager gm;
    gm.init();
    // The default is static and would outlive the local store, so it is cleared before the test
    // ends. The manager has taken its pointer by then and still reports the same store below.
    GameManager::setDefaultKeyValueStore(nullptr);
    EXPECT_EQ(gm.getMainPoint(), CardPoint4);
    EXPECT_EQ(gm.getKeyValueStore(), &store);
}

TEST(CallInForce, RecordedWholeAndReadBack) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    CallMainKind out;
    // A value no call in this test has, so a failed read that wrote to the output would show.
    out.count = 9;
    EXPECT_FALSE(gm.getCallMainKind(&out));
    EXPECT_EQ(out.callSuit, CardTypeNone);
    EXPECT_EQ(out.caller, PlayerNameNone);
    EXPECT_EQ(out.count, 9);  // untouched

    CallMainKind call;
    call.callSuit = CardTypeClub;
    call.callPoint = CardPoint5;
    call.caller = PlayerNameLeft;
    call.count = 1;
    call.kindE = CallMainKindEOver;
    gm.setCallMainKind(call);
    EXPECT_TRUE(gm.hasCallMain());
    EXPECT_EQ(gm.getCallSuit(), CardTypeClub);
    CallMainKind read;
    ASSERT_TRUE(gm.getCallMainKind(&read));
    EXPECT_EQ(read.callSuit, CardTypeClub);
    EXPECT_EQ(read.callPoint, CardPoint5);
    EXPECT_EQ(read.caller, PlayerNameLeft);
    EXPECT_EQ(read.count, 1);
    EXPECT_FALSE(read.mainDecided);

    // Doubling raises the count from 1 to 2 and keeps the caller; the call is changed in place,
    // not made anew.
    gm.setCallMainKindDouble();
    ASSERT_TRUE(gm.getCallMainKind(&read));
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.caller, PlayerNameLeft);

    CallMainKind noTrump;
    noTrump.callSuit = CardTypeJoker;
    noTrump.callPoint = CardPointBigJoker;
    noTrump.caller = PlayerNameHuman;
    noTrump.count = 2;
    // A later call replaces the whole record: the suit, the point and the caller all change, and
    // nothing of the club call is left.
    gm.setCallMainKind(noTrump);
    ASSERT_TRUE(gm.getCallMainKind(&read));
    EXPECT_EQ(read.callSuit, CardTypeJoker);
    EXPECT_EQ(read.callPoint, CardPointBigJoker);
    EXPECT_EQ(read.caller, PlayerNameHuman);
}

TEST(Bottom, PressedCardsAndTheirPoints) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    // The second call adds to the bottom instead of replacing it, so 4 and 4 cards make 8. Kings
    // and tens count 10 and fives count 5: 10 + 10 + 5 + 5 = 30, and the second four cards add
    // nothing.
    gm.setPressCard(parseCards("KS 10D 5H 5C"));
    gm.setPressCard(parseCards("3S 4D 6H 7C"));
    EXPECT_EQ(gm.getPressCard().size(), 8u);
    EXPECT_EQ(gm.getScoreInBottom(), 30);
}

TEST(Declarer, SetMainNameAlsoGivesTheFirstTurn) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    gm.setMainName(PlayerNameOpposite);
    EXPECT_EQ(gm.getMainName(), PlayerNameOpposite);
    EXPECT_EQ(gm.getCurPlayName(), PlayerNameOpposite);
}

// The table's thread reads the status, level, declarer, call and lead count while the game thread writes
// them. Each call written has caller == suit, so a torn read of the call would show.
TEST(SharedValues, ReadableFromTheTableThread) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    Player::setGameManager(&gm);
    // Both flags are shared by the two threads, so they are atomic; plain variables would be a
    // data race of the test's own.
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread table([&] {
        while (!done.load()) {
            (void)gm.getGameStatus();
            (void)gm.getMainPoint();
            (void)gm.getMainName();
            (void)gm.getLeadCount();
            CallMainKind read;
            // Nothing is compared until a first call has been recorded, because read holds no call
            // before that.
            if (gm.getCallMainKind(&read) &&
                static_cast<int>(read.caller) != static_cast<int>(read.callSuit)) {
                torn.fetch_add(1);
            }
        }
    });
    CardDealer dealer;
    // Suit and caller come from the same i % 4, so neighbouring writes differ in both fields. A
    // read that mixed two of them would pair, for example, suit 1 with caller 2.
    for (int i = 0; i < 2000; ++i) {
        gm.setGameStatus(static_cast<GameStatus>(i % 10));
        gm.setMainName(static_cast<PlayerName>(i % 4));
        CallMainKind call;
        call.callSuit = static_cast<CardType>(i % 4);
        call.caller = static_cast<PlayerName>(i % 4);
        call.count = 1 + i % 2;
        gm.setCallMainKind(call);
        // Leads are recorded at i = 0, 500, 1000 and 1500, so the lead count also changes while
        // the other thread reads it.
        if (i % 500 == 0) {
            CardList lead = parseCards("AS");
            bool won = false;
            gm.insertPlayCardSession(PlayerNameHuman, lead, won);
        }
    }
    // The reader loops until this is set, so it must come before join(), which would otherwise
    // never return. The thread uses locals by reference and has to end before they go out of
    // scope.
    done.store(true);
    table.join();
    EXPECT_EQ(torn.load(), 0);
}

class RandomFacade : public ::testing::Test {
  protected:
    // The clock and the generator are static state. Resetting them here, and not at the end of the
    // test body, also covers a test that stops early.
    void TearDown() override { Random::reset(); }
};

TEST_F(RandomFacade, FixedClockAndInstalledGenerator) {
    Random::setFixedClock(42);
    EXPECT_EQ(Random::time(), 42);
    // Static, so that the seeding lambda can write to it without a capture.
    static unsigned seeded = 0;
    Random::setGenerator([] { return 5; }, [](unsigned s) { seeded = s; });
    // The seed is taken from Random::time(), so the fixed 42 arrives at the installed seeding
    // function.
    Random::seedFromClock();
    EXPECT_EQ(seeded, 42u);
    EXPECT_EQ(Random::rand(), 5);
    Random::reset();
    EXPECT_NE(Random::time(), 42);
    // The built-in generator is back after the reset, and the same seed must give the same first
    // number.
    Random::srand(3);
    const int a = Random::rand();
    Random::srand(3);
    EXPECT_EQ(Random::rand(), a);
}

}  // namespace
