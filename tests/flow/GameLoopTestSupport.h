// SPDX-License-Identifier: MIT
#pragma once

// A scripted table for the game loop: it takes every message the game side sends, copies what it needs,
// checks that the messages come in the order a deal reaches the table, keeps the human's hand as the table
// sees it, and answers for the human.
//
// The loop runs either stepped from the test's thread (the table answers between two ticks, so every
// tick number is exact) or on its own game thread with the table on the test's thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "flow/CardPlayTestSupport.h"
#include "flow/MessageOrder.h"
#include "rules/Random.h"

enum class LoopMode { Stepped, Threads };

// The mode as the listed test names show it.
inline void PrintTo(LoopMode mode, std::ostream* os) {
    *os << (mode == LoopMode::Stepped ? "Stepped" : "Threads");
}

inline std::string loopModeName(const testing::TestParamInfo<LoopMode>& info) {
    return info.param == LoopMode::Stepped ? "Stepped" : "Threads";
}

// The deal's result as the table received it, the bottom as cards of the array.
struct SeenResult {
    SeenResult() = default;
    explicit SeenResult(const GameOverMsg& over)
        : bottomTaken(over.bottomTaken),
          mainName(over.mainName),
          bottomTimes(over.bottomTimes),
          upLevel(over.upLevel),
          nextMainName(over.nextMainName),
          nextMainPoint(over.nextMainPoint),
          score(over.score),
          bottomScore(over.bottomScore),
          pressCards(over.pressCards.cards()) {}

    bool bottomTaken = false;
    PlayerName mainName = PlayerNameNone;
    int bottomTimes = 0;
    int upLevel = 0;
    PlayerName nextMainName = PlayerNameNone;
    int nextMainPoint = 0;
    int score = 0;
    int bottomScore = 0;
    CardList pressCards;
};

// One message as the table received it, with its payload copied out.
struct Seen {
    CmdType type = CmdType::DealCard;
    std::int64_t tick = -1;                            // stepped: the tick that sent it
    CardList cards;                                    // message 0's card, or the card list
    std::int32_t value = 0;                            // the int of messages 14, 16, 19, or message 21's code
    PlayRejectReason reason = PlayRejectReason::None;  // message 21's reason
    CallMainKind call;
    GamePlayerCallMainStruct options;
    GameManagerMsg info;
    SeenResult over;
};

// A trick as the table saw it: plays in order, and the winner the game side reported after the fourth.
struct SeenTrick {
    std::vector<std::pair<PlayerName, CardList>> plays;
    PlayerName winner = PlayerNameNone;
};

inline int trickPoints(const SeenTrick& trick) {
    int points = 0;
    for (const auto& play : trick.plays) {
        for (const Card* c : play.second) points += getCardScore(c);
    }
    return points;
}

// A deck stacked for a test: the draws are fixed by putting the wanted cards at the front of the deck and
// making every draw take the front card.
struct StackedDeck {
    std::array<CardList, 4> hands;  // 25 cards each, dealt in this order
    CardList bottom;                // the 8 left for the declarer

    // The cards in the order the deal draws them.
    CardList drawOrder() const {
        CardList order;
        std::array<CardList::const_iterator, 4> at;
        for (int s = 0; s < 4; ++s) at[s] = hands[s].begin();
        for (int step = 0; step < kDealHandCards; ++step) {
            for (int s = 0; s < 4; ++s) {
                if (at[s] != hands[s].end()) order.push_back(*at[s]++);
            }
        }
        order.insert(order.end(), bottom.begin(), bottom.end());
        return order;
    }

    // Puts the draw order at the front of a full deck.
    void stack(GameManager& gm) const {
        const CardList order = drawOrder();
        CardList& deck = gm.getDeck();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            deck.remove(*it);
            deck.push_front(*it);
        }
    }
};

// Seat 0 holds `human` (no card twice), the bottom is `bottom`; the other cards go to seats 1 to 3 in a
// fixed pseudo-random order.
inline StackedDeck makeStackedDeck(const std::string& human, const std::string& bottom) {
    StackedDeck deck;
    CardDealer dealer;
    deck.hands[0] = dealer.take(human);
    deck.bottom = dealer.take(bottom);
    std::set<const Card*> used(deck.hands[0].begin(), deck.hands[0].end());
    used.insert(deck.bottom.begin(), deck.bottom.end());
    std::vector<Card*> rest;
    Card* all = GameManager::initcardlist();
    for (int i = 0; i < kCardCount; ++i) {
        if (used.count(&all[i]) == 0) rest.push_back(&all[i]);
    }
    std::uint32_t lcg = 12345;
    for (std::size_t i = rest.size(); i > 1; --i) {
        lcg = lcg * 1103515245u + 12345u;
        std::swap(rest[i - 1], rest[(lcg >> 8) % i]);
    }
    for (std::size_t i = 0; i < rest.size(); ++i) deck.hands[1 + i % 3].push_back(rest[i]);
    return deck;
}

// The human's 25: no card twice, no level card at level 2, one joker of each kind. The bottom holds the
// eight 2s, and the other seats get one joker of each kind between them, so that nobody can call.
inline const char* const kPairFreeHuman =
    "BJ SJ AS KS QS 10S 3S AH KH JH 9H 5H 4H AC QC 10C 8C 6C KD JD 9D 7D 5D 4D 3D";
inline const char* const kAllTwos = "2S 2S 2H 2H 2C 2C 2D 2D";

// A draw that always takes the front of the deck; the seats' own draws become fixed too.
inline int frontDraw() { return 0; }
inline void ignoreSeed(unsigned) {}

class TableSide {
  public:
    // Called first for every message; answer true when the test has answered it itself.
    using OnMessage = std::function<bool(TableSide&, const Seen&)>;
    // The human's play for this turn (`leads` when the trick is empty); empty: the plain choice.
    using ChoosePlay = std::function<CardList(TableSide&, bool leads)>;

    TableSide(CardPlay& cp, LoopMode mode) : cp_(cp), mode_(mode) {}
    TableSide(const TableSide&) = delete;
    TableSide& operator=(const TableSide&) = delete;

    OnMessage onMessage;
    ChoosePlay choosePlay;
    bool callWhenOffered = false;  // the first call button offered is pressed
    std::set<int> lookBackTurns;   // human turns (from 1) that start with the previous trick

    // ---- what the table sends ----
    void send(CmdMsg msg) { cp_.getThreadCmdManager().pushCmdToBack(std::move(msg)); }
    void sendExit() {
        send(CmdMsg::none(CmdType::ExitRequest));
        exitSent_ = true;
    }
    bool exitSent() const { return exitSent_; }
    void sendLookBack() { send(CmdMsg::none(CmdType::PreCardsRequest)); }
    void sendCall(CardType type) { send(CmdMsg::number(CmdType::PlayerCallMain, type)); }
    bool sendCards(CmdType type, const CardList& cards) {
        send(CmdMsg::cards(type, cards));
        return true;
    }
    bool sendPlay(const CardList& cards) {
        if (!sendCards(CmdType::PlayerPlay, cards)) return false;
        sentPlays_.push_back(cards);
        order_.playSent();
        return true;
    }
    bool sendBury(const CardList& cards) {
        if (!sendCards(CmdType::PlayerPressCards, cards)) return false;
        sentBury_ = cards;
        return true;
    }

    // The human's plain choice: a lead of one card; a follow with as many cards of the led group as the
    // lead has (all of them when short), the rest from the other cards. With no card held twice this is
    // always a play the rules accept.
    CardList plainPlay() const {
        CardList out;
        if (hand_.empty()) return out;
        if (trick_.plays.empty() || trick_.plays.size() == 4) {
            out.push_back(hand_.back());
            return out;
        }
        const CardList& lead = trick_.plays.front().second;
        const CardType group = cp_.getGameManager().getCardType(lead.front());
        const std::size_t count = lead.size();
        for (Card* c : hand_) {
            if (out.size() < count && cp_.getGameManager().getCardType(c) == group) out.push_back(c);
        }
        for (Card* c : hand_) {
            if (out.size() < count && cp_.getGameManager().getCardType(c) != group) out.push_back(c);
        }
        return out;
    }

    // ---- taking the game side's messages ----
    // Handles everything queued; true when there was anything.
    bool pump() {
        bool any = false;
        CmdMsg msg;
        while (cp_.getThreadCmdManager().popCmdFromBack(&msg)) {
            any = true;
            handle(msg);
        }
        return any;
    }

    // The deal's end (15) or the answer to an exit (20) has arrived.
    bool finished() const { return finished_; }

    const std::vector<Seen>& log() const { return log_; }
    std::vector<CmdType> types() const {
        std::vector<CmdType> out;
        for (const Seen& s : log_) out.push_back(s.type);
        return out;
    }
    int count(CmdType type) const {
        return static_cast<int>(
            std::count_if(log_.begin(), log_.end(), [&](const Seen& s) { return s.type == type; }));
    }
    const Seen* first(CmdType type) const {
        for (const Seen& s : log_) {
            if (s.type == type) return &s;
        }
        return nullptr;
    }
    const Seen* last(CmdType type) const {
        for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
            if (it->type == type) return &*it;
        }
        return nullptr;
    }
    const CardList& hand() const { return hand_; }
    const std::vector<SeenTrick>& tricks() const { return tricks_; }
    const SeenTrick& currentTrick() const { return trick_; }
    int humanTurns() const { return humanTurns_; }
    int playsSeen() const { return playsSeen_; }
    int cardsPlayed() const { return cardsPlayed_; }
    const std::vector<CardList>& sentPlays() const { return sentPlays_; }

    // The deal's points as the table counted them: the score cards of the tricks the defenders took,
    // plus what the result says the bottom added. Stepped runs only (the winner of message 16 is read
    // before the next play can change it).
    int countedDefenderPoints(PlayerName declarer) const {
        int points = 0;
        for (const SeenTrick& t : tricks_) {
            if (t.winner != declarer && !GameManager::isPartner(t.winner, declarer)) points += trickPoints(t);
        }
        return points;
    }

  private:
    void fail(const std::string& what, const Seen& seen) {
        ADD_FAILURE() << "message " << static_cast<int>(seen.type) << " (#" << log_.size() << "): " << what;
    }

    Seen copy(const CmdMsg& msg) {
        Seen s;
        s.type = msg.type;
        if (mode_ == LoopMode::Stepped) s.tick = cp_.getTickCount() - 1;
        if (const auto* dealt = msg.get<DealtCard>()) s.cards.push_back(cardOfId(dealt->card));
        if (const auto* cards = msg.get<CardIds>()) s.cards = cards->cards();
        if (const auto* options = msg.get<GamePlayerCallMainStruct>()) s.options = *options;
        if (const auto* call = msg.get<CallMainKind>()) s.call = *call;
        if (const auto* info = msg.get<GameManagerMsg>()) s.info = *info;
        if (const auto* over = msg.get<GameOverMsg>()) s.over = SeenResult(*over);
        if (const auto* error = msg.get<PlayErrorMsg>()) {
            s.value = error->code;
            s.reason = error->reason;
        }
        if (const auto* value = msg.get<std::int32_t>()) s.value = *value;
        return s;
    }

    void handle(const CmdMsg& msg) {
        const Seen seen = copy(msg);
        log_.push_back(seen);
        checkOrder(seen);
        track(seen);
        if (onMessage && onMessage(*this, seen)) return;
        answer(seen);
    }

    // ---- the order in which a deal reaches the table ----
    // The order of the messages is the shared check's; the seat to play and the count of a follow, which
    // only the table's picture of the trick knows, are checked here.
    PlayerName expectedSeat() const {
        if (trick_.plays.empty() || trick_.plays.size() == 4) {
            if (tricks_.empty() && trick_.plays.empty()) return cp_.getGameManager().getMainName();
            // A new trick: the last one's winner leads (known for sure only when stepped).
            return mode_ == LoopMode::Stepped ? lastWinner_ : PlayerNameNone;
        }
        return static_cast<PlayerName>((trick_.plays.back().first + 1) % 4);
    }

    void checkPlay(PlayerName seat, const Seen& seen) {
        const PlayerName want = expectedSeat();
        if (want != PlayerNameNone && want != seat)
            fail("seat " + std::to_string(seat) + " played out of turn", seen);
        if (!trick_.plays.empty() && trick_.plays.size() < 4 &&
            seen.cards.size() != trick_.plays.front().second.size())
            fail("a follow with another count than the lead", seen);
    }

    void checkOrder(const Seen& s) {
        const std::string fault = order_.onMessage(s.type, static_cast<int>(s.cards.size()), s.value);
        if (!fault.empty()) ADD_FAILURE() << fault;
        switch (s.type) {
            case CmdType::PressCards:
                if (cp_.getGameManager().getMainName() != PlayerNameHuman)
                    fail("the bottom handed to a human who does not declare", s);
                break;
            case CmdType::Seat1PlayCards:
            case CmdType::Seat2PlayCards:
            case CmdType::Seat3PlayCards:
                checkPlay(static_cast<PlayerName>(static_cast<int>(s.type) - 8), s);
                break;
            case CmdType::PlayerTurn:
                if (expectedSeat() != PlayerNameNone && expectedSeat() != PlayerNameHuman)
                    fail("the human's turn out of turn", s);
                break;
            case CmdType::PlayerPlayCards:
                checkPlay(PlayerNameHuman, s);
                break;
            default:
                break;
        }
    }

    // ---- the table's own view of the deal ----
    void track(const Seen& s) {
        switch (s.type) {
            case CmdType::DealCard:
            case CmdType::PressCards:
                hand_.insert(hand_.end(), s.cards.begin(), s.cards.end());
                break;
            case CmdType::PlayerPlayCards:
            case CmdType::Seat1PlayCards:
            case CmdType::Seat2PlayCards:
            case CmdType::Seat3PlayCards: {
                const auto seat = s.type == CmdType::PlayerPlayCards
                                      ? PlayerNameHuman
                                      : static_cast<PlayerName>(static_cast<int>(s.type) - 8);
                if (trick_.plays.size() == 4) trick_ = SeenTrick();
                trick_.plays.emplace_back(seat, s.cards);
                ++playsSeen_;
                cardsPlayed_ += static_cast<int>(s.cards.size());
                if (seat == PlayerNameHuman) {
                    for (Card* c : s.cards) hand_.erase(std::find(hand_.begin(), hand_.end(), c));
                }
                break;
            }
            case CmdType::PlayError:
                break;
            case CmdType::ShowPreCards:
                pauseOpen_ = true;
                break;
            case CmdType::PreCardsOver:
                pauseOpen_ = false;
                break;
            case CmdType::PlayerTurn:
                ++humanTurns_;
                break;
            case CmdType::PressOver:
                // The last bury sent is the one taken.
                for (Card* c : sentBury_) {
                    auto it = std::find(hand_.begin(), hand_.end(), c);
                    if (it != hand_.end()) hand_.erase(it);
                }
                break;
            case CmdType::TrickWinner:
                if (trick_.plays.size() == 4) {
                    trick_.winner = static_cast<PlayerName>(s.value);
                    lastWinner_ = trick_.winner;
                    tricks_.push_back(trick_);
                }
                break;
            case CmdType::GameOver:
            case CmdType::ExitGame:
                finished_ = true;
                break;
            default:
                break;
        }
    }

    // ---- the human's answers ----
    void playNow() {
        const bool leads = trick_.plays.empty() || trick_.plays.size() == 4;
        CardList cards;
        if (choosePlay) cards = choosePlay(*this, leads);
        if (cards.empty()) cards = plainPlay();
        sendPlay(cards);
    }

    void answer(const Seen& s) {
        switch (s.type) {
            case CmdType::CallMainShow:
                if (callWhenOffered && !called_ && s.options.any()) {
                    for (int i = 0; i < kCallMainButtonCount; ++i) {
                        if (s.options.canCall[i]) {
                            sendCall(getCardTypeByCallMainType(static_cast<CallMainType>(i)));
                            called_ = true;
                            break;
                        }
                    }
                }
                break;
            case CmdType::CallMainCountdown:
                send(CmdMsg::none(CmdType::CallMainTimeOver));
                break;
            case CmdType::PressCards:
                sendBury(s.cards);
                break;
            case CmdType::PlayerTurn:
                if (lookBackTurns.count(humanTurns_) > 0) {
                    sendLookBack();
                    waitingForTrick_ = true;
                } else {
                    playNow();
                }
                break;
            case CmdType::PreCardsOver:
                if (waitingForTrick_) {
                    waitingForTrick_ = false;
                    playNow();
                }
                break;
            case CmdType::PlayError:
                if (s.value == 0 && s.reason == PlayRejectReason::None && pauseOpen_) {
                    // A look-back request sent before the play started a pause, and the play came in
                    // during it: the table hides the play buttons for the pause and plays at its end.
                    waitingForTrick_ = true;
                } else if (s.value == 0) {
                    if (++refusals_ > 3) {
                        ADD_FAILURE() << "the plain play was refused too";
                        sendExit();
                    } else {
                        sendPlay(plainPlay());
                    }
                }
                break;
            case CmdType::PlayerPlayCards:
            case CmdType::Seat1PlayCards:
            case CmdType::Seat2PlayCards:
            case CmdType::Seat3PlayCards:
                if (trick_.plays.size() == 4) send(CmdMsg::none(CmdType::ScoreRequest));
                break;
            default:
                break;
        }
    }

    CardPlay& cp_;
    LoopMode mode_;
    std::vector<Seen> log_;
    CardList hand_;
    SeenTrick trick_;
    std::vector<SeenTrick> tricks_;
    std::vector<CardList> sentPlays_;
    CardList sentBury_;
    PlayerName lastWinner_ = PlayerNameNone;
    DealMessageOrder order_;
    bool finished_ = false;
    bool called_ = false;
    bool exitSent_ = false;
    bool waitingForTrick_ = false;
    bool pauseOpen_ = false;  // a previous-trick pause has begun and not yet ended
    int playsSeen_ = 0;
    int cardsPlayed_ = 0;
    int humanTurns_ = 0;
    int refusals_ = 0;
};

// Runs the deal to its end with the table answering. Stepped: the table answers after every tick.
// Threads: the loop runs on its game thread and the table polls from the test's thread until the deal's
// end or the exit's answer, then joins the thread.
inline void runDeal(CardPlay& cp, TableSide& table, LoopMode mode, std::int64_t maxTicks = 20000) {
    if (mode == LoopMode::Stepped) {
        cp.beginDeal();
        table.pump();
        while (cp.stepTick()) {
            table.pump();
            if (cp.getTickCount() > maxTicks) {
                ADD_FAILURE() << "the deal did not end within " << maxTicks << " ticks";
                break;
            }
        }
        table.pump();
        cp.endDeal();
        return;
    }
    ASSERT_TRUE(cp.startGameThread());
    // A guard against a hung deal only; a healthy one ends long before.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!table.finished()) {
        if (!table.pump()) std::this_thread::yield();
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the deal did not end";
            cp.requestStop();
            break;
        }
    }
    cp.joinGameThread();
    EXPECT_FALSE(cp.isRunning());
    table.pump();
}

// Sets up a deal: an in-memory store, a loop at full speed, draws from the front of the deck, and a deck
// stacked when the first tick begins.
class GameLoopTest : public testing::TestWithParam<LoopMode> {
  protected:
    void SetUp() override { Random::setGenerator(&frontDraw, &ignoreSeed); }
    void TearDown() override { Random::reset(); }

    LoopMode mode() const { return GetParam(); }

    std::unique_ptr<CardPlay> makeDeal(const StackedDeck& deck) {
        auto cp = std::make_unique<CardPlay>(&store);
        cp->setTickInterval(std::chrono::milliseconds(0));
        cp->setTickHook([deck, this](CardPlay& play, std::int64_t tick) {
            if (tick == 0) deck.stack(play.getGameManager());
            if (extraHook) extraHook(play, tick);
        });
        return cp;
    }

    MemoryKeyValueStore store;
    // A further tick hook a test may set before the deal starts.
    CardPlay::TickHook extraHook;
};
