// SPDX-License-Identifier: MIT
#pragma once

// A person for recorded deals: it follows the deal from the messages the game sends the table, and
// answers from the state the game is in (so that it can take over a deal rebuilt from its record): it
// calls when the computer seats' judgement would, ends the countdown, buries, plays, and asks for the
// previous trick before one chosen play. Its judgement draws from a generator of its own, re-seeded
// from the deal's clock, so the same deal gets the same answers, and it never takes a draw from the deal.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/CardPlay.h"
#include "flow/record/DealRandom.h"
#include "flow/record/DealRecorder.h"
#include "flow/record/DealReplay.h"
#include "flow/seat/SeatZero.h"
#include "flow/table/TableModel.h"
#include "rules/KeyValueStore.h"
#include "rules/Random.h"

namespace recordtest {

inline std::uint64_t& personState() {
    static thread_local std::uint64_t state = 1;
    return state;
}
inline int personRand() {
    personState() = personState() * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>(personState() >> 33);
}
inline void personSrand(unsigned seed) { personState() = seed; }

struct PersonScript {
    bool calls = true;            // calls when the judgement says so
    int lookBackBeforePlay = -1;  // asks for the previous trick before this play of its own (from 0)
    int automaticEvery = 0;       // marks every n-th play of its own as chosen by the auto-play
    ComputerLevel level = ComputerLevel::Normal;
};

class Person {
  public:
    Person(CardPlay& game, PersonScript script) : game_(game), script_(script) {}

    // A message of the game's, taken in without answering.
    void observe(const CmdMsg& msg) {
        switch (msg.type) {
            case CmdType::GameInfo:
                if (const auto* info = msg.get<GameManagerMsg>())
                    seat_.begin(info->playerPoint, info->aiPoint, static_cast<PlayerName>(info->mainName));
                break;
            case CmdType::DealCard:
                if (const auto* dealt = msg.get<DealtCard>()) seat_.addCard(cardOfId(dealt->card));
                break;
            case CmdType::CallMainShow:
                if (const auto* options = msg.get<GamePlayerCallMainStruct>()) optionsOpen_ = options->any();
                break;
            case CmdType::CallMain:
                if (const auto* call = msg.get<CallMainKind>()) seat_.setCall(*call);
                break;
            case CmdType::CallMainOver:
                seat_.setDeclarer(game_.getGameManager().getMainName());
                break;
            case CmdType::PressCards:
                if (const auto* cards = msg.get<CardIds>())
                    for (Card* c : cards->cards()) seat_.addCard(c);
                break;
            case CmdType::PressOver:
                if (game_.getGameManager().getMainName() != PlayerNameHuman) {
                    const CardList& bottom = game_.getGameManager().getPressCard();
                    seat_.setBottom(CardVec(bottom.begin(), bottom.end()));
                }
                break;
            case CmdType::PlayerPlayCards:
            case CmdType::Seat1PlayCards:
            case CmdType::Seat2PlayCards:
            case CmdType::Seat3PlayCards:
                if (const auto* cards = msg.get<CardIds>()) {
                    CardList list = cards->cards();
                    bool closed = false;
                    PlayerName winner = PlayerNameNone;
                    const int seat = TableModel::seatOfPlay(msg.type);
                    seat_.applyPlay(static_cast<PlayerName>(seat), list, closed, winner);
                    if (seat == PlayerNameHuman) ++ownPlays_;
                }
                break;
            case CmdType::PlayerPressCards:
                // The bury a rebuilt deal was fed: the cards leave the picture's hand.
                if (const auto* cards = msg.get<CardIds>()) {
                    const CardList list = cards->cards();
                    seat_.buried(CardVec(list.begin(), list.end()));
                }
                break;
            case CmdType::GameOver:
                if (const auto* over = msg.get<GameOverMsg>()) {
                    result_ = *over;
                    over_ = true;
                }
                break;
            default:
                break;
        }
    }

    // Takes in what the game sent since the last step and answers from the game's state.
    void answer() {
        ThreadCmdManager& channel = game_.getThreadCmdManager();
        CmdMsg msg;
        while (channel.popCmdFromBack(&msg)) {
            observe(msg);
            if (msg.type == CmdType::CallMainShow && script_.calls && optionsOpen_) judgeCall();
        }
        Random::ThreadScope own(&personRand, &personSrand);
        const GameManager& rules = game_.getGameManager();
        const GameStatus status = rules.getGameStatus();
        const std::int64_t tick = game_.getTickCount();
        if (tick <= sentAt_) return;  // one message at a time: the last is handled in the next tick
        if (status == GameStatusLastCall && !countdownEnded_) {
            countdownEnded_ = true;
            send(CmdMsg::none(CmdType::CallMainTimeOver));
        } else if (status == GameStatusHumanPress && !buried_) {
            buried_ = true;
            const CardVec bury = seat_.chooseBury();
            send(CmdMsg::cards(CmdType::PlayerPressCards, CardIds(bury)));
        } else if (status == GameStatusHumanPlay && playSentFor_ != rules.getPlayCardsSize()) {
            if (ownPlays_ == script_.lookBackBeforePlay && !lookedBack_) {
                lookedBack_ = true;
                send(CmdMsg::none(CmdType::PreCardsRequest));
                return;
            }
            playSentFor_ = rules.getPlayCardsSize();
            const CardVec play = seat_.choosePlay(rules);
            if (recorder_ != nullptr && script_.automaticEvery > 0 && ownPlays_ % script_.automaticEvery == 0)
                recorder_->markAutomatic();
            send(CmdMsg::cards(CmdType::PlayerPlay, CardIds(play)));
        }
    }

    void setRecorder(DealRecorder* recorder) { recorder_ = recorder; }
    bool over() const { return over_; }
    const GameOverMsg& result() const { return result_; }

  private:
    void judgeCall() {
        Random::ThreadScope own(&personRand, &personSrand);
        const CardType suit = seat_.chooseCall();
        if (suit != CardTypeNone) send(CmdMsg::number(CmdType::PlayerCallMain, suit));
    }
    void send(CmdMsg msg) {
        sentAt_ = game_.getTickCount();
        game_.getThreadCmdManager().pushCmdToBack(std::move(msg));
    }

    CardPlay& game_;
    PersonScript script_;
    SeatZero seat_;
    DealRecorder* recorder_ = nullptr;
    bool optionsOpen_ = false;
    bool countdownEnded_ = false;
    bool buried_ = false;
    bool lookedBack_ = false;
    int playSentFor_ = -1;
    int ownPlays_ = 0;
    std::int64_t sentAt_ = -1;
    bool over_ = false;
    GameOverMsg result_;
};

// The state of the deal a replay must reach: every hand, the cards played, the points, whose turn, the
// phase and the deal's clock.
inline std::string dealState(CardPlay& game) {
    std::string out;
    const GameManager& rules = game.getGameManager();
    out += "tick " + std::to_string(game.getTickCount()) + " status " +
           std::to_string(static_cast<int>(rules.getGameStatus())) + " played " +
           std::to_string(rules.getPlayCardsSize()) + " points " +
           std::to_string(rules.getScoreShared()->load()) + " declarer " +
           std::to_string(static_cast<int>(rules.getMainName())) + " turn " +
           std::to_string(static_cast<int>(rules.getCurPlayName())) + "\n";
    for (int seat = 0; seat < 4; ++seat) {
        out += "seat " + std::to_string(seat) + ":";
        for (Card* c : handCards(game.getPlayer(static_cast<PlayerName>(seat))))
            out += " " + std::to_string(static_cast<int>(cardIdOf(c)));
        out += "\n";
    }
    return out;
}

inline std::string resultText(const GameOverMsg& r) {
    std::string out = "score " + std::to_string(r.score) + " bottom " + std::to_string(r.bottomScore) +
                      " up " + std::to_string(r.upLevel) + " next " +
                      std::to_string(static_cast<int>(r.nextMainName)) + " press";
    for (CardId id : r.pressCards) out += " " + std::to_string(static_cast<int>(id));
    return out;
}

inline ExpertBudget smallBudget() {
    ExpertBudget budget;
    budget.worlds = 2;
    budget.candidates = 3;
    return budget;
}

// A whole deal played live (stepped, no pause) and recorded, with the state after every decision.
struct LiveDeal {
    DealJournal journal;
    std::vector<std::string> states;  // after each decision's tick
    std::string finalState;
    GameOverMsg result;
    bool over = false;
};

inline LiveDeal playLive(std::uint32_t seed, int us, int them, int declarer, const PersonScript& script,
                         ExpertBudget budget = smallBudget()) {
    LiveDeal live;
    DealStartStore store(us, them, declarer);
    CardPlay game(&store);
    game.setComputerLevel(script.level, budget);
    game.setTickInterval(std::chrono::milliseconds(0));
    DealRandom random(seed);
    DealJournal::Header header;
    header.version = "test";
    header.seed = seed;
    header.playerPoint = us;
    header.aiPoint = them;
    header.mainPlayer = declarer;
    header.level = script.level;
    DealRecorder recorder(header, {});
    bool decided = false;
    CardPlay::DecisionHook record = recorder.hook();
    game.setDecisionHook([&](const CmdMsg& msg, std::int64_t tick, bool took) {
        record(msg, tick, took);
        if (took && DealJournal::isDecision(msg.type)) decided = true;
    });
    game.setTickHook(DealReplay::liveTickHook(random));
    Person person(game, script);
    person.setRecorder(&recorder);
    random.attach();
    game.beginDeal();
    while (game.stepTick()) {
        if (decided) {
            live.states.push_back(dealState(game));
            decided = false;
        }
        person.answer();
        if (game.getTickCount() > 200'000) break;
    }
    person.answer();
    game.endDeal();
    DealRandom::detach();
    live.journal = recorder.journal();
    live.finalState = dealState(game);
    live.result = person.result();
    live.over = person.over();
    return live;
}

}  // namespace recordtest
