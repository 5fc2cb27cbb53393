// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <list>

#include "rules/Card.h"
#include "rules/PlayCardSession.h"

class GameManager;
struct SuitCardsMsgForPlay;
struct SuitCardsMsgForPlayC;
class MaxCardTest;
struct SuitShapes;

// One seat's hand, kept pre-analysed per block as cards held once and pairs.
//
// There are five blocks: spades, hearts, clubs, diamonds (the cards of that suit that are neither jokers
// nor of the level point) and the trump block (jokers and level cards of every suit). Each block holds a
// pair list and a single list, both highest first. A card goes to its block when it is dealt and never
// moves: cards arrive before trump is called, so the called suit's ordinary cards stay in their suit
// block, and every count of trumps adds that block to the trump block.
class Player {
  public:
    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() = default;

    void setPlayerName(PlayerName name) { name_ = name; }
    PlayerName getPlayerName() const { return name_; }

    // Adds a card; the second copy of a held card turns the single into a pair.
    void insertCard(Card* card);
    // Removes each listed card (by pointer); a card taken out of a pair leaves the other as a single.
    // When any listed card is not held (or is listed twice) nothing is removed and the answer is false.
    [[nodiscard]] bool deletePlayCards(const CardList& cards);
    // Whether this exact card object is in the hand.
    bool holdsCard(const Card* card) const;

    int getCardSize() const;
    // 0..3: that suit block. 5: the trump block plus, with a suit called, that suit's block. Anything
    // else: the trump block.
    int getSizeByCardType(CardType type) const;
    int getPairSizeByCardType(CardType type) const;
    // 0..3 that suit block's list; anything else the trump block's (the called suit's block not included).
    CardList& getCardListByCardType(CardType type);
    const CardList& getCardListByCardType(CardType type) const;
    PairList& getPairListByCardType(CardType type);
    const PairList& getPairListByCardType(CardType type) const;
    // The hand's five blocks in their order (spades, hearts, clubs, diamonds, trumps), as a reader that
    // walks the whole hand takes them.
    const PairList& blockPairs(int block) const { return blocks_[block].pairList; }
    const CardList& blockSingles(int block) const { return blocks_[block].singleList; }

    // The rules object the seats on this thread read the level, the call and the trick through. Each
    // thread has its own: whoever runs a deal (the game thread, a tool playing deals side by side) or a
    // judgement on a picture of its own (the table's hint, a check) sets it on its thread first, so two
    // deals on two threads never see each other's rules.
    static void setGameManager(GameManager* manager) { _pGameManager = manager; }
    static GameManager* getGameManager() { return _pGameManager; }

    // ---- Suit analysis for play and the hand checks (SuitAnalysis.cpp, HandChecks.cpp) ------------
    // These read the hand blocks, the call in force, the declarer, the trick and the played cards; they
    // change none of them.

    // Fills the record for the suit in its `type` (0..3 a side suit, 5 trump), every list lowest first.
    void analyseSuitForPlay(SuitCardsMsgForPlay* msg) const;
    // The record's cardSize for that `type`, without building the record.
    int suitSizeForPlay(CardType type) const;
    // The same split into the highest still out and the rest.
    void analyseSuitForPlayC(SuitCardsMsgForPlayC* msg) const;
    // The same with the highest-still-out test of this seat given, to be shared by several records.
    void analyseSuitForPlayC(SuitCardsMsgForPlayC* msg, MaxCardTest& isMax) const;
    // The same split held in place (SuitAnalysis.h), for a reader that only looks at it.
    void splitSuitForPlay(CardType type, MaxCardTest& isMax, SuitShapes& shapes) const;
    void getMaxSignalCards(const CardList& singles, SuitCardsMsgForPlayC* msg) const;
    void getMaxPairs(const PairList& pairs, SuitCardsMsgForPlayC* msg) const;
    void getMaxTractors(const TractorList& tractors, SuitCardsMsgForPlayC* msg) const;
    // Whether the card (asPair 0), or a pair of it (asPair 1), is the highest still out in its group.
    bool getIsMaxCard(const Card* card, int asPair) const;
    // Whether a partner's standing play of the given shape is safe from the seats still to play.
    bool getIsMax(PlayKind kind, const CardList& cards) const;
    // The pair test of getIsMax; when an opponent could ruff it draws from the clock-seeded generator.
    bool getIsMaxInAllSuit(const Card* card, int asPair) const;
    // The dump test of getIsMax.
    bool getIsMaxCardDump(const CardList& cards) const;
    bool isDeclarer() const;

    // True when this seat holds no card (pair) strictly higher in the group of the given one.
    bool checkSingleMax(const Card* card) const;
    bool checkPairMax(const Pair& pair) const;
    // True when this seat holds no tractor at least as long whose lowest pair is higher.
    bool checkTractorMax(const Tractor& tractor) const;
    // ---- end of suit analysis and hand checks ---------------------------------------------------

  protected:
    struct HandBlock {
        PairList pairList;
        CardList singleList;
    };
    enum { kTrumpBlock = 4 };

    // Spades 0, hearts 1, clubs 2, diamonds 3, anything else the trump block 4.
    static int getBlockIndex(CardType type);
    // The block a card belongs to: the trump block for jokers and level cards.
    int getBlockIndexOfCard(const Card* card) const;
    int getBlockSize(int block) const;
    // The suit's cards for play in record order, its pairs' tractors marked (SuitAnalysis.cpp); false
    // for a type that is no suit.
    bool gatherSuitForPlay(CardType type, SuitShapes& shapes) const;

    PlayerName name_ = PlayerNameNone;
    HandBlock blocks_[5];

    static thread_local GameManager* _pGameManager;
};

// While it lives, the seats on this thread read the given rules object (Player::setGameManager); it puts
// back the one they read before.
class RulesScope {
  public:
    explicit RulesScope(GameManager* rules) : previous_(Player::getGameManager()) {
        Player::setGameManager(rules);
    }
    ~RulesScope() { Player::setGameManager(previous_); }
    RulesScope(const RulesScope&) = delete;
    RulesScope& operator=(const RulesScope&) = delete;

  private:
    GameManager* previous_;
};
