// SPDX-License-Identifier: MIT
// The deal as a value: copies are independent, the play check gives the rules' verdicts (a dump cut down
// to its smallest part, the follow rule's refusals and shown-out groups), and the turn step judges the
// trick's winner and scores a closed trick.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "rules/Deal.h"

namespace {

std::string idsText(std::span<const CardId> ids) {
    std::string out;
    for (CardId id : ids) {
        if (!out.empty()) out += ' ';
        out += cardName(cardOfId(id));
    }
    return out;
}

// A deal at the given level and call, the hands dealt from one deck so that every copy is distinct.
class DealBuilder {
  public:
    DealBuilder(CardPoint level, CardType call, PlayerName declarer = PlayerNameHuman) {
        deal_.rules.level = level;
        deal_.level02 = deal_.level13 = level;
        if (call != CardTypeNone) {
            CallMainKind kind;
            kind.callSuit = call;
            kind.callPoint = level;
            kind.caller = declarer;
            kind.count = 1;
            deal_.setCall(kind);
        }
        deal_.setDeclarer(declarer);
        deal_.phase = GameStatusPlaying;
    }
    void give(PlayerName seat, const std::string& text) {
        for (const Card* c : dealer_.take(text))
            deal_.hands[static_cast<std::size_t>(seat)].insert(deal_.rules, cardIdOf(c));
    }
    // The seat's own copies of the cards named, in the order written.
    std::vector<CardId> pick(PlayerName seat, const std::string& text) const {
        std::vector<CardId> out;
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            CardId found = kNoCardId;
            for (int copy = 0; copy < 2 && found == kNoCardId; ++copy) {
                const int index = cardIndexOfText(token, copy);
                const auto id = static_cast<CardId>(index);
                if (index < 0 || !deal_.hands[static_cast<std::size_t>(seat)].holds(deal_.rules, id))
                    continue;
                bool taken = false;
                for (CardId o : out) taken = taken || o == id;
                if (!taken) found = id;
            }
            if (found == kNoCardId) ADD_FAILURE() << "seat " << seat << " holds no free " << token;
            out.push_back(found);
        }
        return out;
    }
    // The seat takes the cards into its hand and leads them.
    void lead(PlayerName seat, const std::string& text) {
        give(seat, text);
        deal_.toPlay = seat;
        const std::vector<CardId> cards = pick(seat, text);
        const PlayCheck check = checkPlay(deal_, seat, cards);
        ASSERT_TRUE(check.accepted()) << text;
        ASSERT_TRUE(play(deal_, seat, check.cards.view()).ok);
    }
    Deal& deal() { return deal_; }

  private:
    Deal deal_;
    CardDealer dealer_;
};

struct CheckCase {
    const char* name;
    CardType call;  // level 2 throughout
    PlayerName leader;
    const char* lead;  // empty: the seat leads `cards` itself
    std::array<const char*, 4> hands;
    PlayerName seat;
    const char* cards;
    PlayOutcome outcome;
    PlayRejectReason reason;
    bool showsVoid;
    const char* played;  // what is played, highest first
};
SHENGJI_CASE_PRINTER(CheckCase, name)

constexpr auto kOk = PlayOutcome::Accepted;
constexpr auto kCut = PlayOutcome::CutDown;
constexpr auto kNo = PlayOutcome::Refused;
constexpr auto kNone = PlayRejectReason::None;

const CheckCase kCheckCases[] = {
    {"DumpNothingAboveStands",
     CardTypeNone,
     PlayerNameHuman,
     "",
     {"AS AS KS", "QS", "JS", "2H"},
     PlayerNameHuman,
     "KS AS AS",
     kOk,
     kNone,
     false,
     "AS AS KS"},
    {"DumpLowestSingleBeaten",
     CardTypeNone,
     PlayerNameHuman,
     "",
     {"AS QS", "KS", "", ""},
     PlayerNameHuman,
     "AS QS",
     kCut,
     kNone,
     false,
     "QS"},
    {"DumpPairBeaten",
     CardTypeNone,
     PlayerNameHuman,
     "",
     {"AS 9S 9S", "", "", "10S 10S"},
     PlayerNameHuman,
     "AS 9S 9S",
     kCut,
     kNone,
     false,
     "9S 9S"},
    {"DumpOfTwoTractorsCutToTheLower",
     CardTypeHeart,
     PlayerNameRight,
     "",
     {"", "KH KH QH QH 4H 4H 3H 3H", "2S 2S 2H 2H", ""},
     PlayerNameRight,
     "KH KH QH QH 4H 4H 3H 3H",
     kCut,
     kNone,
     false,
     "4H 4H 3H 3H"},
    {"TractorAboveAHigherPairStands",
     CardTypeNone,
     PlayerNameOpposite,
     "",
     {"8S 8S", "", "AS 6S 6S 5S 5S", ""},
     PlayerNameOpposite,
     "AS 6S 6S 5S 5S",
     kOk,
     kNone,
     false,
     "AS 6S 6S 5S 5S"},
    {"LeadOfTwoGroups",
     CardTypeNone,
     PlayerNameHuman,
     "",
     {"5S BJ", "", "", ""},
     PlayerNameHuman,
     "5S BJ",
     kNo,
     PlayRejectReason::TwoGroups,
     false,
     ""},
    {"CardNotHeld",
     CardTypeNone,
     PlayerNameHuman,
     "",
     {"5S", "6S", "", ""},
     PlayerNameHuman,
     "6S",
     kNo,
     PlayRejectReason::NotInHand,
     false,
     ""},
    {"PairLedOneHeartHeldTwoOthers",
     CardTypeNone,
     PlayerNameRight,
     "9H 9H",
     {"", "", "JH 3S 4C", ""},
     PlayerNameOpposite,
     "3S 4C",
     kNo,
     PlayRejectReason::MustFollowSuit,
     true,
     ""},
    {"PairLedOneHeartHeldPlayed",
     CardTypeNone,
     PlayerNameRight,
     "9H 9H",
     {"", "", "JH 3S 4C", ""},
     PlayerNameOpposite,
     "3S JH",
     kOk,
     kNone,
     true,
     "3S JH"},
    {"PairLedPairHeldNotPlayed",
     CardTypeNone,
     PlayerNameRight,
     "6H 6H",
     {"", "", "9H 9H JH", ""},
     PlayerNameOpposite,
     "JH 9H",
     kNo,
     PlayRejectReason::MustPlayPair,
     false,
     ""},
    {"PairLedPairPlayed",
     CardTypeNone,
     PlayerNameRight,
     "6H 6H",
     {"", "", "9H 9H JH", ""},
     PlayerNameOpposite,
     "9H 9H",
     kOk,
     kNone,
     false,
     "9H 9H"},
    {"TractorLedPairAndSinglesHeld",
     CardTypeNone,
     PlayerNameLeft,
     "8S 8S 7S 7S",
     {"QS QS 10S 4S 3S", "", "", ""},
     PlayerNameHuman,
     "4S QS 3S QS",
     kOk,
     kNone,
     false,
     "QS QS 4S 3S"},
    {"TractorLedPairLeftInHand",
     CardTypeNone,
     PlayerNameLeft,
     "8S 8S 7S 7S",
     {"QS QS 10S 4S 3S", "", "", ""},
     PlayerNameHuman,
     "QS 10S 4S 3S",
     kNo,
     PlayRejectReason::MustPlayPair,
     false,
     ""},
    {"TractorLedTractorHeld",
     CardTypeNone,
     PlayerNameLeft,
     "8S 8S 7S 7S",
     {"QS QS JS JS 9S 9S", "", "", ""},
     PlayerNameHuman,
     "QS QS 9S 9S",
     kNo,
     PlayRejectReason::MustPlayTractor,
     false,
     ""},
    {"SingleLedVoid",
     CardTypeNone,
     PlayerNameRight,
     "AS",
     {"", "", "3H", ""},
     PlayerNameOpposite,
     "3H",
     kOk,
     kNone,
     true,
     "3H"},
    {"SingleLedSuitHeld",
     CardTypeNone,
     PlayerNameRight,
     "AS",
     {"", "", "3H 4S", ""},
     PlayerNameOpposite,
     "3H",
     kNo,
     PlayRejectReason::MustFollowSuit,
     false,
     ""},
    {"FollowOfAnotherCount",
     CardTypeNone,
     PlayerNameRight,
     "6H 6H",
     {"", "", "9H 9H JH", ""},
     PlayerNameOpposite,
     "JH",
     kNo,
     PlayRejectReason::WrongCardCount,
     false,
     ""},
    {"DumpLedAllOfTheSuitPlayed",
     CardTypeNone,
     PlayerNameHuman,
     "AS AS KS KS 9S",
     {"", "7S 7S 6S 6S 3S", "", ""},
     PlayerNameRight,
     "7S 7S 6S 3S 6S",
     kOk,
     kNone,
     false,
     "7S 7S 6S 6S 3S"},
};

class DealCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DealCheck, GivesTheRulesVerdict) {
    const CheckCase& c = GetParam();
    DealBuilder b(CardPoint2, c.call);
    for (int s = 0; s < 4; ++s) b.give(static_cast<PlayerName>(s), c.hands[static_cast<std::size_t>(s)]);
    if (c.lead[0] != '\0') b.lead(c.leader, c.lead);
    const Deal before = b.deal();
    // A card the seat does not hold is named by its first copy, which another seat was dealt.
    const std::vector<CardId> cards =
        c.reason == PlayRejectReason::NotInHand
            ? std::vector<CardId>{static_cast<CardId>(cardIndexOfText(c.cards, 0))}
            : b.pick(c.seat, c.cards);
    const PlayCheck check = checkPlay(b.deal(), c.seat, cards);
    EXPECT_EQ(check.outcome, c.outcome);
    EXPECT_EQ(check.reason, c.reason);
    EXPECT_EQ(check.showsVoid, c.showsVoid);
    EXPECT_EQ(idsText(check.cards.view()), c.played);
    // The check changes nothing.
    EXPECT_EQ(b.deal().hands, before.hands);
}

INSTANTIATE_TEST_SUITE_P(Cases, DealCheck, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DealValue, ACopyPlaysOnWithoutTouchingTheOriginal) {
    DealBuilder b(CardPoint2, CardTypeHeart);
    b.give(PlayerNameHuman, "AS KS 3H");
    b.give(PlayerNameRight, "QS JS 4H");
    b.give(PlayerNameOpposite, "10S 9S 5H");
    b.give(PlayerNameLeft, "8S 7S 6H");
    b.lead(PlayerNameHuman, "AC");
    const Deal original = b.deal();

    Deal copy = original;
    for (PlayerName seat : {PlayerNameRight, PlayerNameOpposite, PlayerNameLeft}) {
        const std::vector<CardId> low = b.pick(seat, seat == PlayerNameRight      ? "4H"
                                                     : seat == PlayerNameOpposite ? "5H"
                                                                                  : "6H");
        const PlayCheck check = checkPlay(copy, seat, low);
        ASSERT_TRUE(check.accepted());
        ASSERT_TRUE(play(copy, seat, check.cards.view()).ok);
    }
    EXPECT_EQ(copy.lastTrick.winner, PlayerNameLeft);  // the highest ruff
    EXPECT_EQ(copy.toPlay, PlayerNameLeft);
    EXPECT_EQ(copy.hands[1].size(), 2);

    EXPECT_EQ(b.deal().hands, original.hands);
    EXPECT_EQ(b.deal().toPlay, PlayerNameRight);
    EXPECT_EQ(b.deal().trick.leader, PlayerNameHuman);
    EXPECT_EQ(b.deal().cardsPlayed(), 1);
    EXPECT_EQ(b.deal().hands[1].size(), 3);
}

// The seat's layout: pairs and singles per block, highest first, a pair broken by a play leaving a single.
TEST(DealValue, HandKeepsTheSeatLayout) {
    DealBuilder b(CardPoint7, CardTypeNone);
    b.give(PlayerNameHuman, "7S BJ 5H 5H 9H 7D 7S SJ");
    const DealHand& hand = b.deal().hands[0];
    EXPECT_EQ(idsText(hand.blocks[DealHand::kTrumpBlock].singles.view()), "BJ SJ 7D");
    ASSERT_EQ(hand.blocks[DealHand::kTrumpBlock].pairs.size(), 1u);
    EXPECT_EQ(idsText(hand.blocks[1].singles.view()), "9H");
    EXPECT_EQ(hand.sizeOf(b.deal().rules, CardTypeMain), 5);
    EXPECT_EQ(hand.pairSizeOf(b.deal().rules, CardTypeHeart), 1);

    const std::vector<CardId> five = b.pick(PlayerNameHuman, "5H");
    ASSERT_TRUE(b.deal().hands[0].remove(b.deal().rules, five));
    EXPECT_EQ(idsText(b.deal().hands[0].blocks[1].singles.view()), "9H 5H");
    EXPECT_TRUE(b.deal().hands[0].blocks[1].pairs.empty());
    // A card not held, or one named twice, removes nothing.
    const std::vector<CardId> twice = {b.pick(PlayerNameHuman, "9H")[0], b.pick(PlayerNameHuman, "9H")[0]};
    EXPECT_FALSE(b.deal().hands[0].remove(b.deal().rules, twice));
    EXPECT_EQ(b.deal().hands[0].size(), 7);
}

// Whether the hand's blocks list the card: what holds() must answer after every change.
bool listedInBlocks(const DealHand& hand, CardId id) {
    for (const DealHand::Block& block : hand.blocks) {
        for (CardId c : block.singles) {
            if (c == id) return true;
        }
        for (const IdPair& p : block.pairs) {
            if (p.first == id || p.second == id) return true;
        }
    }
    return false;
}

struct HoldsCase {
    const char* name;
    CardPoint level;
    const char* hand;
    std::vector<const char*> removals;  // in turn; each must be held
};
SHENGJI_CASE_PRINTER(HoldsCase, name)

const HoldsCase kHoldsCases[] = {
    {"PairsBrokenOneCardAtATime",
     CardPoint7,
     "5H 5H 9H 9H 7S 7S BJ BJ",
     {"5H", "9H 9H", "7S", "BJ", "5H", "BJ 7S"}},
    {"LevelCardsAndJokers", CardPoint2, "2S 2H 2H SJ SJ BJ 3C", {"2H 2H", "SJ", "3C 2S", "SJ BJ"}},
    {"ALongSuitEmptied", CardPoint10, "AD AD KD QD QD 10D 3D 3D", {"AD KD", "QD QD AD", "3D", "10D 3D"}},
};

class DealHolds : public ::testing::TestWithParam<HoldsCase> {};

// A hand answers holds() for exactly the cards its blocks list, after every insert and remove, and a
// removal refused (a card gone, or one named twice) changes neither.
TEST_P(DealHolds, AnswersForExactlyTheListedCards) {
    const HoldsCase& c = GetParam();
    DealBuilder b(c.level, CardTypeNone);
    b.give(PlayerNameHuman, c.hand);
    auto agree = [&](const char* when) {
        const DealHand& hand = b.deal().hands[0];
        for (int id = 0; id < kCardCount; ++id) {
            const auto card = static_cast<CardId>(id);
            EXPECT_EQ(hand.holds(b.deal().rules, card), listedInBlocks(hand, card)) << when << ": " << id;
        }
        EXPECT_FALSE(hand.holds(b.deal().rules, kNoCardId));
    };
    agree("dealt");
    for (const char* removal : c.removals) {
        const std::vector<CardId> cards = b.pick(PlayerNameHuman, removal);
        const DealHand before = b.deal().hands[0];
        ASSERT_TRUE(b.deal().hands[0].remove(b.deal().rules, cards)) << removal;
        agree(removal);
        // The same cards again are gone; the first of them named twice is refused as well.
        EXPECT_FALSE(b.deal().hands[0].remove(b.deal().rules, cards)) << removal;
        const DealHand after = b.deal().hands[0];
        const std::vector<CardId> twice = {cards.front(), cards.front()};
        EXPECT_FALSE(before.holds(b.deal().rules, kNoCardId));
        DealHand copy = before;
        EXPECT_FALSE(copy.remove(b.deal().rules, twice)) << removal;
        EXPECT_EQ(copy, before) << removal;
        EXPECT_EQ(b.deal().hands[0], after) << removal;
    }
    EXPECT_EQ(b.deal().hands[0].size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DealHolds, ::testing::ValuesIn(kHoldsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every two cards under every kind of trump context: the later one goes in front of the first exactly
// when it is the first's other copy or sorts at or above it.
TEST(DealValue, DisplayOrderPutsEveryTwoCardsAsTheTrumpOrderSays) {
    const CardPoint levels[] = {CardPoint2, CardPoint7, CardPointAce};
    const CardType calls[] = {CardTypeNone, CardTypeJoker, CardTypeSpade, CardTypeDiamond};
    for (CardPoint level : levels) {
        for (CardType called : calls) {
            SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(called));
            DealRules rules;
            rules.level = level;
            rules.called = called;
            int wrong = 0;
            for (int a = 0; a < kCardCount; ++a) {
                for (int b = 0; b < kCardCount; ++b) {
                    const std::array<CardId, 2> two = {static_cast<CardId>(b), static_cast<CardId>(a)};
                    const IdPlay sorted = displayOrderIds(rules, two);
                    const CardFace fa = faceOf(two[1]);
                    const CardFace fb = faceOf(two[0]);
                    const bool sameFace = fa.suit == fb.suit && fa.point == fb.point;
                    const bool inFront = sameFace || rules.sortsAtOrAbove(two[1], two[0]);
                    if (sorted.size() != 2 || (sorted[0] == two[1]) != inFront) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

struct WinnerCase {
    const char* name;
    CardType call;                       // level 2 throughout
    const char* lead;                    // by seat 0
    std::array<const char*, 3> follows;  // seats 1, 2, 3
    PlayerName winner;
};
SHENGJI_CASE_PRINTER(WinnerCase, name)

const WinnerCase kWinnerCases[] = {
    {"SmallJokerOverARuff", CardTypeHeart, "AS", {"KS", "3H", "SJ"}, PlayerNameLeft},
    {"TwoSinglesDoNotBeatAPair", CardTypeNone, "8H 8H", {"9H 7H", "3H 4H", "5H 6H"}, PlayerNameHuman},
    {"HigherTractorWins",
     CardTypeNone,
     "8C 8C 7C 7C",
     {"3C 4C 5C 6C", "10C 10C 9C 9C", "JC QC KC AC"},
     PlayerNameOpposite},
    {"RuffCoversADumpAndIsOverRuffed",
     CardTypeHeart,
     "AS KS KS",
     {"5H 5H 3H", "6H 6H 4H", "7S 8S 9S"},
     PlayerNameOpposite},
    {"EqualLevelCardsKeepTheFirst", CardTypeHeart, "3S", {"2S", "2C", "4S"}, PlayerNameRight},
};

class DealWinner : public ::testing::TestWithParam<WinnerCase> {};

TEST_P(DealWinner, TakesTheTrickAndScoresIt) {
    const WinnerCase& c = GetParam();
    DealBuilder b(CardPoint2, c.call, PlayerNameHuman);
    for (int s = 1; s <= 3; ++s)
        b.give(static_cast<PlayerName>(s), c.follows[static_cast<std::size_t>(s - 1)]);
    b.lead(PlayerNameHuman, c.lead);
    for (int s = 1; s <= 3; ++s) {
        const auto seat = static_cast<PlayerName>(s);
        const std::vector<CardId> cards = b.pick(seat, c.follows[static_cast<std::size_t>(s - 1)]);
        const IdPlay ordered = displayOrderIds(b.deal().rules, cards);
        const PlayStep step = play(b.deal(), seat, ordered.view());
        ASSERT_TRUE(step.ok) << s;
        EXPECT_EQ(step.closedTrick, s == 3);
    }
    EXPECT_EQ(b.deal().toPlay, c.winner);
    EXPECT_EQ(b.deal().lastTrick.winner, c.winner);
    EXPECT_EQ(b.deal().trick.kind, PlayKindNone);
    // The declarer's side takes nothing; the defenders take the trick's points.
    const bool defenders = c.winner == PlayerNameRight || c.winner == PlayerNameLeft;
    EXPECT_EQ(b.deal().score, defenders ? trickPoints(b.deal().lastTrick) : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DealWinner, ::testing::ValuesIn(kWinnerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DealValue, PlayOutOfTurnOrOfCardsNotHeldChangesNothing) {
    DealBuilder b(CardPoint2, CardTypeNone);
    b.give(PlayerNameHuman, "AS KS");
    b.give(PlayerNameRight, "QS");
    const Deal before = b.deal();
    EXPECT_FALSE(play(b.deal(), PlayerNameRight, b.pick(PlayerNameRight, "QS")).ok);
    const std::vector<CardId> notHeld = {static_cast<CardId>(cardIndexOfText("QS", 0))};
    EXPECT_FALSE(play(b.deal(), PlayerNameHuman, notHeld).ok);
    EXPECT_EQ(b.deal().hands, before.hands);
    EXPECT_EQ(b.deal().cardsPlayed(), 0);
}

}  // namespace
