// SPDX-License-Identifier: MIT
// One game of the arena, played in the order of the game thread and held to the game's rules.
#include "ArenaGame.h"

#include <algorithm>
#include <initializer_list>

#include "ArenaRandom.h"
#include "ai/AiDeal.h"
#include "flow/CallMain.h"
#include "rules/CardText.h"
#include "rules/Deal.h"
#include "rules/KeyValueStore.h"

namespace {

constexpr int kHandCards = 25;
constexpr int kBottomCards = 8;
constexpr int kDealCards = 100;

// What each seed of a deal is drawn for.
constexpr std::uint64_t kDeckSeed = 1;
constexpr std::uint64_t kGameStreamSeed = 2;
constexpr std::uint64_t kSeatSeed = 10;  // + the seat

// The game's pacing in ticks of 50 ms, so that the clock the computer seats re-seed from moves as it
// does in the game: a deal step, the two calling rounds after dealing, the person's countdown, a turn.
constexpr int kDealStepTicks = 7;
constexpr int kCallRoundTicks = 20;
constexpr int kCountdownTicks = 80;
constexpr int kTurnTicks = 15;

bool holdsPairOf(const Player& seat, CardType suit, CardPoint point) {
    for (const Pair& p : seat.getPairListByCardType(CardTypeMain)) {
        if (p.first->suit == suit && p.first->point == point) return true;
    }
    return false;
}

bool holdsOneOf(const Player& seat, CardType suit, CardPoint point) {
    for (const Card* c : seat.getCardListByCardType(CardTypeMain)) {
        if (c->suit == suit && c->point == point) return true;
    }
    return holdsPairOf(seat, suit, point);
}

// Whether the seat holds the cards a call shows: one or two level cards of the suit, or a pair of jokers.
bool holdsCall(const Player& seat, const GameManager& gm, const CallMainKind& call) {
    if (call.callSuit == CardTypeJoker) {
        const bool joker = call.callPoint == CardPointSmallJoker || call.callPoint == CardPointBigJoker;
        return joker && call.count == 2 && holdsPairOf(seat, CardTypeJoker, call.callPoint);
    }
    if (call.callPoint != gm.getMainPoint()) return false;
    if (call.count == 2) return holdsPairOf(seat, call.callSuit, call.callPoint);
    return call.count == 1 && holdsOneOf(seat, call.callSuit, call.callPoint);
}

std::string callText(const CallMainKind& call) {
    std::string text = std::to_string(call.count) + " x ";
    if (call.callSuit == CardTypeJoker) {
        text += call.callPoint == CardPointBigJoker ? "BJ" : "SJ";
    } else {
        Card shown{call.callSuit, call.callPoint};
        text += cardText(&shown);
    }
    return text;
}

// The seats' strategies of the last game on this thread, by seat, kept for the next game of the same
// kinds: a strategy that can start again from a new seed is not made anew for every game. Only the
// listed kinds (strategyKinds) are kept, which live as long as the process: a kind of a caller's own
// could give way to another at the same address.
struct SpareStrategy {
    const StrategyKind* kind = nullptr;
    std::unique_ptr<Strategy> strategy;
};
thread_local std::array<SpareStrategy, 4> spareStrategies;

std::unique_ptr<Strategy> takeStrategy(int seat, const StrategyKind* kind, std::uint64_t seed) {
    SpareStrategy& spare = spareStrategies[static_cast<std::size_t>(seat)];
    if (spare.kind == kind && spare.strategy != nullptr && spare.strategy->restart(seed))
        return std::move(spare.strategy);
    spare.strategy.reset();
    return kind->make(seed);
}

bool isListedKind(const StrategyKind* kind) {
    const std::vector<StrategyKind>& kinds = strategyKinds();
    for (const StrategyKind& listed : kinds)
        if (&listed == kind) return true;
    return false;
}

void giveStrategy(int seat, const StrategyKind* kind, std::unique_ptr<Strategy>& strategy) {
    if (!isListedKind(kind)) return;
    SpareStrategy& spare = spareStrategies[static_cast<std::size_t>(seat)];
    spare.kind = kind;
    spare.strategy = std::move(strategy);
}

class Game {
  public:
    Game(const GameSetup& setup, GameResult& result)
        : setup_(setup),
          result_(result),
          store_(setup.level02, setup.level13, setup.declarer),
          gm_(&store_),
          rules_(&gm_),
          order_(dealOrder(setup.seed)) {
        for (int s = 0; s < 4; ++s) {
            seats_[s].setPlayerName(static_cast<PlayerName>(s));
            const StrategyKind* kind = s % 2 == 0 ? setup.team02 : setup.team13;
            strategies_[s] =
                takeStrategy(s, kind, arena::subSeed(setup.seed, kSeatSeed + static_cast<std::uint64_t>(s)));
        }
    }
    ~Game() {
        for (int s = 0; s < 4; ++s)
            giveStrategy(s, s % 2 == 0 ? setup_.team02 : setup_.team13, strategies_[s]);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void play() {
        arena::GameRandomScope::startGame(arena::subSeed(setup_.seed, kGameStreamSeed));
        gm_.init();
        // The cards come from the deal's own order, not from the rules' draw.
        gm_.getDeck().clear();
        result_.level02 = gm_.getPlayerPoint();
        result_.level13 = gm_.getAiPoint();
        if (!deal() || !bury() || !playTricks()) return;
        settle();
        result_.ok = true;
    }

  private:
    bool fail(PlayerName seat, const std::string& why) {
        result_.failedSeat = seat;
        result_.failure = "seat " + std::to_string(seat) + ": " + why;
        return false;
    }

    void pass(int ticks) {
        ticks_ += ticks;
        arena::GameRandomScope::setTicks(ticks_);
    }

    // One round of calling turns; with `firstOnly` the first call ends it.
    bool callRound(std::initializer_list<int> order, bool firstOnly) {
        for (int s : order) {
            CallMainKind standing;
            const bool inForce = gm_.getCallMainKind(&standing);
            CallMainKind call;
            if (!strategies_[s]->chooseCall(seats_[s], inForce ? &standing : nullptr, call)) continue;
            call.caller = static_cast<PlayerName>(s);
            const PlayerName seat = call.caller;
            if (!isCallMainAllowed(inForce ? &standing : nullptr, call))
                return fail(seat, "a call the order of calls does not allow: " + callText(call));
            if (!holdsCall(seats_[s], gm_, call))
                return fail(seat, "a call of cards the seat does not hold: " + callText(call));
            gm_.setCallMainKind(call);
            if (setup_.record) result_.calls.push_back(call);
            if (firstOnly) return true;
        }
        return true;
    }

    bool deal() {
        gm_.setGameStatus(GameStatusDealing);
        for (int step = 1; step <= kHandCards; ++step) {
            pass(kDealStepTicks);
            for (int s = 0; s < 4; ++s) {
                Card* card = order_[static_cast<std::size_t>((step - 1) * 4 + s)];
                seats_[s].insertCard(card);
                if (setup_.record) result_.hands[s].push_back(card);
            }
            if (step % 3 == 0 && !callRound({1, 2, 3, 0}, false)) return false;
        }
        gm_.setGameStatus(GameStatusCallWindow);
        for (int round = 0; round < 2; ++round) {
            pass(kCallRoundTicks);
            if (!callRound({1, 3, 2, 0}, true)) return false;
        }
        pass(kCountdownTicks);
        result_.called = gm_.getCallMainKind(&result_.call);
        if (gm_.getMainName() == PlayerNameNone) {
            gm_.setMainName(result_.called ? result_.call.caller : PlayerNameHuman);
        }
        result_.declarer = gm_.getMainName();
        return true;
    }

    bool bury() {
        gm_.setGameStatus(GameStatusPress);
        const PlayerName declarer = gm_.getMainName();
        if (declarer < PlayerNameHuman || declarer > PlayerNameLeft) return fail(declarer, "no declarer");
        AiPlayer& seat = seats_[declarer];
        for (int i = 0; i < kBottomCards; ++i) {
            Card* card = order_[static_cast<std::size_t>(kDealCards + i)];
            seat.insertCard(card);
            if (setup_.record) result_.bottomDealt.push_back(card);
        }
        const CardList before = AiDeal::heldCards(seat);
        strategies_[declarer]->bury(seat, gm_);
        const CardList& bottom = gm_.getPressCard();
        bool fromHand = static_cast<int>(bottom.size()) == kBottomCards && seat.getCardSize() == kHandCards;
        for (const Card* card : bottom) {
            const bool held = std::find(before.begin(), before.end(), card) != before.end();
            if (!held || seat.holdsCard(card) || std::count(bottom.begin(), bottom.end(), card) != 1)
                fromHand = false;
        }
        if (!fromHand) {
            return fail(declarer,
                        "the bottom was not buried as eight of the declarer's cards: " + cardsText(bottom));
        }
        result_.bottom = bottom;
        pass(1);
        return true;
    }

    // The play runs on the deal's value: it judges every choice and takes every turn step. The seats'
    // hands and the rules object, which the strategies read, are shown each play's outcome.
    bool playTricks() {
        gm_.setGameStatus(GameStatusPlaying);
        deal_ = dealOfGame(gm_, {&seats_[0], &seats_[1], &seats_[2], &seats_[3]});
        int trick = 0;
        bool ended = false;
        // Every turn plays at least one card, so the deal's 100 cards take at most 100 turns.
        for (int turn = 0; turn < kDealCards; ++turn) {
            pass(kTurnTicks);
            const PlayerName who = deal_.toPlay;
            if (who < PlayerNameHuman || who > PlayerNameLeft) return fail(who, "no seat to play");
            AiPlayer& seat = seats_[who];
            const bool lead = deal_.trick.kind == PlayKindNone;
            const CardType ledGroup = deal_.trick.leadType;

            CardList chosen;
            strategies_[who]->choosePlay(seat, gm_, chosen);
            FixedList<CardId, kMaxSeatCards + 1> ids;
            for (const Card* card : chosen) {
                if (ids.full()) break;
                ids.push_back(cardIdOf(card));
            }
            const PlayCheck check = checkPlay(deal_, who, ids.view());
            if (!check.accepted() || ids.size() != chosen.size()) {
                const std::string fault =
                    check.accepted() ? "a card the seat does not hold" : playFaultText(check);
                return fail(who, "trick " + std::to_string(trick + 1) + ": " + fault + ": " +
                                     (chosen.empty() ? std::string("(nothing)") : cardsText(chosen)));
            }
            CardList cards;
            for (CardId id : check.cards) cards.push_back(cardOfId(id));
            GamePlayRecord record;
            if (check.outcome == PlayOutcome::CutDown) {
                ++result_.cutDowns[static_cast<std::size_t>(who % 2)];
                record.cutDown = true;
                for (CardId id : displayOrderIds(deal_.rules, ids.view()))
                    record.attempted.push_back(cardOfId(id));
            } else if (!lead && check.showsVoid) {
                // Shown out of the led group: every seat may count on it from now on, as on the person's.
                gm_.setVoidFlag(who, ledGroup);
                deal_.setVoid(who, ledGroup);
            }
            const PlayStep step = ::play(deal_, who, check.cards.view());
            if (!step.ok || !seat.deletePlayCards(cards))
                return fail(who, "the hand refused the cards " + cardsText(cards));
            gm_.takePlayStep(deal_, who, check.cards.view());
            if (setup_.record) {
                record.trick = trick;
                record.seat = who;
                record.cards = std::move(cards);
                result_.plays.push_back(std::move(record));
            }
            if (step.closedTrick) {
                ++trick;
                if (setup_.record) {
                    result_.trickWinners.push_back(deal_.toPlay);
                    result_.scoreAfterTrick.push_back(deal_.score);
                }
            }
            if (step.dealOver) {
                ended = true;
                break;
            }
        }
        for (int s = 0; s < 4; ++s) {
            if (!ended || deal_.hands[static_cast<std::size_t>(s)].size() != 0)
                return fail(static_cast<PlayerName>(s),
                            "the deal did not end when every hand card was played");
        }
        return true;
    }

    void settle() {
        const PlayerName declarer = deal_.declarer;
        // The seat that took the last trick leads next, so it is the seat to play.
        const PlayerName lastWinner = deal_.toPlay;
        result_.bottomTimes = deal_.bottomTimes;
        if (lastWinner != declarer && !GameManager::isPartner(lastWinner, declarer)) {
            result_.bottomScore = deal_.bottomTimes * cardPoints(deal_.bottom.view());
            deal_.score += result_.bottomScore;
            result_.bottomTaken = true;
        }
        result_.score = deal_.score;
        result_.settlement = settleDeal(deal_.level02, deal_.level13, declarer, result_.score);
    }

    const GameSetup& setup_;
    GameResult& result_;
    DealStartStore store_;
    GameManager gm_;
    RulesScope rules_;
    DealOrder order_;
    std::array<AiPlayer, 4> seats_;
    std::array<std::unique_ptr<Strategy>, 4> strategies_;
    std::int64_t ticks_ = 0;
    Deal deal_;
};

}  // namespace

DealOrder dealOrder(std::uint64_t seed) {
    Card* cards = GameManager::initcardlist();
    DealOrder order;
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = &cards[i];
    arena::Rng rng(arena::subSeed(seed, kDeckSeed));
    for (std::size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[rng.below(i + 1)]);
    return order;
}

GameResult playGame(const GameSetup& setup) {
    GameResult result;
    if (setup.team02 == nullptr || setup.team13 == nullptr) {
        result.failure = "a team has no strategy";
        return result;
    }
    Game game(setup, result);
    game.play();
    return result;
}
