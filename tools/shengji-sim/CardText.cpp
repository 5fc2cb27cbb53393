// Card and suit notation for the simulator's log and its reports.
#include "CardText.h"

#include "rules/GameManager.h"

namespace {

const char* rankText(CardPoint point) {
    static const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    if (point < CardPoint2 || point > CardPointAce) return "?";
    return kRanks[point - CardPoint2];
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

std::string cardsText(const std::vector<Card*>& cards) {
    std::string out;
    for (const Card* card : cards) {
        if (!out.empty()) out += ' ';
        appendCardText(out, card);
    }
    return out;
}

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
    // The card array never moves once built; asked for once, not on every card.
    static const Card* const base = GameManager::initcardlist();
    if (card == nullptr || card < base || card >= base + kCardCount) return -1;
    return static_cast<int>(card - base);
}
