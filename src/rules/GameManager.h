// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <span>
#include <string>

#include "rules/CallMainKind.h"
#include "rules/Card.h"
#include "rules/CardId.h"
#include "rules/KeyValueStore.h"
#include "rules/PlayCardSession.h"

// Phase of the deal.
enum GameStatus : std::int32_t {
    GameStatusNotStarted = 0,
    GameStatusDealing = 1,
    GameStatusCallWindow = 2,  // the computer seats' calling window
    GameStatusPress = 3,       // burying
    GameStatusHumanPress = 4,  // the human buries
    GameStatusHumanPlay = 5,   // the human's turn
    GameStatusLastCall = 6,    // the human's last chance to call (the table counts down)
    GameStatusPlaying = 7,
    GameStatusLookBack = 8,  // pause showing the previous trick
    GameStatusOver = 9,
};

// The rules object of one deal: the card array and trump order, combination analysis, the trick and its
// winner, and the deal state with the stored levels.
//
// Its operations are spread over several files, one topic each:
//   Card.cpp          the card array, groups and the trump order, sorted insertion, drawing from the deck
//   Analysis.cpp      combination analysis (singles, pairs, tractors) and a failed dump's smallest part
//   Trick.cpp         recording a play and judging the trick's winner, closing a trick, its points, the
//                     bottom multiplier, the void marks and the highest-still-out tests
//   GameManager.cpp   construction, the deal state, the call in force, the bottom and the stored levels
// The rules every seat's play is held to (the follow rule and the dump check) are in PlayRules.h.
//
// Everything runs on the game thread. The table thread reads a few values directly: the status, the level,
// the declarer, the call in force and the lead's card count. Those are atomics; the call in force is kept
// in one atomic word so that it is always read whole. GameManager takes no locks.
class Deal;

class GameManager {
  public:
    // The process-wide card array: big jokers at 0 and 1, small jokers at 2 and 3, then suit 0 points
    // 2..14, suit 1, suit 2, suit 3 (indices 4..55), then the same 52 cards again (56..107).
    static Card* _cardList;
    // Builds the array on the first call (later calls return the same array); never freed.
    static Card* initcardlist();

    // Stored levels are read from and written to this store. A GameManager takes the process-wide default
    // store when it is built (or given null); with no default installed that is an in-memory store. The
    // store must outlive the GameManager.
    static void setDefaultKeyValueStore(KeyValueStore* store);
    static KeyValueStore* getDefaultKeyValueStore();

    GameManager();
    explicit GameManager(KeyValueStore* store);
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;
    ~GameManager();

    void setKeyValueStore(KeyValueStore* store);
    KeyValueStore* getKeyValueStore() const;

    // ---- Cards, suits and trump order -------------------------------------------------------------

    // 5 when the card is a joker, a level card, or of the called suit while a call is in force;
    // otherwise its own suit.
    CardType getCardType(const Card* card) const {
        if (card->isJoker() || isLevelCard(card)) return CardTypeMain;
        const CardType called = getCallSuit();
        if (called != CardTypeNone && card->suit == called) return CardTypeMain;
        return card->suit;
    }
    bool isLevelCard(const Card* card) const { return card->point == getMainPoint(); }
    // True when every card has the same group (true for an empty list).
    bool isSameSuit(const CardList& cards) const;
    int getSizeIsCardType(const CardList& cards, CardType type) const;
    // True when the first and last card of the list have the same point and suit.
    bool isPair(const CardList& cards) const;
    // 0 equal, 1 a is higher, 2 b is higher, by the trump order; meaningful for two cards of one group.
    int CompareCard(const Card* a, const Card* b) const;
    // True when a sorts at or above b in the display order: trumps first, then spades, hearts, clubs,
    // diamonds; within a group by the trump order.
    bool CompareCardWithOtherSuit(const Card* a, const Card* b) const;
    // Sorted insertion into an ascending list; among equal cards the new one goes last.
    void insertSingle(CardList& list, Card* card) const;
    // The same for pairs, keyed on each pair's first card; inserts a copy.
    void insertPair(PairList& list, const Pair& pair) const;
    // Removes and returns a uniformly chosen card of the deck; null when the deck is empty.
    Card* getRandCard();
    // 1 -> 3, 2 -> 0, 3 -> 1, anything else -> 2.
    static PlayerName getPartner(PlayerName seat);
    // True exactly for {0, 2} and {1, 3}.
    static bool isPartner(PlayerName a, PlayerName b);

    // ---- Combination analysis ---------------------------------------------------------------------
    // Plays and holdings are handed in highest first (display order); every output list comes out
    // lowest first. Outputs are appended to.

    void analyzePlayCards(const CardList& cards, CardList& singles, PairList& pairs,
                          TractorList& tractors) const;
    // Appends the tractors found among an ascending list of pairs; the pairs themselves stay.
    void getTractor(TractorList& tractors, const PairList& pairs) const;
    // Whether q continues a tractor after p, by the rule chosen from the list's first pair.
    bool isTractorSuccessor(const Pair& first, const Pair& p, const Pair& q) const;
    // Replaces `cards` with the smallest part of its analysis: what a failed dump is cut down to.
    void getMinCards(CardList& cards, const CardList& singles, const PairList& pairs,
                     const TractorList& tractors) const;
    // positions[0], [1], [2] are set to the place (from 0) of the last 5, 10 and king of the list;
    // positions not met keep the caller's value.
    static void getScoreCardForNotMain(const CardList& cards, int positions[3]);
    static void getScorePairForNotMain(const PairList& pairs, int positions[3]);
    // Appends the place of every 5, 10 and king to positions[0], [1], [2], in list order.
    static void getScoreCardForMain(const CardList& cards, std::list<int> positions[3]);
    static void getScorePairForMain(const PairList& pairs, std::list<int> positions[3]);

    // ---- Trick and winner -------------------------------------------------------------------------

    // Records the seat's play (handed over highest first) and judges it; `won` is set to true only when
    // the play now takes the trick.
    void insertPlayCardSession(PlayerName seat, CardList& cards, bool& won);
    // Counts one card into a record of played cards.
    void insertPlayCard(const Card* card, PlayCardsOver& record) const;
    // Takes the play's state from the deal value that is played beside this rules object: the trick, the
    // played-card record, the defenders' points, the seat to play and the bottom multiplier. The void
    // marks the deal has and this object lacks are added; none is taken away.
    void takePlayState(const Deal& deal);
    // The same after one accepted play of `seat`'s `cards` on a value that held this object's play state
    // just before it: only what the play changed is copied, and the cards played are counted in.
    void takePlayStep(const Deal& deal, PlayerName seat, std::span<const CardId> cards);
    // Moves the turn, or closes a complete trick (points to the defenders, winner leads next). True when
    // the last trick of the deal has closed; that trick then stays in place.
    bool setNextPlayerCardName();
    PlayCardSession& getPlayCardSession() { return trick; }
    const PlayCardSession& getPlayCardSession() const { return trick; }
    const PlayCardsOver& getPlayCardsOver() const { return playCardsOver; }
    int getPlayCardsSize() const { return playCardsOver.total; }
    int getPlayCardTotalScore() const;
    // The bottom multiplier from the last trick's lead.
    int getSizeForSession() const;
    // 1 for the leader, 2 for the seat after it, and so on (1 while nothing is led).
    int getIndexInPlayCardSession(PlayerName seat) const;
    // False when an opponent still to play in this trick (every opponent while nothing is led) has shown
    // out of `type` but not of trumps, and so could ruff.
    bool getIsMaxInAllNextPlayer(PlayerName seat, CardType type) const;
    void setVoidFlag(PlayerName seat, CardType type, bool isVoid = true);
    bool getVoidFlag(PlayerName seat, CardType type) const;
    const std::array<std::array<bool, 6>, 4>& getVoidFlags() const { return voidFlags; }

    // Highest-still-out tests: the seat's own holding (and the bottom, where stated) is counted together
    // with the cards played. A higher point is accounted for when both copies are known (single test), or
    // at least one (pair test, asPair true).
    bool getCardIsMaxNoMain(const Card* card, const CardList& singles, const PairList& pairs, bool asPair,
                            PlayerName seat) const;
    bool getCardIsMaxIsMain(const Card* card, const CardList& singles, const PairList& pairs, bool asPair,
                            bool withBottom) const;
    bool getCardIsMaxHM(const Card* card, const CardList& singles1, const PairList& pairs1,
                        const CardList& singles2, const PairList& pairs2, bool asPair, bool withBottom) const;
    // A side-suit tractor given by the first card of its highest pair and its run length.
    bool getIsMaxTractor(const Card* card, int length, const CardList& singles, const PairList& pairs,
                         bool withBottom) const;

    // What a seat's own cards (and the bottom, for the declarer) add to the played record, for the tests
    // above. Only what they read is kept: the jokers, the level cards, and the points of each suit; a card
    // goes where insertPlayCard would count it. A reader that asks about many cards of one unchanged
    // holding counts it once and hands the tally to the tests below, which answer as the ones above.
    struct HeldTally {
        int bigJoker = 0;
        int smallJoker = 0;
        int levelCards[4] = {};
        int calledLevelCount = 0;
        int points[4][13] = {};  // per suit, index point - 2
        int level = 0;
        CardType called = CardTypeNone;

        void add(const Card* card) {
            if (card->isJoker()) {
                ++(card->point == CardPointBigJoker ? bigJoker : smallJoker);
            } else if (card->point == level) {
                ++levelCards[card->suit];
                if (called != CardTypeNone && card->suit == called) ++calledLevelCount;
            } else {
                ++points[card->suit][card->point - 2];
            }
        }
        void add(const CardList& singles, const PairList& pairs) {
            for (const Card* card : singles) add(card);
            for (const Pair& pair : pairs) {
                add(pair.first);
                add(pair.second);
            }
        }
    };
    // Makes `held` an empty tally under the level and call in force.
    void startHeldTally(HeldTally& held) const;
    // An empty tally under the level and call in force, made where the answer goes.
    HeldTally emptyHeldTally() const {
        HeldTally held;
        held.level = getMainPoint();
        held.called = getCallSuit();
        return held;
    }
    // Adds the bottom to the tally.
    void addBottom(HeldTally& held) const;
    bool cardIsMaxNoMain(const Card* card, const HeldTally& held, bool asPair) const;
    bool cardIsMaxIsMain(const Card* card, const HeldTally& held, bool asPair) const;
    bool cardIsMaxHM(const Card* card, const HeldTally& held, bool asPair) const;
    bool isMaxTractor(const Card* card, int length, const HeldTally& held) const;
    // Trumps already played (and, with withBottom, those in the bottom).
    int getMainSizeHasPlay(bool withBottom) const;
    // Trumps not yet seen: 36 with a suit called, otherwise 12, minus getMainSizeHasPlay.
    int getNoPlayMainSize(bool withBottom) const;

    // ---- Deal state and stored levels -------------------------------------------------------------

    // Fills the deck and reads the stored levels and declarer.
    void init();
    void setGameStatus(GameStatus status) { gameStatus.store(status); }
    GameStatus getGameStatus() const { return gameStatus.load(); }
    CardPoint getMainPoint() const { return mainPoint.load(); }
    PlayerName getMainName() const { return mainName.load(); }
    // The declarer, who is also the seat to play next.
    void setMainName(PlayerName seat);
    PlayerName getCurPlayName() const { return curPlayName; }
    // Makes the given call the call in force (suit, point, caller, count).
    void setCallMainKind(const CallMainKind& kind);
    // The caller has shown the pair: count 2.
    void setCallMainKindDouble();
    // With a call in force: fills suit, point, caller and count and answers true. Otherwise leaves the
    // record untouched and answers false.
    bool getCallMainKind(CallMainKind* out) const;
    bool hasCallMain() const { return (callMainKind.load() & kCallInForce) != 0; }
    // The called suit (0..3, 4 no-trump), or 6 while no call is in force.
    CardType getCallSuit() const {
        const std::uint32_t word = callMainKind.load();
        if ((word & kCallInForce) == 0) return CardTypeNone;
        return static_cast<CardType>(word & 0xffu);
    }
    // The bit of the packed call word that says a call is in force.
    static constexpr std::uint32_t kCallInForce = 1u << 31;
    void setPressCard(const CardList& cards);
    CardList& getPressCard() { return pressCards; }
    const CardList& getPressCard() const { return pressCards; }
    int getScoreInBottom() const;
    // Stores the next deal's levels and declarer.
    void setNextGameInfo(CardPoint playerLevel, CardPoint aiLevel, PlayerName declarer);

    int getScore() const { return score.load(); }
    // Adds points the defenders win outside a trick (the bottom's, at the end of the deal).
    void addScore(int points) { score.fetch_add(points); }
    // The defenders' points as the shared value the table reads when it shows them.
    const std::atomic<std::int32_t>* getScoreShared() const { return &score; }
    int getPlayerPoint() const { return playerPoint; }
    int getAiPoint() const { return aiPoint; }
    int getBottomTimes() const { return bottomTimes; }
    int getLeadCount() const { return trick.leadCount.load(); }
    CardList& getDeck() { return deck; }
    // True when init found stored values out of range and started a fresh match instead.
    bool getStoredLevelsRejected() const { return storedLevelsRejected; }

    const std::string playerPointKey = "PlayerPointKey";
    const std::string aiPointKey = "AIPOINTKEY";
    const std::string mainPlayerKey = "MAINPLAYERKEY";

  private:
    bool playBeatsWinner(PlayerName seat, const CardList& cards, const CardList& singles,
                         const PairList& pairs, const TractorList& tractors) const;
    // Whether a ruff (its pairs and tractors, used up as they match) covers the shape of the lead.
    bool coversLead(const CardList& lead, PairList& pairs, TractorList& tractors) const;
    bool overRuffs(const CardList& cards) const;

    KeyValueStore* store_ = nullptr;

    CardList deck;
    // The call in force, packed into one word: suit, point, caller, count and the in-force bit.
    std::atomic<std::uint32_t> callMainKind;
    std::atomic<GameStatus> gameStatus{GameStatusNotStarted};
    std::atomic<CardPoint> mainPoint{CardPoint2};
    std::atomic<PlayerName> mainName{PlayerNameNone};
    CardList pressCards;
    PlayerName curPlayName = PlayerNameNone;
    PlayCardsOver playCardsOver;
    PlayCardSession trick;
    std::atomic<std::int32_t> score{0};
    int playerPoint = 2;
    int aiPoint = 2;
    std::array<std::array<bool, 6>, 4> voidFlags{};
    int bottomTimes = 0;
    bool storedLevelsRejected = false;
};
