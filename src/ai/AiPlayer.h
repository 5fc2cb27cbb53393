// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <list>
#include <map>
#include <span>
#include <vector>

#include "rules/CallMainKind.h"
#include "rules/Player.h"

// A computer seat (seats 1, 2 and 3): a hand, plus the seat's own decisions on calling, burying and
// playing. Each topic's declarations live in one block below, headed by a comment naming it.
//
// Its operations are spread over several files, one topic each:
//   AiCallMain.cpp    calling trump          AiPressCard.cpp   burying the bottom
//   AiDispatch.cpp    the play dispatch, and answering a trick an opponent has ruffed
//   AiLead.cpp        the lead               AiShootPick.cpp   the trumps to ruff a single, pair or dump with
//   AiFollow.cpp      the following rule and its wrappers
//   AiFollowLow.cpp   following low           AiDiscard.cpp     discarding without points
//   AiEat.cpp         overtaking and ruffing  AiFeed.cpp        feeding points to the partner
//   AiDeal.cpp        whole deals of four computer seats, and the cheapest legal answer (AiDeal.h)
//
// What the game thread needs of a seat: isCallMain (make or raise a call, record it in GameManager and
// say what it did), pressCard (bury eight cards from a hand of 33 and store them with
// GameManager::setPressCard), playCard (fill an empty list with the cards to play, without removing them
// from the hand).
class AiPlayer : public Player {
  public:
    AiPlayer();

    // ---- feeding points ----
    // The partner holds the trick safely. With more cards of the led suit than were led: follow the
    // lead's shape, giving tens, then kings, then fives wherever there is a choice (a level card is never
    // given for its points in trumps).
    void playScoreCardsInSuit(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out) const;
    // Void in the led suit, or out of it part way: append exactly `count` cards of the other suits (none
    // of the led group), side-suit points first, sure winners kept back, trumps last and the big jokers at
    // the very end.
    void playScoreCardsInOtherSuit(CardType leadSuit, CardList& out, int count) const;
    // ---- end of feeding points ----
    // ---- following dispatch, following low and discarding ----
    // Answering a lead: each wrapper settles what the following rule forces and leaves the free choice to
    // its tactics. `out` is empty on entry and ends with exactly `leadCount` cards of this seat's hand.
    // Feeds points to a partner who holds the trick safely.
    void playScoreCards(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out);
    // Neither wants nor needs the trick: follows low and keeps points back.
    void playNoScoreCards(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out);
    // Appends every card of the record (singles, then pairs, then tractors) and empties its lists;
    // cardSize is left as it was.
    void playCardsAll(SuitCardsMsgForPlay* record, CardList& out) const;
    // More cards of the led suit held than were led: follows the lead's shape with the cheapest of them.
    void playNoScoreCardsInSuit(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out) const;
    // Appends exactly `count` cards of the other suits (none of the led group), keeping points and sure
    // winners back, shortest side suit first, trumps last and the big jokers at the very end.
    void playNoScoreCardsInOtherSuit(CardType leadSuit, CardList& out, int count) const;

    // What a following wrapper plugs into the common pattern.
    struct FollowTactics {
        // More cards of the led suit held than were led: choose `leadCount` of them.
        std::function<void(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out)> inSuit;
        // The seat has played all its cards of the led suit and owes `count` more from other suits.
        std::function<void(CardType leadSuit, CardList& out, int count)> discard;
        // Nothing of the led suit held (the void mark is already set); left empty, the discard routine
        // gives the whole answer.
        std::function<void(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out)> onVoid;
    };
    // The following rule: all of the led suit when holding no more than was led (the rest from the
    // discard routine), the in-suit tactic when holding more, the void branch when holding none. Sets the
    // void mark for the led suit only on a shortfall or a void.
    void followLead(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out,
                    const FollowTactics& tactics);
    // ---- end of following dispatch, following low and discarding ----
    // ---- leading and ruffing cards ----
    // Opening a trick: append the whole lead to `out` (all of one group; the hand is not changed).
    void playCardFirst(CardList& out);
    // Ruffing a side-suit lead the seat cannot follow, from its trump record (type 5, filled by
    // analyseSuitForPlay; the pickers may take cards out of it and reshape its tractors).
    // The trump to ruff a single with, or null for no ruff.
    Card* getShootCardForSingle(SuitCardsMsgForPlay& trumps, CardType leadSuit);
    // True with the trump pair to ruff a pair with written to *pair.
    bool getShootCardsForPair(SuitCardsMsgForPlay& trumps, Pair* pair);
    // True with the trumps to ruff the dump `leadCards` with appended to `cards`; `cards` means nothing
    // when it answers false.
    bool getShootCardsForDump(SuitCardsMsgForPlay& trumps, CardList& leadCards, std::vector<Card*>& cards);
    // ---- end of leading and ruffing cards ----
    // ---- calling and burying ----
    // Trump calling while the cards come in. True when this seat has just made, reinforced or overcalled
    // the call in force (recorded in GameManager); `what` then says which.
    bool isCallMain(CallMainKindE& what);
    bool isCallMainNoCalled(int handSize, CallMainKindE& what);
    bool isCallMainHasCalled(CallMainKind* standing, int handSize, CallMainKindE& what);
    // The call this seat would make now, judged without recording it: what kind, and the suit, point
    // and number of cards shown (for a reinforcement, the standing call's suit and point with 2).
    // `standing` is the call in force, or null when there is none. It draws from the random generator
    // exactly as isCallMain does.
    struct CallMainChoice {
        CallMainKindE what = CallMainKindEFirst;
        CardType suit = CardTypeNone;
        CardPoint point = CardPoint2;
        int count = 0;
    };
    bool judgeCallMain(const CallMainKind* standing, CallMainChoice& choice);
    // The call candidates: every level card held singly, every level pair, scored by its suit.
    void getScoreSingleMap(std::map<Card*, float>& scores);
    void getScorePairMap(std::map<Pair*, float>& scores);
    // Trump points of the jokers and level cards held.
    int getMainCardsScore() const;
    // How good the suit would be as trump.
    float calScoreByCardTypeForMain(CardType suit) const;
    // How well the suit plays as a side suit: ranks held plus a length term.
    float getSocreSecondCard(CardType suit) const;
    // Whether the side suits are strong enough to call no-trump with a pair of jokers.
    bool isCallMainNoMain() const;

    // Burying, as declarer: choose eight cards, take them out of the hand and store them as the bottom.
    // One side suit seen for burying: its points and size, and what of it may go to the bottom.
    struct CardMsg {
        int score = 0;     // 5s count 5, 10s and kings 10, pairs twice
        int cardSize = 0;  // cards held in the suit
        PairList unmaxPairList;
        CardList unmaxSingleList;
        CardType type = CardTypeNone;
    };
    void pressCard();
    void getCardMsgByCardType(CardMsg* msg);
    // The singles and pairs of the suit below its top, lowest first; tractors never.
    void getUnmaxCard(CardType suit, CardList& singles, PairList& pairs);
    void pressScoreCard(CardList& press, CardList& singles, PairList& pairs);
    void pressCardWhenOne(int suit, CardType trump, CardMsg* msgs, CardList& press);
    void pressCardWhenTwo(std::span<const int> suits, CardType trump, CardMsg* msgs, CardList& press);
    void pressCardWhenCannotOver(CardType trump, CardMsg* msgs, CardList& press);
    void pressCardNoScore(CardType trump, CardMsg* msgs, CardList& press);
    void pressCardWhenNoMain(std::span<const int> suits, CardList& press, CardMsg* msgs, bool avoidScore);
    void pressCardInMain(CardList& press);
    // The last resort of a hand of tops, high pairs and tractors: completes the eight with trump pairs
    // (lowest first), then the side suits' lowest cards.
    void pressCardFillUp(CardList& press);
    // ---- end of calling and burying ----
    // ---- overtaking and ruffing ----
    // Answering a lead to take the trick, after the following rule. Second or third to play: overtakes
    // only with a card sure to stay on top (or its lowest beating card that is not a 10 or a king), or
    // ruffs when void.
    void tryEatCardByTypeMax(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out);
    // Last to play: overtakes as cheaply as it can, or ruffs when void (a trick without points only with
    // a trump score card).
    void tryEatCard(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out);
    // More cards of the led suit held than were led; these always complete the answer, following low
    // when nothing overtakes.
    void tryEatPlayCardsInSuitByMax(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out) const;
    void tryEatPlayCardsInSuitNormal(CardType leadSuit, PlayKind leadKind, int leadCount,
                                     CardList& out) const;
    // A trump lead worth at most 9 points: overtakes only above the trump king (single), with the lowest
    // beating pair, or with a tractor not topped by jokers. False, `out` untouched, when nothing does.
    bool tryEatCardsInSuitForMain(PlayKind leadKind, int leadCount, CardList& out) const;
    // Void in a side-suit lead: ruffs with the trumps the ruff pickers choose, the declarer holding back
    // when the bottom is worth defending. False, `out` untouched, when it does not ruff.
    bool tryShootPlayCards(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out);
    // Last to play, void, no points in the trick: ruffs a single only with a trump score card.
    bool tryShoot(CardType leadSuit, PlayKind leadKind, int leadCount, CardList& out);
    // The trump 10, else king, else 5 held as a single and not a level card; null when there is none.
    Card* getScoreCardInMain() const;
    // ---- end of overtaking and ruffing ----
    // ---- answering a ruffed trick and the play dispatch ----
    // The seat's turn: fills the empty `out` with the cards to play (the hand is not changed). Leads on
    // an empty trick; otherwise, by who holds the trick, this seat's place in it, the lead, a ruff and
    // the points, feeds the partner, plays low, tries to take the trick or over-ruffs. A seat void in a
    // side suit an opponent has ruffed is marked void before it over-ruffs.
    void playCard(CardList& out);
    // Whether the seat holds winners in at least two side suits, so that taking the lead is worth it.
    bool isCardsToPlay() const;
    // An opponent has ruffed a side-suit lead and this seat is void in it: over-ruffs with the cheapest
    // trump (or trump pair) that beats the ruff, trump points first for the rest, or else plays low
    // through playNoScoreCards. `winningCards` is the ruff as the trick holds it.
    void tryShootPlayCardsWithHaveShoot(CardType leadSuit, PlayKind leadKind, CardList& winningCards,
                                        CardList& out);
    // ---- end of answering a ruffed trick and the play dispatch ----

  private:
    // The two halves of judgeCallMain: a first call, and an answer to the call in force.
    bool judgeFirstCall(int handSize, CallMainChoice& choice);
    bool judgeOverCall(const CallMainKind& standing, int handSize, CallMainChoice& choice);
    // The tactics of a following wrapper made of two of the seat's routines: one for the free choice in
    // the led suit, one for the cards owed from other suits (no void branch). The routines are template
    // arguments, so that each tactic holds the seat alone and fits in its std::function without a heap
    // allocation.
    template <void (AiPlayer::*InSuit)(CardType, PlayKind, int, CardList&) const,
              void (AiPlayer::*Discard)(CardType, CardList&, int) const>
    FollowTactics followTactics() const {
        FollowTactics tactics;
        tactics.inSuit = [this](CardType suit, PlayKind kind, int count, CardList& cards) {
            (this->*InSuit)(suit, kind, count, cards);
        };
        tactics.discard = [this](CardType suit, CardList& cards, int count) {
            (this->*Discard)(suit, cards, count);
        };
        return tactics;
    }
};
