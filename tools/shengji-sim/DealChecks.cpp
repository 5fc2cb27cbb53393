// SPDX-License-Identifier: MIT
// The checks every simulated deal passes.
#include "DealChecks.h"

#include <bitset>

#include "flow/GameOverMsg.h"
#include "rules/CardText.h"

namespace {

bool validSeat(PlayerName seat) { return seat >= PlayerNameHuman && seat <= PlayerNameLeft; }

bool onDeclarerSide(PlayerName seat, PlayerName declarer) {
    return seat == declarer || GameManager::isPartner(seat, declarer);
}

int scoreOf(const CardVec& cards) {
    int total = 0;
    for (const Card* card : cards) total += getCardScore(card);
    return total;
}

}  // namespace

namespace {

// The trick as it stood before a play, leader first.
std::string sessionText(const PlayCardSession& trick) {
    std::string out;
    if (trick.leader < PlayerNameHuman || trick.leader > PlayerNameLeft) return "(nothing led)";
    for (int k = 0; k < 4; ++k) {
        const std::size_t s = static_cast<std::size_t>((trick.leader + k) % 4);
        if (trick.plays[s].empty()) continue;
        if (!out.empty()) out += ' ';
        out += "[seat " + std::to_string(s) + ": " + cardsText(trick.plays[s]) + "]";
    }
    return out;
}

}  // namespace

std::string trickText(const TrickRecord& trick) {
    std::string out;
    for (const PlayRecord& play : trick.plays) {
        if (!out.empty()) out += ' ';
        out += "[seat " + std::to_string(play.seat) + ": " + cardsText(play.cards) + "]";
    }
    return out.empty() ? std::string("(no plays)") : out;
}

JudgeTables::Set::Set(int level) : store(level, level, PlayerNameHuman) {
    for (CardPlay& table : tables) {
        table.getGameManager().setKeyValueStore(&store);
        table.getGameManager().init();
    }
}

std::array<CardPlay*, 4> JudgeTables::take(int level, bool called) {
    std::unique_ptr<Set>& set = sets_[{level, called}];
    // A set whose hands were not emptied (its last deal's checks were cut short) is not reused.
    const auto empty = [](Set& s) {
        for (CardPlay& table : s.tables) {
            if (table.getGamePlayer().getCardSize() != 0) return false;
        }
        return true;
    };
    if (!set || !empty(*set)) set = std::make_unique<Set>(level);
    std::array<CardPlay*, 4> out{};
    for (std::size_t s = 0; s < 4; ++s) out[s] = &set->tables[s];
    return out;
}

DealChecks::DealChecks(JudgeTables& tables, int level, PlayerName declarerBefore)
    : tables_(tables), level_(level), declarer_(declarerBefore) {}

DealChecks::~DealChecks() {
    // A deal that was stopped leaves cards in the hands. Taking a card out of a pair files the other one
    // again, by the level the table's own rules give.
    for (CardPlay* table : judges_) {
        if (table == nullptr) continue;
        Player& hand = table->getGamePlayer();
        if (hand.getCardSize() == 0) continue;
        RulesScope scope(&table->getGameManager());
        const CardVec held = handCards(hand);
        if (!hand.deletePlayCards(CardList(held.begin(), held.end()))) continue;
    }
}

void DealChecks::fail(int trickIndex, const std::string& what) {
    if (trickIndex >= 0) {
        failures_.push_back("trick " + std::to_string(trickIndex + 1) + ": " + what);
    } else {
        failures_.push_back(what);
    }
}

void DealChecks::handsDealt(const std::array<CardVec, 4>& hands, const CardVec& deck) {
    dealtSeen_ = true;
    hands_ = hands;
    std::bitset<kCardCount> seen;
    bool twice = false;
    auto count = [&](const CardVec& cards) {
        for (const Card* card : cards) {
            const int i = cardIndexOf(card);
            if (i < 0 || seen.test(static_cast<std::size_t>(i))) {
                twice = true;
            } else {
                seen.set(static_cast<std::size_t>(i));
            }
        }
    };
    for (int s = 0; s < 4; ++s) {
        const CardVec& h = hands[static_cast<std::size_t>(s)];
        if (static_cast<int>(h.size()) != kDealHandCards) {
            fail(-1,
                 "seat " + std::to_string(s) + " was dealt " + std::to_string(h.size()) + " cards, not 25");
        }
        count(h);
    }
    if (static_cast<int>(deck.size()) != kBottomCards) {
        fail(-1, std::to_string(deck.size()) + " cards were left for the bottom, not 8");
    }
    count(deck);
    if (twice) fail(-1, "a card was dealt twice");
    if (!seen.all()) fail(-1, "the hands and the bottom do not hold all 108 cards");
}

void DealChecks::callingOver(const CallMainKind* call, PlayerName declarer) {
    declarer_ = declarer;
    if (!validSeat(declarer)) fail(-1, "calling ended without a declarer");
    if (!dealtSeen_) return;
    // The call is final now: the tables for it take the hands as they were dealt.
    judges_ = tables_.take(level_, call != nullptr);
    for (std::size_t s = 0; s < 4; ++s) {
        GameManager& rules = judges_[s]->getGameManager();
        RulesScope scope(&rules);
        if (call != nullptr) rules.setCallMainKind(*call);
        if (validSeat(declarer)) rules.setMainName(declarer);
        Player& hand = judges_[s]->getGamePlayer();
        for (Card* card : hands_[s]) hand.insertCard(card);
    }
}

void DealChecks::bottomBuried(const CardVec& bottom, const CardVec& buried) {
    if (!validSeat(declarer_) || judge(declarer_) == nullptr) return;
    RulesScope scope(&judge(declarer_)->getGameManager());
    Player& h = judge(declarer_)->getGamePlayer();
    for (Card* card : bottom) h.insertCard(card);
    if (static_cast<int>(buried.size()) != kBottomCards) {
        fail(-1, "the declarer buried " + std::to_string(buried.size()) + " cards, not 8");
    }
    if (!h.deletePlayCards(CardList(buried.begin(), buried.end()))) {
        fail(-1, "the declarer buried cards it did not hold: " + cardsText(buried));
    }
    if (h.getCardSize() != kDealHandCards) {
        fail(-1, "the declarer holds " + std::to_string(h.getCardSize()) + " cards after burying");
    }
}

void DealChecks::play(PlayerName seat, CardList& cards, const PlayCardSession& before, int trickIndex) {
    ++plays_;
    cardsPlayed_ += static_cast<int>(cards.size());
    if (!validSeat(seat) || judge(seat) == nullptr) {
        fail(trickIndex, "a play before the hands were dealt, or by no seat");
        return;
    }
    CardPlay& table = *judge(seat);
    // Each judge table's hand is read through that table's own rules object.
    RulesScope scope(&table.getGameManager());
    // Words for a report, made only when there is one to make.
    auto who = [&]() {
        return "seat " + std::to_string(seat) + " played " + cardsText(CardVec(cards.begin(), cards.end()));
    };
    const bool lead = before.kind == PlayKindNone;
    if (cards.empty()) fail(trickIndex, who() + ": no cards");
    if (lead) {
        if (validSeat(nextLeader_) && seat != nextLeader_) {
            fail(trickIndex,
                 who() + " to lead, but seat " + std::to_string(nextLeader_) + " took the last trick");
        }
        // A lead is one group, and a dump stands against the other three hands, whichever seat led it:
        // the game cuts down every one that fails, so none that the check would cut may reach the table.
        if (!table.getGameManager().isSameSuit(cards)) {
            fail(trickIndex, who() + ", which the human's check refuses (" +
                                 playRejectReasonText(PlayRejectReason::TwoGroups) + ")");
        } else {
            SeatHands hands{};
            for (int s = 0; s < 4; ++s) {
                if (judges_[static_cast<std::size_t>(s)] != nullptr) {
                    hands[static_cast<std::size_t>(s)] =
                        &judges_[static_cast<std::size_t>(s)]->getGamePlayer();
                }
            }
            CardList lead = cards;
            if (!checkDumpCards(table.getGameManager(), hands, seat, lead)) {
                fail(trickIndex, who() + ", a dump another hand beats, which stood");
            }
        }
    } else {
        if (static_cast<int>(cards.size()) != before.leadCount.load()) {
            fail(trickIndex, who() + ": " + std::to_string(cards.size()) + " cards to a lead of " +
                                 std::to_string(before.leadCount.load()) + " in " + sessionText(before));
        }
        // Seat 0's answers went through this very check in the game, which would have refused them.
        if (seat != PlayerNameHuman) {
            table.getGameManager().getPlayCardSession() = before;
            // An answer is never cut down: the check reads the cards and leaves them as they are.
            if (!table.checkPlayCards(cards)) {
                fail(trickIndex, who() + " in " + sessionText(before) +
                                     ", which the human's check refuses (" +
                                     playRejectReasonText(table.getPlayRejectReason()) + ")");
            }
        }
    }
    if (!table.getGamePlayer().deletePlayCards(cards)) fail(trickIndex, who() + ", cards it does not hold");
}

void DealChecks::trickClosed(const TrickRecord& trick, int trickIndex) {
    if (trick.plays.size() != 4) {
        fail(trickIndex,
             "the trick closed after " + std::to_string(trick.plays.size()) + " plays: " + trickText(trick));
    }
    for (std::size_t i = 0; i < trick.plays.size(); ++i) {
        const PlayerName expected = static_cast<PlayerName>((trick.leader + static_cast<int>(i)) % 4);
        if (trick.plays[i].seat != expected) {
            fail(trickIndex,
                 "seat " + std::to_string(trick.plays[i].seat) + " played out of turn: " + trickText(trick));
            break;
        }
    }
    if (!validSeat(trick.winner)) fail(trickIndex, "the trick has no winner: " + trickText(trick));
    nextLeader_ = trick.winner;
}

void DealChecks::dealOver(const DealRecord& deal) {
    if (!deal.finished) return;
    const int last = static_cast<int>(deal.tricks.size()) - 1;
    if (!dealtSeen_) fail(-1, "the deal ended without the hands being seen dealt");
    if (cardsPlayed_ != kDealPlayCards || plays_ != 4 * static_cast<int>(deal.tricks.size())) {
        fail(last, "the deal ended after " + std::to_string(deal.tricks.size()) + " tricks, " +
                       std::to_string(plays_) + " plays and " + std::to_string(cardsPlayed_) + " cards");
    }
    for (int s = 0; s < 4; ++s) {
        const int left = judge(static_cast<PlayerName>(s)) == nullptr
                             ? 0
                             : judge(static_cast<PlayerName>(s))->getGamePlayer().getCardSize();
        if (left != 0)
            fail(last, "seat " + std::to_string(s) + " still holds " + std::to_string(left) + " cards");
    }
    if (!validSeat(deal.declarer) || deal.tricks.empty()) return;

    // The defenders' points: the score cards of every trick they took, and the bottom's when they took
    // the last trick.
    int captured = 0;
    for (const TrickRecord& trick : deal.tricks) {
        if (onDeclarerSide(trick.winner, deal.declarer)) continue;
        for (const PlayRecord& play : trick.plays) captured += scoreOf(play.cards);
    }
    const bool taken = !onDeclarerSide(deal.tricks.back().winner, deal.declarer);
    const int bottomScore = taken ? deal.bottomTimes * scoreOf(deal.buried) : 0;
    if (deal.bottomTaken != taken) {
        fail(last, std::string("the result says the bottom was ") + (deal.bottomTaken ? "" : "not ") +
                       "taken, but seat " + std::to_string(deal.tricks.back().winner) +
                       " took the last trick");
    }
    if (taken && deal.bottomTimes < 2) {
        fail(last, "the bottom was taken with a multiplier of " + std::to_string(deal.bottomTimes));
    }
    if (deal.bottomScore != bottomScore) {
        fail(last, "the bottom scored " + std::to_string(deal.bottomScore) + ", not " +
                       std::to_string(bottomScore));
    }
    if (deal.score != captured + bottomScore) {
        fail(last, "the defenders have " + std::to_string(deal.score) + " points, but captured " +
                       std::to_string(captured) + " and the bottom adds " + std::to_string(bottomScore));
    }

    // The levels move as the points say.
    const DealSettlement next = settleDeal(deal.team02, deal.team13, deal.declarer, deal.score);
    if (deal.upLevel != next.upLevel || deal.nextDeclarer != next.nextMainName ||
        deal.nextMainPoint != next.nextMainPoint) {
        fail(last, "the result moves the levels wrongly for " + std::to_string(deal.score) + " points");
    }
    const bool pastAce = next.playerPoint >= kLevelPastAce || next.aiPoint >= kLevelPastAce;
    const int wantPlayer = pastAce ? CardPoint2 : next.playerPoint;
    const int wantAi = pastAce ? CardPoint2 : next.aiPoint;
    const int wantDeclarer = pastAce ? PlayerNameNone : next.nextMainName;
    if (deal.storedPlayerPoint != wantPlayer || deal.storedAiPoint != wantAi ||
        deal.storedMainPlayer != wantDeclarer) {
        fail(last, "the stored levels and declarer are not the next deal's");
    }
}
