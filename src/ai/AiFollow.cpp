// SPDX-License-Identifier: MIT
// How a computer seat answers a lead: what the following rule forces, and which tactic makes the free
// choice.
//
// Every answer is built the same way. The seat looks at its cards of the led suit (all its trumps on a
// trump lead). Holding no more than were led, it must play them all and adds the rest from other suits;
// holding more, the in-suit tactic picks among them; holding none, the void branch decides. Other seats
// learn that this seat showed out only when it ran short or was void, so only then is its void mark set:
// a seat that plays its last cards of a suit with exactly the number led is not marked.
#include "ai/AiPlayer.h"
#include "rules/GameManager.h"
#include "rules/SuitAnalysis.h"

void AiPlayer::followLead(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out,
                          const FollowTactics& tactics) {
    // Only an answer that gives up the whole suit needs it split; the tactics split it themselves.
    const int held = suitSizeForPlay(leadSuit);

    if (held > 0 && leadCount >= held) {
        SuitCardsMsgForPlay record;
        record.type = leadSuit;
        analyseSuitForPlay(&record);
        playCardsAll(&record, out);
        if (leadCount == held) return;
        getGameManager()->setVoidFlag(getPlayerName(), leadSuit);
        tactics.discard(leadSuit, out, leadCount - held);
        return;
    }
    if (held > leadCount) {
        tactics.inSuit(leadSuit, leadKind, leadCount, out);
        return;
    }
    getGameManager()->setVoidFlag(getPlayerName(), leadSuit);
    if (tactics.onVoid) {
        tactics.onVoid(leadSuit, leadKind, leadCount, out);
    } else {
        tactics.discard(leadSuit, out, leadCount);
    }
}

void AiPlayer::playCardsAll(SuitCardsMsgForPlay* record, CardList& out) const {
    for (Card* card : record->singleList) out.push_back(card);
    for (const Pair& pair : record->pairList) {
        out.push_back(pair.first);
        out.push_back(pair.second);
    }
    for (const Tractor& tractor : record->tractorList) {
        for (const Pair& pair : tractor) {
            out.push_back(pair.first);
            out.push_back(pair.second);
        }
    }
    // cardSize stays: the caller reads it to know how many cards are still owed.
    record->singleList.clear();
    record->pairList.clear();
    record->tractorList.clear();
}

void AiPlayer::playNoScoreCards(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out) {
    followLead(leadSuit, leadKind, leadCount, out,
               followTactics<&AiPlayer::playNoScoreCardsInSuit, &AiPlayer::playNoScoreCardsInOtherSuit>());
}

void AiPlayer::playScoreCards(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out) {
    followLead(leadSuit, leadKind, leadCount, out,
               followTactics<&AiPlayer::playScoreCardsInSuit, &AiPlayer::playScoreCardsInOtherSuit>());
}
