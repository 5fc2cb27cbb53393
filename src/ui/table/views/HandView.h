// SPDX-License-Identifier: MIT
// The person's hand on the table: the sorted row of card images, what the game's messages do to it, and
// raising and lowering cards by touch, by key or by the aids.
#pragma once

#include <functional>
#include <list>

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "flow/CmdMsg.h"

class CardSprite;

class HandView {
  public:
    // The row is drawn on `table`; `level` reads the deal's level (written before the first card).
    HandView(engine::Node* table, std::function<CardPoint()> level);
    HandView(const HandView&) = delete;
    HandView& operator=(const HandView&) = delete;
    // The images themselves belong to the node tree.
    ~HandView();

    const std::list<CardSprite*>& sprites() const { return sprites_; }

    // ---- what the game's messages do to the hand
    // A card dealt to the person (message 0).
    void deal(CardId card);
    // Trump has settled (message 4): the trump suit moves forward and its cards are marked.
    void settleTrump(const CallMainKind& call);
    // The bottom reaches a declaring person (message 5), sorted in and sliding into the row.
    void addBottom(const CardIds& cards, const CallMainKind& settled);
    // The person's accepted play leaves the hand (message 7).
    void removePlayed(const CardIds& cards);
    // Pre-selection (message 17): raises the listed cards the hand holds.
    void autoBring(const CardIds& cards);

    // ---- order and layout
    // Sorted insertion: trumps of the deal first (jokers, level cards by suit), then the suits from
    // spades down, each from the ace down. A copy of a card already held goes after it.
    void insert(std::list<CardSprite*>& cards, CardSprite* card) const;
    // Moves the trump suit forward once trump has settled in a suit.
    static void reSort(std::list<CardSprite*>& cards, const CallMainKind* call);
    // The row's layout; with `endSlides` a card still sliding into the row is stopped in its place.
    void layOut(bool endSlides = true);

    // ---- the selection
    CardList raised() const;
    int countRaised() const;
    // Takes every raised card out of the hand and off the table and lays the rest out again (burying);
    // the cards taken, in hand order.
    CardList removeRaised();
    // Raises exactly these cards and lowers every other, each moved as a tap moves it.
    void raiseExactly(const CardList& cards);
    // Lowers every raised card (the reset button).
    void lowerAll();
    // A touch crossing the card under `point`: mark it, or unmark on turning back.
    void touchAt(const engine::Vec2& point);
    // Flips every marked card (on release); true when any flipped.
    bool flipMarked();
    // The touch in progress is over.
    void endTouch();
    // A cancelled touch: nothing flips, the marks are dropped.
    void cancelTouch();

  private:
    CardSprite* find(CardId card) const;
    // Forgets the touch in progress if it was on `card`, which is leaving the hand.
    void forgetTouched(const CardSprite* card);
    void remove(CardSprite* sprite);

    engine::Node* table_;
    std::function<CardPoint()> level_;
    std::list<CardSprite*> sprites_;
    // The deal order kept aside when trump settles: the bottom is sorted into it.
    std::list<CardSprite*> dealOrder_;
    CardSprite* lastTouched_ = nullptr;
    int dragDirection_ = 2;
};
