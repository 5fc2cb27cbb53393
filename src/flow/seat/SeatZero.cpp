// SPDX-License-Identifier: MIT
// Seat 0's picture of the deal and the computer seat's decisions taken on it.
#include "flow/seat/SeatZero.h"

#include <algorithm>
#include <iterator>

#include "ai/AiDeal.h"
#include "flow/seat/ExpertTurns.h"

CardVec handCards(const Player& seat) {
    CardVec out;
    out.reserve(33);
    handCards(seat, out);
    return out;
}

void handCards(const Player& seat, CardVec& out) {
    out.clear();
    for (CardType block : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain}) {
        for (Card* card : seat.getCardListByCardType(block)) out.push_back(card);
        for (const Pair& pair : seat.getPairListByCardType(block)) {
            out.push_back(pair.first);
            out.push_back(pair.second);
        }
    }
}

// ---- the calling judgement ----

CardType judgeCall(AiPlayer& seat, const GameManager& rules) {
    // Filled only when a call is in force. Without one the seat is handed a null pointer, so it
    // never judges against the preset values of a fresh record.
    CallMainKind standing;
    const bool hasStanding = rules.getCallMainKind(&standing);
    AiPlayer::CallMainChoice choice;
    if (!seat.judgeCallMain(hasStanding ? &standing : nullptr, choice)) return CardTypeNone;
    return choice.suit;
}

// ---- seat 0 ----

SeatZero::SeatZero() : store_(CardPoint2, CardPoint2, PlayerNameNone), rules_(&store_) {
    seat_.setPlayerName(PlayerNameHuman);
}

void SeatZero::begin(int playerPoint, int aiPoint, PlayerName declarer) {
    store_.set(playerPoint, aiPoint, declarer);
    rules_.init();
}

void SeatZero::addCard(Card* card) {
    seat_.insertCard(card);
    // The fold depends on order: cards coded 20 then 30 give 20 * 131 + 30 = 2650, the reverse
    // gives 3950. Overflow simply wraps, the type being unsigned.
    cardsSeed_ = cardsSeed_ * 131 + static_cast<std::uint64_t>(card->suit * 15 + card->point);
}

void SeatZero::setCall(const CallMainKind& call) {
    rules_.setCallMainKind(call);
    // Only the expert reads the calls it has seen; a change of level gives it a fresh start.
    if (level_ == ComputerLevel::Expert) expert_.noteCall(call);
}

// Both callers hold a RulesScope on rules_ around this, so the seat's own routine judges by the
// picture. The expert's seed mixes the cards given with the number already played, so the same
// deal replayed to the same point yields the same seed.
void SeatZero::choose(CardList& chosen) {
    if (level_ == ComputerLevel::Expert) {
        chosen = expert_.choosePlay(
            seat_, rules_,
            ExpertPlayer::decisionSeed(cardsSeed_, rules_.getPlayCardsSize(), PlayerNameHuman));
    } else {
        seat_.playCard(chosen);
    }
}

void SeatZero::setDeclarer(PlayerName seat) { rules_.setMainName(seat); }

void SeatZero::setBottom(const CardVec& buried) {
    rules_.setPressCard(CardList(buried.begin(), buried.end()));
}

bool SeatZero::applyPlay(PlayerName seat, CardList& cards, bool& closed, PlayerName& winner) {
    if (cards.empty() || cards.size() > kMaxSeatCards) return false;
    IdPlay ids;
    for (const Card* card : cards) {
        const CardId id = cardIdOf(card);
        if (id == kNoCardId) return false;
        ids.push_back(id);
    }
    return applyIds(seat, ids.view(), &cards, closed, winner);
}

bool SeatZero::applyPlay(PlayerName seat, std::span<const CardId> ids, bool& closed, PlayerName& winner) {
    return applyIds(seat, ids, nullptr, closed, winner);
}

bool SeatZero::applyIds(PlayerName seat, std::span<const CardId> ids, const CardList* cards, bool& closed,
                        PlayerName& winner) {
    if (seat < PlayerNameHuman || seat > PlayerNameLeft || ids.empty() || ids.size() > kMaxSeatCards)
        return false;
    for (CardId id : ids) {
        if (id >= kCardCount) return false;
    }
    // The picture knows seat 0's hand only: another seat's play is put into its empty hand in the value
    // to be taken out again by the turn step.
    if (viewLive_ && viewMatches()) {
        view_.voidFlags = rules_.getVoidFlags();
    } else {
        takeDealView(rules_, {&seat_, nullptr, nullptr, nullptr}, view_);
    }
    viewLive_ = false;
    DealHand& hand = view_.hands[static_cast<std::size_t>(seat)];
    if (seat != PlayerNameHuman) {
        for (CardId id : ids) hand.insert(view_.rules, id);
    }
    // The table shows the plays in turn: the seat shown is the seat to play.
    view_.toPlay = seat;
    {
        // A follower showing a card of another group has none of the led group left: the seats mark
        // themselves so when they cannot follow, and the game marks the human so.
        const DealTrick& open = view_.trick;
        if (open.kind != PlayKindNone && seat != open.leader) {
            for (CardId id : ids) {
                if (view_.rules.groupOf(id) != open.leadType) {
                    view_.setVoid(seat, open.leadType);
                    break;
                }
            }
        }
    }
    PlayStep step = recordPlay(view_, seat, ids);
    if (!step.ok) return false;
    if (seat == PlayerNameHuman) {
        if (cards != nullptr) {
            if (!seat_.deletePlayCards(*cards)) return false;
        } else {
            CardList list;
            for (CardId id : ids) list.push_back(cardOfId(id));
            if (!seat_.deletePlayCards(list)) return false;
        }
    }
    winner = view_.trick.winner;
    moveTurn(view_, step);
    closed = step.closedTrick;
    rules_.takePlayStep(view_, seat, ids);
    viewLive_ = true;
    return true;
}

bool SeatZero::viewMatches() const {
    // What the last play left: seat 0's hand as the seat holds it, the others empty.
    const PlayCardSession& t = rules_.getPlayCardSession();
    if (rules_.getPlayCardsSize() != view_.played.total || rules_.getCurPlayName() != view_.toPlay ||
        t.kind != view_.trick.kind || t.leader != view_.trick.leader || t.winner != view_.trick.winner ||
        rules_.getMainName() != view_.declarer || rules_.getScore() != view_.score ||
        rules_.getMainPoint() != view_.rules.level || rules_.getCallSuit() != view_.rules.called ||
        seat_.getCardSize() != view_.hands[0].size()) {
        return false;
    }
    // The other hands are empty: a play applied takes out of its seat's hand the very cards it put in,
    // and one that failed left the value to be taken again.
    return true;
}

CardType SeatZero::chooseCall() {
    if (level_ != ComputerLevel::Expert) return judgeCall(seat_, rules_);
    RulesScope scope(&rules_);
    CallMainKind call;
    const int turn = seat_.getCardSize() * 4 + (rules_.hasCallMain() ? 1 : 0);
    const std::uint64_t seed = ExpertPlayer::callSeed(cardsSeed_, turn, PlayerNameHuman);
    return expertCallTurn(expert_, seat_, rules_, seed, call) ? call.callSuit : CardTypeNone;
}

CardList SeatZero::expertBury() {
    RulesScope scope(&rules_);
    return expert_.chooseBury(seat_, rules_, ExpertPlayer::burySeed(cardsSeed_, PlayerNameHuman));
}

CardVec SeatZero::chooseBury() {
    CardVec out;
    chooseBury(out);
    return out;
}

void SeatZero::chooseBury(CardVec& out) {
    if (level_ == ComputerLevel::Expert) {
        const CardList cards = expertBury();
        RulesScope scope(&rules_);
        if (seat_.deletePlayCards(cards)) setBottom(CardVec(cards.begin(), cards.end()));
    } else {
        RulesScope scope(&rules_);
        seat_.pressCard();
    }
    const CardList& pressed = rules_.getPressCard();
    out.assign(pressed.begin(), pressed.end());
}

bool SeatZero::buried(const CardVec& cards) {
    // The bottom is replaced only after the hand has given up the cards, so the two cannot
    // disagree after a refusal.
    if (!seat_.deletePlayCards(CardList(cards.begin(), cards.end()))) return false;
    setBottom(cards);
    return true;
}

CardVec SeatZero::judgeBury() {
    if (level_ == ComputerLevel::Expert) {
        const CardList cards = expertBury();
        return CardVec(cards.begin(), cards.end());
    }
    // A seat of its own with the same cards buries; the picture's bottom is put back as it was.
    AiPlayer scratch;
    scratch.setPlayerName(PlayerNameHuman);
    for (Card* card : handCards(seat_)) scratch.insertCard(card);
    CardList& bottom = rules_.getPressCard();
    const CardList before = bottom;
    {
        RulesScope scope(&rules_);
        scratch.pressCard();
    }
    auto first = bottom.begin();
    std::advance(first, static_cast<long>(std::min(before.size(), bottom.size())));
    CardVec chosen(first, bottom.end());
    bottom = before;
    return chosen;
}

CardVec SeatZero::choosePlay() {
    CardList chosen;
    {
        RulesScope scope(&rules_);
        choose(chosen);
    }
    const CardList ordered = AiDeal::displayOrder(rules_, chosen);
    return CardVec(ordered.begin(), ordered.end());
}

CardVec SeatZero::choosePlay(const GameManager& game) {
    CardVec chosen;
    choosePlay(game, chosen);
    return chosen;
}

void SeatZero::choosePlay(const GameManager& game, CardVec& into) {
    // The marks as the game holds them, each one that differs set.
    const auto& theirs = game.getVoidFlags();
    const auto& mine = rules_.getVoidFlags();
    for (int s = PlayerNameHuman; s <= PlayerNameLeft; ++s) {
        for (int t = CardTypeDiamond; t <= CardTypeMain; ++t) {
            const bool isVoid = theirs[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)];
            if (mine[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)] == isVoid) continue;
            rules_.setVoidFlag(static_cast<PlayerName>(s), static_cast<CardType>(t), isVoid);
        }
    }
    CardList chosen;
    {
        RulesScope scope(&rules_);
        choose(chosen);
    }
    const CardList ordered = AiDeal::displayOrder(rules_, chosen);
    into.assign(ordered.begin(), ordered.end());
}

std::string SeatZero::compareTrick(const GameManager& game) const {
    // Checks stop at the first difference, so the text names one cause even when several things
    // differ. Both sides must have seen the same plays when this is called.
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
