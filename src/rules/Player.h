#pragma once

#include <atomic>
#include <list>

#include "rules/Card.h"

class GameManager;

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

    // Set once when the game thread starts; every seat reads the level and the call through it.
    static void setGameManager(GameManager* manager) { _pGameManager.store(manager); }
    static GameManager* getGameManager() { return _pGameManager.load(); }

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

    PlayerName name_ = PlayerNameNone;
    HandBlock blocks_[5];

    static std::atomic<GameManager*> _pGameManager;
};
