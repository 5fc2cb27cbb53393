// SPDX-License-Identifier: MIT
// The order of a deal's messages to the table.
#include "flow/MessageOrder.h"

namespace {

constexpr int kHandCards = 25;
// The four hands of 25 cards each, all of which must be played before the result.
constexpr int kPlayCards = 100;

}  // namespace

std::string DealMessageOrder::onMessage(CmdType type, int cards, std::int32_t value) {
    const char* fault = check(type, cards, value);
    ++messages_;
    last_ = type;
    if (fault == nullptr) return std::string();
    return "message " + std::to_string(static_cast<int>(type)) + " (#" + std::to_string(messages_) +
           "): " + fault;
}

// The count stays at 4 after a full trick and restarts only with the next lead, so both 0 and 4
// mean that the next play leads.
void DealMessageOrder::play(int cards) {
    if (playsInTrick_ == 4) playsInTrick_ = 0;
    ++playsInTrick_;
    cardsPlayed_ += cards;
}

const char* DealMessageOrder::check(CmdType type, int cards, std::int32_t value) {
    if (closed_) return "a message after the deal's end or the exit";
    if (messages_ == 0 && type != CmdType::GameInfo) return "the levels do not come first";
    const bool calling = countdowns_ == 0 || callOvers_ == 0;
    // A failed-dump notice may come only right after the trick's winner that follows the human's play.
    const bool dumpMayFollow = dumpMayFollow_;
    dumpMayFollow_ = false;
    switch (type) {
        case CmdType::GameInfo:
            if (levelsSeen_) return "levels sent twice";
            levelsSeen_ = true;
            return nullptr;
        case CmdType::DealCard:
            if (stepOpen_) return "a deal step without its options";
            if (countdowns_ > 0 || ++cardsDealt_ > kHandCards) return "a card dealt outside dealing";
            stepOpen_ = true;
            return nullptr;
        case CmdType::CallMainShow:
            stepOpen_ = false;
            if (!calling) return "call options after calling";
            return nullptr;
        case CmdType::CallMain:
            if (!calling) return "a call after calling";
            return nullptr;
        case CmdType::CallMainCountdown:
            if (cardsDealt_ != kHandCards || stepOpen_ || countdowns_++ > 0) return "countdown out of place";
            return nullptr;
        case CmdType::CallMainOver:
            if (countdowns_ == 0 || callOvers_++ > 0) return "end of calling out of place";
            return nullptr;
        case CmdType::PressCards:
            if (callOvers_ == 0 || pressOvers_ > 0) return "the bottom handed over out of place";
            return nullptr;
        case CmdType::PressOver:
            if (callOvers_ == 0 || pressOvers_++ > 0) return "burying over out of place";
            return nullptr;
        case CmdType::Seat1PlayCards:
        case CmdType::Seat2PlayCards:
        case CmdType::Seat3PlayCards: {
            const Turn before = turn_;
            turn_ = Turn::AfterComputerPlay;
            computerLed_ = playsInTrick_ == 0 || playsInTrick_ == 4;
            play(cards);
            if (pressOvers_ == 0) return "a play before burying is over";
            if (before != Turn::Idle) return "a computer play inside another play's messages";
            if (cards == 0) return "an empty play";
            return nullptr;
        }
        case CmdType::PlayerTurn:
            if (turn_ != Turn::Idle) return "the human's turn inside another play's messages";
            turn_ = Turn::HumanTurn;
            return nullptr;
        case CmdType::PlaySound:
            if (turn_ == Turn::AfterComputerPlay) {
                turn_ = Turn::AfterComputerSound;
            } else if (turn_ == Turn::HumanTurn) {
                turn_ = Turn::AfterHumanSound;
            } else {
                return "a voice without a play";
            }
            return nullptr;
        case CmdType::ForcePlayCards:
            if (turn_ != Turn::AfterComputerSound || !computerLed_)
                return "forced cards without a computer lead";
            turn_ = Turn::AfterForced;
            return nullptr;
        case CmdType::PlayerPlayCards: {
            const Turn before = turn_;
            turn_ = Turn::AfterHumanPlay;
            play(cards);
            if (refusalsOwed_ > 0) --refusalsOwed_;
            if (pressOvers_ == 0) return "a play before burying is over";
            if (before != Turn::AfterHumanSound) return "the human's play without its voice";
            if (cards == 0) return "an empty play";
            return nullptr;
        }
        case CmdType::TrickWinner: {
            const bool afterPlay = turn_ == Turn::AfterComputerSound || turn_ == Turn::AfterForced ||
                                   turn_ == Turn::AfterHumanPlay;
            dumpMayFollow_ = turn_ == Turn::AfterHumanPlay;
            turn_ = Turn::Idle;
            if (!afterPlay) return "a trick winner without a play";
            if (value < 0 || value > 3) return "no seat wins the trick";
            return nullptr;
        }
        case CmdType::PlayError:
            if (value == 0) {
                const bool owed = turn_ == Turn::Idle && refusalsOwed_ > 0;
                if (refusalsOwed_ > 0) --refusalsOwed_;
                if (turn_ != Turn::HumanTurn && !owed) return "a refusal outside the human's turn";
            } else if (!dumpMayFollow) {
                return "a failed-dump notice without the human's play";
            }
            return nullptr;
        case CmdType::ShowPreCards:
        case CmdType::PreCardsOver:
        case CmdType::Score:
            if (turn_ != Turn::Idle && turn_ != Turn::HumanTurn) return "inside a play's messages";
            return nullptr;
        case CmdType::GameOver:
            closed_ = true;
            if (last_ != CmdType::Score) return "the result without the points";
            if (turn_ != Turn::Idle || cardsPlayed_ != kPlayCards)
                return "the result before every card was played";
            return nullptr;
        case CmdType::ExitGame:
            closed_ = true;
            return nullptr;
        default:
            return "not a message for the table";
    }
}
