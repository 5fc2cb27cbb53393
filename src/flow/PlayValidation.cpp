// SPDX-License-Identifier: MIT
// Checking the human's play on the deal's value, by the rules every seat is held to: a lead must be of
// one group and a dump must stand against the other three hands (or it is cut down to its smallest
// part); a follow must match the lead's count and obey the follow-suit rules. After a computer lead, the
// cards the rules will force are raised in the hand.

#include "flow/CardPlay.h"
#include "rules/PlayRules.h"
#include "rules/SuitAnalysis.h"

namespace {

void appendPairs(CardList& out, const PairList& pairs) {
    for (const Pair& p : pairs) {
        out.push_back(p.first);
        out.push_back(p.second);
    }
}

void appendTractors(CardList& out, const TractorList& tractors) {
    for (const Tractor& t : tractors) appendPairs(out, t);
}

}  // namespace

bool CardPlay::checkPlayCards(CardList& cards) {
    const PlayCheck check = checkOnView(PlayerNameHuman, cards);
    // The human has shown out of the led group: the computer seats may count on it from now on.
    if (check.showsVoid)
        gameManager_.setVoidFlag(PlayerNameHuman, gameManager_.getPlayCardSession().leadType);
    playRejectReason_ = check.reason;
    if (!check.accepted()) {
        playCode_ = 0;
        return false;
    }
    if (check.outcome == PlayOutcome::CutDown) {
        // A failed dump: its smallest part is what may be played.
        playCode_ = 1;
        cards.clear();
        for (CardId id : check.cards) cards.push_back(cardOfId(id));
    }
    return true;
}

void CardPlay::forcePlayCards(CardList lead) {
    if (lead.empty()) return;
    const GameManager& gm = gameManager_;
    const CardType group = gm.getCardType(lead.back());
    const int held = player0_.getSizeByCardType(group);

    CardList forced;
    if (static_cast<int>(lead.size()) < held) {
        // More cards of the group than were led: only the pairs the lead's shape demands are forced.
        const PlayParts led = analysePlay(gm, lead);
        SuitCardsMsgForPlay holding;
        holding.type = group;
        player0_.analyseSuitForPlay(&holding);
        const int leadTractorPairs = pairsInTractors(led.tractors);
        const int heldTractorPairs = pairsInTractors(holding.tractorList);
        if (allPairs(led.pairs, led.tractors) >= allPairs(holding.pairList, holding.tractorList)) {
            appendPairs(forced, holding.pairList);
            appendTractors(forced, holding.tractorList);
        } else if (leadTractorPairs >= heldTractorPairs && leadTractorPairs > 0 && heldTractorPairs > 0) {
            appendTractors(forced, holding.tractorList);
        }
    } else {
        // No more cards of the group than were led: every one of them must go.
        auto appendBlock = [&](CardType block) {
            const CardList& singles = player0_.getCardListByCardType(block);
            forced.insert(forced.end(), singles.begin(), singles.end());
            appendPairs(forced, player0_.getPairListByCardType(block));
        };
        appendBlock(group);
        const CardType called = gm.getCallSuit();
        if (group == CardTypeMain && called >= CardTypeDiamond && called <= CardTypeSpade)
            appendBlock(called);
    }
    if (forced.empty()) return;

    post(CmdMsg::cards(CmdType::ForcePlayCards, forced));
}

SeatHands CardPlay::getSeatHands() const { return {&player0_, &aiPlayer1_, &aiPlayer2_, &aiPlayer3_}; }

bool CardPlay::checkSingleMax(PlayerName seat, Card* card) {
    return !anyOtherBeatsSingle(getSeatHands(), seat, card);
}

bool CardPlay::checkPairMax(PlayerName seat, Pair pair) {
    return !anyOtherBeatsPair(getSeatHands(), seat, pair);
}

bool CardPlay::checkTractorMax(PlayerName seat, PairList& tractor) {
    return !anyOtherBeatsTractor(getSeatHands(), seat, tractor);
}
