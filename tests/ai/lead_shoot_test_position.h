#pragma once

// A small table position for the lead and ruff tests: one deal's rules object with its trump context,
// one computer seat with a hand, and the cards already seen (played in tricks, or buried).

#include <algorithm>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "common/CardFixture.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/SuitAnalysis.h"

// Card names sorted, so that two plays compare whatever order their cards were appended in.
template <class List>
std::string sortedNames(const List& cards) {
    std::vector<std::string> names;
    for (const Card* c : cards) names.push_back(cardName(c));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ' ';
        out += n;
    }
    return out;
}

inline std::string sortedText(const std::string& text) { return sortedNames(parseCards(text)); }

class SeatPosition {
  public:
    // Both sides at `level`, `call` in force (none for no call), the declarer leads the first trick.
    SeatPosition(CardPoint level, CardType call, PlayerName declarer, PlayerName seat) : gm(&store) {
        setupDeal(gm, store, level, declarer, call);
        ai.setPlayerName(seat);
    }
    ~SeatPosition() { Player::setGameManager(nullptr); }

    void hold(const std::string& text) {
        for (Card* c : dealer.take(text)) ai.insertCard(c);
    }
    void bury(const std::string& text) { gm.setPressCard(dealer.take(text)); }

    // One play of the current trick by the seat whose turn it is; the turn moves on.
    void play(const std::string& text) {
        CardList cards = dealer.take(text);
        bool won = false;
        gm.insertPlayCardSession(gm.getCurPlayName(), cards, won);
        gm.setNextPlayerCardName();
    }
    // A whole trick, starting with the seat whose turn it is.
    void playTrick(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        play(a);
        play(b);
        play(c);
        play(d);
    }

    // The lead of the current trick, as the trick keeps it.
    CardList leaderPlay() const {
        const PlayCardSession& trick = gm.getPlayCardSession();
        const std::vector<Card*>& cards = trick.plays[trick.leader];
        return CardList(cards.begin(), cards.end());
    }

    SuitCardsMsgForPlay trumpRecord() const {
        SuitCardsMsgForPlay record;
        record.type = CardTypeMain;
        ai.analyseSuitForPlay(&record);
        return record;
    }

    MemoryKeyValueStore store;
    GameManager gm;
    AiPlayer ai;
    CardDealer dealer;
};
