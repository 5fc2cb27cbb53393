// SPDX-License-Identifier: MIT
// The dump check and the follow rule, the same for every seat.
#include "rules/PlayRules.h"

#include <algorithm>

#include "rules/GameManager.h"
#include "rules/Player.h"
#include "rules/SuitAnalysis.h"

// Splits leads and answers into singles, pairs and tractors, then judges them by counting those
// parts. A dump's lowest parts are tried against the other hands, and a beaten dump is rewritten
// in the caller's list. An answer is checked for card count, then suit, then shape, where what the
// seat itself holds sets how many pairs or tractors it owes. Nothing is kept between calls, and
// the trick and the hands are only read.
PlayParts analysePlay(const GameManager& gm, const CardList& cards) {
    PlayParts parts;
    gm.analyzePlayCards(cards, parts.singles, parts.pairs, parts.tractors);
    return parts;
}

int pairsInTractors(const TractorList& tractors) {
    int n = 0;
    for (const Tractor& t : tractors) n += static_cast<int>(t.size());
    return n;
}

// No pair may stand in both lists, or it would count twice; analyseSuitForPlay takes a tractor's
// pairs out of the loose ones for this. K-K beside the tractor 3-3-4-4 gives 1 + 2 = 3.
int allPairs(const PairList& pairs, const TractorList& tractors) {
    return static_cast<int>(pairs.size()) + pairsInTractors(tractors);
}

namespace {

bool hasTractorOfAtLeast(const TractorList& tractors, int pairs) {
    return std::any_of(tractors.begin(), tractors.end(),
                       [pairs](const Tractor& t) { return static_cast<int>(t.size()) >= pairs; });
}

bool hasTractorShorterThan(const TractorList& tractors, int pairs) {
    return std::any_of(tractors.begin(), tractors.end(),
                       [pairs](const Tractor& t) { return static_cast<int>(t.size()) < pairs; });
}

FollowVerdict accept() { return FollowVerdict{}; }
FollowVerdict refuse(PlayRejectReason reason) { return FollowVerdict{false, reason, false}; }

// The seat value is also the index into `hands`, so Human to Left must stay within its four
// entries.
template <class Beats>
bool anyOther(const SeatHands& hands, PlayerName leader, Beats beats) {
    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
        const Player* hand = hands[static_cast<std::size_t>(s)];
        if (s != leader && hand != nullptr && beats(*hand)) return true;
    }
    return false;
}

}  // namespace

// checkSingleMax holds when the seat has nothing strictly higher, so an equal card does not bring
// the lead down.
bool anyOtherBeatsSingle(const SeatHands& hands, PlayerName leader, const Card* card) {
    return anyOther(hands, leader, [card](const Player& p) { return !p.checkSingleMax(card); });
}

bool anyOtherBeatsPair(const SeatHands& hands, PlayerName leader, const Pair& pair) {
    return anyOther(hands, leader, [&pair](const Player& p) { return !p.checkPairMax(pair); });
}

bool anyOtherBeatsTractor(const SeatHands& hands, PlayerName leader, const Tractor& tractor) {
    return anyOther(hands, leader, [&tractor](const Player& p) { return !p.checkTractorMax(tractor); });
}

bool checkDumpCards(const GameManager& gm, const SeatHands& hands, PlayerName leader, CardList& cards) {
    if (cards.size() < 2 || !gm.isSameSuit(cards)) return true;
    PlayParts parts = analysePlay(gm, cards);
    // A tractor is one part however long, so one led alone passes here, while 5 with 9-9 makes two
    // parts and goes on to the tests.
    const bool onePart = parts.singles.size() + parts.pairs.size() + parts.tractors.size() == 1;
    if (onePart) return true;

    // The lowest of each kind is the part most likely to be beaten; the first one beaten ends the check.
    bool failed = !parts.singles.empty() && anyOtherBeatsSingle(hands, leader, parts.singles.front());
    if (!failed && !parts.pairs.empty()) failed = anyOtherBeatsPair(hands, leader, parts.pairs.front());
    if (!failed && !parts.tractors.empty()) {
        failed = anyOtherBeatsTractor(hands, leader, parts.tractors.front());
    }
    if (!failed) return true;

    // All three lists go in, so the part kept does not depend on which test failed. `cards` is
    // overwritten, and the caller has to play the list as it then stands.
    gm.getMinCards(cards, parts.singles, parts.pairs, parts.tractors);
    // A tractor comes out lowest pair first; the trick takes every play highest first, and judges a
    // follow against the lead's last (lowest) card.
    cards.reverse();
    return false;
}

FollowVerdict checkFollowCards(const GameManager& gm, const Player& seat, const CardList& cards) {
    const PlayCardSession& trick = gm.getPlayCardSession();
    const int count = static_cast<int>(cards.size());
    if (count == 0 || count != trick.leadCount.load()) return refuse(PlayRejectReason::WrongCardCount);

    const bool leaderValid = trick.leader >= PlayerNameHuman && trick.leader <= PlayerNameLeft;
    // A leader outside the four seats would index past `plays`, so this empty vector, which
    // outlives the reference to it, takes its place and the group falls back to leadType.
    const std::vector<Card*> none;
    const std::vector<Card*>& ledPlay = leaderValid ? trick.plays[trick.leader] : none;
    const CardList led(ledPlay.begin(), ledPlay.end());
    const CardType group = led.empty() ? trick.leadType : gm.getCardType(led.back());
    // For trumps the seat adds the called suit's block, which it looks up through the manager set
    // on this thread, not through `gm`. The two must agree, or held and inGroup could count
    // different groups.
    const int held = seat.getSizeByCardType(group);
    const int inGroup = gm.getSizeIsCardType(cards, group);

    // Short in the led group: every card of it must go, the rest may be anything.
    auto whenShort = [&]() {
        FollowVerdict v = inGroup == held ? accept() : refuse(PlayRejectReason::MustFollowSuit);
        // Set on a refusal too, because `held` alone decides it: one card of the group against a
        // led pair is short, whether or not that card was played.
        v.showsVoid = true;
        return v;
    };

    switch (trick.kind) {
        case PlayKindSingle: {
            if (inGroup == 1) return accept();
            if (held > 0) return refuse(PlayRejectReason::MustFollowSuit);
            FollowVerdict v = accept();
            v.showsVoid = true;
            return v;
        }

        case PlayKindPair:
            if (held < 2) return whenShort();
            if (inGroup != 2) return refuse(PlayRejectReason::MustFollowSuit);
            if (seat.getPairSizeByCardType(group) > 0 && !gm.isPair(cards)) {
                return refuse(PlayRejectReason::MustPlayPair);
            }
            return accept();

        case PlayKindTractor: {
            if (held < count) return whenShort();
            if (inGroup != count) return refuse(PlayRejectReason::MustFollowSuit);
            const int wanted = count / 2;
            SuitCardsMsgForPlay holding;
            holding.type = group;
            seat.analyseSuitForPlay(&holding);
            const PlayParts answer = analysePlay(gm, cards);
            const int heldPairs = allPairs(holding.pairList, holding.tractorList);
            const int answerSingles = static_cast<int>(answer.singles.size());

            if (hasTractorOfAtLeast(holding.tractorList, wanted)) {
                // A held tractor as long as the lead leaves no room for loose parts. With 4 cards
                // led and 5-5-6-6 held, answering 5-5-9-9 is refused although both are pairs.
                const bool onlyTractors =
                    answer.singles.empty() && answer.pairs.empty() && !answer.tractors.empty();
                if (!onlyTractors) return refuse(PlayRejectReason::MustPlayTractor);
            }
            if (!hasTractorShorterThan(holding.tractorList, wanted)) {
                // With no shorter tractor held, pairs are owed up to the lead's number. For wanted
                // 3, a seat with 1 pair must play it beside 4 singles, and one with 4 pairs may
                // play no single.
                if ((heldPairs >= wanted && answerSingles == 0) ||
                    (heldPairs <= wanted && static_cast<int>(answer.pairs.size()) == heldPairs)) {
                    return accept();
                }
                return refuse(PlayRejectReason::MustPlayPair);
            }
            if (answer.tractors.empty()) return refuse(PlayRejectReason::MustPlayTractor);
            // Singles may fill just the gap the held pairs leave. For wanted 3 with only a tractor
            // of 2 pairs held, exactly 2 * (3 - 2) = 2 singles are accepted.
            if ((heldPairs >= wanted && answerSingles == 0) ||
                (heldPairs < wanted && answerSingles == 2 * (wanted - heldPairs))) {
                return accept();
            }
            return refuse(PlayRejectReason::MustPlayPair);
        }

        case PlayKindDump: {
            if (held < count) return whenShort();
            if (inGroup != count) return refuse(PlayRejectReason::MustFollowSuit);
            const PlayParts lead = analysePlay(gm, led);
            SuitCardsMsgForPlay holding;
            holding.type = group;
            seat.analyseSuitForPlay(&holding);
            const PlayParts answer = analysePlay(gm, cards);
            const int leadPairs = allPairs(lead.pairs, lead.tractors);
            const int heldPairs = allPairs(holding.pairList, holding.tractorList);

            if (!lead.tractors.empty() && !holding.tractorList.empty() && answer.tractors.empty()) {
                return refuse(PlayRejectReason::MustPlayTractor);
            }
            // With more pairs held than led, some may stay back, but the answer's singles may not
            // outnumber the lead's. Against 9-9-K, a seat with two pairs may play one of them and
            // a single.
            if (leadPairs < heldPairs) {
                return answer.singles.size() <= lead.singles.size() ? accept()
                                                                    : refuse(PlayRejectReason::DumpShape);
            }
            // Otherwise every held pair has to go, a tractor's included: against 9-9-K with one
            // pair held, three singles are refused.
            return allPairs(answer.pairs, answer.tractors) == heldPairs ? accept()
                                                                        : refuse(PlayRejectReason::DumpShape);
        }

        default:
            return accept();
    }
}

// There is no default case, so a compiler's switch warning can point out a reason without words; a
// value outside the enum gives "?".
const char* playRejectReasonText(PlayRejectReason reason) {
    switch (reason) {
        case PlayRejectReason::None:
            return "no reason";
        case PlayRejectReason::WrongCardCount:
            return "not as many cards as were led";
        case PlayRejectReason::TwoGroups:
            return "a lead of two groups";
        case PlayRejectReason::MustFollowSuit:
            return "the led group is held but not followed";
        case PlayRejectReason::MustPlayPair:
            return "a pair of the led group is held but not played";
        case PlayRejectReason::MustPlayTractor:
            return "a tractor of the led group is held but not played";
        case PlayRejectReason::DumpShape:
            return "the answer does not match the dump's pairs and singles";
        case PlayRejectReason::NotInHand:
            return "a card not in the hand, or named twice";
    }
    return "?";
}
