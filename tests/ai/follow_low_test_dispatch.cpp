// SPDX-License-Identifier: MIT
// The following rule around every tactic: all of the led suit when holding no more than was led, the
// in-suit tactic when holding more, the void branch when holding none, and the void mark only when the
// seat showed out.
#include <string>
#include <vector>

#include "follow_low_test.h"

namespace {

// Which routine the common pattern called, and with what.
struct Calls {
    // One entry per call, in call order: the routine's name, then its arguments as numbers. The
    // enum values are part of the text, so renumbering the suits or play kinds changes the
    // expected strings.
    std::vector<std::string> log;
};

AiPlayer::FollowTactics recordingTactics(Calls& calls, bool withVoidBranch) {
    AiPlayer::FollowTactics t;
    t.inSuit = [&calls](CardType suit, PlayKind kind, int count, CardList&) {
        calls.log.push_back("inSuit " + std::to_string(suit) + " " + std::to_string(kind) + " " +
                            std::to_string(count));
    };
    t.discard = [&calls](CardType suit, CardList&, int count) {
        calls.log.push_back("discard " + std::to_string(suit) + " " + std::to_string(count));
    };
    if (withVoidBranch) {
        t.onVoid = [&calls](CardType suit, PlayKind kind, int count, CardList&) {
            calls.log.push_back("onVoid " + std::to_string(suit) + " " + std::to_string(kind) + " " +
                                std::to_string(count));
        };
    }
    return t;
}

struct PatternCase {
    std::string what;
    std::string hand;
    std::string lead;
    bool withVoidBranch;
    std::string allPlayed;  // cards appended before any routine
    std::vector<std::string> calls;
    // Refers to spades, the suit led in each of these cases.
    bool markedVoid;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.what; }

class FollowPattern : public FollowFixture, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(FollowPattern, CallsTheRoutineTheFollowingRuleLeaves) {
    const PatternCase& c = GetParam();
    deal(CardPoint2, CardTypeNone, c.hand);
    lead(c.lead);
    Calls calls;
    CardList out;
    // The lead has to be made first, because suit, kind and count are all read from the trick it
    // opens.
    seat.followLead(trick().leadType, trick().kind, trick().leadCount.load(), out,
                    recordingTactics(calls, c.withVoidBranch));
    EXPECT_EQ(names(out), c.allPlayed);
    EXPECT_EQ(calls.log, c.calls);
    EXPECT_EQ(gm.getVoidFlag(PlayerNameRight, CardTypeSpade), c.markedVoid);
}

// With 3S 3H 4H against 9S 9S, the one spade is forced into the answer and one card is still owed,
// hence "discard 3 1" and the mark. With 3S 4S 3H both spades cover the lead, so no routine is
// called and no void is marked, although the seat has no spade left over.
const std::vector<PatternCase> kPatternCases = {
    {"more held than led: the in-suit tactic", "3S 4S 5S 3H", "9S 9S", false, "", {"inSuit 3 2 2"}, false},
    {"exactly as many held: all of them, nothing else, no mark",
     "3S 4S 3H",
     "9S 9S",
     false,
     "4S 3S",
     {},
     false},
    {"fewer held: all of them and the rest discarded, marked",
     "3S 3H 4H",
     "9S 9S",
     false,
     "3S",
     {"discard 3 1"},
     true},
    {"fewer held with a void branch: still the discard routine",
     "3S 3H 4H",
     "9S 9S",
     true,
     "3S",
     {"discard 3 1"},
     true},
    {"none held: the discard routine for the whole lead, marked",
     "3H 4H 5H",
     "9S 9S",
     false,
     "",
     {"discard 3 2"},
     true},
    {"none held with a void branch: the void branch, marked",
     "3H 4H 5H",
     "9S 9S",
     true,
     "",
     {"onVoid 3 2 2"},
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, FollowPattern, ::testing::ValuesIn(kPatternCases));

// The hand splits into the singles 9S and JS, the pair of sevens and the tractor 3S 3S 4S 4S, so
// each of the three lists has something to give.
TEST_F(FollowFixture, PlayCardsAllGivesSinglesThenPairsThenTractorsAndKeepsTheCount) {
    deal(CardPoint2, CardTypeNone, "9S 3S 3S 4S 4S 7S 7S JS");
    SuitCardsMsgForPlay record;
    // The type must be set before the analysis, which gets its suit from the record.
    record.type = CardTypeSpade;
    seat.analyseSuitForPlay(&record);
    CardList out;
    seat.playCardsAll(&record, out);
    EXPECT_EQ(toString(out), "9S JS 7S 7S 3S 3S 4S 4S");
    EXPECT_TRUE(record.singleList.empty());
    EXPECT_TRUE(record.pairList.empty());
    EXPECT_TRUE(record.tractorList.empty());
    // The size stays at the 8 cards analysed although the lists are now empty, so it does not tell
    // how many cards the record still has to give.
    EXPECT_EQ(record.cardSize, 8);
}

// The two wrappers of this file, each over a small table.
struct WrapperCase {
    std::string what;
    CardType call;
    std::string hand;
    std::string lead;
    std::string expected;
    // With CardTypeNone the loop over the groups expects each of them to be unmarked.
    CardType voidGroup;  // the group marked void, or none
};

void PrintTo(const WrapperCase& c, std::ostream* os) { *os << c.what; }

class WrapperTest : public FollowFixture, public ::testing::WithParamInterface<WrapperCase> {
  protected:
    // The case's answer through the wrapper, and the void marks it leaves.
    template <class Wrapper>
    void expectAnswer(Wrapper wrapper) {
        const WrapperCase& c = GetParam();
        deal(CardPoint2, c.call, c.hand);
        lead(c.lead);
        // The wrapper is passed on as a pointer to a member function, which lets both suites share
        // this body.
        const CardList out = answer(wrapper);
        EXPECT_EQ(names(out), c.expected);
        // Checking all the groups also catches a mark on the wrong one: a 6H lead with hearts
        // called must mark CardTypeMain and leave the heart group alone.
        for (int g = CardTypeDiamond; g <= CardTypeMain; ++g) {
            EXPECT_EQ(gm.getVoidFlag(PlayerNameRight, static_cast<CardType>(g)), g == c.voidGroup)
                << "group " << g;
        }
    }
};

// A suite of its own, because an instantiation runs its cases through every TEST_P of the suite;
// sharing one would put these answers to the other wrapper too.
class NoScoreWrapper : public WrapperTest {};

TEST_P(NoScoreWrapper, FollowsLowAndDiscardsWithoutPoints) { expectAnswer(&AiPlayer::playNoScoreCards); }

// For 7S 5H 4H KC against 9S 9S, 7S is forced and one card is owed; 4H goes, since 5H and KC carry
// points. Holding exactly as many as were led leaves no such choice: KS goes along with 8S 3S 3S.
const std::vector<WrapperCase> kNoScoreCases = {
    {"single lead, one card of the suit: that card, not marked", CardTypeNone, "7S 3H 4H", "9S", "7S",
     CardTypeNone},
    {"pair lead, one card of the suit: it and a discard, marked", CardTypeNone, "7S 5H 4H KC", "9S 9S",
     "7S 4H", CardTypeSpade},
    {"trump lead to a seat without trumps: side suits only, marked in trumps", CardTypeHeart, "7S 3C 4D",
     "6H", "4D", CardTypeMain},
    {"four cards led to a seat holding exactly four: all of them", CardTypeNone, "3S 3S 8S KS 4H",
     "9S 9S 10S 10S", "KS 8S 3S 3S", CardTypeNone},
    {"more held than led: follows low", CardTypeNone, "5S 7S KS 3H", "9S", "7S", CardTypeNone},
    {"void in a side suit: the discard keeps points back", CardTypeNone, "5H KH 8C", "9S", "8C",
     CardTypeSpade},
};

INSTANTIATE_TEST_SUITE_P(Cases, NoScoreWrapper, ::testing::ValuesIn(kNoScoreCases));

class ScoreWrapper : public WrapperTest {};

TEST_P(ScoreWrapper, FeedsThroughTheSamePattern) { expectAnswer(&AiPlayer::playScoreCards); }

// These answers mirror the low ones: after the forced 7S the owed card is now KH rather than 4H,
// and with KS 7S against a single 9S the king goes where the low wrapper would keep it.
const std::vector<WrapperCase> kScoreCases = {
    {"single lead, one card of the suit: that card, not marked", CardTypeNone, "7S KH 4H", "9S", "7S",
     CardTypeNone},
    {"pair lead, one card of the suit: it and a point card from another suit, marked", CardTypeNone,
     "7S KH 4H 3C", "9S 9S", "7S KH", CardTypeSpade},
    {"more held than led: a point card of the suit", CardTypeNone, "KS 7S 3H", "9S", "KS", CardTypeNone},
    {"trump lead to a seat without trumps: points from the side suits, marked in trumps", CardTypeHeart,
     "10S 3C 4D", "6H", "10S", CardTypeMain},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScoreWrapper, ::testing::ValuesIn(kScoreCases));

}  // namespace
