// SPDX-License-Identifier: MIT
// Card and suit notation.
#include "rules/CardText.h"

#include "rules/CardId.h"
#include "rules/GameManager.h"

namespace {

// Turns cards into text and text back into places in the card array. The parser searches the same
// rank table that the writer indexes, so the two directions stay in step. Text does not tell the
// two copies of a card apart, so parsing takes the copy as a separate argument.
const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};

const char* rankText(CardPoint point) {
    // Jokers (15 and 16) lie past the end of the table, so the range test must come before the
    // index.
    if (point < CardPoint2 || point > CardPointAce) return "?";
    return kRanks[point - CardPoint2];
}

template <class List>
std::string joined(const List& cards) {
    std::string out;
    for (const Card* card : cards) {
        // A null card still adds "?", so the text is empty only before the first card and no
        // leading space appears.
        if (!out.empty()) out += ' ';
        appendCardText(out, card);
    }
    return out;
}

template <class List>
void appendJsonList(std::string& out, const List& cards) {
    out += '[';
    bool first = true;
    for (const Card* card : cards) {
        if (!first) out += ',';
        first = false;
        out += '"';
        appendCardText(out, card);
        out += '"';
    }
    out += ']';
}

}  // namespace

void appendCardText(std::string& out, const Card* card) {
    if (card == nullptr) {
        out += "?";
        return;
    }
    if (card->isJoker()) {
        out += card->point == CardPointBigJoker ? "BJ" : "SJ";
        return;
    }
    out += rankText(card->point);
    out += suitText(card->suit);
}

std::string cardText(const Card* card) {
    std::string out;
    appendCardText(out, card);
    return out;
}

std::string cardsText(const std::vector<Card*>& cards) { return joined(cards); }

std::string cardsText(const CardList& cards) { return joined(cards); }

void appendCardsJson(std::string& out, const std::vector<Card*>& cards) { appendJsonList(out, cards); }

void appendCardsJson(std::string& out, const CardList& cards) { appendJsonList(out, cards); }

const char* suitText(CardType suit) {
    switch (suit) {
        case CardTypeSpade:
            return "S";
        case CardTypeHeart:
            return "H";
        case CardTypeClub:
            return "C";
        case CardTypeDiamond:
            return "D";
        case CardTypeJoker:
            return "NT";
        default:
            return "";
    }
}

int cardIndexOf(const Card* card) {
    const CardId id = cardIdOf(card);
    return id == kNoCardId ? -1 : static_cast<int>(id);
}

int cardIndexOfText(const std::string& text, int copy) {
    if (copy < 0 || copy > 1) return -1;
    // The array: big jokers at 0 and 1, small jokers at 2 and 3, then each deck's 52 suit cards.
    if (text == "BJ") return copy;
    if (text == "SJ") return 2 + copy;
    if (text.size() < 2) return -1;
    const std::string rank = text.substr(0, text.size() - 1);
    int suit = -1;
    for (int s = CardTypeDiamond; s <= CardTypeSpade; ++s) {
        // The loop stops at spades, so the "N" of "NT" is never taken for a suit. Letters must be
        // upper case.
        if (text.back() == suitText(static_cast<CardType>(s))[0]) suit = s;
    }
    if (suit < 0) return -1;
    int point = -1;
    for (int p = CardPoint2; p <= CardPointAce; ++p) {
        if (rank == kRanks[p - CardPoint2]) point = p;
    }
    if (point < 0) return -1;
    // "10H" has suit 2 and point 10: 4 + 26 + 8 = 38 for copy 0, and 90 for copy 1.
    return 4 + suit * 13 + (point - CardPoint2) + copy * 52;
}
