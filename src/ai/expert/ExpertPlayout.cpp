// SPDX-License-Identifier: MIT
// A deal played out to its end on one thread, from any position, with the computer seats' own routines.
#include "ai/expert/ExpertPlayout.h"

#include "ai/AiDeal.h"
#include "ai/AiPlayer.h"
#include "rules/GameManager.h"
#include "rules/KeyValueStore.h"
#include "rules/PlayRules.h"

namespace {

constexpr int kDealCards = 100;

// A play's cards as identities, in their order.
using PlayIds = FixedList<CardId, kMaxSeatCards + 1>;

PlayIds idsOf(const CardList& cards) {
    PlayIds ids;
    for (Card* card : cards) {
        if (ids.full()) break;
        ids.push_back(cardIdOf(card));
    }
    return ids;
}

bool sameSide(PlayerName a, PlayerName b) { return a == b || GameManager::isPartner(a, b); }

// Seats 0 and 2.
bool ourSide(PlayerName seat) { return seat == PlayerNameHuman || seat == PlayerNameOpposite; }

// The rules object of the picture: the call, the declarer, the played cards, the trick in progress, the
// seat to play, the void marks, the points and the bottom.
void fillRules(GameManager& gm, const DealPicture& picture) {
    gm.init();
    gm.getDeck().clear();
    if (picture.called) gm.setCallMainKind(picture.call);
    gm.setMainName(picture.declarer);

    // The cards of earlier tricks go into the played-card record as one play, which is then taken off
    // the trick again; the current trick is played back seat by seat, so its shape and winner are the
    // deal's own.
    const PlayCardSession& now = picture.trick;
    CardList past(picture.played.begin(), picture.played.end());
    bool won = false;
    if (!past.empty()) {
        gm.insertPlayCardSession(PlayerNameHuman, past, won);
        gm.getPlayCardSession() = PlayCardSession();
    }
    // With no leader the turn only moves on, never closes a trick: from the declarer to the seat to play.
    for (int i = 0; i < 4 && gm.getCurPlayName() != picture.toPlay; ++i) gm.setNextPlayerCardName();
    if (now.kind != PlayKindNone) {
        for (int i = 0; i < 4; ++i) {
            const auto seat = static_cast<PlayerName>((now.leader + i) % 4);
            const std::vector<Card*>& play = now.plays[static_cast<std::size_t>(seat)];
            if (play.empty()) break;
            CardList cards(play.begin(), play.end());
            gm.insertPlayCardSession(seat, cards, won);
        }
    }
    for (int s = 0; s < 4; ++s) {
        for (int g = 0; g < 6; ++g) {
            if (picture.voids[s][g]) gm.setVoidFlag(static_cast<PlayerName>(s), static_cast<CardType>(g));
        }
    }
    if (picture.score != 0) gm.addScore(picture.score);
    gm.setPressCard(CardList(picture.bottom.begin(), picture.bottom.end()));
}

}  // namespace

DealPicture pictureOf(const GameManager& gm) {
    DealPicture picture;
    picture.playerPoint = gm.getPlayerPoint();
    picture.aiPoint = gm.getAiPoint();
    picture.level = gm.getMainPoint();
    picture.declarer = gm.getMainName();
    picture.called = gm.getCallMainKind(&picture.call);
    picture.trick = gm.getPlayCardSession();
    picture.toPlay = gm.getCurPlayName();
    for (int s = 0; s < 4; ++s) {
        for (int g = 0; g < 6; ++g)
            picture.voids[s][g] = gm.getVoidFlag(static_cast<PlayerName>(s), static_cast<CardType>(g));
    }
    picture.score = gm.getScore();
    return picture;
}

DealOutcome settleScore(int score) {
    DealOutcome outcome;
    outcome.score = score;
    outcome.declarerWins = score < 80;
    if (score == 0) {
        outcome.upLevel = 3;
    } else if (score < 40) {
        outcome.upLevel = 2;
    } else if (score < 80) {
        outcome.upLevel = 1;
    } else {
        outcome.upLevel = score >= 200 ? 3 : score >= 160 ? 2 : score >= 120 ? 1 : 0;
    }
    return outcome;
}

double outcomeValue(const DealOutcome& outcome, PlayerName declarer, PlayerName seat) {
    // Seen from the declarer's side; turned round for the defenders. Winning the deal counts most, each
    // level after it, and ten points of the defenders' count a little, so that between worlds of the same
    // result the play that gives fewer points away is preferred.
    const double won = outcome.declarerWins ? 1.0 : -1.0;
    const double levels = outcome.declarerWins ? outcome.upLevel : -outcome.upLevel;
    const double value = won + 0.5 * levels + (80.0 - outcome.score) / 400.0;
    return sameSide(seat, declarer) ? value : -value;
}

// The rules read the level from the declarer's side's stored value.
PictureRules::PictureRules(const DealPicture& picture)
    : store_(ourSide(picture.declarer) ? picture.level : picture.playerPoint,
             ourSide(picture.declarer) ? picture.aiPoint : picture.level, picture.declarer),
      rules_(&store_) {
    RulesScope scope(&rules_);
    fillRules(rules_, picture);
}

DealOutcome playOut(const DealPicture& picture, const CardList* first) {
    WorldPlayouts world(picture);
    return world.playOut(first);
}

namespace {

void copyHand(const AiPlayer& from, AiPlayer& to) {
    for (CardType block : {CardTypeSpade, CardTypeHeart, CardTypeClub, CardTypeDiamond, CardTypeMain}) {
        to.getCardListByCardType(block) = from.getCardListByCardType(block);
        to.getPairListByCardType(block) = from.getPairListByCardType(block);
    }
}

}  // namespace

WorldPlayouts::WorldPlayouts(const DealPicture& picture) : declarer_(picture.declarer), deal_(picture) {
    for (int s = 0; s < 4; ++s) {
        start_[s].setPlayerName(static_cast<PlayerName>(s));
        seats_[s].setPlayerName(static_cast<PlayerName>(s));
        for (Card* card : picture.hands[static_cast<std::size_t>(s)]) start_[s].insertCard(card);
    }
    RulesScope rules(&deal_.rules());
    value_ = dealOfGame(deal_.rules(), {&start_[0], &start_[1], &start_[2], &start_[3]});
}

DealOutcome WorldPlayouts::playOut(const CardList* first) {
    GameManager& gm = deal_.rules();
    RulesScope rules(&gm);
    // The rules object as the world left it: the seats' routines mark voids on it as they go.
    gm.takePlayState(value_);
    for (int s = 0; s < 4; ++s) {
        for (int g = 0; g < 6; ++g)
            gm.setVoidFlag(static_cast<PlayerName>(s), static_cast<CardType>(g), value_.voidFlags[s][g]);
        copyHand(start_[s], seats_[s]);
    }
    // The turns run on the world's value, as every other player of deals takes them; the rules object
    // and the hands, which the seats read, are shown each play.
    Deal deal = value_;

    // A picture taken after the last trick has nothing left to play.
    const bool over = gm.getPlayCardsSize() == kDealCards;
    for (int turn = 0; !over && turn < kDealCards; ++turn) {
        const PlayerName who = deal.toPlay;
        if (who < PlayerNameHuman || who > PlayerNameLeft) break;
        AiPlayer& seat = seats_[static_cast<std::size_t>(who)];
        const bool lead = deal.trick.kind == PlayKindNone;

        CardList chosen;
        if (turn == 0 && first != nullptr) {
            chosen = *first;
        } else {
            seat.playCard(chosen);
        }
        const bool fits =
            !chosen.empty() && (lead || static_cast<int>(chosen.size()) == deal.trick.leadCount);
        if (!fits) chosen = AiDeal::cheapestAnswer(gm, seat);
        CardList cards = AiDeal::displayOrder(gm, chosen);
        if (lead) {
            if (cards.size() > 1) {
                // A dump another hand beats is cut down to its smallest part.
                const PlayIds ids = idsOf(cards);
                const PlayCheck check = checkPlay(deal, who, ids.view());
                if (check.outcome == PlayOutcome::CutDown) {
                    cards.clear();
                    for (CardId id : check.cards) cards.push_back(cardOfId(id));
                }
            }
        } else if (seat.getSizeByCardType(deal.trick.leadType) < deal.trick.leadCount) {
            // Shown out of the led group: every seat may count on it from now on.
            gm.setVoidFlag(who, deal.trick.leadType);
        }
        PlayIds ids = idsOf(cards);
        PlayStep step = recordPlay(deal, who, ids.view());
        if (!step.ok || !seat.deletePlayCards(cards)) {
            if (step.ok) break;  // the value and the hand no longer agree
            cards = AiDeal::displayOrder(gm, AiDeal::cheapestAnswer(gm, seat));
            ids = idsOf(cards);
            step = recordPlay(deal, who, ids.view());
            if (!step.ok || !seat.deletePlayCards(cards)) break;
        }
        moveTurn(deal, step);
        gm.takePlayStep(deal, who, ids.view());
        if (step.dealOver) break;
    }

    // The last trick stays in place once it has closed: its lead gives the bottom's multiplier.
    int score = gm.getScore();
    const PlayerName lastWinner = gm.getCurPlayName();
    if (gm.getPlayCardsSize() == kDealCards && !sameSide(lastWinner, declarer_))
        score += gm.getSizeForSession() * gm.getScoreInBottom();
    return settleScore(score);
}
