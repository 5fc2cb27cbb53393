// SPDX-License-Identifier: MIT
// The log's card notation and the line written for a deal: the fields in their order, nulls where the
// deal has nothing to say.
#include <gtest/gtest.h>

#include <string>

#include "DealRecord.h"
#include "common/CardFixture.h"
#include "rules/CardText.h"

namespace {

// Pins the text a deal leaves in the log, using cards and records built by hand, so no game is
// played. The first tests check the building blocks: a card's text, a suit's letters and a card's
// place in the card array. The later ones fill a DealRecord and compare what appendDealJson
// writes, for a finished deal and for one that stopped early.
TEST(SimCardText, RankThenSuitLetterAndTheTwoJokers) {
    const struct {
        const char* token;
        const char* text;
    } cases[] = {{"2D", "2D"}, {"9C", "9C"}, {"10H", "10H"}, {"JS", "JS"}, {"QC", "QC"},
                 {"KD", "KD"}, {"AS", "AS"}, {"SJ", "SJ"},   {"BJ", "BJ"}};
    for (const auto& c : cases) EXPECT_EQ(cardText(card(c.token)), c.text);
    EXPECT_EQ(cardText(card("AS", 1)), "AS") << "both copies read the same";
}

TEST(SimCardText, SuitsAndNoTrump) {
    EXPECT_STREQ(suitText(CardTypeSpade), "S");
    EXPECT_STREQ(suitText(CardTypeHeart), "H");
    EXPECT_STREQ(suitText(CardTypeClub), "C");
    EXPECT_STREQ(suitText(CardTypeDiamond), "D");
    EXPECT_STREQ(suitText(CardTypeJoker), "NT");
    EXPECT_STREQ(suitText(CardTypeNone), "");
}

// The expected numbers fit an array with the jokers first and the two copies of a card side by
// side: BJ at 0 and 1, SJ at 2 and 3, 2D from 4. The second AS, last of the 54 kinds, is then at 2
// * 53 + 1 = 107.
TEST(SimCardText, IndexInTheCardArray) {
    EXPECT_EQ(cardIndexOf(card("BJ")), 0);
    EXPECT_EQ(cardIndexOf(card("SJ", 1)), 3);
    EXPECT_EQ(cardIndexOf(card("2D")), 4);
    EXPECT_EQ(cardIndexOf(card("AS", 1)), 107);
    // Null must not give 0, because that is the index of a real card, BJ.
    EXPECT_EQ(cardIndexOf(nullptr), -1);
}

CardVec cards(const std::string& text) {
    const CardList list = parseCards(text);
    return CardVec(list.begin(), list.end());
}

TEST(SimDealLog, FinishedDealWithEveryField) {
    DealRecord d;
    d.deal = 3;
    // Above 2147483647, so a seed passed through a signed 32-bit number would come out wrong in
    // the line.
    d.seed = 4000000000u;
    d.level = 5;
    d.team02 = 5;
    d.team13 = 4;
    d.declarerBefore = 2;
    // Seats 2 and 3 get no cards and must still appear in the line, as empty arrays.
    d.dealt[0] = cards("10H BJ");
    d.dealt[1] = cards("2D");
    d.bottom = cards("SJ 3C");
    d.calls.push_back(CallRecord{PlayerNameRight, CardTypeHeart, CardPoint5, 1, CallMainKindEFirst});
    d.calls.push_back(CallRecord{PlayerNameHuman, CardTypeJoker, CardPointBigJoker, 2, CallMainKindEOver});
    d.trump = CardTypeJoker;
    d.declarer = PlayerNameOpposite;
    d.buried = cards("3C");
    TrickRecord t;
    t.leader = PlayerNameHuman;
    // QS was played after AS and QS were tried. The next play has an empty attempted list, and its
    // entry in the line has no such key.
    t.plays.push_back(PlayRecord{PlayerNameHuman, cards("QS"), cards("AS QS")});
    t.plays.push_back(PlayRecord{PlayerNameRight, cards("KS"), {}});
    // A computer seat's faulty choice replaced by its cheapest answer.
    t.plays.push_back(PlayRecord{PlayerNameOpposite, cards("3S"), {}, true});
    // A computer seat's failed dump.
    TrickRecord t2;
    t2.leader = PlayerNameRight;
    t2.plays.push_back(PlayRecord{PlayerNameRight, cards("9H 9H"), cards("AH 9H 9H")});
    t2.winner = PlayerNameRight;
    // Both winners must be set before the push_back calls below, which copy each trick as it is at
    // that moment.
    t.winner = PlayerNameRight;
    d.tricks.push_back(t);
    d.tricks.push_back(t2);
    d.finished = true;
    d.score = 85;
    d.bottomTaken = true;
    d.bottomTimes = 2;
    d.bottomScore = 10;
    // A real result of 0: a finished deal writes it as 0, not as null.
    d.upLevel = 0;
    d.nextDeclarer = PlayerNameLeft;
    d.nextMainPoint = 4;
    d.storedPlayerPoint = 5;
    d.storedAiPoint = 4;
    d.storedMainPlayer = 3;
    d.failedDumps = 1;
    d.computerFailedDumps = 1;
    d.fallbacks = 1;

    std::string line;
    appendDealJson(line, d);
    // Compares the whole line, so a renamed key, a changed order or a lost newline fails here.
    EXPECT_EQ(
        line,
        "{\"deal\":3,\"seed\":4000000000,\"level\":5,\"team02\":5,\"team13\":4,\"declarer_before\":2,"
        "\"dealt\":{\"0\":[\"10H\",\"BJ\"],\"1\":[\"2D\"],\"2\":[],\"3\":[]},\"bottom\":[\"SJ\",\"3C\"],"
        "\"calls\":[{\"seat\":1,\"suit\":\"H\",\"point\":5,\"count\":1,\"kind\":0},"
        "{\"seat\":0,\"suit\":\"NT\",\"point\":16,\"count\":2,\"kind\":2}],\"trump\":\"NT\","
        "\"declarer\":2,\"buried\":[\"3C\"],\"tricks\":[{\"leader\":0,\"plays\":["
        "{\"seat\":0,\"cards\":[\"QS\"],\"attempted\":[\"AS\",\"QS\"]},{\"seat\":1,\"cards\":[\"KS\"]},"
        "{\"seat\":2,\"cards\":[\"3S\"],\"fallback\":true}],\"winner\":1},{\"leader\":1,\"plays\":["
        "{\"seat\":1,\"cards\":[\"9H\",\"9H\"],\"attempted\":[\"AH\",\"9H\",\"9H\"]}],\"winner\":1}],"
        "\"score\":85,\"bottom_taken\":true,\"bottom_times\":2,\"bottom_score\":10,"
        "\"up_level\":0,\"next_declarer\":3,\"next_main_point\":4,"
        "\"stored\":{\"PlayerPointKey\":5,\"AIPOINTKEY\":4,\"MAINPLAYERKEY\":3},"
        "\"failed_dumps\":1,\"rejected\":0,\"computer_failed_dumps\":1,\"fallbacks\":1}\n");
}

// The trump, the declarer and the result keep their defaults, and the line must say null for them,
// so that a reader can tell a deal without a result from one with a score of 0.
TEST(SimDealLog, DealEndedEarlyHasNoResult) {
    DealRecord d;
    d.deal = 1;
    d.declarerBefore = 4;
    d.rejected = 1;
    d.storedPlayerPoint = 2;
    d.storedAiPoint = 2;
    d.storedMainPlayer = 4;
    std::string line;
    appendDealJson(line, d);
    EXPECT_NE(line.find("\"trump\":null,\"declarer\":null,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"score\":null,\"bottom_taken\":null,\"bottom_times\":null,\"bottom_score\":null,"
                        "\"up_level\":null,\"next_declarer\":null,\"next_main_point\":null,"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("\"rejected\":1,\"computer_failed_dumps\":0,\"fallbacks\":0}\n"), std::string::npos)
        << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
}

// A record emptied for the next deal is a fresh record, and the lists it gave back come back empty, their
// room kept: a deal's cards never leak into the next deal's line.
TEST(SimDealLog, AReclaimedRecordIsAFreshOne) {
    std::string fresh;
    appendDealJson(fresh, DealRecord());

    RecordSpares spares;
    DealRecord d;
    d.deal = 7;
    d.finished = true;
    d.score = 40;
    d.dealt[2] = cards("10H BJ");
    d.bottom = cards("SJ 3C");
    d.buried = cards("3C");
    d.calls.push_back(CallRecord{PlayerNameRight, CardTypeHeart, CardPoint5, 1, CallMainKindEFirst});
    TrickRecord t;
    t.leader = PlayerNameLeft;
    t.winner = PlayerNameLeft;
    t.plays = spares.takePlays();
    PlayRecord play{PlayerNameLeft, spares.takeCards(), {}};
    for (Card* c : cards("9H 9H 8H")) play.cards.push_back(c);
    const Card* const* storage = play.cards.data();
    t.plays.push_back(std::move(play));
    d.tricks.push_back(std::move(t));

    spares.reclaim(d);
    std::string line;
    appendDealJson(line, d);
    EXPECT_EQ(line, fresh);

    const std::vector<PlayRecord> plays = spares.takePlays();
    EXPECT_TRUE(plays.empty());
    EXPECT_GE(plays.capacity(), 4U);
    const CardVec again = spares.takeCards();
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.data(), storage) << "the play's room is used again";
    EXPECT_TRUE(spares.takeCards().empty()) << "a new list once the kept ones are used";
}

}  // namespace
