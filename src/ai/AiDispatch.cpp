// SPDX-License-Identifier: MIT
// What a computer seat does on its turn, and how it answers a trick an opponent has already ruffed.
//
// On an empty trick the seat leads. Otherwise it looks at who holds the trick, where it sits in the
// playing order, whether the lead was trump, whether the winning play is a ruff, the points lying in the
// trick and the points the defenders already hold, and hands the choice of cards to one tactic: feed the
// partner, play low, try to take the trick, or over-ruff the opponent's ruff.
//
// Over-ruffing: a seat void in the led suit beats the opponent's trumps with its cheapest trump that is
// high enough and fills the rest of the answer with trump score cards first, keeping its big jokers to the
// very end. A lead that holds a tractor is never over-ruffed, and the declarer keeps its trumps when the
// bottom is worth defending and it would be left with too few of the trumps still out.
#include <iterator>
#include <vector>

#include "ai/AiCards.h"
#include "ai/AiPlayer.h"
#include "rules/GameManager.h"
#include "rules/SuitAnalysis.h"

namespace {

using aicards::isBigJoker;
using aicards::isSuit;
using aicards::kScoreOrder;
using aicards::pairsInTractors;
using aicards::trumpScorePair;

// Builds an over-ruff out of the seat's trump record: every card played leaves the record, and the
// answer keeps count of how many cards it still owes.
class OverRuff {
  public:
    OverRuff(const GameManager& gm, SuitCardsMsgForPlay& trumps, CardList& out, int owed)
        : gm_(gm), singles_(trumps.singleList), pairs_(trumps.pairList), out_(out), owed_(owed) {}

    int owed() const { return owed_; }
    void owe(int cards) { owed_ = cards; }

    void play(Card* card) {
        out_.push_back(card);
        --owed_;
    }
    // Both cards of the pair, or only as many as are owed.
    void playPair(const Pair& pair) {
        if (owed_ > 0) play(pair.first);
        if (owed_ > 0) play(pair.second);
    }

    // The single ten, king and five, in that order.
    void scoreSingles() {
        aicards::takeTrumpScoreSingles(
            gm_, singles_, [this] { return owed_ > 0; }, [this](Card* card) { play(card); });
    }
    // The pair of tens, kings and fives, card by card.
    void scorePairsCardByCard() {
        aicards::takeTrumpScorePairs(
            gm_, pairs_, [this] { return owed_ > 0; }, [this](const Pair& pair) { playPair(pair); });
    }
    // One whole pair for each pair owed: the score pairs first, then the lowest.
    void owedPairs(int pairsOwed) {
        while (pairsOwed > 0 && !pairs_.empty()) {
            auto it = pairs_.end();
            for (int slot : kScoreOrder) {
                it = trumpScorePair(gm_, pairs_, slot);
                if (it != pairs_.end()) break;
            }
            if (it == pairs_.end()) it = pairs_.begin();
            play(it->first);
            play(it->second);
            pairs_.erase(it);
            --pairsOwed;
        }
    }
    // The lowest single alone, when exactly one card is owed and the single may go.
    template <class MayGo>
    void lastCardLowest(MayGo mayGo) {
        if (owed_ != 1 || singles_.empty() || !mayGo(singles_.front())) return;
        play(singles_.front());
        singles_.pop_front();
    }
    // Singles from the lowest, up to the first that must stay.
    template <class Stop>
    void singlesFromLowest(Stop stop) {
        while (owed_ > 0 && !singles_.empty() && !stop(singles_.front())) {
            play(singles_.front());
            singles_.pop_front();
        }
    }
    // Pairs from the lowest, card by card, up to the first that must stay.
    template <class Stop>
    void pairsFromLowest(Stop stop) {
        while (owed_ > 0 && !pairs_.empty() && !stop(pairs_.front().first)) {
            playPair(pairs_.front());
            pairs_.pop_front();
        }
    }
    // What is left, the highest first, the big jokers set aside and played last.
    void restFromHighest() {
        Card* bigJoker = nullptr;
        for (auto it = singles_.rbegin(); owed_ > 0 && it != singles_.rend(); ++it) {
            if (isBigJoker(*it)) {
                bigJoker = *it;
            } else {
                play(*it);
            }
        }
        const Pair* bigJokers = nullptr;
        for (auto it = pairs_.rbegin(); owed_ > 0 && it != pairs_.rend(); ++it) {
            if (isBigJoker(it->first)) {
                bigJokers = &*it;
            } else {
                playPair(*it);
            }
        }
        if (owed_ <= 0) return;
        if (bigJoker != nullptr) {
            play(bigJoker);
        } else if (bigJokers != nullptr) {
            playPair(*bigJokers);
        }
    }

  private:
    const GameManager& gm_;
    CardList& singles_;
    PairList& pairs_;
    CardList& out_;
    int owed_;
};

// The pairs of the record's tractors go into its pair list, each at its place in trump order.
void mergeTractorPairs(const GameManager& gm, SuitCardsMsgForPlay& trumps) {
    for (const Tractor& tractor : trumps.tractorList) {
        for (const Pair& pair : tractor) gm.insertPair(trumps.pairList, pair);
    }
    trumps.tractorList.clear();
}

// The declarer defending a valuable bottom keeps at least a third of the trumps still out: true when
// over-ruffing a ruff of `ruffCards` with `held` trumps would leave fewer.
bool keepsTrumpsForTheBottom(const GameManager& gm, int held, int ruffCards) {
    if (gm.getScoreInBottom() < 10) return false;
    const int stillOut = gm.getNoPlayMainSize(true);
    return stillOut == ruffCards ||
           static_cast<double>(held - ruffCards) / static_cast<double>(stillOut - ruffCards) < 0.33;
}

// The ruff's highest pair card; a ruff without any pair is measured by its first card.
const Card* ruffsHighestPairCard(const GameManager& gm, const CardList& winningCards) {
    CardList winSingles;
    PairList winPairs;
    TractorList winTractors;
    gm.analyzePlayCards(winningCards, winSingles, winPairs, winTractors);
    const Card* loosePair = winPairs.empty() ? nullptr : winPairs.back().first;
    const Card* tractorPair =
        winTractors.empty() || winTractors.back().empty() ? nullptr : winTractors.back().back().first;
    if (loosePair != nullptr && tractorPair != nullptr) {
        return gm.CompareCard(loosePair, tractorPair) == 1 ? loosePair : tractorPair;
    }
    if (loosePair != nullptr) return loosePair;
    if (tractorPair != nullptr) return tractorPair;
    return winningCards.front();
}

// A lead with pairs: the lowest trump pair that beats the ruff's best pair, the pairs and singles still
// owed after it. False, nothing played, when the seat cannot.
bool overRuffPairLead(const GameManager& gm, SuitCardsMsgForPlay& trumps, const CardList& winningCards,
                      int leadPairCount, int leadSingleCount, OverRuff& answer) {
    const Card* reference = ruffsHighestPairCard(gm, winningCards);
    if (static_cast<int>(trumps.pairList.size()) + pairsInTractors(trumps.tractorList) < leadPairCount) {
        return false;
    }
    mergeTractorPairs(gm, trumps);

    auto beating = trumps.pairList.begin();
    while (beating != trumps.pairList.end() && gm.CompareCard(beating->first, reference) != 1) ++beating;
    if (beating == trumps.pairList.end()) return false;
    answer.owe(2);
    answer.playPair(*beating);
    trumps.pairList.erase(beating);

    answer.owedPairs(leadPairCount - 1);

    answer.owe(leadSingleCount);
    answer.scoreSingles();
    auto levelOrJoker = [&](const Card* c) { return gm.isLevelCard(c) || c->isJoker(); };
    answer.lastCardLowest([&](const Card* c) { return !levelOrJoker(c); });
    answer.scorePairsCardByCard();
    auto joker = [](const Card* c) { return c->isJoker(); };
    answer.singlesFromLowest(levelOrJoker);
    answer.pairsFromLowest(levelOrJoker);
    answer.singlesFromLowest(joker);
    answer.pairsFromLowest(joker);
    answer.restFromHighest();
    return true;
}

// Singles only: the lowest trump single that beats the ruff's highest card, else one card of the lowest
// pair that does (its twin stays as a single), then the singles still owed. False, nothing played, when
// nothing beats the ruff.
bool overRuffSinglesLead(const GameManager& gm, SuitCardsMsgForPlay& trumps, const CardList& winningCards,
                         int leadSingleCount, OverRuff& answer) {
    mergeTractorPairs(gm, trumps);
    const Card* top = winningCards.front();
    answer.owe(1);
    auto single = trumps.singleList.begin();
    while (single != trumps.singleList.end() && gm.CompareCard(*single, top) != 1) ++single;
    if (single != trumps.singleList.end()) {
        answer.play(*single);
        trumps.singleList.erase(single);
    } else {
        auto pair = trumps.pairList.begin();
        while (pair != trumps.pairList.end() && gm.CompareCard(pair->first, top) != 1) ++pair;
        if (pair == trumps.pairList.end()) return false;
        answer.play(pair->first);
        gm.insertSingle(trumps.singleList, pair->second);
        trumps.pairList.erase(pair);
    }

    answer.owe(leadSingleCount - 1);
    answer.scoreSingles();
    answer.lastCardLowest([](const Card* c) { return !isBigJoker(c); });
    answer.scorePairsCardByCard();
    answer.singlesFromLowest([](const Card* c) { return isBigJoker(c); });
    answer.pairsFromLowest([](const Card* c) { return c->isJoker(); });
    answer.restFromHighest();
    return true;
}

}  // namespace

void AiPlayer::playCard(CardList& out) {
    GameManager* gm = getGameManager();
    if (gm == nullptr) return;
    const PlayCardSession& trick = gm->getPlayCardSession();
    if (trick.kind == PlayKindNone) {
        playCardFirst(out);
        return;
    }

    const PlayerName me = getPlayerName();
    const CardType leadSuit = trick.leadType;
    const PlayKind leadKind = trick.kind;
    const int leadCount = trick.leadCount.load();
    const PlayerName winner = trick.winner;
    const bool winnerValid = winner >= PlayerNameHuman && winner <= PlayerNameLeft;
    // The play that takes the trick, copied into a card list only for the branches that hand it on.
    const std::vector<Card*>* winnerPlay = winnerValid ? &trick.plays[winner] : nullptr;
    auto winningCards = [winnerPlay]() {
        CardList cards;
        if (winnerPlay != nullptr) cards.assign(winnerPlay->begin(), winnerPlay->end());
        return cards;
    };

    const bool trumpLead = leadSuit == CardTypeMain;
    const bool ruffed = !trumpLead && winnerPlay != nullptr && !winnerPlay->empty() &&
                        gm->getCardType(winnerPlay->back()) == CardTypeMain;
    const int held = getSizeByCardType(leadSuit);
    const int position = gm->getIndexInPlayCardSession(me);
    const int points = gm->getPlayCardTotalScore();
    const bool last = position == 4;

    // Void in a side suit that an opponent has ruffed: shown out, and over-ruff if it is worth it.
    auto overRuff = [&]() {
        gm->setVoidFlag(me, leadSuit);
        CardList winning = winningCards();
        tryShootPlayCardsWithHaveShoot(leadSuit, leadKind, winning, out);
    };

    if (winnerValid && winner == GameManager::getPartner(me)) {
        if (last || getIsMax(leadKind, winningCards())) {
            playScoreCards(leadSuit, leadKind, leadCount, out);
        } else if (points > 5 || isCardsToPlay()) {
            tryEatCardByTypeMax(leadSuit, leadKind, leadCount, out);
        } else if (gm->getScore() + points < 80) {
            playNoScoreCards(leadSuit, leadKind, leadCount, out);
        } else {
            tryEatCardByTypeMax(leadSuit, leadKind, leadCount, out);
        }
        return;
    }

    if (!last) {
        if (!trumpLead && ruffed) {
            if (held > 0) {
                playNoScoreCards(leadSuit, leadKind, leadCount, out);
            } else {
                overRuff();
            }
        } else {
            tryEatCardByTypeMax(leadSuit, leadKind, leadCount, out);
        }
        return;
    }

    if (trumpLead) {
        if (points > 0 || isCardsToPlay()) {
            tryEatCard(leadSuit, leadKind, leadCount, out);
        } else {
            playNoScoreCards(leadSuit, leadKind, leadCount, out);
        }
    } else if (!ruffed && (points > 9 || leadKind == PlayKindSingle)) {
        tryEatCard(leadSuit, leadKind, leadCount, out);
    } else if (held > 0 || points < 10) {
        playNoScoreCards(leadSuit, leadKind, leadCount, out);
    } else {
        overRuff();
    }
}

bool AiPlayer::isCardsToPlay() const {
    const GameManager* gm = getGameManager();
    if (gm == nullptr) return false;
    const CardType called = gm->getCallSuit();
    int suitsWithWinners = 0;
    MaxCardTest isMax(*this);
    for (int suit = CardTypeDiamond; suit <= CardTypeSpade; ++suit) {
        if (isSuit(called) && suit == called) continue;
        SuitShapes split;
        splitSuitForPlay(static_cast<CardType>(suit), isMax, split);
        if (split.singlesOf(true) > 0 || split.pairsOf(true) > 0 || split.tractorsOf(true) > 0) {
            // Two are enough: the suits after them are not looked at.
            if (++suitsWithWinners == 2) return true;
        }
    }
    return false;
}

void AiPlayer::tryShootPlayCardsWithHaveShoot(CardType leadSuit, PlayKind leadKind, CardList& winningCards,
                                              CardList& out) {
    GameManager* gm = getGameManager();
    if (gm == nullptr) return;
    const int z = static_cast<int>(winningCards.size());
    auto giveUp = [&]() { playNoScoreCards(leadSuit, leadKind, z, out); };

    SuitCardsMsgForPlay trumps;
    trumps.type = CardTypeMain;
    analyseSuitForPlay(&trumps);
    const int d = trumps.cardSize;

    // Only more trumps than the ruff has cards can beat it and still make up the answer.
    if (z == 0 || d <= z) {
        giveUp();
        return;
    }
    if (d < getCardSize() && isDeclarer() && keepsTrumpsForTheBottom(*gm, d, z)) {
        giveUp();
        return;
    }

    const PlayCardSession& trick = gm->getPlayCardSession();
    CardList leaderPlay;
    if (trick.leader >= PlayerNameHuman && trick.leader <= PlayerNameLeft) {
        leaderPlay.assign(trick.plays[trick.leader].begin(), trick.plays[trick.leader].end());
    }
    CardList leadSingles;
    PairList leadPairs;
    TractorList leadTractors;
    gm->analyzePlayCards(leaderPlay, leadSingles, leadPairs, leadTractors);

    // A tractor in the lead is never over-ruffed.
    if (!leadTractors.empty()) {
        giveUp();
        return;
    }

    OverRuff answer(*gm, trumps, out, 0);
    const int leadSingleCount = static_cast<int>(leadSingles.size());
    const int leadPairCount = static_cast<int>(leadPairs.size());
    const bool played =
        leadPairCount > 0
            ? overRuffPairLead(*gm, trumps, winningCards, leadPairCount, leadSingleCount, answer)
            : overRuffSinglesLead(*gm, trumps, winningCards, leadSingleCount, answer);
    if (!played) giveUp();
}
