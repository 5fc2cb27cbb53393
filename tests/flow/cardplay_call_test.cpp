// SPDX-License-Identifier: MIT
// The human's trump calls: the five options, the requests, the order of calls and the end of calling.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "flow/CardPlayTestSupport.h"

namespace {

// Options written as five letters in button order, spades, hearts, clubs, diamonds, no-trump; '-' for
// a button that is off. "-H--N": hearts and no-trump.
std::string optionsText(const GamePlayerCallMainStruct& show) {
    // The letters follow the index order of canCall, so position carries the meaning: "S-C--" says
    // buttons 0 and 2 are on. Reordering the buttons means reordering this string and the expected
    // texts in the tables. The string must also hold at least kCallMainButtonCount letters, as the
    // loop indexes it without a check.
    const char letters[] = "SHCDN";
    std::string out;
    for (int i = 0; i < kCallMainButtonCount; ++i) out += show.canCall[i] ? letters[i] : '-';
    return out;
}

// Covers suit, point, caller and count only. Two calls that differ just in kindE or mainDecided
// give the same text, so the tests check those two fields separately.
std::string callText(const CallMainKind& c) {
    return "suit " + std::to_string(c.callSuit) + " point " + std::to_string(c.callPoint) + " caller " +
           std::to_string(c.caller) + " count " + std::to_string(c.count);
}

// One row drives both CallOrderTest tests: OptionsMatchRequests reads options,
// RequestIsAppliedOrRefused reads request, after and kindE. A refused row repeats inForce in
// after, or leaves both empty when nobody has called.
struct CallCase {
    const char* name;
    const char* hand;                     // the human's cards, at level 5
    std::optional<CallMainKind> inForce;  // the call in force, none when nobody has called
    const char* options;                  // what isCallMainShow enables
    CardType request;                     // one button pressed
    // The call in force after the request (equal to inForce when refused), and what it did.
    std::optional<CallMainKind> after;
    // Compared only when the request is taken. Refused rows still need a value to fill the
    // aggregate, and theirs is never read.
    CallMainKindE kindE;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// output instead of the raw bytes of the struct.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

// These constants must stay above kCallCases. Objects in one source file are initialised from top
// to bottom, and the table copies them while it is being built.
const CallMainKind kSeat1SpadeSingle = makeCall(CardTypeSpade, CardPoint5, PlayerNameRight, 1);
const CallMainKind kPartnerHeartSingle = makeCall(CardTypeHeart, CardPoint5, PlayerNameOpposite, 1);
const CallMainKind kHumanHeartSingle = makeCall(CardTypeHeart, CardPoint5, PlayerNameHuman, 1);
const CallMainKind kSeat3DiamondPair = makeCall(CardTypeDiamond, CardPoint5, PlayerNameLeft, 2);
const CallMainKind kHumanClubPair = makeCall(CardTypeClub, CardPoint5, PlayerNameHuman, 2);
// Small jokers here and big jokers in kHumanNoTrump, so the no-trump rows show that joker size
// does not matter: a human holding BJ BJ still cannot overcall this one.
const CallMainKind kSeat1NoTrump = makeCall(CardTypeJoker, CardPointSmallJoker, PlayerNameRight, 2);
const CallMainKind kHumanNoTrump = makeCall(CardTypeJoker, CardPointBigJoker, PlayerNameHuman, 2);

// Each hand is chosen so that one rule decides the row. With "5C 5C 5S" and no call, both S and C
// are live, and pressing clubs must call with count 2, not 1. With "5H 5C 5C" against the human's
// own heart single, the club pair is refused because only a second heart could raise it.
const CallCase kCallCases[] = {
    // Nobody has called: any level card or level pair, or a pair of jokers.
    {"NoneSingleLevelCard", "5H 7S 9D", std::nullopt, "-H---", CardTypeHeart,
     makeCall(CardTypeHeart, CardPoint5, PlayerNameHuman, 1), CallMainKindEFirst},
    {"NoneLevelPairCallsWithThePair", "5C 5C 5S", std::nullopt, "S-C--", CardTypeClub,
     makeCall(CardTypeClub, CardPoint5, PlayerNameHuman, 2), CallMainKindEFirst},
    {"NoneBigJokerPair", "BJ BJ 5D", std::nullopt, "---DN", CardTypeJoker,
     makeCall(CardTypeJoker, CardPointBigJoker, PlayerNameHuman, 2), CallMainKindEFirst},
    {"NoneBothJokerPairsShowTheLaterOne", "BJ BJ SJ SJ", std::nullopt, "----N", CardTypeJoker,
     makeCall(CardTypeJoker, CardPointSmallJoker, PlayerNameHuman, 2), CallMainKindEFirst},
    {"NoneOneJokerCallsNothing", "SJ BJ 7H 7H", std::nullopt, "-----", CardTypeJoker, std::nullopt,
     CallMainKindEFirst},
    {"NoneButtonWithoutItsCard", "5H", std::nullopt, "-H---", CardTypeSpade, std::nullopt,
     CallMainKindEFirst},

    // One card, by another seat: a level pair of any suit, the same suit too, or a pair of jokers.
    {"OtherSingleOvercalledByAPair", "5C 5C 5H", kSeat1SpadeSingle, "--C--", CardTypeClub,
     makeCall(CardTypeClub, CardPoint5, PlayerNameHuman, 2), CallMainKindEOver},
    {"OtherSingleOvercalledByThePairOfItsSuit", "5S 5S", kSeat1SpadeSingle, "S----", CardTypeSpade,
     makeCall(CardTypeSpade, CardPoint5, PlayerNameHuman, 2), CallMainKindEOver},
    {"OtherSingleOvercalledByJokers", "SJ SJ 5D", kSeat1SpadeSingle, "----N", CardTypeJoker,
     makeCall(CardTypeJoker, CardPointSmallJoker, PlayerNameHuman, 2), CallMainKindEOver},
    {"OtherSingleNotByASingle", "5H 5D BJ", kSeat1SpadeSingle, "-----", CardTypeHeart, kSeat1SpadeSingle,
     CallMainKindEFirst},
    {"PartnersSingleMayBeOvercalled", "5D 5D", kPartnerHeartSingle, "---D-", CardTypeDiamond,
     makeCall(CardTypeDiamond, CardPoint5, PlayerNameHuman, 2), CallMainKindEOver},

    // One card, by the human: only the pair of that same suit.
    {"OwnSingleReinforced", "5H 5H 5C 5C BJ BJ", kHumanHeartSingle, "-H---", CardTypeHeart,
     makeCall(CardTypeHeart, CardPoint5, PlayerNameHuman, 2), CallMainKindEDouble},
    {"OwnSingleNotByAnotherSuitsPair", "5H 5C 5C", kHumanHeartSingle, "-----", CardTypeClub,
     kHumanHeartSingle, CallMainKindEFirst},
    {"OwnSingleNotByJokers", "5H BJ BJ", kHumanHeartSingle, "-----", CardTypeJoker, kHumanHeartSingle,
     CallMainKindEFirst},

    // A pair of a suit: only a pair of jokers, by another seat.
    {"PairOvercalledByJokers", "5H 5H BJ BJ", kSeat3DiamondPair, "----N", CardTypeJoker,
     makeCall(CardTypeJoker, CardPointBigJoker, PlayerNameHuman, 2), CallMainKindEOver},
    {"PairNotByAPair", "5H 5H BJ BJ", kSeat3DiamondPair, "----N", CardTypeHeart, kSeat3DiamondPair,
     CallMainKindEFirst},
    {"OwnPairNotByJokers", "5S BJ BJ", kHumanClubPair, "-----", CardTypeJoker, kHumanClubPair,
     CallMainKindEFirst},

    // No-trump: nothing outranks it.
    {"NoTrumpNotByBiggerJokers", "BJ BJ 5H 5H", kSeat1NoTrump, "-----", CardTypeJoker, kSeat1NoTrump,
     CallMainKindEFirst},
    {"NoTrumpNotByAPair", "BJ BJ 5H 5H", kSeat1NoTrump, "-----", CardTypeHeart, kSeat1NoTrump,
     CallMainKindEFirst},
    {"OwnNoTrumpNotAgain", "SJ SJ", kHumanNoTrump, "-----", CardTypeJoker, kHumanNoTrump, CallMainKindEFirst},
};

// Puts a real CardPlay into the row's starting position, so the same position can be asked for its
// options and then sent a request.
class CallOrderTest : public ::testing::TestWithParam<CallCase> {
  protected:
    void SetUp() override {
        const CallCase& c = GetParam();
        // The fixture builds cp before SetUp runs, so the levels reach the store only now. They
        // have to be there before prepareDeal, since the rows count fives as level cards.
        storeLevels(store, 5, 5, PlayerNameNone);
        cp.prepareDeal();
        // Requests are taken only in the calling phases; in another status the rows that expect a
        // call would be refused whatever the hand holds.
        cp.getGameManager().setGameStatus(GameStatusDealing);
        fillPlayer(cp.getGamePlayer(), c.hand);
        // Sets the call directly instead of going through playerCallMainDo, so no message is
        // queued, and the hand need not contain the called cards: OwnPairNotByJokers has a club
        // pair in force with no club in hand.
        if (c.inForce) cp.getGameManager().setCallMainKind(*c.inForce);
    }

    // Turns the false answer for "nobody has called" into an empty optional, so the result can be
    // compared with the row's after field.
    std::optional<CallMainKind> callInForce() const {
        CallMainKind c;
        if (!cp.getGameManager().getCallMainKind(&c)) return std::nullopt;
        return c;
    }

    MemoryKeyValueStore store;
    CardPlay cp{&store};
};

TEST_P(CallOrderTest, OptionsMatchRequests) {
    GamePlayerCallMainStruct show;
    cp.getGamePlayer().isCallMainShow(&show);
    EXPECT_EQ(optionsText(show), GetParam().options);

    // Every button is live exactly when its request would be taken.
    for (int t = CardTypeDiamond; t <= CardTypeJoker; ++t) {
        CallMainKind call;
        CallMainKindE kindE = CallMainKindEFirst;
        // Only asks; it must not put the call in force. The options in show were read once before
        // the loop, and a call applied for one suit would change the right answer for the next
        // ones.
        const bool taken = cp.getGamePlayer().getCallMainByCardType(static_cast<CardType>(t), &call, kindE);
        // The loop runs over suits but show is indexed by button, and the two orders differ:
        // diamonds come first in the loop yet are the fourth letter in optionsText. The conversion
        // keeps them aligned.
        EXPECT_EQ(taken, show[getCallMainTypeByCardType(static_cast<CardType>(t))]) << "button of suit " << t;
    }
}

TEST_P(CallOrderTest, RequestIsAppliedOrRefused) {
    const CallCase& c = GetParam();
    const bool expectTaken =
        c.after.has_value() && (!c.inForce || callText(*c.after) != callText(*c.inForce));

    cp.playerCallMainDo(c.request);

    const std::optional<CallMainKind> now = callInForce();
    ASSERT_EQ(now.has_value(), c.after.has_value());
    if (now) {
        EXPECT_EQ(callText(*now), callText(*c.after));
    }

    SentToUI sent(cp);
    if (!expectTaken) {
        EXPECT_TRUE(sent.msgs.empty()) << "a refused request sends nothing";
        return;
    }
    ASSERT_EQ(sent.types(), (std::vector<CmdType>{CmdType::CallMain, CmdType::CallMainShow}));
    const auto* shown = sent.msgs[0].get<CallMainKind>();
    EXPECT_EQ(callText(*shown), callText(*c.after));
    EXPECT_EQ(shown->kindE, c.kindE);
    EXPECT_FALSE(shown->mainDecided);

    // The options that follow are those of the new call.
    GamePlayerCallMainStruct expected;
    cp.getGamePlayer().isCallMainShow(&expected);
    EXPECT_EQ(optionsText(*sent.msgs[1].get<GamePlayerCallMainStruct>()), optionsText(expected));
}

// The row names become part of the test names, so they must be unique within the table and made of
// letters and digits; spaces or dashes are rejected by GoogleTest.
INSTANTIATE_TEST_SUITE_P(EveryRowOfTheCallOrder, CallOrderTest, ::testing::ValuesIn(kCallCases),
                         [](const ::testing::TestParamInfo<CallCase>& info) { return info.param.name; });

// Same starting position as CallOrderTest but with an empty hand and no call, for tests that bring
// in cards step by step.
class HumanCallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        storeLevels(store, 5, 5, PlayerNameNone);
        cp.prepareDeal();
        cp.getGameManager().setGameStatus(GameStatusDealing);
    }

    std::string options() {
        GamePlayerCallMainStruct show;
        cp.getGamePlayer().isCallMainShow(&show);
        return optionsText(show);
    }

    MemoryKeyValueStore store;
    CardPlay cp{&store};
};

TEST_F(HumanCallTest, ReinforcesOwnCallWhenTheSecondCardArrives) {
    CardDealer deck;
    for (Card* c : deck.take("5H 9S")) cp.getGamePlayer().insertCard(c);
    cp.playerCallMainDo(CardTypeHeart);
    {
        SentToUI sent(cp);
        ASSERT_EQ(sent.msgs.size(), 2u);
        EXPECT_EQ(sent.msgs[0].get<CallMainKind>()->count, 1);
        EXPECT_EQ(sent.msgs[0].get<CallMainKind>()->kindE, CallMainKindEFirst);
        // One heart shown and nothing else to show: every button goes off.
        EXPECT_EQ(optionsText(*sent.msgs[1].get<GamePlayerCallMainStruct>()), "-----");
    }

    for (Card* c : deck.take("5H")) cp.getGamePlayer().insertCard(c);
    EXPECT_EQ(options(), "-H---");
    cp.playerCallMainDo(CardTypeHeart);
    SentToUI sent(cp);
    ASSERT_EQ(sent.msgs.size(), 2u);
    const auto* shown = sent.msgs[0].get<CallMainKind>();
    EXPECT_EQ(callText(*shown), callText(makeCall(CardTypeHeart, CardPoint5, PlayerNameHuman, 2)));
    EXPECT_EQ(shown->kindE, CallMainKindEDouble);
    EXPECT_EQ(optionsText(*sent.msgs[1].get<GamePlayerCallMainStruct>()), "-----");
}

TEST(HumanCall, CallsInTheCallingPhasesOnly) {
    const struct {
        GameStatus status;
        bool open;
    } phases[] = {
        {GameStatusDealing, true},     {GameStatusCallWindow, true},  {GameStatusLastCall, true},
        {GameStatusPress, false},      {GameStatusHumanPress, false}, {GameStatusPlaying, false},
        {GameStatusHumanPlay, false},  {GameStatusLookBack, false},   {GameStatusOver, false},
        {GameStatusNotStarted, false},
    };
    // Each phase gets a fresh store and game, since a call accepted in one round would stay in
    // force and affect the next.
    for (const auto& phase : phases) {
        MemoryKeyValueStore s;
        storeLevels(s, 5, 5, PlayerNameNone);
        CardPlay play(&s);
        play.prepareDeal();
        // A level pair with no call in force is a valid call, so when a phase refuses it, the
        // status is the only reason.
        fillPlayer(play.getGamePlayer(), "5H 5H");
        play.getGameManager().setGameStatus(phase.status);
        play.playerCallMainDo(CardTypeHeart);
        EXPECT_EQ(play.getGameManager().hasCallMain(), phase.open) << "status " << phase.status;
        // Two messages are the call and the new options; a closed phase must stay silent.
        EXPECT_EQ(SentToUI(play).msgs.size(), phase.open ? 2u : 0u) << "status " << phase.status;
    }
}

TEST_F(HumanCallTest, ButtonValuesOutsideTheFiveAreRefused) {
    // With this hand each of the five real buttons would be live, so a refusal can come only from
    // the button value.
    fillPlayer(cp.getGamePlayer(), "5H 5S 5C 5D BJ BJ");
    for (int t : {-1, 5, 6, 7, 1000}) {
        cp.playerCallMainDo(static_cast<CardType>(t));
        EXPECT_FALSE(cp.getGameManager().hasCallMain()) << t;
    }
    // Checked once after the loop, because messages pile up in the queue and a single one from any
    // of the values would still be there.
    EXPECT_TRUE(SentToUI(cp).msgs.empty());
}

TEST_F(HumanCallTest, NoOptionsBeforeAnyCard) { EXPECT_EQ(options(), "-----"); }

// ---- the end of calling ----

struct CallOverCase {
    const char* name;
    int storedDeclarer;  // 4: the first deal of a match
    std::optional<CallMainKind> inForce;
    PlayerName declarer;  // after the end of calling
    // True when the end of calling settled the declarer itself, false when the stored declarer was
    // kept.
    bool mainDecided;
};

void PrintTo(const CallOverCase& c, std::ostream* os) { *os << c.name; }

// With no stored declarer the caller takes the role, or the human if nobody called. With one
// stored, a call sets only the trump: in LaterDealCallOnlySetsTrump the human calls hearts, yet
// the right-hand seat stays declarer and mainDecided is false.
const CallOverCase kCallOverCases[] = {
    {"FirstDealNobodyCalledHumanDeclares", PlayerNameNone, std::nullopt, PlayerNameHuman, true},
    {"FirstDealCallerDeclares", PlayerNameNone, makeCall(CardTypeClub, CardPoint7, PlayerNameLeft, 1),
     PlayerNameLeft, true},
    {"FirstDealNoTrumpCallerDeclares", PlayerNameNone,
     makeCall(CardTypeJoker, CardPointBigJoker, PlayerNameOpposite, 2), PlayerNameOpposite, true},
    {"LaterDealCallOnlySetsTrump", PlayerNameRight, makeCall(CardTypeHeart, CardPoint7, PlayerNameHuman, 2),
     PlayerNameRight, false},
    {"LaterDealNobodyCalled", PlayerNameOpposite, std::nullopt, PlayerNameOpposite, false},
};

class CallOverTest : public ::testing::TestWithParam<CallOverCase> {};

TEST_P(CallOverTest, DecidesTheDeclarerOnlyWhenOpen) {
    const CallOverCase& c = GetParam();
    MemoryKeyValueStore store;
    storeLevels(store, 7, 7, c.storedDeclarer);
    CardPlay cp(&store);
    cp.prepareDeal();
    GameManager& gm = cp.getGameManager();
    gm.setGameStatus(GameStatusLastCall);
    if (c.inForce) gm.setCallMainKind(*c.inForce);

    cp.callMainOverDo();

    EXPECT_EQ(gm.getGameStatus(), GameStatusPress);
    EXPECT_EQ(gm.getMainName(), c.declarer);
    EXPECT_EQ(gm.getCurPlayName(), c.declarer) << "the declarer plays first";
    SentToUI sent(cp);
    ASSERT_EQ(sent.types(), std::vector<CmdType>{CmdType::CallMainOver});
    const auto* over = sent.msgs[0].get<CallMainKind>();
    EXPECT_EQ(over->mainDecided, c.mainDecided);
    if (c.inForce) {
        EXPECT_EQ(callText(*over), callText(*c.inForce));
    } else {
        EXPECT_EQ(over->callSuit, CardTypeNone);
        EXPECT_EQ(over->caller, PlayerNameNone);
    }
    // The call in force stays as it was.
    EXPECT_EQ(gm.hasCallMain(), c.inForce.has_value());
}

INSTANTIATE_TEST_SUITE_P(FirstAndLaterDeals, CallOverTest, ::testing::ValuesIn(kCallOverCases),
                         [](const ::testing::TestParamInfo<CallOverCase>& info) { return info.param.name; });

TEST(CallOver, EndsCallingOnce) {
    MemoryKeyValueStore store;
    CardPlay cp(&store);
    cp.prepareDeal();
    GameManager& gm = cp.getGameManager();
    gm.setGameStatus(GameStatusLastCall);
    cp.callMainOverDo();
    // Besides checking the count, this empties the queue, so the check at the end sees only what
    // the second call might send.
    EXPECT_EQ(SentToUI(cp).msgs.size(), 1u);

    // A second end arriving later (here while playing) changes nothing.
    gm.setGameStatus(GameStatusPlaying);
    // The status guard makes a repeated end harmless: without it, a late call would throw a
    // running game back to GameStatusPress.
    cp.callMainOverDo();
    EXPECT_EQ(gm.getGameStatus(), GameStatusPlaying);
    EXPECT_TRUE(SentToUI(cp).msgs.empty());
}

TEST(CallOver, HumanCallThenEndInTheFirstDeal) {
    MemoryKeyValueStore store;
    CardPlay cp(&store);
    cp.prepareDeal();
    fillPlayer(cp.getGamePlayer(), "2D 2D");
    GameManager& gm = cp.getGameManager();
    gm.setGameStatus(GameStatusLastCall);
    cp.playerCallMainDo(CardTypeDiamond);
    cp.callMainOverDo();

    SentToUI sent(cp);
    ASSERT_EQ(sent.types(),
              (std::vector<CmdType>{CmdType::CallMain, CmdType::CallMainShow, CmdType::CallMainOver}));
    const auto* over = sent.msgs[2].get<CallMainKind>();
    EXPECT_EQ(callText(*over), callText(makeCall(CardTypeDiamond, CardPoint2, PlayerNameHuman, 2)));
    EXPECT_TRUE(over->mainDecided);
    EXPECT_EQ(gm.getMainName(), PlayerNameHuman);
    // Diamonds are trumps now.
    EXPECT_EQ(gm.getCardType(card("9D")), CardTypeMain);
}

// ---- the order of calls on its own ----

TEST(CallOrder, ComputerSeatsFollowTheSameOrder) {
    const CallMainKind seat1Single = makeCall(CardTypeSpade, CardPoint5, PlayerNameRight, 1);
    const CallMainKind seat1Pair = makeCall(CardTypeSpade, CardPoint5, PlayerNameRight, 2);
    const struct {
        // Null means nobody has called. Otherwise it points to one of the two locals above, which
        // outlive the loop.
        const CallMainKind* inForce;
        CallMainKind next;
        bool allowed;
    } cases[] = {
        {nullptr, makeCall(CardTypeClub, CardPoint5, PlayerNameLeft, 1), true},
        {nullptr, makeCall(CardTypeJoker, CardPointBigJoker, PlayerNameLeft, 1), false},  // one joker
        {nullptr, makeCall(CardTypeJoker, CardPointBigJoker, PlayerNameLeft, 2), true},
        {nullptr, makeCall(CardTypeNone, CardPoint5, PlayerNameLeft, 1), false},
        {nullptr, makeCall(CardTypeClub, CardPoint5, PlayerNameLeft, 0), false},
        {&seat1Single, seat1Pair, true},  // the caller raises its own card to the pair
        {&seat1Single, makeCall(CardTypeHeart, CardPoint5, PlayerNameRight, 2), false},
        {&seat1Single, makeCall(CardTypeJoker, CardPointSmallJoker, PlayerNameRight, 2), false},
        {&seat1Single, makeCall(CardTypeHeart, CardPoint5, PlayerNameLeft, 2), true},
        {&seat1Single, makeCall(CardTypeHeart, CardPoint5, PlayerNameLeft, 1), false},
        {&seat1Pair, makeCall(CardTypeJoker, CardPointSmallJoker, PlayerNameLeft, 2), true},
        {&seat1Pair, makeCall(CardTypeJoker, CardPointSmallJoker, PlayerNameRight, 2), false},
        {&seat1Pair, makeCall(CardTypeHeart, CardPoint5, PlayerNameLeft, 2), false},
    };
    // Tests the rule without hands or game state, so the caller in next may be any seat. Against
    // seat 1's spade single, a heart pair is refused from seat 1 itself but allowed from the left
    // seat.
    for (const auto& c : cases) {
        EXPECT_EQ(isCallMainAllowed(c.inForce, c.next), c.allowed)
            << (c.inForce ? callText(*c.inForce) : std::string("no call")) << " then " << callText(c.next);
    }
}

TEST(CallMainType, ButtonsAndSuits) {
    EXPECT_EQ(getCallMainTypeByCardType(CardTypeSpade), CallMainTypeSpade);
    EXPECT_EQ(getCallMainTypeByCardType(CardTypeDiamond), CallMainTypeDiamond);
    EXPECT_EQ(getCallMainTypeByCardType(CardTypeJoker), CallMainTypeNoMain);
    EXPECT_EQ(getCallMainTypeByCardType(CardTypeNone), CallMainTypeNone);
    // The round trip shows that no two suits share a button. CardTypeNone lies outside this range
    // and is checked separately above.
    for (int t = CardTypeDiamond; t <= CardTypeJoker; ++t) {
        const auto type = static_cast<CardType>(t);
        EXPECT_EQ(getCardTypeByCallMainType(getCallMainTypeByCardType(type)), type);
    }
}

}  // namespace
