// SPDX-License-Identifier: MIT
// The checks every simulated deal passes.
#include "DealChecks.h"

#include <algorithm>
#include <bitset>

#include "flow/GameOverMsg.h"
#include "rules/CardText.h"
#include "rules/DealSpares.h"

namespace {

bool validSeat(PlayerName seat) { return seat >= PlayerNameHuman && seat <= PlayerNameLeft; }

bool onDeclarerSide(PlayerName seat, PlayerName declarer) {
    return seat == declarer || GameManager::isPartner(seat, declarer);
}

using IdList = FixedList<CardId, kMaxSeatCards>;

// The cards' identities, as many as a hand can hold; a card that is no card of the array is left out, so
// a list that does not match its cards in length names cards no hand holds.
template <class Cards>
IdList idsOf(const Cards& cards) {
    IdList out;
    for (const Card* card : cards) {
        const CardId id = cardIdOf(card);
        if (id != kNoCardId && !out.full()) out.push_back(id);
    }
    return out;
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

DealChecks::DealChecks(int level, PlayerName declarerBefore) : level_(level), declarer_(declarerBefore) {
    // The hands' lists come with their room from the checks of an earlier deal on this thread.
    for (CardVec& cards : hands_) cards = dealspares::takeCards();
}

DealChecks::~DealChecks() {
    for (CardVec& cards : hands_) dealspares::give(cards);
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
    // The call is final now: the hands are laid out for it as they were dealt.
    deal_.rules.level = static_cast<CardPoint>(level_);
    if (call != nullptr) deal_.setCall(*call);
    if (validSeat(declarer)) deal_.setDeclarer(declarer);
    for (std::size_t s = 0; s < 4; ++s) {
        for (const Card* card : hands_[s]) deal_.hands[s].insert(deal_.rules, cardIdOf(card));
    }
    handsLaidOut_ = true;
}

void DealChecks::bottomBuried(const CardVec& bottom, const CardVec& buried) {
    if (!validSeat(declarer_) || !handsLaidOut_) return;
    DealHand& h = hand(declarer_);
    for (const Card* card : bottom) h.insert(deal_.rules, cardIdOf(card));
    if (static_cast<int>(buried.size()) != kBottomCards) {
        fail(-1, "the declarer buried " + std::to_string(buried.size()) + " cards, not 8");
    }
    const IdList ids = idsOf(buried);
    if (ids.size() != buried.size() || !h.remove(deal_.rules, ids.view())) {
        fail(-1, "the declarer buried cards it did not hold: " + cardsText(buried));
    }
    if (h.size() != kDealHandCards) {
        fail(-1, "the declarer holds " + std::to_string(h.size()) + " cards after burying");
    }
}

void DealChecks::play(PlayerName seat, CardList& cards, const PlayCardSession& before, int trickIndex) {
    const IdList ids = idsOf(cards);
    judge(seat, ids.view(), cards.size(), &cards, before, trickIndex);
}

void DealChecks::play(PlayerName seat, std::span<const CardId> ids, const PlayCardSession& before,
                      int trickIndex) {
    judge(seat, ids, ids.size(), nullptr, before, trickIndex);
}

void DealChecks::judge(PlayerName seat, std::span<const CardId> ids, std::size_t count, const CardList* cards,
                       const PlayCardSession& before, int trickIndex) {
    ++plays_;
    cardsPlayed_ += static_cast<int>(count);
    if (!validSeat(seat) || !handsLaidOut_) {
        fail(trickIndex, "a play before the hands were dealt, or by no seat");
        return;
    }
    // Words for a report, made only when there is one to make.
    auto who = [&]() {
        CardVec shown;
        if (cards != nullptr) {
            shown.assign(cards->begin(), cards->end());
        } else {
            for (CardId id : ids) shown.push_back(cardOfId(id));
        }
        return "seat " + std::to_string(seat) + " played " + cardsText(shown);
    };
    const bool allNamed = ids.size() == count;
    const DealRules& rules = deal_.rules;
    const bool lead = before.kind == PlayKindNone;
    if (count == 0) fail(trickIndex, who() + ": no cards");
    if (lead) {
        if (validSeat(nextLeader_) && seat != nextLeader_) {
            fail(trickIndex,
                 who() + " to lead, but seat " + std::to_string(nextLeader_) + " took the last trick");
        }
        // A lead is one group, and a dump stands against the other three hands, whichever seat led it:
        // the game cuts down every one that fails, so none that the check would cut may reach the table.
        const bool oneGroup = std::all_of(ids.begin(), ids.end(), [&](CardId id) {
            return rules.groupOf(id) == rules.groupOf(ids.front());
        });
        if (!oneGroup) {
            fail(trickIndex, who() + ", which the human's check refuses (" +
                                 playRejectReasonText(PlayRejectReason::TwoGroups) + ")");
        } else if (allNamed && !ids.empty()) {
            clearTrick();
            if (checkPlay(deal_, seat, ids).outcome == PlayOutcome::CutDown) {
                fail(trickIndex, who() + ", a dump another hand beats, which stood");
            }
        }
    } else {
        if (static_cast<int>(count) != before.leadCount.load()) {
            fail(trickIndex, who() + ": " + std::to_string(count) + " cards to a lead of " +
                                 std::to_string(before.leadCount.load()) + " in " + sessionText(before));
        }
        // Seat 0's answers went through this very check in the game, which would have refused them.
        if (seat != PlayerNameHuman) {
            takeTrick(before);
            const PlayCheck check = allNamed ? checkPlay(deal_, seat, ids) : PlayCheck{};
            const PlayRejectReason reason = allNamed ? check.reason : PlayRejectReason::NotInHand;
            if (!check.accepted()) {
                fail(trickIndex, who() + " in " + sessionText(before) +
                                     ", which the human's check refuses (" + playRejectReasonText(reason) +
                                     ")");
            }
        }
    }
    if (!allNamed || !hand(seat).remove(rules, ids)) fail(trickIndex, who() + ", cards it does not hold");
}

void DealChecks::clearTrick() {
    DealTrick& t = deal_.trick;
    t.kind = PlayKindNone;
    t.leadCount = 0;
    t.leadType = CardTypeNone;
    t.leader = PlayerNameNone;
    t.winner = PlayerNameNone;
    for (auto& played : t.plays) played.clear();
}

void DealChecks::takeTrick(const PlayCardSession& before) {
    // What an answer is judged by: the lead's kind, count and group, and the leader's cards.
    DealTrick& t = deal_.trick;
    t.kind = before.kind;
    t.leadCount = before.leadCount.load();
    t.leadType = before.leadType;
    t.leader = before.leader;
    t.winner = before.winner;
    for (auto& played : t.plays) played.clear();
    if (!validSeat(before.leader)) return;
    for (const Card* card : before.plays[static_cast<std::size_t>(before.leader)]) {
        const CardId id = cardIdOf(card);
        if (id == kNoCardId || t.plays[static_cast<std::size_t>(before.leader)].full()) continue;
        t.plays[static_cast<std::size_t>(before.leader)].push_back(id);
    }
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
        const int left = handsLaidOut_ ? hand(static_cast<PlayerName>(s)).size() : 0;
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
