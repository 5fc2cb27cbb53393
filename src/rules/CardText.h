// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "rules/Card.h"

// The one way the game writes cards as text (the simulator's log and reports, the tests' fixtures and
// their printers): a card is its rank ("2".."10", "J", "Q", "K", "A") followed by its suit letter ("S"
// spades, "H" hearts, "C" clubs, "D" diamonds); the jokers are "SJ" (small) and "BJ" (big). A called suit
// is its letter, or "NT" for no-trump.

// Appends the card's text ("?" for a null card).
void appendCardText(std::string& out, const Card* card);
std::string cardText(const Card* card);
// The cards' texts separated by single spaces.
std::string cardsText(const std::vector<Card*>& cards);
std::string cardsText(const CardList& cards);
// Appends the cards as a JSON list of their texts, in order: ["10H","BJ"], or [] for none (the
// simulator's and the arena's logs).
void appendCardsJson(std::string& out, const std::vector<Card*>& cards);
void appendCardsJson(std::string& out, const CardList& cards);
// "S", "H", "C", "D" for a suit, "NT" for the jokers' suit (a no-trump call); empty for anything else.
const char* suitText(CardType suit);
// Place of the card in the process-wide card array (0..107), -1 for a card that is not in it.
int cardIndexOf(const Card* card);
// The place in the card array of copy 0 or 1 of the card a text names ("10H", "BJ"); -1 for a text that
// names no card or a copy other than 0 and 1.
int cardIndexOfText(const std::string& text, int copy);
