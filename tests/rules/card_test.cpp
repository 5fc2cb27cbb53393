// SPDX-License-Identifier: MIT
// Trump membership, the trump and display orders, sorted insertion, seats and the deck draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "rules/Random.h"

// Pins the array layout that other tests index into: two big jokers, two small jokers, then two
// runs of 52 suited cards. Each suit takes 13 places from 2 up to the ace, so diamonds start at 4,
// clubs at 4 + 13 = 17, and the first run ends with the ace of spades at 55.
TEST(CardArray, BuiltOnceInDeckOrder) {
    Card* cards = GameManager::initcardlist();
    // The same address on a second call shows that the array is shared, so Card pointers can be
    // compared across GameManager objects.
    EXPECT_EQ(cards, GameManager::initcardlist());
    EXPECT_EQ(cards, GameManager::_cardList);
    EXPECT_EQ(cards[0].point, CardPointBigJoker);
    EXPECT_EQ(cards[1].point, CardPointBigJoker);
    EXPECT_EQ(cards[2].point, CardPointSmallJoker);
    EXPECT_EQ(cards[3].suit, CardTypeJoker);
    EXPECT_EQ(cards[4].suit, CardTypeDiamond);
    EXPECT_EQ(cards[4].point, CardPoint2);
    EXPECT_EQ(cards[17].suit, CardTypeClub);
    EXPECT_EQ(cards[55].suit, CardTypeSpade);
    EXPECT_EQ(cards[55].point, CardPointAce);
    // The second copy of a suited card lies 52 places after the first, from 4 and 56 up to 55 and
    // 107. The copies match by value but are separate objects. Jokers are left out because their
    // copies are adjacent.
    for (int i = 4; i < 56; ++i) {
        EXPECT_TRUE(cards[i].isSameAs(cards[i + 52])) << i;
        EXPECT_NE(&cards[i], &cards[i + 52]);
    }
    // The second argument picks the copy, counted from 0, so copy 1 of the ace of spades is 55 +
    // 52 = 107.
    EXPECT_EQ(card("AS", 1), &cards[107]);
}

// One trump context: the level and the call in force (none, a suit, or no-trump).
struct TrumpContext {
    CardPoint level;
    CardType call;  // CardTypeNone: no call
};

// Each row drives both the comparison test and the insertion test, so one order string defines
// what the two must agree on.
struct OrderCase {
    const char* name;
    TrumpContext context;
    // Highest first; cards joined by '=' rank equal.
    const char* order;
};
SHENGJI_CASE_PRINTER(OrderCase, name)

class TrumpOrderTest : public ::testing::TestWithParam<OrderCase> {
  protected:
    // Runs before each test body on a new fixture, so every case starts from its own GameManager
    // with the level and call already in force, as the comparisons depend on both.
    void SetUp() override {
        const OrderCase& c = GetParam();
        setupDeal(gm, store, c.context.level, PlayerNameHuman, c.context.call);
    }

    // Ranks of the order string: groups of equal cards, highest first.
    static std::vector<std::vector<Card*>> ranks(const char* order) {
        // Splits in two stages, first on spaces into ranks and then on '=' into the cards of one
        // rank. "SJ 2S=2H" becomes {SJ}, {2S, 2H}, so the outer index is the rank, with 0 the
        // highest.
        std::vector<std::vector<Card*>> out;
        std::istringstream in(order);
        std::string word;
        while (in >> word) {
            std::vector<Card*> group;
            std::stringstream parts(word);
            std::string token;
            while (std::getline(parts, token, '=')) group.push_back(card(token));
            out.push_back(group);
        }
        return out;
    }

    // Declared before gm because members are destroyed in reverse order, which keeps the store
    // alive for as long as the manager that was set up with it.
    MemoryKeyValueStore store;
    GameManager gm;
};

// Tries every ordered pair of cards, a card with itself included, so both argument orders are
// checked and the two comparisons cannot contradict themselves when the arguments are swapped.
TEST_P(TrumpOrderTest, CompareCardFollowsTheOrder) {
    const auto order = ranks(GetParam().order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = 0; j < order.size(); ++j) {
            for (Card* a : order[i]) {
                for (Card* b : order[j]) {
                    // CompareCard answers 0 for equal, 1 when the first card is higher and 2 when
                    // the second is. Groups run highest first, so a smaller index means a higher
                    // card.
                    const int expected = i == j ? 0 : (i < j ? 1 : 2);
                    EXPECT_EQ(gm.CompareCard(a, b), expected) << cardName(a) << " vs " << cardName(b);
                    // Display order: at or above.
                    EXPECT_EQ(gm.CompareCardWithOtherSuit(a, b), i <= j)
                        << cardName(a) << " vs " << cardName(b);
                }
            }
        }
        // The two copies of one card are equal.
        Card* a = order[i].front();
        // The copies of a joker are neighbours in the card array, so the next element is the twin.
        // This relies on card() returning the first copy when no copy number is given. Suited
        // cards ask for copy 1 by name.
        Card* twin = a->isJoker() ? a + 1 : card(cardName(a), 1);
        EXPECT_EQ(gm.CompareCard(a, twin), 0);
        EXPECT_TRUE(gm.CompareCardWithOtherSuit(a, twin));
        EXPECT_TRUE(gm.CompareCardWithOtherSuit(twin, a));
    }
}

// Inserts the cards one by one in a shuffled order and expects a stable ascending list, then
// repeats the check for insertPair with the same arrival order.
TEST_P(TrumpOrderTest, InsertSingleSortsAscendingAndKeepsArrivalAmongEquals) {
    const auto order = ranks(GetParam().order);
    CardList shuffled;
    for (const auto& group : order) shuffled.insert(shuffled.end(), group.begin(), group.end());
    std::vector<Card*> v(shuffled.begin(), shuffled.end());
    // The fixed seed gives the same arrival order on every run with a given standard library, so a
    // failure can be repeated.
    std::shuffle(v.begin(), v.end(), std::mt19937(7));

    CardList sorted;
    for (Card* c : v) gm.insertSingle(sorted, c);

    // Lowest first; within a rank of equal cards, in the order they were inserted.
    std::vector<Card*> expected;
    // Walks the ranks from lowest to highest but takes the cards of each rank from v, the arrival
    // order. If 2C arrived before 2S and the two rank equal, 2C must come first whatever the order
    // string says.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        std::vector<Card*> group;
        for (Card* c : v) {
            if (std::find(it->begin(), it->end(), c) != it->end()) group.push_back(c);
        }
        expected.insert(expected.end(), group.begin(), group.end());
    }
    EXPECT_EQ(std::vector<Card*>(sorted.begin(), sorted.end()), expected) << toString(sorted);

    PairList pairs;
    // Both halves are the same card, which is enough here because only the sorting is under test.
    // The pairs must therefore end up in the same order as the singles.
    for (Card* c : v) gm.insertPair(pairs, Pair{c, c});
    std::vector<Card*> firsts;
    for (const Pair& p : pairs) firsts.push_back(p.first);
    EXPECT_EQ(firsts, expected);
}

// The level card leaves its suit: with spades called at level 7, 8S is directly followed by 6S, 7S
// stands below the small joker, and the other three sevens tie one step lower. Without a called
// suit all four level cards tie. The side-suit rows omit the level card, since it counts as a
// trump and has no place there.
INSTANTIATE_TEST_SUITE_P(
    Trumps, TrumpOrderTest,
    ::testing::Values(
        OrderCase{"Level2Hearts",
                  {CardPoint2, CardTypeHeart},
                  "BJ SJ 2H 2S=2C=2D AH KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H"},
        OrderCase{"Level7Spades",
                  {CardPoint7, CardTypeSpade},
                  "BJ SJ 7S 7H=7C=7D AS KS QS JS 10S 9S 8S 6S 5S 4S 3S 2S"},
        OrderCase{"LevelAceDiamonds",
                  {CardPointAce, CardTypeDiamond},
                  "BJ SJ AD AS=AH=AC KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D"},
        OrderCase{"Level2NoCall", {CardPoint2, CardTypeNone}, "BJ SJ 2S=2H=2C=2D"},
        OrderCase{"Level7NoCall", {CardPoint7, CardTypeNone}, "BJ SJ 7S=7H=7C=7D"},
        OrderCase{"LevelAceNoCall", {CardPointAce, CardTypeNone}, "BJ SJ AS=AH=AC=AD"},
        OrderCase{"Level2NoTrump", {CardPoint2, CardTypeJoker}, "BJ SJ 2S=2H=2C=2D"},
        OrderCase{"Level7NoTrump", {CardPoint7, CardTypeJoker}, "BJ SJ 7S=7H=7C=7D"},
        OrderCase{"LevelAceNoTrump", {CardPointAce, CardTypeJoker}, "BJ SJ AS=AH=AC=AD"},
        OrderCase{"SideSuitLevel2", {CardPoint2, CardTypeHeart}, "AS KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S"},
        OrderCase{"SideSuitLevel7", {CardPoint7, CardTypeHeart}, "AC KC QC JC 10C 9C 8C 6C 5C 4C 3C 2C"},
        OrderCase{"SideSuitLevelAce", {CardPointAce, CardTypeHeart}, "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S"},
        OrderCase{"SideSuitNoTrump", {CardPoint7, CardTypeJoker}, "AH KH QH JH 10H 9H 8H 6H 5H 4H 3H 2H"},
        OrderCase{"SideSuitNoCall", {CardPointAce, CardTypeNone}, "KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D"}),
    [](const auto& info) { return std::string(info.param.name); });

// group is what the card counts as in play, which can differ from its printed suit. The same card
// may appear in several rows because this suite uses GoogleTest's numbered names rather than the
// card text.
struct GroupCase {
    TrumpContext context;
    const char* card;
    CardType group;
};
SHENGJI_CASE_PRINTER(GroupCase, card)

class CardTypeTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(CardTypeTest, GroupOfCard) {
    const GroupCase& c = GetParam();
    MemoryKeyValueStore store;
    GameManager gm;
    setupDeal(gm, store, c.context.level, PlayerNameHuman, c.context.call);
    EXPECT_EQ(gm.getCardType(card(c.card)), c.group);
}

// The rows put one card in different contexts: 7H is a heart without a call or in no-trump, but a
// trump once hearts are called. Level cards and jokers are trumps in every context, so at level
// ace with clubs called AD is a trump while KD remains a diamond.
INSTANTIATE_TEST_SUITE_P(Trumps, CardTypeTest,
                         ::testing::Values(GroupCase{{CardPoint5, CardTypeNone}, "7H", CardTypeHeart},
                                           GroupCase{{CardPoint5, CardTypeNone}, "5H", CardTypeMain},
                                           GroupCase{{CardPoint5, CardTypeNone}, "SJ", CardTypeMain},
                                           GroupCase{{CardPoint5, CardTypeNone}, "BJ", CardTypeMain},
                                           GroupCase{{CardPoint5, CardTypeHeart}, "7H", CardTypeMain},
                                           GroupCase{{CardPoint5, CardTypeHeart}, "7S", CardTypeSpade},
                                           GroupCase{{CardPoint5, CardTypeHeart}, "5S", CardTypeMain},
                                           GroupCase{{CardPoint5, CardTypeJoker}, "7H", CardTypeHeart},
                                           GroupCase{{CardPoint5, CardTypeJoker}, "AD", CardTypeDiamond},
                                           GroupCase{{CardPoint5, CardTypeJoker}, "5D", CardTypeMain},
                                           GroupCase{{CardPointAce, CardTypeClub}, "AD", CardTypeMain},
                                           GroupCase{{CardPointAce, CardTypeClub}, "KC", CardTypeMain},
                                           GroupCase{{CardPointAce, CardTypeClub}, "KD", CardTypeDiamond}));

// Four jokers and eight level cards make 12 trumps in any context. Calling a suit adds its other
// 12 ranks in two copies, 24 more, which gives 36.
TEST(TrumpCount, TwelveWithoutASuitThirtySixWithOne) {
    struct Case {
        CardType call;
        int trumps;
    };
    for (const Case& c : {Case{CardTypeNone, 12}, Case{CardTypeJoker, 12}, Case{CardTypeSpade, 36}}) {
        MemoryKeyValueStore store;
        GameManager gm;
        setupDeal(gm, store, CardPoint7, PlayerNameHuman, c.call);
        // Copies the deck into the list type the counter takes. The totals hold only while every
        // trump is still in the deck after setupDeal.
        CardList all(gm.getDeck().begin(), gm.getDeck().end());
        EXPECT_EQ(gm.getSizeIsCardType(all, CardTypeMain), c.trumps) << c.call;
    }
}

// The cards are chosen so that group outweighs rank: 3H is a low trump yet stands above 2S, and 2S
// stands above AC. None of them is a level card at level 7. Testing both argument orders shows
// that the order between groups is strict.
TEST(DisplayOrder, GroupsRankTrumpsThenSpadesHeartsClubsDiamonds) {
    MemoryKeyValueStore store;
    GameManager gm;
    setupDeal(gm, store, CardPoint7, PlayerNameHuman, CardTypeHeart);
    // Highest first, one card per group.
    const CardList order = parseCards("3H 2S AC KD");
    for (auto a = order.begin(); a != order.end(); ++a) {
        for (auto b = std::next(a); b != order.end(); ++b) {
            EXPECT_TRUE(gm.CompareCardWithOtherSuit(*a, *b)) << cardName(*a) << " " << cardName(*b);
            EXPECT_FALSE(gm.CompareCardWithOtherSuit(*b, *a)) << cardName(*b) << " " << cardName(*a);
        }
    }
}

// With hearts called at level 2, "BJ 2S AH 3H" counts as one suit because all four are trumps, and
// an empty list counts as one suit too. 2S and 2C rank equal but are not a pair, which needs the
// same suit as well. 2S is counted among the trumps, so only AS is left as a spade.
TEST(GroupHelpers, SameSuitAndPair) {
    MemoryKeyValueStore store;
    GameManager gm;
    setupDeal(gm, store, CardPoint2, PlayerNameHuman, CardTypeHeart);
    EXPECT_TRUE(gm.isSameSuit(CardList{}));
    EXPECT_TRUE(gm.isSameSuit(parseCards("BJ 2S AH 3H")));
    EXPECT_FALSE(gm.isSameSuit(parseCards("AS 3H")));
    EXPECT_TRUE(gm.isPair(parseCards("2S 2S")));
    EXPECT_FALSE(gm.isPair(parseCards("2S 2C")));
    EXPECT_EQ(gm.getSizeIsCardType(parseCards("BJ 2S AH AS KC"), CardTypeMain), 3);
    EXPECT_EQ(gm.getSizeIsCardType(parseCards("BJ 2S AH AS KC"), CardTypeSpade), 1);
}

TEST(Seats, PartnersAndTurnOrder) {
    EXPECT_EQ(GameManager::getPartner(PlayerNameHuman), PlayerNameOpposite);
    EXPECT_EQ(GameManager::getPartner(PlayerNameRight), PlayerNameLeft);
    EXPECT_EQ(GameManager::getPartner(PlayerNameOpposite), PlayerNameHuman);
    EXPECT_EQ(GameManager::getPartner(PlayerNameLeft), PlayerNameRight);
    // PlayerNameNone is not rejected but yields PlayerNameOpposite, so callers cannot use the
    // result to detect a missing player.
    EXPECT_EQ(GameManager::getPartner(PlayerNameNone), PlayerNameOpposite);
    // Goes through all 25 combinations of the values 0 to 4. Only 0 with 2 and 1 with 3 are
    // partners, in either order; 4 is partner to nobody, and no player is partner to itself.
    for (int a = 0; a <= 4; ++a) {
        for (int b = 0; b <= 4; ++b) {
            const bool expected =
                (a == 0 && b == 2) || (a == 2 && b == 0) || (a == 1 && b == 3) || (a == 3 && b == 1);
            EXPECT_EQ(GameManager::isPartner(static_cast<PlayerName>(a), static_cast<PlayerName>(b)),
                      expected)
                << a << " " << b;
        }
    }
}

class DeckDraw : public ::testing::Test {
  protected:
    // The clock and generator are set through static calls and would carry over into later tests.
    // TearDown also runs after a failed ASSERT, so the reset is not skipped.
    void TearDown() override { Random::reset(); }
};

TEST_F(DeckDraw, ASeedAndAFixedClockReproduceTheDeal) {
    auto deal = [] {
        // The clock must be fixed before seeding, because the seed is taken from it. Both steps
        // are repeated for each deal so that the second starts from the same state as the first.
        Random::setFixedClock(1700000000);
        Random::seedFromClock();
        MemoryKeyValueStore store;
        GameManager gm(&store);
        gm.init();
        // Drawing goes on until getRandCard returns null, which marks the empty deck.
        std::vector<Card*> order;
        while (Card* c = gm.getRandCard()) order.push_back(c);
        return order;
    };
    const auto first = deal();
    const auto second = deal();
    ASSERT_EQ(first.size(), 108u);
    EXPECT_EQ(first, second);
    // Sorting places equal pointers side by side, and std::unique returns the end only if there
    // were none. Together with the size of 108 this shows that each card was drawn exactly once.
    std::vector<Card*> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "a card was drawn twice";
}

TEST_F(DeckDraw, StepsRandModuloTheCardsLeft) {
    // Static so that the lambda without captures can read it, which lets the test change the next
    // random value between draws.
    static int next = 0;
    // The seeding function does nothing, so any seeding that happens later cannot disturb the
    // chosen values.
    Random::setGenerator([] { return next; }, [](unsigned) {});
    MemoryKeyValueStore store;
    GameManager gm(&store);
    gm.init();
    Card* cards = GameManager::initcardlist();
    next = 110;  // 110 % 108 = 2
    EXPECT_EQ(gm.getRandCard(), &cards[2]);
    next = 107;  // 107 % 107 = 0
    EXPECT_EQ(gm.getRandCard(), &cards[0]);
    // Each draw removes its card, so the divisor shrinks from 108 to 107 and two draws leave 106.
    EXPECT_EQ(gm.getDeck().size(), 106u);
}

// Fills the deck by hand instead of calling init. With one card left every random value modulo 1
// is 0, so no generator has to be set, and the empty deck then gives null.
TEST_F(DeckDraw, LastCardThenEmpty) {
    MemoryKeyValueStore store;
    GameManager gm(&store);
    gm.getDeck().clear();
    Card* only = card("5H");
    gm.getDeck().push_back(only);
    EXPECT_EQ(gm.getRandCard(), only);
    EXPECT_TRUE(gm.getDeck().empty());
    EXPECT_EQ(gm.getRandCard(), nullptr);
}

namespace {

// The game's one card notation, both ways, and GoogleTest printing cards in it.
TEST(CardText, ReadsWhatItWrites) {
    Card* cards = GameManager::initcardlist();
    for (int i = 0; i < kCardCount; ++i) {
        const std::string text = cardText(&cards[i]);
        // The text does not say which copy a card is, so the copy number is passed separately.
        // Jokers alternate, giving i % 2; for suited cards (i - 4) / 52 is 0 up to index 55 and 1
        // from 56 on.
        EXPECT_EQ(cardIndexOfText(text, i < 4 ? i % 2 : (i - 4) / 52), i) << text;
    }
    // An unknown rank, an unknown suit and a copy number beyond 1 each give -1 instead of an
    // index.
    EXPECT_EQ(cardIndexOfText("1H", 0), -1);
    EXPECT_EQ(cardIndexOfText("10X", 0), -1);
    EXPECT_EQ(cardIndexOfText("AS", 2), -1);
    EXPECT_EQ(cardsText(parseCards("10H BJ SJ AS")), "10H BJ SJ AS");
}

// The logs' JSON lists, from a list or a vector of cards alike, appended after what the line holds.
TEST(CardText, JsonListOfTheCardsInOrder) {
    const struct {
        const char* cards;
        const char* json;
    } cases[] = {
        {"", "[]"},
        {"BJ", "[\"BJ\"]"},
        {"10H BJ SJ AS 2D", "[\"10H\",\"BJ\",\"SJ\",\"AS\",\"2D\"]"},
    };
    for (const auto& c : cases) {
        const CardList list = parseCards(c.cards);
        std::string fromList = "x:";
        appendCardsJson(fromList, list);
        EXPECT_EQ(fromList, std::string("x:") + c.json) << c.cards;
        std::string fromVector = "x:";
        appendCardsJson(fromVector, std::vector<Card*>(list.begin(), list.end()));
        EXPECT_EQ(fromVector, fromList) << c.cards;
    }
}

// Card is held by pointer, which GoogleTest would otherwise print as an address. The braces and
// commas around the list come from GoogleTest's own container printing.
TEST(CardText, TestFailuresShowCardsInTheirText) {
    EXPECT_EQ(::testing::PrintToString(card("10H")), "10H");
    const CardList list = parseCards("AS KD");
    EXPECT_EQ(::testing::PrintToString(list), "{ AS, KD }");
}

}  // namespace

// A deal's own clock on this thread (a recorded deal replays on it) is what the game reads, but a record
// kept beyond the deal (when it was played) reads the process's clock.
namespace {
int clockTestDraw() { return 0; }
void clockTestSeed(unsigned) {}
std::int64_t clockTestDealClock() { return 1500000123; }
}  // namespace

TEST(RandomClock, TheProcessClockIsNotTheDealsOwn) {
    Random::setFixedClock(1767225599);
    {
        Random::ThreadScope scope(&clockTestDraw, &clockTestSeed, &clockTestDealClock);
        EXPECT_EQ(Random::time(), 1500000123);
        EXPECT_EQ(Random::processTime(), 1767225599);
    }
    EXPECT_EQ(Random::time(), 1767225599);
    Random::reset();
}
