// Seat 0's picture of the deal and the computer seat's decisions taken on it.
#include "SeatZero.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "ai/AiDeal.h"
#include "rules/Random.h"

// ---- the store of a deal's start ----

DealStartStore::DealStartStore(int playerPoint, int aiPoint, int declarer)
    : playerPoint_(playerPoint), aiPoint_(aiPoint), declarer_(declarer) {}

int DealStartStore::getIntegerForKey(const std::string& key, int def) const {
    if (key == "PlayerPointKey") return playerPoint_;
    if (key == "AIPOINTKEY") return aiPoint_;
    if (key == "MAINPLAYERKEY") return declarer_;
    return def;
}

void DealStartStore::setIntegerForKey(const std::string& key, int value) {
    if (key == "PlayerPointKey") playerPoint_ = value;
    if (key == "AIPOINTKEY") aiPoint_ = value;
    if (key == "MAINPLAYERKEY") declarer_ = value;
}

CardVec handCards(const Player& seat) {
    CardVec out;
    out.reserve(33);
    for (CardType block : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain}) {
        for (Card* card : seat.getCardListByCardType(block)) out.push_back(card);
        for (const Pair& pair : seat.getPairListByCardType(block)) {
            out.push_back(pair.first);
            out.push_back(pair.second);
        }
    }
    return out;
}

// ---- the seats' rules object for a moment ----

RulesScope::RulesScope(GameManager* rules) : previous_(Player::getGameManager()) {
    Player::setGameManager(rules);
}

RulesScope::~RulesScope() { Player::setGameManager(previous_); }

// ---- the calling judgement ----

namespace {

// The strongest candidate met so far; a candidate takes over only with a strictly higher score. The
// computer seats walk their candidates in the same order, so the same hand picks the same card.
struct CallCandidate {
    Card* card = nullptr;
    float score = 0.0f;
};

void pickBestSingle(const std::map<Card*, float>& singles, CallCandidate& best) {
    for (const auto& [c, score] : singles) {
        if (score > best.score) best = CallCandidate{c, score};
    }
}

void pickBestPair(const std::map<Pair*, float>& pairs, CallCandidate& best) {
    auto lowerCopy = [](const Pair* p) { return std::min(p->first, p->second, std::less<Card*>()); };
    std::vector<std::pair<Pair*, float>> ordered(pairs.begin(), pairs.end());
    std::stable_sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) {
        return std::less<Card*>()(lowerCopy(a.first), lowerCopy(b.first));
    });
    for (const auto& [pair, score] : ordered) {
        if (score > best.score) best = CallCandidate{pair->first, score};
    }
}

float callStrength(float candidateScore, int mainPoints, int handSize) {
    return (candidateScore + static_cast<float>(mainPoints)) * 25.0f / static_cast<float>(handSize);
}

CardType judgeFirstCall(AiPlayer& seat, int handSize) {
    const int mainPoints = seat.getMainCardsScore();
    std::map<Card*, float> singles;
    std::map<Pair*, float> pairs;
    seat.getScoreSingleMap(singles);
    seat.getScorePairMap(pairs);
    CallCandidate best;
    pickBestSingle(singles, best);
    pickBestPair(pairs, best);
    if (best.card == nullptr || handSize <= 0) return CardTypeNone;
    if (!(callStrength(best.score, mainPoints, handSize) > 9.0f)) return CardTypeNone;
    const int trumpCards = seat.getSizeByCardType(best.card->suit) + seat.getSizeByCardType(CardTypeJoker);
    if (trumpCards < 10) return CardTypeNone;
    return best.card->suit;
}

CardType judgeOverCall(AiPlayer& seat, const CallMainKind& standing, int handSize) {
    const PlayerName me = seat.getPlayerName();
    if (GameManager::isPartner(standing.caller, me)) return CardTypeNone;

    if (standing.caller == me) {
        if (standing.count != 1) return CardTypeNone;
        for (const Pair& p : seat.getPairListByCardType(CardTypeMain)) {
            if (!p.first->isJoker() && p.first->suit == standing.callSuit) return standing.callSuit;
        }
        return CardTypeNone;
    }

    const int mainPoints = seat.getMainCardsScore();
    Random::seedFromClock();
    const int r = Random::rand() % 4;

    if (standing.count == 1) {
        std::map<Pair*, float> pairs;
        seat.getScorePairMap(pairs);
        CallCandidate best;
        pickBestPair(pairs, best);
        if (best.card != nullptr &&
            (r == 0 || (handSize > 0 && callStrength(best.score, mainPoints, handSize) > 9.0f))) {
            return best.card->suit;
        }
    }
    if (standing.callSuit == CardTypeJoker) return CardTypeNone;
    for (const Pair& p : seat.getPairListByCardType(CardTypeMain)) {
        if (p.first->isJoker() && r == 0 && seat.isCallMainNoMain()) return CardTypeJoker;
    }
    return CardTypeNone;
}

}  // namespace

CardType judgeCall(AiPlayer& seat, const GameManager& rules) {
    const int handSize = seat.getCardSize();
    if (handSize < 13) return CardTypeNone;
    CallMainKind standing;
    if (rules.getCallMainKind(&standing)) return judgeOverCall(seat, standing, handSize);
    return judgeFirstCall(seat, handSize);
}

// ---- seat 0 ----

SeatZero::SeatZero() : store_(CardPoint2, CardPoint2, PlayerNameNone), rules_(&store_) {
    seat_.setPlayerName(PlayerNameHuman);
}

void SeatZero::begin(int playerPoint, int aiPoint, PlayerName declarer) {
    store_.setIntegerForKey(rules_.playerPointKey, playerPoint);
    store_.setIntegerForKey(rules_.aiPointKey, aiPoint);
    store_.setIntegerForKey(rules_.mainPlayerKey, declarer);
    rules_.init();
}

void SeatZero::addCard(Card* card) { seat_.insertCard(card); }

void SeatZero::setCall(const CallMainKind& call) { rules_.setCallMainKind(call); }

void SeatZero::setDeclarer(PlayerName seat) { rules_.setMainName(seat); }

void SeatZero::setBottom(const CardVec& buried) {
    rules_.setPressCard(CardList(buried.begin(), buried.end()));
}

bool SeatZero::applyPlay(PlayerName seat, CardList& cards, bool& closed, PlayerName& winner) {
    if (seat == PlayerNameHuman && !seat_.deletePlayCards(cards)) return false;
    bool won = false;
    rules_.insertPlayCardSession(seat, cards, won);
    const PlayCardSession& trick = rules_.getPlayCardSession();
    closed = (seat + 1) % 4 == trick.leader;
    winner = trick.winner;
    rules_.setNextPlayerCardName();
    return true;
}

CardType SeatZero::chooseCall() { return judgeCall(seat_, rules_); }

CardVec SeatZero::chooseBury() {
    {
        RulesScope scope(&rules_);
        seat_.pressCard();
    }
    const CardList& pressed = rules_.getPressCard();
    return CardVec(pressed.begin(), pressed.end());
}

CardVec SeatZero::choosePlay(const GameManager& game) {
    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
        for (int t = CardTypeDiamond; t <= CardTypeMain; ++t) {
            const auto seat = static_cast<PlayerName>(s);
            const auto type = static_cast<CardType>(t);
            rules_.setVoidFlag(seat, type, game.getVoidFlag(seat, type));
        }
    }
    CardList chosen;
    {
        RulesScope scope(&rules_);
        seat_.playCard(chosen);
    }
    const CardList ordered = AiDeal::displayOrder(rules_, chosen);
    return CardVec(ordered.begin(), ordered.end());
}

std::string SeatZero::compareTrick(const GameManager& game) const {
    const PlayCardSession& mine = rules_.getPlayCardSession();
    const PlayCardSession& theirs = game.getPlayCardSession();
    if (mine.kind != theirs.kind) return "the lead's shape differs";
    if (mine.leader != theirs.leader) return "the leader differs";
    if (mine.winner != theirs.winner) return "the trick's winner differs";
    for (std::size_t s = 0; s < mine.plays.size(); ++s) {
        if (mine.plays[s] != theirs.plays[s]) return "seat " + std::to_string(s) + "'s play differs";
    }
    if (rules_.getPlayCardsSize() != game.getPlayCardsSize()) return "the number of cards played differs";
    if (rules_.getScore() != game.getScore()) return "the defenders' points differ";
    return std::string();
}
