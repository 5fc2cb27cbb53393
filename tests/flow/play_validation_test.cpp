// SPDX-License-Identifier: MIT
// The human's play check: leads and failed dumps, follows for every lead shape, the reason for a refusal,
// and the cards forced after a computer lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AiDeal.h"
#include "common/CardFixture.h"
#include "common/CasePrinter.h"
#include "flow/CardPlay.h"

namespace {

// A deal at the given level and call with the four hands set; every card is handed out once.
class PlayCheck : public ::testing::Test {
  protected:
    // Seats left out get an empty string and so hold no cards, which means they can never beat a
    // lead. A case names just the hands that matter to it.
    void deal(CardPoint level, CardType call, const char* human, const char* right = "",
              const char* opposite = "", const char* left = "") {
        setupDeal(gm(), store, level, PlayerNameHuman, call);
        const char* hands[4] = {human, right, opposite, left};
        // The seat value is also the index into hands, so the array must stay in the order of the
        // seats: human, right, opposite, left.
        for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
            for (Card* c : dealer.take(hands[s])) cp.getPlayer(static_cast<PlayerName>(s)).insertCard(c);
        }
    }

    // Seat 3 leads cards of its own (not taken from any hand).
    CardList lead(const char* cards) {
        // The led cards come from the same dealer as the hands, so a case can't lead a card that
        // it has already dealt to a seat.
        CardList led = dealer.take(cards);
        // The trick gets a copy. The caller then has the led cards as they were taken, whatever
        // the insertion does to its argument.
        CardList copy = led;
        bool won = false;
        gm().insertPlayCardSession(PlayerNameLeft, copy, won);
        return led;
    }

    // The human's cards named in the text (highest first, as the table sends them).
    CardList pick(const std::string& text) {
        // A working copy of the hand, which shrinks as cards are matched. The result keeps the
        // order of the text and nothing is sorted here, so the text itself has to name the cards
        // in the order wanted.
        CardList held = AiDeal::heldCards(cp.getPlayer(PlayerNameHuman));
        CardList out;
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            auto it =
                std::find_if(held.begin(), held.end(), [&](const Card* c) { return cardName(c) == token; });
            // A card that isn't held marks the test as failed but doesn't end it; the list just
            // comes back without that card. This catches a mistake in a case's text before it can
            // pass for a refusal by the rules.
            if (it == held.end()) {
                ADD_FAILURE() << token << " is not in the human's hand";
                continue;
            }
            out.push_back(*it);
            // The matched card leaves the copy so that a repeated name finds the second one: "KS
            // KS" gives two different cards, not the same pointer twice.
            held.erase(it);
        }
        return out;
    }

    // The cards of every message 17 sent so far, sorted by name.
    std::vector<std::string> forcedSent() {
        std::vector<std::string> out;
        CmdMsg msg;
        while (cp.getThreadCmdManager().popCmdFromBack(&msg)) {
            EXPECT_EQ(msg.type, CmdType::ForcePlayCards);
            if (msg.type == CmdType::ForcePlayCards) {
                std::vector<std::string> names;
                for (const Card* c : msg.get<CardIds>()->cards()) names.push_back(cardName(c));
                std::sort(names.begin(), names.end());
                std::string joined;
                for (const std::string& n : names) joined += (joined.empty() ? "" : " ") + n;
                out.push_back(joined);
            }
        }
        return out;
    }

    GameManager& gm() { return cp.getGameManager(); }

    // The store is declared before the controller, which is given its address. Members are built
    // in this order and destroyed in reverse, so the store outlives the controller.
    MemoryKeyValueStore store;
    CardPlay cp{&store};
    CardDealer dealer;
};

// One lead by the human with the hands of all four seats. The other seats matter just for dumps: a
// single, a pair or a tractor led alone is accepted even when another seat holds better.
struct LeadCase {
    const char* name;
    CardType call;  // level 2 throughout
    const char* human;
    const char* right;
    const char* opposite;
    const char* left;
    const char* play;
    // Also true for a dump that is cut down, since part of it is still played. False is for leads
    // refused as a whole.
    bool accepted;
    const char* played;  // the list after the check
    // -1 when the lead stands as sent, 1 when a dump was cut down to a part, 0 when the lead was
    // refused.
    int playCode;
    PlayRejectReason reason;
};
SHENGJI_CASE_PRINTER(LeadCase, name)

class LeadCheck : public PlayCheck, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(LeadCheck, OneGroupAndDumpsThatStand) {
    const LeadCase& c = GetParam();
    deal(CardPoint2, c.call, c.human, c.right, c.opposite, c.left);
    CardList cards = pick(c.play);
    const int handBefore = cp.getPlayer(PlayerNameHuman).getCardSize();
    EXPECT_EQ(cp.checkPlayCards(cards), c.accepted);
    // The check shortens the list in place. With KS at the right seat, "AS QS" comes back as "QS";
    // a refused lead comes back unchanged.
    EXPECT_EQ(toString(cards), c.played);
    EXPECT_EQ(cp.getPlayCode(), c.playCode);
    EXPECT_EQ(cp.getPlayRejectReason(), c.reason);
    EXPECT_EQ(cp.getPlayer(PlayerNameHuman).getCardSize(), handBefore);  // the check removes nothing
}

// The reason for every accepted lead, cut down or not. A failed dump shows in the play code, not
// here.
constexpr auto kNone = PlayRejectReason::None;

// Each part of a dump is compared with the same shape in the same group in the other hands, the
// partner's included. In "AS 9S 9S" the pair falls to 10S 10S but stands against 10S 3S, because a
// higher single doesn't beat a pair. "AS QS" stands against KD KD BJ, as other groups don't count.
// With hearts called, "BJ BJ AH" is cut to AH because the level card 2S ranks above it.
INSTANTIATE_TEST_SUITE_P(
    Leads, LeadCheck,
    ::testing::Values(
        LeadCase{"Single", CardTypeNone, "AS 3D", "", "", "", "AS", true, "AS", -1, kNone},
        LeadCase{"OneCardIsNeverChecked", CardTypeNone, "3S", "AS", "", "", "3S", true, "3S", -1, kNone},
        LeadCase{"Pair", CardTypeNone, "KS KS 3D", "AS AS", "", "", "KS KS", true, "KS KS", -1, kNone},
        LeadCase{"Tractor", CardTypeNone, "KS KS QS QS", "AS AS", "", "", "KS KS QS QS", true, "KS KS QS QS",
                 -1, kNone},
        LeadCase{"TrumpTractorThroughTheLevelCards", CardTypeHeart, "2S 2S 2H 2H", "BJ BJ SJ SJ", "", "",
                 "2H 2H 2S 2S", true, "2H 2H 2S 2S", -1, kNone},
        LeadCase{"DumpNobodyCanBeat", CardTypeNone, "AS AS KS", "QS QS JS", "10S", "9S 9S", "AS AS KS", true,
                 "AS AS KS", -1, kNone},
        LeadCase{"DumpLowestSingleBeaten", CardTypeNone, "AS QS", "KS", "", "", "AS QS", true, "QS", 1,
                 kNone},
        LeadCase{"DumpBeatenByThePartner", CardTypeNone, "AS QS", "", "KS", "", "AS QS", true, "QS", 1,
                 kNone},
        LeadCase{"DumpPairBeaten", CardTypeNone, "AS 9S 9S", "", "", "10S 10S", "AS 9S 9S", true, "9S 9S", 1,
                 kNone},
        LeadCase{"DumpPairAboveAHigherSingle", CardTypeNone, "AS 9S 9S", "", "", "10S 3S", "AS 9S 9S", true,
                 "AS 9S 9S", -1, kNone},
        // The tractor left is handed to the trick highest first, as every play is.
        LeadCase{"DumpTractorBeaten", CardTypeNone, "AS 6S 6S 5S 5S", "8S 8S 7S 7S", "", "", "AS 6S 6S 5S 5S",
                 true, "6S 6S 5S 5S", 1, kNone},
        LeadCase{"DumpTractorAboveAHigherPair", CardTypeNone, "AS 6S 6S 5S 5S", "8S 8S", "", "",
                 "AS 6S 6S 5S 5S", true, "AS 6S 6S 5S 5S", -1, kNone},
        LeadCase{"TrumpDumpCutToItsSingle", CardTypeHeart, "BJ BJ AH", "2S", "", "", "BJ BJ AH", true, "AH",
                 1, kNone},
        LeadCase{"OtherSuitsDoNotBeatADump", CardTypeHeart, "AS QS", "KD KD BJ", "", "", "AS QS", true,
                 "AS QS", -1, kNone},
        LeadCase{"TwoGroups", CardTypeNone, "5S BJ", "", "", "", "BJ 5S", false, "BJ 5S", 0,
                 PlayRejectReason::TwoGroups},
        LeadCase{"CalledSuitIsATrump", CardTypeHeart, "AS AH", "", "", "", "AH AS", false, "AH AS", 0,
                 PlayRejectReason::TwoGroups}),
    [](const auto& info) { return std::string(info.param.name); });

// Malformed lists that the table shouldn't send. The same controller is used throughout, so the
// last part also shows that a refusal doesn't spoil the next play.
TEST_F(PlayCheck, NoCardsOrCardsNotHeldAreRefused) {
    deal(CardPoint2, CardTypeNone, "AS KS");
    CardList none;
    EXPECT_FALSE(cp.checkPlayCards(none));
    EXPECT_EQ(cp.getPlayRejectReason(), PlayRejectReason::WrongCardCount);
    EXPECT_EQ(cp.getPlayCode(), 0);

    // This card is taken from the dealer and given to nobody. It is a single card of one group, so
    // the sole ground for refusing it is that the human doesn't hold it.
    CardList foreign = dealer.take("QS");
    EXPECT_FALSE(cp.checkPlayCards(foreign));
    EXPECT_EQ(cp.getPlayRejectReason(), PlayRejectReason::NotInHand);

    // The human holds one AS, and here its pointer is listed twice. Looking up each entry on its
    // own would accept this; the check has to count each held card once.
    CardList twice = pick("AS");
    twice.push_back(twice.front());
    EXPECT_FALSE(cp.checkPlayCards(twice));
    EXPECT_EQ(cp.getPlayRejectReason(), PlayRejectReason::NotInHand);

    // A null entry must be answered like a card not held, before anything reads its suit or
    // points.
    CardList withNull{nullptr};
    EXPECT_FALSE(cp.checkPlayCards(withNull));
    EXPECT_EQ(cp.getPlayRejectReason(), PlayRejectReason::NotInHand);

    // The play code was 0 after the refusal above, so it is put back before an accepted play is
    // expected to show -1. The reason isn't reset by hand: the accepted check itself has to bring
    // it back to None.
    cp.setPlayCode(-1);  // as the caller does after sending the refusal
    CardList good = pick("AS");
    EXPECT_TRUE(cp.checkPlayCards(good));
    EXPECT_EQ(cp.getPlayRejectReason(), PlayRejectReason::None);
    EXPECT_EQ(cp.getPlayCode(), -1);
}

// One follow by the human to a lead by seat 3. The other seats hold nothing, since a follow is
// judged by the lead and the human's own hand alone.
struct FollowCase {
    const char* name;
    CardType call;      // level 2 throughout
    const char* led;    // seat 3's lead
    const char* human;  // the human's hand
    const char* play;
    PlayRejectReason reason;  // None: accepted
    // True when the human holds fewer cards of the group than were led, not just when there are
    // none: one heart against KH KH is enough.
    bool voidAfter;           // the human is marked void in the led group
};
SHENGJI_CASE_PRINTER(FollowCase, name)

class FollowCheck : public PlayCheck, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowCheck, FollowsTheLeadsShape) {
    const FollowCase& c = GetParam();
    deal(CardPoint2, c.call, c.human);
    const CardList led = lead(c.led);
    // Asked after the deal, because level and call decide the group: with hearts called, BJ, 2S
    // and 3H all belong to the trumps. Any card of the lead would do, as a lead is of one group.
    const CardType group = gm().getCardType(led.back());
    CardList cards = pick(c.play);
    const CardList before = cards;
    const bool accepted = c.reason == PlayRejectReason::None;

    EXPECT_EQ(cp.checkPlayCards(cards), accepted);
    EXPECT_EQ(cp.getPlayRejectReason(), c.reason);
    // Of the three codes just two can occur here, because 1 is for a dump that was cut down and
    // that happens to leads alone.
    EXPECT_EQ(cp.getPlayCode(), accepted ? -1 : 0);
    EXPECT_EQ(cards, before);  // a follow is never cut down
    EXPECT_EQ(gm().getVoidFlag(PlayerNameHuman, group), c.voidAfter);
}

constexpr auto kFollowSuit = PlayRejectReason::MustFollowSuit;
constexpr auto kPair = PlayRejectReason::MustPlayPair;
constexpr auto kTractor = PlayRejectReason::MustPlayTractor;
// Given when a follow to a dump breaks up pairs that it should have used. A missing pair under a
// plain pair or tractor lead gives MustPlayPair instead, while a missing tractor gives
// MustPlayTractor under a dump too.
constexpr auto kShape = PlayRejectReason::DumpShape;
constexpr auto kCount = PlayRejectReason::WrongCardCount;

// A single lead asks just for the right number of cards and the right group. With hearts called,
// BJ is answered by 3H or by the level card 2S, since both are trumps; 4S is refused while a trump
// is held.
INSTANTIATE_TEST_SUITE_P(
    Singles, FollowCheck,
    ::testing::Values(
        FollowCase{"FollowsSuit", CardTypeNone, "KS", "3S 4H", "3S", kNone, false},
        FollowCase{"MustFollowSuit", CardTypeNone, "KS", "3S 4H", "4H", kFollowSuit, false},
        FollowCase{"VoidDiscards", CardTypeNone, "KS", "4H 5D", "4H", kNone, true},
        FollowCase{"WrongCount", CardTypeNone, "KS", "3S 4S", "4S 3S", kCount, false},
        FollowCase{"TrumpLeadCalledSuitMustFollow", CardTypeHeart, "BJ", "3H 4S", "4S", kFollowSuit, false},
        FollowCase{"TrumpLeadLevelCardFollows", CardTypeHeart, "BJ", "2S 4S", "2S", kNone, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The group comes first, then the pair. Holding 9H 4S 5S against KH KH, the lone heart must be
// among the two cards and the other is free. With JH 9H both hearts go, though they are no pair.
// With 9H 9H JH the pair must go, and with two pairs either will do.
INSTANTIATE_TEST_SUITE_P(
    Pairs, FollowCheck,
    ::testing::Values(
        FollowCase{"ShortPlaysItsOne", CardTypeNone, "KH KH", "9H 4S 5S", "5S 9H", kNone, true},
        // The void flag is set as soon as the human is short, refused or not.
        FollowCase{"ShortMustPlayItsOne", CardTypeNone, "KH KH", "9H 4S 5S", "5S 4S", kFollowSuit, true},
        FollowCase{"TwoSinglesOfTheSuit", CardTypeNone, "KH KH", "JH 9H 4S", "JH 9H", kNone, false},
        FollowCase{"MustUseBothOfTheSuit", CardTypeNone, "KH KH", "JH 9H 4S", "4S JH", kFollowSuit, false},
        FollowCase{"HeldPairMustBePlayed", CardTypeNone, "KH KH", "9H 9H JH", "JH 9H", kPair, false},
        FollowCase{"HeldPairPlayed", CardTypeNone, "KH KH", "9H 9H JH", "9H 9H", kNone, false},
        FollowCase{"AnyPairWillDo", CardTypeNone, "KH KH", "9H 9H 5H 5H", "5H 5H", kNone, false},
        FollowCase{"Void", CardTypeNone, "KH KH", "4S 5S", "5S 4S", kNone, true},
        FollowCase{"WrongCount", CardTypeNone, "KH KH", "9H 9H", "9H", kCount, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The duties come in order: stay in the group, play a tractor if one is held, then pairs, then any
// cards of the group. From 9S 9S 8S 8S 7S 7S, the nines and sevens are refused against a tractor
// of two pairs because they aren't neighbours. Against three pairs, the shorter 9S 9S 8S 8S must
// still go, and the last two cards must be 5S 5S if that pair is held.
INSTANTIATE_TEST_SUITE_P(
    Tractors, FollowCheck,
    ::testing::Values(FollowCase{"ShortPlaysAll", CardTypeNone, "KS KS QS QS", "3S 4S 4H 5H 6H",
                                 "4S 3S 6H 5H", kNone, true},
                      FollowCase{"ShortMustPlayAll", CardTypeNone, "KS KS QS QS", "3S 4S 4H 5H 6H",
                                 "4S 6H 5H 4H", kFollowSuit, true},
                      FollowCase{"LongerHeldPlaysPartOfIt", CardTypeNone, "KS KS QS QS",
                                 "9S 9S 8S 8S 7S 7S 3S", "9S 9S 8S 8S", kNone, false},
                      FollowCase{"LongerHeldNotPairsApart", CardTypeNone, "KS KS QS QS",
                                 "9S 9S 8S 8S 7S 7S 3S", "9S 9S 7S 7S", kTractor, false},
                      FollowCase{"HeldTractorMustBePlayed", CardTypeNone, "KS KS QS QS", "8S 8S 7S 7S 3S 3S",
                                 "8S 8S 3S 3S", kTractor, false},
                      FollowCase{"HeldTractorPlayed", CardTypeNone, "KS KS QS QS", "8S 8S 7S 7S 3S 3S",
                                 "8S 8S 7S 7S", kNone, false},
                      FollowCase{"OnePairAndTwoSingles", CardTypeNone, "KS KS QS QS", "9S 9S 6S 4S 3S",
                                 "9S 9S 6S 4S", kNone, false},
                      FollowCase{"OnePairMustBePlayed", CardTypeNone, "KS KS QS QS", "9S 9S 6S 4S 3S",
                                 "9S 6S 4S 3S", kPair, false},
                      FollowCase{"TwoPairsMustBePlayed", CardTypeNone, "KS KS QS QS", "9S 9S 6S 6S 3S",
                                 "9S 9S 6S 3S", kPair, false},
                      FollowCase{"TwoPairsPlayed", CardTypeNone, "KS KS QS QS", "9S 9S 6S 6S 3S",
                                 "9S 9S 6S 6S", kNone, false},
                      FollowCase{"AnyTwoOfThreePairs", CardTypeNone, "KS KS QS QS", "JS JS 9S 9S 6S 6S",
                                 "9S 9S 6S 6S", kNone, false},
                      FollowCase{"NoPairsAnyCardsOfTheSuit", CardTypeNone, "KS KS QS QS", "10S 9S 7S 5S 3S",
                                 "9S 7S 5S 3S", kNone, false},
                      FollowCase{"MustStayInSuit", CardTypeNone, "KS KS QS QS", "10S 9S 7S 5S 3H",
                                 "10S 9S 7S 3H", kFollowSuit, false},
                      FollowCase{"ShorterHeldAndSingles", CardTypeNone, "KS KS QS QS JS JS",
                                 "9S 9S 8S 8S 5S 4S 3S", "9S 9S 8S 8S 5S 4S", kNone, false},
                      FollowCase{"ShorterHeldMustBePlayed", CardTypeNone, "KS KS QS QS JS JS",
                                 "9S 9S 8S 8S 5S 4S 3S", "9S 9S 8S 5S 4S 3S", kTractor, false},
                      FollowCase{"ShorterHeldAndAPair", CardTypeNone, "KS KS QS QS JS JS",
                                 "9S 9S 8S 8S 5S 5S 3S", "9S 9S 8S 8S 5S 5S", kNone, false},
                      FollowCase{"ShorterHeldPairMissing", CardTypeNone, "KS KS QS QS JS JS",
                                 "9S 9S 8S 8S 5S 5S 3S", "9S 9S 8S 8S 5S 3S", kPair, false},
                      FollowCase{"TrumpTractorThroughTheLevelCardsMustBePlayed", CardTypeHeart, "4H 4H 3H 3H",
                                 "2S 2S 2H 2H 9H 5H", "2S 2S 9H 5H", kTractor, false},
                      FollowCase{"TrumpTractorThroughTheLevelCardsPlayed", CardTypeHeart, "4H 4H 3H 3H",
                                 "2S 2S 2H 2H 9H 5H", "2H 2H 2S 2S", kNone, false}),
    [](const auto& info) { return std::string(info.param.name); });

// "AS KS KS" counts as one pair and one single, so one held pair must go. From 9S 9S 6S 6S 3S, "9S
// 9S 6S" is accepted even though it splits the sixes, while "9S 6S 3S" uses no pair and is
// refused. A held tractor is asked for just when the dump contains one, as "AS AS KS KS 9S" does.
INSTANTIATE_TEST_SUITE_P(
    Dumps, FollowCheck,
    ::testing::Values(
        FollowCase{"ShortPlaysAll", CardTypeNone, "AS KS KS", "3S 4H 5H", "3S 5H 4H", kNone, true},
        FollowCase{"ShortMustPlayAll", CardTypeNone, "AS KS KS", "3S 4S 4H 5H", "4S 5H 4H", kFollowSuit,
                   true},
        FollowCase{"MorePairsHeldFewSingles", CardTypeNone, "AS KS KS", "9S 9S 6S 6S 3S", "9S 9S 6S", kNone,
                   false},
        FollowCase{"MorePairsHeldTooManySingles", CardTypeNone, "AS KS KS", "9S 9S 6S 6S 3S", "9S 6S 3S",
                   kShape, false},
        FollowCase{"EveryHeldPairMustGo", CardTypeNone, "AS KS KS", "9S 9S 6S 4S", "9S 9S 6S", kNone, false},
        FollowCase{"HeldPairMissing", CardTypeNone, "AS KS KS", "9S 9S 6S 4S", "9S 6S 4S", kShape, false},
        FollowCase{"NoPairsHeld", CardTypeNone, "AS KS KS", "9S 6S 4S 3S", "9S 6S 3S", kNone, false},
        FollowCase{"MustStayInSuit", CardTypeNone, "AS KS KS", "9S 6S 4S 3S 5H", "9S 6S 5H", kFollowSuit,
                   false},
        FollowCase{"WrongCount", CardTypeNone, "AS KS KS", "9S 6S 4S 3S", "9S 6S", kCount, false},
        FollowCase{"NoTractorLedNoTractorNeeded", CardTypeNone, "AS KS KS", "9S 9S 8S 8S 3S", "9S 9S 3S",
                   kNone, false},
        FollowCase{"HeldTractorPlayed", CardTypeNone, "AS AS KS KS 9S", "8S 8S 7S 7S 4S 3S", "8S 8S 7S 7S 4S",
                   kNone, false},
        FollowCase{"HeldTractorMustBePlayed", CardTypeNone, "AS AS KS KS 9S", "8S 8S 7S 7S 4S 3S",
                   "8S 8S 7S 4S 3S", kTractor, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One lead and the cards of the human's hand that must be played whatever else the human chooses.
// The forced cards may be fewer than the lead needs.
struct ForceCase {
    const char* name;
    CardType call;  // level 2 throughout
    const char* led;
    const char* human;
    const char* forced;  // sorted by name; empty: no message
};
SHENGJI_CASE_PRINTER(ForceCase, name)

class ForcePlayCards : public PlayCheck, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForcePlayCards, RaisesWhatTheRulesForce) {
    const ForceCase& c = GetParam();
    deal(CardPoint2, c.call, c.human);
    cp.forcePlayCards(dealer.take(c.led));
    const std::vector<std::string> sent = forcedSent();
    if (std::string(c.forced).empty()) {
        EXPECT_TRUE(sent.empty());
    } else {
        EXPECT_EQ(sent, std::vector<std::string>{c.forced});
    }
}

// Cards are raised just when the rules leave no choice. Against a single, one club is forced but
// 9C 5C isn't; against a pair those same two are, being all the clubs held. 9C 9C 5C 5C offers two
// pairs, so nothing is raised. Against a tractor of two pairs, 9C 9C 8C 8C is the one answer even
// with 5C 5C beside it, while 9C 9C 8C 8C 7C 7C gives two answers and so none is forced.
INSTANTIATE_TEST_SUITE_P(
    Leads, ForcePlayCards,
    ::testing::Values(
        ForceCase{"SingleLeadOneHeld", CardTypeNone, "KC", "5C AH", "5C"},
        ForceCase{"SingleLeadNothingForcedFromMore", CardTypeNone, "KC", "9C 5C", ""},
        ForceCase{"SingleLeadVoid", CardTypeNone, "KC", "AH", ""},
        ForceCase{"PairLeadOneHeld", CardTypeNone, "KC KC", "5C AH 3D", "5C"},
        ForceCase{"PairLeadExactlyTwoHeld", CardTypeNone, "KC KC", "9C 5C AH", "5C 9C"},
        ForceCase{"PairLeadPairHeld", CardTypeNone, "KC KC", "9C 9C 5C", "9C 9C"},
        ForceCase{"PairLeadTwoPairsHeld", CardTypeNone, "KC KC", "9C 9C 5C 5C", ""},
        ForceCase{"TractorLeadAllPairsHeld", CardTypeNone, "KC KC QC QC", "9C 9C 5C 5C 3C", "5C 5C 9C 9C"},
        ForceCase{"TractorLeadSameTractorAndAPairHeld", CardTypeNone, "KC KC QC QC", "9C 9C 8C 8C 5C 5C 3C",
                  "8C 8C 9C 9C"},
        ForceCase{"TractorLeadLongerTractorHeld", CardTypeNone, "KC KC QC QC", "9C 9C 8C 8C 7C 7C 3C", ""},
        ForceCase{"ShortAllGo", CardTypeNone, "KC KC QC QC", "5C 3C 3C AH", "3C 3C 5C"},
        ForceCase{"TrumpLeadTrumpBlockAndCalledSuit", CardTypeHeart, "SJ SJ 2S 2S", "2C AH 4D", "2C AH"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each check is asked twice about the same cards. Just the right seat holds spades, so the answer
// turns from false to true once that seat is the one asking and its own hand is left out.
TEST_F(PlayCheck, SeatChecksLeaveOutTheAskingSeat) {
    deal(CardPoint2, CardTypeNone, "3D", "AS AS QS QS JS JS");
    Card* king = card("KS");
    EXPECT_FALSE(cp.checkSingleMax(PlayerNameHuman, king));
    EXPECT_TRUE(cp.checkSingleMax(PlayerNameRight, king));

    // The pair falls to AS AS at the right seat. QS QS and JS JS are lower and wouldn't beat it.
    const CardList kings = parseCards("KS KS");
    const Pair kingPair{kings.front(), kings.back()};
    EXPECT_FALSE(cp.checkPairMax(PlayerNameHuman, kingPair));
    EXPECT_TRUE(cp.checkPairMax(PlayerNameRight, kingPair));

    CardList singles;
    PairList pairs;
    TractorList tractors;
    // The tractor is built by the game's own analysis, so it has the form that the check expects.
    gm().analyzePlayCards(parseCards("9S 9S 8S 8S"), singles, pairs, tractors);
    // Has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(tractors.size(), 1u);
    // QS QS JS JS is the tractor that beats 9S 9S 8S 8S. The aces aren't part of it, because no
    // kings link them to the queens.
    EXPECT_FALSE(cp.checkTractorMax(PlayerNameHuman, tractors.front()));
    EXPECT_TRUE(cp.checkTractorMax(PlayerNameRight, tractors.front()));
}

}  // namespace
