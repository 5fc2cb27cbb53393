// SPDX-License-Identifier: MIT
// The trick: recording plays, judging who takes the trick, closing it, and the played-card record with
// the highest-still-out tests built on it.
#include <climits>

#include "rules/GameManager.h"

namespace {

// Two decks hold two copies of each card. A higher single is gone only when both copies are
// accounted for, while a higher pair is already broken once one copy is. So a count of 1 gives
// true for a pair and false for a single.
bool accounted(int count, bool asPair) { return asPair ? count >= 1 : count >= 2; }

// The higher of a tractor's lowest pair (first tractor) and the lowest loose pair; the loose pair on a tie.
const Card* bestPairCard(const GameManager& gm, const TractorList& tractors, const PairList& pairs) {
    // Relies on both lists running lowest first, so the front is the lowest. Either list may be
    // empty, and the result is null when both are.
    const Card* inTractor =
        tractors.empty() || tractors.front().empty() ? nullptr : tractors.front().front().first;
    const Card* loose = pairs.empty() ? nullptr : pairs.front().first;
    if (inTractor != nullptr && loose != nullptr)
        return gm.CompareCard(inTractor, loose) == 1 ? inTractor : loose;
    return inTractor != nullptr ? inTractor : loose;
}

}  // namespace

// Files the card under one of three headings: joker, level card or ordinary suit card. A level
// card therefore never shows up in suitCards, which lets the trump counts add the headings without
// counting a card twice. Nothing here detects a repeat, so each card must be passed once.
void GameManager::insertPlayCard(const Card* card, PlayCardsOver& record) const {
    if (card->isJoker()) {
        PointCount& entry = card->point == CardPointBigJoker ? record.bigJoker : record.smallJoker;
        entry.point = card->point;
        ++entry.count;
    } else if (isLevelCard(card)) {
        PointCount& entry = record.levelCards[card->suit];
        entry.point = card->point;
        ++entry.count;
        const CardType called = getCallSuit();
        if (called != CardTypeNone && card->suit == called) {
            ++record.calledLevelCount;
        } else {
            ++record.otherLevelCount;
        }
    } else {
        PointCount& entry = record.suitCards[card->suit][card->point - 2];
        entry.point = card->point;
        ++entry.count;
    }
    ++record.total;
}

// Lays the seat's cards on the table and counts them in the played record before the play is
// judged. The first play of a trick fixes its leader, kind and lead suit; later plays are only
// measured against the current winner. The flag won is set when a later play takes over and is
// never cleared here, so the caller must start it at false.
void GameManager::insertPlayCardSession(PlayerName seat, CardList& cards, bool& won) {
    if (seat < PlayerNameHuman || seat > PlayerNameLeft || cards.empty()) return;
    std::vector<Card*>& play = trick.plays[seat];
    for (Card* card : cards) {
        play.push_back(card);
        insertPlayCard(card, playCardsOver);
    }
    CardList singles;
    PairList pairs;
    TractorList tractors;
    analyzePlayCards(cards, singles, pairs, tractors);

    // PlayKindNone marks a trick with no lead yet, which setNextPlayerCardName restores after each
    // finished trick but the last. The leader starts as the winner, so the seats that follow have
    // a play to beat.
    if (trick.kind == PlayKindNone) {
        trick.leader = seat;
        trick.winner = seat;
        trick.leadCount.store(static_cast<int>(cards.size()));
        trick.leadType = getCardType(cards.back());
        if (singles.size() == 1 && pairs.empty() && tractors.empty()) {
            trick.kind = PlayKindSingle;
        } else if (singles.empty() && pairs.size() == 1 && tractors.empty()) {
            trick.kind = PlayKindPair;
        } else if (singles.empty() && pairs.empty() && tractors.size() == 1) {
            trick.kind = PlayKindTractor;
        } else {
            // Whatever is not exactly one single, one pair or one tractor counts as a dump, for
            // instance a pair led together with a single.
            trick.kind = PlayKindDump;
        }
        return;
    }
    if (playBeatsWinner(seat, cards, singles, pairs, tractors)) {
        trick.winner = seat;
        won = true;
    }
}

// Decides by three cases in turn: the trick is already ruffed, the play follows the lead's group,
// or the play is the first ruff. It must run before trick.winner is changed, since it reads the
// cards of the seat now winning.
bool GameManager::playBeatsWinner(PlayerName seat, const CardList& cards, const CardList& singles,
                                  const PairList& pairs, const TractorList& tractors) const {
    // The range check also protects the index into trick.plays below.
    if (trick.winner == seat || trick.winner < PlayerNameHuman || trick.winner > PlayerNameLeft) return false;
    const std::vector<Card*>& winning = trick.plays[trick.winner];
    if (winning.empty()) return false;
    const Card* w = winning.back();
    const Card* p = cards.back();
    const CardType lead = trick.leadType;
    const bool beats = CompareCard(p, w) == 1;
    const bool onlyTractors = singles.empty() && pairs.empty() && !tractors.empty();

    // Cards of two groups never take a trick.
    if (!isSameSuit(cards)) return false;
    // All cards are of one group here, so the first one speaks for the whole play.
    const CardType group = getCardType(cards.front());

    if (getCardType(w) == CardTypeMain && lead != CardTypeMain) {
        // Already ruffed: only trumps can over-ruff.
        if (group != CardTypeMain) return false;
        if (trick.kind == PlayKindSingle) return beats;
        if (trick.kind == PlayKindPair && !pairs.empty()) return beats;
        if (trick.kind == PlayKindTractor && onlyTractors) return beats;
        // Dumps are settled here, and so are plays of the wrong shape. Two unpaired trumps against
        // a led pair fail the pair test above, then fail again in coversLead, which finds 0 pairs
        // where 1 is wanted.
        return overRuffs(cards);
    }
    // Trump leads are handled here too, because the ruff case above applies only to side-suit
    // leads.
    if (group == lead) {
        switch (trick.kind) {
            case PlayKindSingle:
                return beats;
            case PlayKindPair:
                return !pairs.empty() && beats;
            case PlayKindTractor:
                return onlyTractors && beats;
            default:
                return false;  // a dump is only beaten by ruffing
        }
    }
    if (group == CardTypeMain) {
        // The first ruff of a side-suit lead: it must match the lead's shape.
        switch (trick.kind) {
            case PlayKindSingle:
                // No ranks are compared: the winning card is not a trump at this point, so any
                // trump takes a single.
                return true;
            case PlayKindPair:
                return singles.empty() && pairs.size() == 1 && tractors.empty();
            case PlayKindTractor:
                return singles.empty() && pairs.empty() && tractors.size() == 1;
            case PlayKindDump: {
                // coversLead uses up the lists it is given, so it gets copies and the caller's
                // analysis stays whole.
                PairList ps = pairs;
                TractorList ts = tractors;
                const std::vector<Card*>& led = trick.plays[trick.leader];
                return coversLead(CardList(led.begin(), led.end()), ps, ts);
            }
            default:
                return false;
        }
    }
    return false;  // a discard of another side suit
}

// Checks that the pairs and tractors given can match every tractor and pair of the lead. Matched
// tractors are taken out of the lists, also when a later one fails and the result is false, so
// pass copies if the lists are still needed. Singles are not checked.
bool GameManager::coversLead(const CardList& lead, PairList& pairs, TractorList& tractors) const {
    CardList leadSingles;
    PairList leadPairs;
    TractorList leadTractors;
    analyzePlayCards(lead, leadSingles, leadPairs, leadTractors);

    for (const Tractor& wanted : leadTractors) {
        const long length = static_cast<long>(wanted.size());
        // Picks the tractor with the least length to spare, to keep longer ones for other tractors
        // of the lead. For a led tractor of 2 pairs, with tractors of 3 and 2 pairs to choose
        // from, the excesses are 1 and 0 and the shorter one is used.
        auto best = tractors.end();
        long bestExcess = LONG_MAX;
        for (auto it = tractors.begin(); it != tractors.end(); ++it) {
            const long excess = static_cast<long>(it->size()) - length;
            if (excess >= 0 && excess < bestExcess) {
                best = it;
                bestExcess = excess;
            }
        }
        if (best == tractors.end()) return false;
        if (bestExcess == 0) {
            tractors.erase(best);
        } else if (bestExcess == 1) {
            // One spare pair is no tractor by itself, so it moves to the loose pairs. It is copied
            // before the erase, which destroys the list node holding it.
            const Pair highest = best->back();
            tractors.erase(best);
            insertPair(pairs, highest);
        } else {
            // With two or more pairs to spare the rest is still a tractor. The lowest pairs are
            // spent and the higher ones stay: 5 pairs against a led 2 leave the top 3.
            for (long i = 0; i < length; ++i) best->pop_front();
        }
    }
    if (!leadPairs.empty()) {
        // Tractors left over may be broken up to serve as pairs. One loose pair and a remaining
        // tractor of 3 give 4 pairs, enough for a lead with up to 4.
        std::size_t available = pairs.size();
        for (const Tractor& t : tractors) available += t.size();
        if (available < leadPairs.size()) return false;
    }
    return true;
}

// Judges one ruff against another. The play must first cover the lead's shape; then only the
// strongest kind of shape in the lead decides: tractors if it has any, else pairs, else single
// cards.
bool GameManager::overRuffs(const CardList& cards) const {
    const std::vector<Card*>& led = trick.plays[trick.leader];
    const CardList lead(led.begin(), led.end());
    const std::vector<Card*>& winning = trick.plays[trick.winner];
    const CardList win(winning.begin(), winning.end());

    CardList singles;
    PairList pairs;
    TractorList tractors;
    analyzePlayCards(cards, singles, pairs, tractors);
    // Kept because coversLead may consume the very tractor that has to be compared below.
    const TractorList tractorsBefore = tractors;
    if (!coversLead(lead, pairs, tractors)) return false;

    CardList leadSingles;
    PairList leadPairs;
    TractorList leadTractors;
    analyzePlayCards(lead, leadSingles, leadPairs, leadTractors);
    CardList winSingles;
    PairList winPairs;
    TractorList winTractors;
    analyzePlayCards(win, winSingles, winPairs, winTractors);

    if (!leadTractors.empty()) {
        if (tractorsBefore.empty()) return false;
        if (winTractors.empty()) return true;
        return CompareCard(tractorsBefore.front().front().first, winTractors.front().front().first) == 1;
    }
    // The lead has no tractor here, so coversLead has removed nothing and both lists are still
    // complete. Tractors in either ruff count through their lowest pair.
    if (!leadPairs.empty()) {
        const Card* mine = bestPairCard(*this, tractors, pairs);
        const Card* theirs = bestPairCard(*this, winTractors, winPairs);
        if (mine == nullptr) return false;
        if (theirs == nullptr) return true;
        return CompareCard(mine, theirs) == 1;
    }
    // With only singles led, the first card of each play decides, so the result depends on the
    // order in which the cards were passed in.
    return CompareCard(cards.front(), win.front()) == 1;
}

// Moves the turn to the next seat, and closes the trick once the turn would come back to the
// leader. Returns true only when the whole deal is played out.
bool GameManager::setNextPlayerCardName() {
    const auto next = static_cast<PlayerName>((curPlayName + 1) % 4);
    if (next != trick.leader) {
        curPlayName = next;
        return false;
    }
    const PlayerName winner = trick.winner;
    const PlayerName declarer = getMainName();
    // Points are added only when the trick goes to the side against the declarer. This has to
    // happen before the plays are cleared, because the sum is taken from the cards on the table.
    if (winner != declarer && !isPartner(winner, declarer)) score.fetch_add(getPlayCardTotalScore());
    curPlayName = winner;
    // Two decks are 108 cards and eight lie in the bottom, which leaves 100 to play. The last
    // trick is deliberately left uncleared on this path, since getSizeForSession reads its kind
    // and lead.
    if (getPlayCardsSize() == 100) {
        bottomTimes = getSizeForSession();
        return true;
    }
    trick.kind = PlayKindNone;
    trick.leadType = CardTypeNone;
    trick.leader = PlayerNameNone;
    for (auto& play : trick.plays) play.clear();
    return false;
}

int GameManager::getPlayCardTotalScore() const {
    int total = 0;
    for (const auto& play : trick.plays) {
        for (const Card* card : play) total += getCardScore(card);
    }
    return total;
}

// The multiplier depends on the shape led, not on the winning play. A tractor of n pairs gives n +
// 4: 4 cards give 6, 6 cards give 7. A dump follows the same scale with all its pairs counted
// together, so a pair plus a tractor of 2 gives 3 + 4 = 7.
int GameManager::getSizeForSession() const {
    switch (trick.kind) {
        case PlayKindSingle:
            return 2;
        case PlayKindPair:
            return 4;
        case PlayKindTractor:
            return (trick.leadCount.load() - 4) / 2 + 6;
        case PlayKindDump: {
            if (trick.leader < PlayerNameHuman || trick.leader > PlayerNameLeft) return 2;
            const std::vector<Card*>& led = trick.plays[trick.leader];
            CardList singles;
            PairList pairs;
            TractorList tractors;
            analyzePlayCards(CardList(led.begin(), led.end()), singles, pairs, tractors);
            int n = static_cast<int>(pairs.size());
            for (const Tractor& t : tractors) n += static_cast<int>(t.size());
            if (n == 0) return 2;
            if (n == 1) return 4;
            return n + 4;
        }
        default:
            return 0;
    }
}

int GameManager::getIndexInPlayCardSession(PlayerName seat) const {
    if (trick.leader < PlayerNameHuman || trick.leader > PlayerNameLeft) return 1;
    // Gives 1 for the leader up to 4 for the last seat. Adding 4 keeps the remainder from going
    // negative: leader 3 and seat 1 give (1 - 3 + 4) % 4 + 1 = 3.
    return (seat - trick.leader + 4) % 4 + 1;
}

// Tells whether the opponents still to play are free of a known ruff: one marked void in the suit
// but not in trumps makes it false. It says nothing about card ranks, and for trumps it is always
// true.
bool GameManager::getIsMaxInAllNextPlayer(PlayerName seat, CardType type) const {
    if (seat < PlayerNameHuman || seat > PlayerNameLeft || type < 0 || type > CardTypeMain) return true;
    const PlayerName partner = getPartner(seat);
    // Stops at the leader, since the seats from there on have already played. The test against
    // seat ends the loop when no leader is set.
    for (int x = (seat + 1) % 4; x != seat && x != trick.leader; x = (x + 1) % 4) {
        if (x == partner) continue;
        if (voidFlags[x][type] && !voidFlags[x][CardTypeMain]) return false;
    }
    return true;
}

void GameManager::startHeldTally(HeldTally& held) const { held = emptyHeldTally(); }

void GameManager::addBottom(HeldTally& held) const {
    for (const Card* c : pressCards) held.add(c);
}

bool GameManager::getCardIsMaxNoMain(const Card* card, const CardList& singles, const PairList& pairs,
                                     bool asPair, PlayerName seat) const {
    HeldTally held;
    startHeldTally(held);
    if (seat == getMainName()) addBottom(held);
    held.add(singles, pairs);
    return cardIsMaxNoMain(card, held, asPair);
}

bool GameManager::cardIsMaxNoMain(const Card* card, const HeldTally& held, bool asPair) const {
    for (int point = CardPointAce; point > card->point; --point) {
        if (point == held.level) continue;
        const int count =
            playCardsOver.getSuitEntry(card->suit, point).count + held.points[card->suit][point - 2];
        if (!accounted(count, asPair)) return false;
    }
    return true;
}

bool GameManager::getCardIsMaxIsMain(const Card* card, const CardList& singles, const PairList& pairs,
                                     bool asPair, bool withBottom) const {
    if (card->isJoker() && card->point == CardPointBigJoker) return true;
    HeldTally held;
    startHeldTally(held);
    if (withBottom) addBottom(held);
    held.add(singles, pairs);
    return cardIsMaxIsMain(card, held, asPair);
}

bool GameManager::cardIsMaxIsMain(const Card* card, const HeldTally& held, bool asPair) const {
    if (card->isJoker() && card->point == CardPointBigJoker) return true;
    const int bigJokers = playCardsOver.bigJoker.count + held.bigJoker;
    if (card->isJoker()) return accounted(bigJokers, asPair);
    if (!isLevelCard(card)) return false;
    const int smallJokers = playCardsOver.smallJoker.count + held.smallJoker;
    if (!accounted(bigJokers, asPair) || !accounted(smallJokers, asPair)) return false;
    // Under a no-trump call no level card is of the called suit, so this count never moves.
    if (hasCallMain() && card->suit != getCallSuit())
        return accounted(playCardsOver.calledLevelCount + held.calledLevelCount, asPair);
    return true;
}

bool GameManager::getCardIsMaxHM(const Card* card, const CardList& singles1, const PairList& pairs1,
                                 const CardList& singles2, const PairList& pairs2, bool asPair,
                                 bool withBottom) const {
    HeldTally held;
    startHeldTally(held);
    if (withBottom) addBottom(held);
    held.add(singles1, pairs1);
    held.add(singles2, pairs2);
    return cardIsMaxHM(card, held, asPair);
}

bool GameManager::cardIsMaxHM(const Card* card, const HeldTally& held, bool asPair) const {
    if (!accounted(playCardsOver.bigJoker.count + held.bigJoker, asPair) ||
        !accounted(playCardsOver.smallJoker.count + held.smallJoker, asPair))
        return false;
    for (int suit = 0; suit < 4; ++suit) {
        if (!accounted(playCardsOver.levelCards[suit].count + held.levelCards[suit], asPair)) return false;
    }
    for (int point = CardPointAce; point > card->point; --point) {
        if (point == held.level) continue;
        const int count =
            playCardsOver.getSuitEntry(card->suit, point).count + held.points[card->suit][point - 2];
        if (!accounted(count, asPair)) return false;
    }
    return true;
}

bool GameManager::getIsMaxTractor(const Card* card, int length, const CardList& singles,
                                  const PairList& pairs, bool withBottom) const {
    HeldTally held;
    startHeldTally(held);
    if (withBottom) addBottom(held);
    held.add(singles, pairs);
    return isMaxTractor(card, length, held);
}

bool GameManager::isMaxTractor(const Card* card, int length, const HeldTally& held) const {
    const int level = held.level;
    if (length < 1) length = 1;
    for (int start = CardPointAce; start >= CardPoint2; --start) {
        // The level point's place reads as one point lower: it is skipped in a side suit.
        const int reached = start == level ? start - 1 : start;
        if (reached <= card->point) return true;
        bool allOut = true;  // a higher run of `length` points with no copy accounted for
        for (int k = 0; k < length; ++k) {
            const int point = start - k;
            if (point < CardPoint2 ||
                playCardsOver.getSuitEntry(card->suit, point).count + held.points[card->suit][point - 2] !=
                    0) {
                allOut = false;
                break;
            }
        }
        if (allOut) return false;
    }
    return true;
}

int GameManager::getMainSizeHasPlay(bool withBottom) const {
    int n = playCardsOver.bigJoker.count + playCardsOver.smallJoker.count;
    for (const PointCount& level : playCardsOver.levelCards) n += level.count;
    const CardType called = getCallSuit();
    if (isSuitCall(called)) {
        for (const PointCount& entry : playCardsOver.suitCards[called]) n += entry.count;
    }
    if (withBottom) n += getSizeIsCardType(pressCards, CardTypeMain);
    return n;
}

// All trumps come to 4 jokers and 8 level cards, 12 in total; a called suit adds 12 other points
// in two copies, 24 more, making 36. The result still includes trumps in the asking seat's own
// hand.
int GameManager::getNoPlayMainSize(bool withBottom) const {
    return (isSuitCall(getCallSuit()) ? 36 : 12) - getMainSizeHasPlay(withBottom);
}
