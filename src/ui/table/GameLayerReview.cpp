// SPDX-License-Identifier: MIT
// The deal's review: every trick so far as the table saw it, the calls and the bury, on a page.
#include "engine/Director.h"
#include "engine/RichText.h"
#include "host/WordCache.h"
#include "ui/dialogs/HelpPage.h"
#include "ui/dialogs/ReviewPage.h"
#include "ui/table/GameLayer.h"

namespace {

std::string word(const char* key) { return WordCache::getInstance()->getChineseWord(key); }

const char* const kSuitMarks[] = {"♦", "♣", "♥", "♠"};
const char* const kRanks[] = {"", "", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};

std::string cardWord(const Card* card) {
    if (card == nullptr) return "?";
    if (card->point == CardPointSmallJoker) return word("465");
    if (card->point == CardPointBigJoker) return word("466");
    const bool red = card->suit == CardTypeDiamond || card->suit == CardTypeHeart;
    const std::string text = std::string(kSuitMarks[card->suit & 3]) +
                             kRanks[card->point >= 2 && card->point <= 14 ? card->point : 0];
    return red ? "<font color=\"#FF8A80\">" + engine::RichText::escape(text) + "</font>"
               : engine::RichText::escape(text);
}

std::string cardsWord(const CardIds& ids) {
    std::string out;
    for (const Card* card : ids.cards()) {
        if (!out.empty()) out += " ";
        out += cardWord(card);
    }
    return out;
}

std::string seatWord(int seat) {
    static const char* const keys[] = {"455", "456", "457", "458"};
    return seat >= 0 && seat < 4 ? word(keys[seat]) : std::string("?");
}

std::string suitWord(CardType suit) {
    if (suit == CardTypeJoker) return word("467");
    if (isSuitCall(suit)) return kSuitMarks[suit];
    return "-";
}

std::string filled(const std::string& pattern, int n) {
    std::string out = pattern;
    const std::size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(n));
    return out;
}

}  // namespace

void GameLayer::noteReview(const CmdMsg& msg) {
    const int seat = TableModel::seatOfPlay(msg.type);
    if (seat >= 0) {
        const CardIds* cards = msg.get<CardIds>();
        if (cards == nullptr) return;
        if (reviewTricks_.empty() || reviewTricks_.back().count == 4) {
            reviewTricks_.emplace_back();
            reviewTricks_.back().leader = seat;
        }
        ReviewTrick& trick = reviewTricks_.back();
        trick.plays[static_cast<std::size_t>(seat)] = *cards;
        ++trick.count;
        return;
    }
    if (msg.type == CmdType::TrickWinner && !reviewTricks_.empty()) {
        if (const auto* winner = msg.get<std::int32_t>()) reviewTricks_.back().winner = *winner;
    } else if (msg.type == CmdType::CallMain) {
        if (const auto* call = msg.get<CallMainKind>()) reviewCalls_.push_back(*call);
    }
}

std::vector<std::string> GameLayer::reviewLines() const {
    std::vector<std::string> lines;
    // The calls, each with its caller.
    std::string calls = "<font color=\"#F2C14E\">" + engine::RichText::escape(word("461")) + "</font> ";
    if (reviewCalls_.empty()) calls += "-";
    for (const CallMainKind& call : reviewCalls_) {
        calls += seatWord(call.caller) + " " + suitWord(call.callSuit) + (call.count == 2 ? "×2" : "") + "　";
    }
    lines.push_back(calls);
    // The bury: the person's own, or another seat's once the deal is over.
    std::string bury = "<font color=\"#F2C14E\">" + engine::RichText::escape(word("462")) + "</font> ";
    const PlayerName declarer = cardPlay.getGameManager().getMainName();
    if (declarer == PlayerNameHuman && !model_.bottom().empty()) {
        bury += cardsWord(model_.bottom());
    } else if (model_.result()) {
        bury += cardsWord(model_.result()->pressCards);
    } else {
        bury += engine::RichText::escape(declarer == PlayerNameNone ? std::string("-") : word("463"));
    }
    lines.push_back(bury);
    int defenders = 0;
    for (std::size_t i = 0; i < reviewTricks_.size(); ++i) {
        const ReviewTrick& trick = reviewTricks_[i];
        int points = 0;
        for (const CardIds& play : trick.plays) {
            for (const Card* card : play.cards()) points += getCardScore(card);
        }
        const bool over = trick.count == 4 && TableModel::isSeat(trick.winner);
        const bool defendersWon = over && declarer != PlayerNameNone && (trick.winner % 2) != (declarer % 2);
        if (defendersWon) defenders += points;
        std::string line = "<font color=\"#9FE3B8\">" +
                           engine::RichText::escape(filled(word("454"), static_cast<int>(i) + 1)) +
                           "</font> ";
        for (int seat = 0; seat < 4; ++seat) {
            const CardIds& play = trick.plays[static_cast<std::size_t>(seat)];
            std::string name = seatWord(seat);
            if (seat == trick.leader) name = "<u>" + name + "</u>";
            if (over && seat == trick.winner) name += "★";
            line += name + " " + (play.empty() ? std::string("…") : cardsWord(play)) + "　";
        }
        line += engine::RichText::escape(filled(word("459"), points)) + "　" +
                engine::RichText::escape(filled(word("460"), defenders));
        lines.push_back(line);
    }
    return lines;
}

void GameLayer::openReview() {
    engine::Node* host = getParent() != nullptr ? getParent() : this;
    if (ReviewPage::find(host) != nullptr || getLeaveDialog() != nullptr || HelpPage::find(host) != nullptr)
        return;
    ReviewPage* page = ReviewPage::create(word("451"), reviewLines());
    if (page == nullptr) return;
    host->addChild(page, ModalLayer::kModalZOrder);
}
