// SPDX-License-Identifier: MIT
// The table's side of a simulated deal: the messages from the game, the answers for seat 0, the record
// and the checks.
#include "TableSide.h"

#include <algorithm>
#include <bitset>

#include "rules/CardText.h"
#include "rules/DealSpares.h"

namespace {

// The cards as a set.
template <class Cards>
std::bitset<kCardCount> cardSet(const Cards& cards) {
    std::bitset<kCardCount> set;
    for (const Card* card : cards) {
        const int i = cardIndexOf(card);
        if (i >= 0) set.set(static_cast<std::size_t>(i));
    }
    return set;
}

// The same cards, each once, in any order.
template <class Cards>
bool sameCards(const Cards& a, const CardVec& b) {
    if (a.size() != b.size()) return false;
    const std::bitset<kCardCount> set = cardSet(a);
    return set.count() == a.size() && set == cardSet(b);
}

CardVec copyList(const CardList& cards) { return CardVec(cards.begin(), cards.end()); }

// The same into `out`, its room kept.
void copyList(const CardList& cards, CardVec& out) { out.assign(cards.begin(), cards.end()); }

}  // namespace

TableSide::TableSide(CardPlay& game, DealRecord& record, RecordSpares* spares)
    : game_(game), record_(record), spares_(spares) {
    record_.tricks.reserve(25);
    // The lists of the table's own picture come with their room from a table of an earlier deal.
    for (CardVec& cards : handsDealt_) cards = dealspares::takeCards();
    deckLeft_ = dealspares::takeCards();
    sent_ = dealspares::takeCards();
    scratch_ = dealspares::takeCards();
    buried_ = dealspares::takeCards();
}

TableSide::~TableSide() {
    for (CardVec& cards : handsDealt_) dealspares::give(cards);
    dealspares::give(deckLeft_);
    dealspares::give(sent_);
    dealspares::give(scratch_);
    dealspares::give(buried_);
}

bool TableSide::handleOne() {
    if (!game_.getThreadCmdManager().popCmdFromBack(&inbox_)) return false;
    onMessage(inbox_);
    return true;
}

void TableSide::handleAll() {
    while (handleOne()) {
    }
}

void TableSide::send(CmdMsg msg) { game_.getThreadCmdManager().pushCmdToBack(std::move(msg)); }

void TableSide::sendCards(CmdType type, const CardVec& cards) { send(CmdMsg::cards(type, cards)); }

void TableSide::fault(const std::string& what) {
    faults_.push_back(record_.tricks.empty() ? what
                                             : "trick " + std::to_string(trickIndex() + 1) + ": " + what);
    abandon(what);
}

void TableSide::abandon(const std::string& /*why*/) {
    if (exitSent_ || over_) return;
    exitSent_ = true;
    send(CmdMsg::none(CmdType::ExitRequest));
}

int TableSide::trickIndex() const { return static_cast<int>(record_.tricks.size()) - 1; }

std::vector<std::string> TableSide::failures() const {
    std::vector<std::string> out = faults_;
    if (checks_) out.insert(out.end(), checks_->failures().begin(), checks_->failures().end());
    return out;
}

void TableSide::checkOrder(const CmdMsg& msg) {
    int cards = 0;
    std::int32_t value = 0;
    if (const auto* ids = msg.get<CardIds>()) {
        cards = static_cast<int>(ids->size());
    } else if (msg.type == CmdType::TrickWinner) {
        value = msg.getNumber();
    } else if (const auto* error = msg.get<PlayErrorMsg>()) {
        value = error->code;
    }
    const std::string fault = order_.onMessage(msg.type, cards, value);
    if (!fault.empty()) faults_.push_back(fault);
}

void TableSide::onMessage(const CmdMsg& msg) {
    // The table's side reads the rules through its own picture of the deal, on whichever thread it runs:
    // the game thread's rules object is the game thread's alone.
    RulesScope scope(&seat_.picture());
    checkOrder(msg);
    // The table's model of the deal takes every message in first, as on the table.
    model_.apply(msg);
    switch (msg.type) {
        case CmdType::GameInfo:
            if (const auto* info = msg.get<GameManagerMsg>()) onGameInfo(*info);
            break;
        case CmdType::DealCard:
            if (const auto* dealt = msg.get<DealtCard>()) onDealCard(cardOfId(dealt->card));
            break;
        case CmdType::CallMainShow:
            if (const auto* options = msg.get<GamePlayerCallMainStruct>()) onCallOptions(*options);
            break;
        case CmdType::CallMain:
            if (const auto* call = msg.get<CallMainKind>()) onCall(*call);
            break;
        case CmdType::CallMainCountdown:
            onCountdown();
            break;
        case CmdType::CallMainOver:
            if (const auto* call = msg.get<CallMainKind>()) onCallingOver(*call);
            break;
        case CmdType::PressCards:
            if (const auto* ids = msg.get<CardIds>()) {
                copyList(ids->cards(), scratch_);
                onBottom(scratch_);
            }
            break;
        case CmdType::PressOver:
            onBuried();
            break;
        case CmdType::PlayerTurn:
            onTurn();
            break;
        case CmdType::PlayerPlayCards:
        case CmdType::Seat1PlayCards:
        case CmdType::Seat2PlayCards:
        case CmdType::Seat3PlayCards: {
            const auto* ids = msg.get<CardIds>();
            if (ids == nullptr) break;
            const PlayerName seat =
                msg.type == CmdType::PlayerPlayCards
                    ? PlayerNameHuman
                    : static_cast<PlayerName>(static_cast<int>(msg.type) -
                                              static_cast<int>(CmdType::Seat1PlayCards) + PlayerNameRight);
            onPlay(seat, *ids);
            break;
        }
        case CmdType::GameOver:
            if (const auto* over = msg.get<GameOverMsg>()) onGameOver(*over);
            break;
        case CmdType::ExitGame:
            over_ = true;
            break;
        case CmdType::PlayError:
            if (const auto* error = msg.get<PlayErrorMsg>()) onPlayError(*error);
            break;
        case CmdType::TrickWinner:
            if (const auto* winner = msg.get<std::int32_t>()) onTrickWinner(*winner);
            break;
        default:
            // The voice, the points, the forced cards and the previous trick change nothing the simulator
            // keeps.
            break;
    }
}

void TableSide::onGameInfo(const GameManagerMsg& info) {
    record_.team02 = info.playerPoint;
    record_.team13 = info.aiPoint;
    record_.declarerBefore = info.mainName;
    record_.level = game_.getGameManager().getMainPoint();
    const auto declarer = static_cast<PlayerName>(info.mainName);
    seat_.begin(info.playerPoint, info.aiPoint, declarer);
    checks_.emplace(record_.level, declarer);
}

void TableSide::onDealCard(Card* card) { seat_.addCard(card); }

void TableSide::onCallOptions(const GamePlayerCallMainStruct& options) {
    // Seat 0 weighs a call as often as a computer seat does: after every third card. An accepted call is
    // followed by new options within the same deal step; they are not weighed again.
    const int dealt = model_.cardsDealt();
    if (dealt == 0 || dealt % 3 != 0 || dealt == callJudgedAt_) return;
    callJudgedAt_ = dealt;
    const CardType suit = seat_.chooseCall();
    if (suit == CardTypeNone) return;
    if (!options[getCallMainTypeByCardType(suit)]) return;  // the human may not make that call now
    ++callRequests_;
    send(CmdMsg::number(CmdType::PlayerCallMain, suit));
}

void TableSide::onCall(const CallMainKind& call) {
    CallRecord c;
    c.seat = call.caller;
    c.suit = call.callSuit;
    c.point = call.callPoint;
    c.count = call.count;
    c.kind = call.kindE;
    record_.calls.push_back(c);
    seat_.setCall(call);
}

void TableSide::onCountdown() {
    // Dealing is over and the game waits for the end of the countdown: the hands and the deck hold still.
    GameManager& rules = game_.getGameManager();
    for (int s = 0; s < 4; ++s) handCards(game_.getPlayer(static_cast<PlayerName>(s)), handsDealt_[s]);
    copyList(rules.getDeck(), deckLeft_);
    handCards(seat_.seat(), scratch_);
    if (!sameCards(scratch_, handsDealt_[0])) {
        fault("seat 0's hand is not the cards the table was dealt");
        return;
    }
    if (checks_) checks_->handsDealt(handsDealt_, deckLeft_);
    send(CmdMsg::none(CmdType::CallMainTimeOver));
}

void TableSide::onCallingOver(const CallMainKind& call) {
    const bool called = call.callSuit != CardTypeNone;
    record_.trump = called ? call.callSuit : CardTypeNone;
    const PlayerName declarer = game_.getGameManager().getMainName();
    record_.declarer = declarer;
    seat_.setDeclarer(declarer);
    if (checks_) checks_->callingOver(called ? &call : nullptr, declarer);
}

void TableSide::onBottom(const CardVec& bottom) {
    // Seat 0 declares: the bottom comes into its hand and it buries eight, as a computer declarer does.
    for (Card* card : bottom) seat_.addCard(card);
    seat_.chooseBury(buried_);
    if (buried_.size() != kBottomCards) {
        fault("seat 0 could not choose 8 cards to bury");
        return;
    }
    model_.noteBuried(CardIds(buried_));
    sendCards(CmdType::PlayerPressCards, buried_);
}

void TableSide::onBuried() {
    // The bottom is written once, before the table is told.
    const CardList& buried = game_.getGameManager().getPressCard();
    record_.buried.assign(buried.begin(), buried.end());
    if (record_.declarer != PlayerNameHuman) seat_.setBottom(record_.buried);
    if (checks_) checks_->bottomBuried(deckLeft_, record_.buried);
}

void TableSide::onTurn() {
    // The game waits for seat 0's play: the table's picture must be the game's trick.
    const GameManager& rules = game_.getGameManager();
    const std::string differs = seat_.compareTrick(rules);
    if (!differs.empty()) {
        fault("the table's picture of the trick is not the game's: " + differs);
        return;
    }
    if (chooser_) {
        sent_ = chooser_(seat_, game_);
    } else {
        seat_.choosePlay(rules, sent_);
    }
    cutDown_ = false;
    sendCards(CmdType::PlayerPlay, sent_);
    order_.playSent();
}

void TableSide::onPlay(PlayerName seat, const CardIds& shown) {
    // The cards of the array the message names; an identity outside it is left out.
    IdPlay ids;
    std::size_t cards = 0;
    for (CardId id : shown) {
        if (id >= kCardCount) continue;
        if (++cards <= IdPlay::capacity()) ids.push_back(id);
    }
    if (cards > IdPlay::capacity()) {
        CardList list = shown.cards();
        onPlayList(seat, list);
        return;
    }
    onPlay(seat, ids.view());
}

PlayRecord& TableSide::recordPlay(PlayerName seat) {
    if (!trickOpen_) {
        TrickRecord trick;
        trick.leader = seat;
        if (spares_ != nullptr) {
            trick.plays = spares_->takePlays();
        } else {
            trick.plays.reserve(4);
        }
        record_.tricks.push_back(std::move(trick));
        trickOpen_ = true;
    }
    TrickRecord& trick = record_.tricks.back();
    PlayRecord play;
    play.seat = seat;
    if (spares_ != nullptr) play.cards = spares_->takeCards();
    trick.plays.push_back(std::move(play));
    return trick.plays.back();
}

void TableSide::onPlay(PlayerName seat, std::span<const CardId> ids) {
    if (seat == PlayerNameHuman) cutDown_ = ids.size() < sent_.size();
    const PlayCardSession& before = seat_.picture().getPlayCardSession();
    // The trick is begun before the check, which names it.
    PlayRecord& play = recordPlay(seat);
    if (checks_) checks_->play(seat, ids, before, trickIndex());
    for (CardId id : ids) play.cards.push_back(cardOfId(id));

    bool closed = false;
    PlayerName winner = PlayerNameNone;
    if (!seat_.applyPlay(seat, ids, closed, winner)) {
        fault("seat 0 played cards the table did not see in its hand: " + cardsText(play.cards));
        return;
    }
    if (closed) closeTrick(winner);
}

void TableSide::onPlayList(PlayerName seat, CardList& cards) {
    if (seat == PlayerNameHuman) cutDown_ = cards.size() < sent_.size();
    const PlayCardSession& before = seat_.picture().getPlayCardSession();
    PlayRecord& play = recordPlay(seat);
    if (checks_) checks_->play(seat, cards, before, trickIndex());
    play.cards.assign(cards.begin(), cards.end());

    bool closed = false;
    PlayerName winner = PlayerNameNone;
    if (!seat_.applyPlay(seat, cards, closed, winner)) {
        fault("seat 0 played cards the table did not see in its hand: " + cardsText(copyList(cards)));
        return;
    }
    if (closed) closeTrick(winner);
}

void TableSide::closeTrick(PlayerName winner) {
    TrickRecord& trick = record_.tricks.back();
    trick.winner = winner;
    trickOpen_ = false;
    if (checks_) checks_->trickClosed(trick, trickIndex());
    send(CmdMsg::none(CmdType::ScoreRequest));
}

void TableSide::onGameOver(const GameOverMsg& result) {
    record_.finished = true;
    record_.score = result.score;
    record_.bottomTaken = result.bottomTaken;
    record_.bottomTimes = result.bottomTimes;
    record_.bottomScore = result.bottomScore;
    record_.upLevel = result.upLevel;
    record_.nextDeclarer = result.nextMainName;
    record_.nextMainPoint = result.nextMainPoint;
    if (!sameCards(result.pressCards.cards(), record_.buried)) {
        faults_.push_back("the result's bottom is not the bottom that was buried");
    }
    over_ = true;
}

void TableSide::onTrickWinner(int seat) {
    // The winner named is one of the seats that have played to the trick so far.
    const bool played = !record_.tricks.empty() &&
                        std::any_of(record_.tricks.back().plays.begin(), record_.tricks.back().plays.end(),
                                    [seat](const PlayRecord& p) { return p.seat == seat; });
    if (!played) faults_.push_back("the trick's winner " + std::to_string(seat) + " has not played to it");
}

void TableSide::onPlayError(const PlayErrorMsg& error) {
    if (error.code == 1) {
        // A failed dump of seat 0's: the game played its smallest part.
        ++record_.failedDumps;
        if (!cutDown_ || record_.tricks.empty() || record_.tricks.back().plays.empty() ||
            record_.tricks.back().plays.back().seat != PlayerNameHuman) {
            faults_.push_back("a failed dump was reported for a play that was not cut down");
            return;
        }
        record_.tricks.back().plays.back().attempted = sent_;
        cutDown_ = false;
        return;
    }
    // The game refused seat 0's play; it waits for another, and reads nothing meanwhile.
    ++record_.rejected;
    fault("the game refused seat 0's play " + cardsText(sent_) + " (" + playRejectReasonText(error.reason) +
          ")");
}

void TableSide::finish(const KeyValueStore& store) {
    record_.storedPlayerPoint = store.getIntegerForKey("PlayerPointKey", 0);
    record_.storedAiPoint = store.getIntegerForKey("AIPOINTKEY", 0);
    record_.storedMainPlayer = store.getIntegerForKey("MAINPLAYERKEY", 0);
    for (int s = 0; s < 4; ++s) record_.dealt[s] = game_.getDealtCards(static_cast<PlayerName>(s));
    record_.bottom = game_.getBottomDrawn();

    if (!deckLeft_.empty()) {
        for (int s = 0; s < 4; ++s) {
            if (!sameCards(record_.dealt[s], handsDealt_[s])) {
                faults_.push_back("seat " + std::to_string(s) + "'s cards as dealt are not its hand");
            }
        }
        if (!record_.bottom.empty() && !sameCards(record_.bottom, deckLeft_)) {
            faults_.push_back("the bottom drawn is not the cards left after dealing");
        }
    }
    const CardList shown = model_.bottomIn().cards();
    if (!shown.empty() &&
        !std::equal(shown.begin(), shown.end(), record_.bottom.begin(), record_.bottom.end())) {
        faults_.push_back("the bottom handed to seat 0 is not the bottom drawn");
    }
    // The computer plays the rules changed, now that the game thread is done with its record of them.
    for (const CardPlay::MendedPlay& mended : game_.getMendedPlays()) {
        const std::size_t t = static_cast<std::size_t>(mended.trick);
        const std::size_t p = static_cast<std::size_t>(mended.place);
        if (t >= record_.tricks.size() || p >= record_.tricks[t].plays.size() ||
            record_.tricks[t].plays[p].seat != mended.seat) {
            faults_.push_back("a mended computer play of seat " + std::to_string(mended.seat) +
                              " is not in the record");
            continue;
        }
        PlayRecord& play = record_.tricks[t].plays[p];
        if (mended.cutDown) {
            ++record_.computerFailedDumps;
            play.attempted = mended.attempted;
        }
        if (mended.fallback) {
            ++record_.fallbacks;
            play.fallback = true;
        }
    }
    const int unplayed = game_.getComputerPlayFaults() - game_.getComputerFallbackPlays();
    if (unplayed > 0) {
        faults_.push_back(std::to_string(unplayed) +
                          " computer choices broke the rules and not even a fallback could be played");
    }
    if (checks_) checks_->dealOver(record_);
}
