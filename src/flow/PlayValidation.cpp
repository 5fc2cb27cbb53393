// Checking the human's play: a lead must be of one group and a dump must stand against the other three
// hands (or it is cut down to its smallest part); a follow must match the lead's count and obey the
// follow-suit rules. After a computer lead, the cards the rules will force are raised in the hand.
#include <algorithm>
#include <vector>

#include "flow/CardPlay.h"
#include "rules/SuitAnalysis.h"

namespace {

// A play split into its parts, lowest first.
struct Parts {
    CardList singles;
    PairList pairs;
    TractorList tractors;
};

Parts analyse(const GameManager& gm, const CardList& cards) {
    Parts parts;
    gm.analyzePlayCards(cards, parts.singles, parts.pairs, parts.tractors);
    return parts;
}

int pairsInTractors(const TractorList& tractors) {
    int n = 0;
    for (const Tractor& t : tractors) n += static_cast<int>(t.size());
    return n;
}

// Loose pairs plus the pairs inside tractors.
int allPairs(const PairList& pairs, const TractorList& tractors) {
    return static_cast<int>(pairs.size()) + pairsInTractors(tractors);
}

bool hasTractorOfAtLeast(const TractorList& tractors, int pairs) {
    return std::any_of(tractors.begin(), tractors.end(),
                       [pairs](const Tractor& t) { return static_cast<int>(t.size()) >= pairs; });
}

bool hasTractorShorterThan(const TractorList& tractors, int pairs) {
    return std::any_of(tractors.begin(), tractors.end(),
                       [pairs](const Tractor& t) { return static_cast<int>(t.size()) < pairs; });
}

void appendPairs(CardList& out, const PairList& pairs) {
    for (const Pair& p : pairs) {
        out.push_back(p.first);
        out.push_back(p.second);
    }
}

void appendTractors(CardList& out, const TractorList& tractors) {
    for (const Tractor& t : tractors) appendPairs(out, t);
}

// What a check decided. A refusal carries its reason; an acceptance may have cut the play down.
struct Verdict {
    bool accepted = true;
    PlayRejectReason reason = PlayRejectReason::None;
    bool cutDown = false;
};

Verdict accept() { return Verdict{}; }
Verdict refuse(PlayRejectReason reason) { return Verdict{false, reason, false}; }

// Every card a card of the human's hand, none listed twice.
bool allHeld(const Player& human, const CardList& cards) {
    std::vector<const Card*> seen;
    seen.reserve(cards.size());
    for (const Card* card : cards) {
        if (card == nullptr || !human.holdsCard(card)) return false;
        if (std::find(seen.begin(), seen.end(), card) != seen.end()) return false;
        seen.push_back(card);
    }
    return true;
}

// The human leads: one group; a single, a pair or a tractor stands as it is; a dump must have no part
// that another seat can beat, checked from its lowest single, lowest pair and lowest tractor.
Verdict checkLead(CardPlay& play, CardList& cards) {
    const GameManager& gm = play.getGameManager();
    if (cards.size() == 1) return accept();
    if (!gm.isSameSuit(cards)) return refuse(PlayRejectReason::TwoGroups);

    Parts parts = analyse(gm, cards);
    const bool onePair = parts.singles.empty() && parts.pairs.size() == 1 && parts.tractors.empty();
    const bool oneTractor = parts.singles.empty() && parts.pairs.empty() && parts.tractors.size() == 1;
    if (onePair || oneTractor) return accept();

    bool failed = false;
    if (!parts.singles.empty()) failed = !play.checkSingleMax(PlayerNameHuman, parts.singles.front());
    if (!failed && !parts.pairs.empty()) failed = !play.checkPairMax(PlayerNameHuman, parts.pairs.front());
    if (!failed && !parts.tractors.empty()) {
        failed = !play.checkTractorMax(PlayerNameHuman, parts.tractors.front());
    }
    if (!failed) return accept();

    gm.getMinCards(cards, parts.singles, parts.pairs, parts.tractors);
    Verdict cut;
    cut.cutDown = true;
    return cut;
}

// The human follows `led` (the leader's play) in group `group`.
Verdict checkFollow(CardPlay& play, const CardList& cards, const CardList& led, CardType group,
                    PlayKind kind) {
    GameManager& gm = play.getGameManager();
    const Player& human = play.getPlayer(PlayerNameHuman);
    const int count = static_cast<int>(cards.size());
    const int held = human.getSizeByCardType(group);
    const int inGroup = gm.getSizeIsCardType(cards, group);

    // Short in the led group: every card of it must go, the rest may be anything.
    auto whenShort = [&]() {
        gm.setVoidFlag(PlayerNameHuman, group);
        return inGroup == held ? accept() : refuse(PlayRejectReason::MustFollowSuit);
    };

    switch (kind) {
        case PlayKindSingle:
            if (inGroup == 1) return accept();
            if (held > 0) return refuse(PlayRejectReason::MustFollowSuit);
            gm.setVoidFlag(PlayerNameHuman, group);
            return accept();

        case PlayKindPair:
            if (held < 2) return whenShort();
            if (inGroup != 2) return refuse(PlayRejectReason::MustFollowSuit);
            if (human.getPairSizeByCardType(group) > 0 && !gm.isPair(cards)) {
                return refuse(PlayRejectReason::MustPlayPair);
            }
            return accept();

        case PlayKindTractor: {
            if (held < count) return whenShort();
            if (inGroup != count) return refuse(PlayRejectReason::MustFollowSuit);
            const int wanted = count / 2;
            SuitCardsMsgForPlay holding;
            holding.type = group;
            human.analyseSuitForPlay(&holding);
            const Parts answer = analyse(gm, cards);
            const int heldPairs = allPairs(holding.pairList, holding.tractorList);
            const int answerSingles = static_cast<int>(answer.singles.size());

            if (hasTractorOfAtLeast(holding.tractorList, wanted)) {
                const bool onlyTractors =
                    answer.singles.empty() && answer.pairs.empty() && !answer.tractors.empty();
                if (!onlyTractors) return refuse(PlayRejectReason::MustPlayTractor);
            }
            if (!hasTractorShorterThan(holding.tractorList, wanted)) {
                if ((heldPairs >= wanted && answerSingles == 0) ||
                    (heldPairs <= wanted && static_cast<int>(answer.pairs.size()) == heldPairs)) {
                    return accept();
                }
                return refuse(PlayRejectReason::MustPlayPair);
            }
            if (answer.tractors.empty()) return refuse(PlayRejectReason::MustPlayTractor);
            if ((heldPairs >= wanted && answerSingles == 0) ||
                (heldPairs < wanted && answerSingles == 2 * (wanted - heldPairs))) {
                return accept();
            }
            return refuse(PlayRejectReason::MustPlayPair);
        }

        case PlayKindDump: {
            if (held < count) return whenShort();
            if (inGroup != count) return refuse(PlayRejectReason::MustFollowSuit);
            const Parts lead = analyse(gm, led);
            SuitCardsMsgForPlay holding;
            holding.type = group;
            human.analyseSuitForPlay(&holding);
            const Parts answer = analyse(gm, cards);
            const int leadPairs = allPairs(lead.pairs, lead.tractors);
            const int heldPairs = allPairs(holding.pairList, holding.tractorList);

            if (!lead.tractors.empty() && !holding.tractorList.empty() && answer.tractors.empty()) {
                return refuse(PlayRejectReason::MustPlayTractor);
            }
            if (leadPairs < heldPairs) {
                return answer.singles.size() <= lead.singles.size() ? accept()
                                                                    : refuse(PlayRejectReason::DumpShape);
            }
            return allPairs(answer.pairs, answer.tractors) == heldPairs ? accept()
                                                                        : refuse(PlayRejectReason::DumpShape);
        }

        default:
            return accept();
    }
}

}  // namespace

bool CardPlay::checkPlayCards(CardList& cards) {
    const PlayCardSession& trick = gameManager_.getPlayCardSession();
    Verdict verdict;
    if (cards.empty()) {
        verdict = refuse(PlayRejectReason::WrongCardCount);
    } else if (!allHeld(player0_, cards)) {
        verdict = refuse(PlayRejectReason::NotInHand);
    } else if (trick.kind == PlayKindNone) {
        verdict = checkLead(*this, cards);
    } else if (static_cast<int>(cards.size()) != trick.leadCount.load()) {
        verdict = refuse(PlayRejectReason::WrongCardCount);
    } else {
        const bool leaderValid = trick.leader >= PlayerNameHuman && trick.leader <= PlayerNameLeft;
        const std::vector<Card*> none;
        const std::vector<Card*>& ledPlay = leaderValid ? trick.plays[trick.leader] : none;
        const CardList led(ledPlay.begin(), ledPlay.end());
        const CardType group = led.empty() ? trick.leadType : gameManager_.getCardType(led.back());
        verdict = checkFollow(*this, cards, led, group, trick.kind);
    }

    playRejectReason_ = verdict.reason;
    if (!verdict.accepted) {
        playCode_ = 0;
        return false;
    }
    if (verdict.cutDown) playCode_ = 1;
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
        const Parts led = analyse(gm, lead);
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

    CmdPara* para = waitFreeCmdPara();
    if (para == nullptr) return;  // the deal is shutting down
    for (Card* card : forced) para->push_back(card);
    cmdManager_.pushCmdToUI(CmdMsg::pool(CmdType::ForcePlayCards, para));
}

bool CardPlay::checkSingleMax(PlayerName seat, Card* card) {
    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
        if (s != seat && !getPlayer(static_cast<PlayerName>(s)).checkSingleMax(card)) return false;
    }
    return true;
}

bool CardPlay::checkPairMax(PlayerName seat, Pair pair) {
    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
        if (s != seat && !getPlayer(static_cast<PlayerName>(s)).checkPairMax(pair)) return false;
    }
    return true;
}

bool CardPlay::checkTractorMax(PlayerName seat, PairList& tractor) {
    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
        if (s != seat && !getPlayer(static_cast<PlayerName>(s)).checkTractorMax(tractor)) return false;
    }
    return true;
}
