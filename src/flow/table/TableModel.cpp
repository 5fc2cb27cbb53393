// SPDX-License-Identifier: MIT
// The table's model of the deal, taken in message by message.
#include "flow/table/TableModel.h"

#include <algorithm>
#include <utility>

int TableModel::seatOfPlay(CmdType type) {
    switch (type) {
        case CmdType::PlayerPlayCards:
            return PlayerNameHuman;
        case CmdType::Seat1PlayCards:
            return PlayerNameRight;
        case CmdType::Seat2PlayCards:
            return PlayerNameOpposite;
        case CmdType::Seat3PlayCards:
            return PlayerNameLeft;
        default:
            return -1;
    }
}

bool TableModel::holds(CardId card) const {
    return std::find(hand_.begin(), hand_.end(), card) != hand_.end();
}

void TableModel::noteBuried(const CardIds& cards) {
    for (CardId card : cards) {
        auto it = std::find(hand_.begin(), hand_.end(), card);
        if (it != hand_.end()) hand_.erase(it);
    }
    bottom_ = cards;
}

void TableModel::moveOn() {
    previous_ = std::move(current_);
    current_ = Trick();
    movedOn_ = true;
}

void TableModel::onPlay(int seat, const CardIds& cards) {
    if (current_.complete()) moveOn();
    const auto s = static_cast<std::size_t>(seat);
    if (current_.played[s]) {
        // A seat shows one play per trick; a second replaces the first and is not counted again.
        replaced_ = true;
        if (current_.winner == seat) current_.winner = kNoSeat;
    } else {
        if (current_.count == 0) ++tricksBegun_;
        ++current_.count;
    }
    current_.played[s] = true;
    current_.plays[s] = cards;
    // Play goes round 0, 1, 2, 3; after the trick's last play the winner, once the game has said.
    turn_ = current_.complete() ? kNoSeat : (seat + 1) % 4;
    if (seat == PlayerNameHuman) {
        for (CardId card : cards) {
            auto it = std::find(hand_.begin(), hand_.end(), card);
            if (it != hand_.end()) hand_.erase(it);
        }
        humanTurn_ = false;
    }
}

bool TableModel::apply(const CmdMsg& msg) {
    if (!isCmdToUI(msg.type)) return false;
    ++handled_;
    movedOn_ = false;
    replaced_ = false;
    switch (msg.type) {
        case CmdType::GameInfo:
            if (const auto* info = msg.get<GameManagerMsg>()) {
                info_ = *info;
                begun_ = true;
            }
            break;
        case CmdType::DealCard:
            if (const auto* dealt = msg.get<DealtCard>();
                dealt != nullptr && cardOfId(dealt->card) != nullptr) {
                hand_.push_back(dealt->card);
                ++cardsDealt_;
            }
            break;
        case CmdType::CallMainShow:
            // Calling is over for the table once trump has settled.
            if (const auto* options = msg.get<GamePlayerCallMainStruct>();
                options != nullptr && !trumpSettled_)
                callOptions_ = *options;
            break;
        case CmdType::CallMain:
            if (const auto* call = msg.get<CallMainKind>();
                call != nullptr && !trumpSettled_ && isSeat(call->caller)) {
                lastCall_ = *call;
                ++callsShown_;
            }
            break;
        case CmdType::CallMainCountdown:
            countdown_ = true;
            break;
        case CmdType::CallMainOver:
            if (const auto* call = msg.get<CallMainKind>()) {
                settledCall_ = *call;
                trumpSettled_ = true;
                callOptions_ = GamePlayerCallMainStruct();
                if (facts_.declarer) declarer_ = facts_.declarer();
            }
            break;
        case CmdType::PressCards:
            if (const auto* cards = msg.get<CardIds>()) {
                bottomIn_ = *cards;
                for (CardId card : *cards) {
                    if (cardOfId(card) != nullptr) hand_.push_back(card);
                }
            }
            break;
        case CmdType::PressOver:
            buryOver_ = true;
            // The declarer leads the first trick.
            turn_ = isSeat(declarer_) ? declarer_ : isSeat(info_.mainName) ? info_.mainName : kNoSeat;
            // The person's bury is known from the table's own move; another seat's is read from the game.
            if (declarer_ != PlayerNameHuman && facts_.bottom) bottom_ = facts_.bottom();
            break;
        case CmdType::PlayerTurn:
            humanTurn_ = true;
            turn_ = PlayerNameHuman;
            if (current_.complete()) moveOn();
            break;
        case CmdType::PlayerPlayCards:
        case CmdType::Seat1PlayCards:
        case CmdType::Seat2PlayCards:
        case CmdType::Seat3PlayCards:
            if (const auto* cards = msg.get<CardIds>()) onPlay(seatOfPlay(msg.type), *cards);
            break;
        case CmdType::TrickWinner:
            // A winner with no play in the trick on the table (a message read after the table moved on)
            // changes nothing.
            if (const auto* seat = msg.get<std::int32_t>();
                seat != nullptr && *seat != current_.winner && current_.has(*seat)) {
                current_.winner = *seat;
            }
            // The winner of a complete trick leads the next.
            if (const auto* seat = msg.get<std::int32_t>();
                seat != nullptr && current_.complete() && current_.has(*seat)) {
                turn_ = *seat;
            }
            break;
        case CmdType::ShowPreCards:
            lookingBack_ = true;
            break;
        case CmdType::PreCardsOver:
            lookingBack_ = false;
            break;
        case CmdType::Score:
            if (const auto* points = msg.get<std::int32_t>()) points_ = *points;
            break;
        case CmdType::ForcePlayCards:
            if (const auto* cards = msg.get<CardIds>()) forced_ = *cards;
            break;
        case CmdType::PlayError:
            if (const auto* error = msg.get<PlayErrorMsg>()) {
                refusal_ = *error;
                ++refusals_;
            }
            break;
        case CmdType::GameOver:
            if (const auto* over = msg.get<GameOverMsg>()) {
                result_ = *over;
                turn_ = kNoSeat;
                // The table is cleared for the result.
                current_ = Trick();
                previous_ = Trick();
            }
            break;
        case CmdType::ExitGame:
            exited_ = true;
            turn_ = kNoSeat;
            break;
        default:
            break;
    }
    for (const Listener& listener : listeners_) listener(msg);
    return true;
}
