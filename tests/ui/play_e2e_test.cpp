// SPDX-License-Identifier: MIT
// Whole deals played only through the screen, as a person plays them. The player reads its hand from
// the table's card images, decides with the computer seats' own judgement (the simulator's seat 0), and
// acts only by touch: it taps cards where the table's hit test finds them, the call, bury, play, reset,
// previous-trick and bottom-card buttons where they are drawn, waits for the countdown by stepping
// frames, and taps next deal on the result screen.
//
// Stepped, one match of many deals is played on the test's thread, deterministically; after every play
// the game's hands are compared with the cards the table shows, and every result panel is read back.
// A few moments are forced where the seeds would not bring them: a play the rules refuse (its reason
// must show), a dump that fails and is cut down. One deal runs with the game on its own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "SimRandom.h"
#include "TableFixture.h"
#include "common/ChineseText.h"
#include "engine/Label.h"
#include "engine/Query.h"
#include "engine/Scene.h"
#include "flow/GameOverMsg.h"
#include "flow/seat/SeatZero.h"
#include "host/Language.h"
#include "rules/CardText.h"
#include "ui/call/CallMainSprite.h"
#include "ui/widgets/BaseInfoSprite.h"
#include "ui/widgets/LevelText.h"

namespace {

using tabletest::TableTest;

// Deals of the stepped match. A deal takes about 75 ms here and a quarter of a second under
// ThreadSanitizer, so every build plays the whole match; SHENGJI_E2E_DEALS changes it. The moments the
// match must show all come within its first three deals.
constexpr int kDefaultDeals = 20;

int dealsToPlay() {
    if (const char* v = std::getenv("SHENGJI_E2E_DEALS")) {
        const int n = std::atoi(v);
        if (n > 0 && n <= 1000) return n;
    }
    return kDefaultDeals;
}

using CardSet = std::set<const Card*>;

template <class Cards>
CardSet setOf(const Cards& cards) {
    return CardSet(cards.begin(), cards.end());
}

using tabletest::centreOf;
using tabletest::groupCards;
using tabletest::word;

bool humanSide(int seat) { return seat == PlayerNameHuman || seat == PlayerNameOpposite; }

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : " | ") + t;
    return out;
}

// What the match has shown, counted as the player saw it.
struct Coverage {
    int deals = 0;
    int humanCalls = 0;   // deals in which a call of the human's was in force
    int humanBuries = 0;  // deals buried by the human
    int failedDumps = 0;  // the human's dump cut down, with its image
    int refusals = 0;     // a refused play with its reason under the error image
    int lookBacks = 0;    // the previous trick viewed and the current one back
    int bottomViews = 0;  // the buried cards viewed and gone again
    int resets = 0;       // the reset button lowering the selection
    int resultPanels = 0;
    int matchEnds = 0;  // the final win or loss word
    int tricks = 0;
};

class TouchPlayer {
  public:
    TouchPlayer(engine::HeadlessApp& app, RecordingHost& host, KeyValueStore& store, bool stepped,
                Coverage& cov)
        : app_(app), host_(host), store_(store), stepped_(stepped), cov_(cov) {}

    // Plays the running table's deal to its result screen and checks the result.
    void playDeal(int deal);
    // Taps next deal and waits for the new table (unused where the next table comes without a touch).
    [[maybe_unused]] void nextDeal(std::uint32_t seed);
    void setPicturesWanted(bool wanted) { pictures_ = wanted; }
    // Only watches and checks: the table's auto-play makes every decision (the aids' tests), and
    // `sentPlay` tells the player what it sent last, to check against what the table shows.
    void setHandsOff(std::function<CardVec()> sentPlay) { handsOffSent_ = std::move(sentPlay); }

  private:
    enum class Awaiting { Nothing, Play, Refusal };
    enum class LookBack { Idle, Requested, Viewing, Done };

    struct Deal {
        SeatZero seat;
        bool begun = false;
        int playerPoint = 0;
        int aiPoint = 0;
        CardSet known;  // cards the hand has shown so far
        int judgedAt = 0;
        int cardsSeen = 0;
        bool humanCalled = false;
        bool settled = false;
        PlayerName declarer = PlayerNameNone;
        bool buried = false;
        CardVec buriedCards;
        bool pressOverSeen = false;
        std::array<CardVec, 4> hands;  // the game's hands after the last play seen (stepped)
        int shownTotal = 0;
        int shownRow = 0;
        std::array<bool, 4> seen{};
        std::array<CardVec, 4> trick;      // the open trick as shown
        std::array<CardVec, 4> lastTrick;  // the last complete trick as shown
        int tricksDone = 0;
        int cardsInTricks = 0;
        PlayerName pictureWinner = PlayerNameNone;
        int flagSeat = GameLayer::kNoSeat;
        int fourthShownAt = -1;
        Awaiting awaiting = Awaiting::Nothing;
        CardVec sent;
        std::string expectedReason;
        bool expectDumpImage = false;
        int adsBefore = 0;
        int plays = 0;  // plays shown, every seat's
        int points = 0;
        int pointChanges = 0;  // the info bar's points changed
        std::size_t effectsBefore = 0;
        int bottomViewAt = -1;
        const engine::Node* errorShown = nullptr;
    };

    GameLayer* runningTable() const;
    void step();
    void observe(GameLayer& t);
    void onPlayShown(GameLayer& t, int seat, CardsSprite* group);
    void onTrickOffScreen();
    void act(GameLayer& t);
    void callIfJudged(GameLayer& t);
    void bury(GameLayer& t);
    void humanTurn(GameLayer& t);
    bool forceRefusal(GameLayer& t);
    bool forceFailedDump(GameLayer& t);
    void select(GameLayer& t, const CardVec& cards);
    void tapPlay(GameLayer& t, const CardVec& cards, Awaiting awaiting);
    bool resultShown(GameLayer& t) const;
    void checkResult(GameLayer& t);
    void savePicture(const std::string& name);

    engine::HeadlessApp& app_;
    RecordingHost& host_;
    KeyValueStore& store_;
    bool stepped_;
    Coverage& cov_;
    bool pictures_ = true;
    std::function<CardVec()> handsOffSent_;
    bool trickPictureSaved_ = false;
    bool refusalPictureSaved_ = false;
    bool refusalDone_ = false;
    bool dumpDone_ = false;
    bool resetDone_ = false;
    bool callForced_ = false;
    bool bottomViewDone_ = false;
    LookBack lookBack_ = LookBack::Idle;
    int frame_ = 0;
    std::unique_ptr<Deal> d_;
};

GameLayer* TouchPlayer::runningTable() const {
    engine::Scene* scene = app_.getDirector()->getRunningScene();
    // While the fade runs, the new table is already dealing underneath it.
    if (auto* fade = dynamic_cast<engine::FadeTransition*>(scene)) scene = fade->getInScene();
    auto* game = dynamic_cast<GameScene*>(scene);
    return game != nullptr ? game->getGameLayer() : nullptr;
}

void TouchPlayer::step() {
    app_.step();
    ++frame_;
    // The game's own thread needs the processor too; the frames are what the table would draw anyway.
    if (!stepped_) std::this_thread::yield();
}

void TouchPlayer::playDeal(int deal) {
    SCOPED_TRACE("deal " + std::to_string(deal));
    GameLayer* t = runningTable();
    ASSERT_NE(t, nullptr) << "no table is running";
    d_ = std::make_unique<Deal>();
    d_->adsBefore = host_.count("showInterAd()");
    d_->effectsBefore = app_.getAudio().getEffects().size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    for (int frames = 0;; ++frames) {
        ASSERT_TRUE(!stepped_ || frames < 30000) << "the deal did not reach its result";
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the deal did not reach its result in time";
        observe(*t);
        if (::testing::Test::HasFatalFailure()) return;
        if (resultShown(*t)) {
            checkResult(*t);
            ++cov_.deals;
            return;
        }
        act(*t);
        if (::testing::Test::HasFatalFailure()) return;
        step();
    }
}

void TouchPlayer::nextDeal(std::uint32_t seed) {
    GameLayer* t = runningTable();
    ASSERT_NE(t, nullptr);
    engine::Node* next = engine::findNodeByName(t, "nextDealItem");
    ASSERT_NE(next, nullptr) << "no next-deal button on the result screen";
    // The next table starts dealing as soon as it is made, so its randomness is set first.
    if (stepped_) simrandom::startDeal(seed);
    app_.tap(centreOf(next));
    for (int i = 0; i < 300; ++i) {
        step();
        GameLayer* n = runningTable();
        if (n != nullptr && !n->isGameFinished()) return;
    }
    FAIL() << "next deal did not bring a new table";
}

// ---- what the player sees ----

void TouchPlayer::observe(GameLayer& t) {
    Deal& d = *d_;
    // The player's seat judges on its own picture of the deal, whichever thread the game runs on.
    RulesScope scope(&d.seat.picture());
    CardPlay& game = t.getCardPlay();
    GameManager& rules = game.getGameManager();
    if (!d.begun) {
        // Message 3 first: both levels and the declarer known at the start.
        if (t.getHandledMessages() < 1) return;
        d.begun = true;
        d.playerPoint = rules.getPlayerPoint();
        d.aiPoint = rules.getAiPoint();
        EXPECT_EQ(t.getInfoBar()->getLevelA(), d.playerPoint);
        EXPECT_EQ(t.getInfoBar()->getLevelB(), d.aiPoint);
        d.seat.begin(d.playerPoint, d.aiPoint, rules.getMainName());
    }

    if (t.getInfoBar()->getScore() != d.points) {
        d.points = t.getInfoBar()->getScore();
        ++d.pointChanges;
    }

    // The hand, as the table shows it: every new card image is a card dealt or taken from the bottom.
    for (CardSprite* s : t.getHandSprites()) {
        if (d.known.insert(s->getCard()).second) d.seat.addCard(s->getCard());
    }

    if (!d.settled) {
        CallMainKind standing;
        if (!d.humanCalled && rules.getCallMainKind(&standing) && standing.caller == PlayerNameHuman) {
            // The player's call is in force: its cards are shown at the player's seat.
            d.humanCalled = true;
            CardsSprite* shown = t.getCallCardsGroup();
            if (stepped_) {
                ASSERT_NE(shown, nullptr) << "the player's call is not shown";
                EXPECT_EQ(shown->getPosition(),
                          t.calledCardsPosition(PlayerNameHuman, shown->getContentSize().width));
                EXPECT_EQ(static_cast<int>(shown->getCardSprites().size()), standing.count);
            }
        }
        if (t.isTrumpSettled()) {
            d.settled = true;
            const CallMainKind& call = t.getSettledCall();
            if (call.callSuit != CardTypeNone) d.seat.setCall(call);
            d.declarer = rules.getMainName();
            d.seat.setDeclarer(d.declarer);
            if (d.humanCalled) ++cov_.humanCalls;
        }
    }

    if (!d.pressOverSeen && t.getChildByTag(GameLayer::kPreviousTrickMenuTag) != nullptr) {
        // Burying is over (message 12): the bottom is fixed and the hands hold still until the first play.
        d.pressOverSeen = true;
        const CardList& bottom = rules.getPressCard();
        if (d.declarer != PlayerNameHuman) d.seat.setBottom(CardVec(bottom.begin(), bottom.end()));
        if (stepped_) {
            for (int s = 0; s < 4; ++s) d.hands[s] = handCards(game.getPlayer(static_cast<PlayerName>(s)));
        }
    }

    // The plays, one group per seat in the current trick's row.
    const int row = t.getTrickRow();
    if (row != d.shownRow) {
        onTrickOffScreen();
        d.shownRow = row;
        d.seen.fill(false);
    }
    for (int s = 0; s < 4; ++s) {
        CardsSprite* group = t.getTrickGroup(row, s);
        if (group == nullptr || d.seen[s]) continue;
        d.seen[s] = true;
        onPlayShown(t, s, group);
        if (::testing::Test::HasFatalFailure()) return;
    }
    if (t.getTrickPlayCount() == 4) {
        if (t.getTrickWinnerSeat() != GameLayer::kNoSeat) d.flagSeat = t.getTrickWinnerSeat();
        if (!trickPictureSaved_ && pictures_ && d.fourthShownAt >= 0 && frame_ - d.fourthShownAt >= 3 &&
            t.getTrickWinnerFlag()->getParent() != nullptr &&
            engine::findNodeByName(&t, "errorImage") == nullptr) {
            trickPictureSaved_ = true;
            savePicture("play-full-trick-with-flag.png");
        }
    }

    // What came of the human's play: an error image that was not on show before.
    auto* error = dynamic_cast<engine::Sprite*>(engine::findNodeByName(&t, "errorImage"));
    const bool newError = error != nullptr && error != d.errorShown;
    d.errorShown = error;
    if (!newError) error = nullptr;
    if (error != nullptr && error->getFile() == "images/playerr.png") {
        if (d.awaiting == Awaiting::Refusal) {
            auto* line = dynamic_cast<engine::Label*>(engine::findNodeByName(error, "errorReason"));
            ASSERT_NE(line, nullptr) << "a refused play without its reason";
            EXPECT_EQ(line->getString(), d.expectedReason);
            EXPECT_LT(line->getWorldBoundingBox().getMaxY(), error->getWorldBoundingBox().getMinY());
            EXPECT_EQ(t.countRaisedCards(), static_cast<int>(d.sent.size()))
                << "the refused cards stay raised";
            if (pictures_ && !refusalPictureSaved_) {
                refusalPictureSaved_ = true;
                savePicture("play-refused-with-reason.png");
            }
            ++cov_.refusals;
            d.awaiting = Awaiting::Nothing;
        } else if (d.awaiting == Awaiting::Play) {
            FAIL() << "the game refused the player's play " << cardsText(d.sent) << " ("
                   << "reason " << static_cast<int>(t.getCardPlay().getPlayRejectReason()) << ")";
        }
    }
    if (d.expectDumpImage && error != nullptr && error->getFile() == "images/shuaipaisbai.png") {
        d.expectDumpImage = false;
        ++cov_.failedDumps;
    }

    // Looking back: the previous trick in place of the current one, then the current one again.
    const GameStatus status = t.getGameStatus();
    if (lookBack_ == LookBack::Requested && status == GameStatusLookBack) {
        lookBack_ = LookBack::Viewing;
        std::vector<CardsSprite*> shown;
        for (engine::Node* child : t.getChildren()) {
            if (auto* g = dynamic_cast<CardsSprite*>(child)) shown.push_back(g);
        }
        EXPECT_EQ(shown.size(), 4u);
        for (int s = 0; s < 4; ++s) {
            CardsSprite* g = t.getTrickGroup(1 - row, s);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->getParent(), &t);
            EXPECT_EQ(setOf(groupCards(g)), setOf(d.lastTrick[s]))
                << "seat " << s << " in the previous trick";
        }
        EXPECT_EQ(t.getPlayMenu()->getOpacity(), 0);
        if (pictures_) savePicture("play-previous-trick.png");
    } else if (lookBack_ == LookBack::Viewing && status == GameStatusHumanPlay &&
               t.getPlayMenu()->getOpacity() == 255) {
        lookBack_ = LookBack::Done;
        for (int s = 0; s < 4; ++s) {
            if (CardsSprite* g = t.getTrickGroup(1 - row, s)) {
                EXPECT_EQ(g->getParent(), nullptr);
            }
            if (CardsSprite* g = t.getTrickGroup(row, s)) {
                EXPECT_EQ(g->getParent(), &t);
            }
        }
        ++cov_.lookBacks;
    }

    // The bottom on view goes after two seconds.
    if (d.bottomViewAt >= 0 && frame_ - d.bottomViewAt > 130) {
        EXPECT_EQ(engine::findNodeByName(&t, "bottomView"), nullptr);
        d.bottomViewAt = -1;
        ++cov_.bottomViews;
    }
}

void TouchPlayer::onPlayShown(GameLayer& t, int seat, CardsSprite* group) {
    Deal& d = *d_;
    const CardList shown = groupCards(group);
    const CardVec cards(shown.begin(), shown.end());
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(group->getParent(), &t);
    EXPECT_EQ(group->getPosition(), t.playedCardsPosition(seat, group->getContentSize().width));
    if (stepped_) {
        // The game has made this play and nothing after it: its hand lost exactly the cards shown.
        CardPlay& game = t.getCardPlay();
        CardSet before = setOf(d.hands[seat]);
        for (const Card* c : cards)
            EXPECT_EQ(before.erase(c), 1u) << "seat " << seat << " showed " << cardText(c);
        const CardVec now = handCards(game.getPlayer(static_cast<PlayerName>(seat)));
        EXPECT_EQ(before, setOf(now)) << "seat " << seat << "'s hand and the cards shown disagree";
        d.hands[seat] = now;
        d.shownTotal += static_cast<int>(cards.size());
        EXPECT_EQ(game.getGameManager().getPlayCardsSize(), d.shownTotal);
    }
    d.trick[seat] = cards;
    ++d.plays;

    if (seat == PlayerNameHuman) {
        if (handsOffSent_) d.sent = handsOffSent_();
        if (d.awaiting == Awaiting::Refusal)
            FAIL() << "a play the rules refuse was accepted: " << cardsText(d.sent);
        if (cards.size() < d.sent.size()) {
            // A dump that failed: what is played is part of what was sent.
            const CardSet sent = setOf(d.sent);
            for (const Card* c : cards) EXPECT_TRUE(sent.count(c)) << cardText(c) << " was not sent";
            d.expectDumpImage = true;
        } else {
            EXPECT_EQ(setOf(cards), setOf(d.sent));
        }
        d.awaiting = Awaiting::Nothing;
    }

    CardList list(cards.begin(), cards.end());
    bool closed = false;
    PlayerName winner = PlayerNameNone;
    ASSERT_TRUE(d.seat.applyPlay(static_cast<PlayerName>(seat), list, closed, winner))
        << "seat 0 showed cards its hand did not hold: " << cardsText(cards);
    if (!closed) return;
    // The trick is complete: all four plays on the table at once.
    for (int s = 0; s < 4; ++s) {
        CardsSprite* g = t.getTrickGroup(t.getTrickRow(), s);
        ASSERT_NE(g, nullptr) << "seat " << s << " is missing from a complete trick";
        EXPECT_EQ(g->getParent(), &t);
        EXPECT_EQ(setOf(groupCards(g)), setOf(d.trick[s]));
    }
    d.pictureWinner = winner;
    for (const CardVec& play : d.trick) d.cardsInTricks += static_cast<int>(play.size());
    d.lastTrick = d.trick;
    d.trick = {};
    ++d.tricksDone;
    ++cov_.tricks;
    d.fourthShownAt = frame_;
}

void TouchPlayer::onTrickOffScreen() {
    // A complete trick has left the table: its flag was on the seat that took it.
    Deal& d = *d_;
    if (d.pictureWinner == PlayerNameNone) return;
    EXPECT_EQ(d.flagSeat, d.pictureWinner) << "the flag of trick " << d.tricksDone;
    d.pictureWinner = PlayerNameNone;
    d.fourthShownAt = -1;
}

// ---- what the player does ----

void TouchPlayer::act(GameLayer& t) {
    if (handsOffSent_) return;
    Deal& d = *d_;
    RulesScope scope(&d.seat.picture());
    if (!d.begun) return;
    const GameStatus status = t.getGameStatus();
    if (status == GameStatusDealing || status == GameStatusCallWindow || status == GameStatusLastCall) {
        if (stepped_) callIfJudged(t);
        return;
    }
    if (status == GameStatusHumanPress && !d.buried && t.getHandSprites().size() == 33) {
        bury(t);
        return;
    }
    // The buried cards, once, right after burying.
    if (stepped_ && !bottomViewDone_ && d.buried && d.pressOverSeen) {
        engine::Node* item = engine::findNodeByName(&t, "bottomCardItem");
        ASSERT_NE(item, nullptr) << "a human declarer has no bottom-card button";
        app_.tap(centreOf(item));
        auto* view = dynamic_cast<CardsSprite*>(engine::findNodeByName(&t, "bottomView"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(setOf(groupCards(view)), setOf(d.buriedCards));
        EXPECT_EQ(view->getPosition(),
                  engine::Vec2(t.getWinSize().width / 2, t.getWinSize().height / 2 + 50));
        bottomViewDone_ = true;
        d.bottomViewAt = frame_;
        if (pictures_) savePicture("play-bottom-view.png");
        return;
    }
    if (status == GameStatusHumanPlay && t.isHumanTurn() && d.awaiting == Awaiting::Nothing &&
        (lookBack_ == LookBack::Idle || lookBack_ == LookBack::Done)) {
        humanTurn(t);
    }
}

void TouchPlayer::callIfJudged(GameLayer& t) {
    // The player weighs a call as often as a computer seat does: after every third card.
    Deal& d = *d_;
    const int cards = static_cast<int>(t.getHandSprites().size());
    if (cards == 0 || cards % 3 != 0 || cards == d.judgedAt) return;
    // The buttons the new card allows are lit by the message after it: the player looks a frame later.
    if (cards != d.cardsSeen) {
        d.cardsSeen = cards;
        return;
    }
    d.judgedAt = cards;
    CallMainKind standing;
    if (t.getCardPlay().getGameManager().getCallMainKind(&standing)) d.seat.setCall(standing);
    const CardType suit = d.seat.chooseCall();
    CallMainSprite* panel = t.getCallMainPanel();
    if (panel == nullptr) return;
    CallMainType button = CallMainTypeNone;
    if (suit != CardTypeNone) {
        button = getCallMainTypeByCardType(suit);
        if (!panel->isCallMainEnabled(button)) return;
    } else if (!callForced_) {
        // The seats' judgement calls only with a long trump suit: once in the match the player calls
        // with the first button its hand lights.
        for (int b = 0; b < kCallMainButtonCount && button == CallMainTypeNone; ++b) {
            if (panel->isCallMainEnabled(static_cast<CallMainType>(b))) button = static_cast<CallMainType>(b);
        }
        if (button == CallMainTypeNone) return;
        callForced_ = true;
    } else {
        return;
    }
    const engine::Rect hit = CallMainSprite::hitRect(button);
    app_.tap({hit.getMidX(), hit.getMidY()});
}

void TouchPlayer::bury(GameLayer& t) {
    Deal& d = *d_;
    const CardVec chosen = d.seat.chooseBury();
    ASSERT_EQ(chosen.size(), static_cast<std::size_t>(kBottomCards));
    select(t, chosen);
    if (::testing::Test::HasFatalFailure()) return;
    auto* item = dynamic_cast<engine::MenuItem*>(engine::findNodeByName(&t, "buryItem"));
    ASSERT_NE(item, nullptr) << "no bury button while the human buries";
    ASSERT_TRUE(item->isEnabled()) << "eight cards raised and the bury button is off";
    if (pictures_ && cov_.humanBuries == 0) savePicture("play-burying.png");
    app_.tap(centreOf(item));
    EXPECT_EQ(t.getHandSprites().size(), 25u);
    EXPECT_EQ(engine::findNodeByName(&t, "buryMenu"), nullptr);
    d.buried = true;
    d.buriedCards = chosen;
    ++cov_.humanBuries;
}

void TouchPlayer::humanTurn(GameLayer& t) {
    Deal& d = *d_;
    GameManager& rules = t.getCardPlay().getGameManager();
    // The game waits for the player: the table's picture of the trick must be the game's.
    const std::string differs = d.seat.compareTrick(rules);
    ASSERT_TRUE(differs.empty()) << "the player's picture of the trick is not the game's: " << differs;

    if (stepped_ && lookBack_ == LookBack::Idle && d.tricksDone >= 2 && d.bottomViewAt < 0 &&
        engine::findNodeByName(&t, "errorImage") == nullptr) {
        engine::Node* item = engine::findNodeByName(&t, "previousTrickItem");
        ASSERT_NE(item, nullptr);
        app_.tap(centreOf(item));
        lookBack_ = LookBack::Requested;
        return;
    }
    if (stepped_ && !refusalDone_ && forceRefusal(t)) return;
    if (stepped_ && !dumpDone_ && forceFailedDump(t)) return;

    const CardVec chosen = d.seat.choosePlay(rules);
    ASSERT_FALSE(chosen.empty());
    if (!resetDone_) {
        // Once: choose, think again with the reset button, choose again.
        select(t, chosen);
        ASSERT_TRUE(t.isResetEnabled());
        app_.tap(centreOf(t.getResetItem()));
        EXPECT_EQ(t.countRaisedCards(), 0);
        resetDone_ = true;
        ++cov_.resets;
    }
    tapPlay(t, chosen, Awaiting::Play);
}

bool TouchPlayer::forceRefusal(GameLayer& t) {
    // Following a single with a card of another group while holding the led group's cards.
    Deal& d = *d_;
    const GameManager& picture = d.seat.picture();
    const PlayCardSession& trick = picture.getPlayCardSession();
    if (trick.leadCount.load() != 1 || trick.leadType == CardTypeNone) return false;
    const CardVec held = handCards(d.seat.seat());
    Card* other = nullptr;
    bool holdsLed = false;
    for (Card* c : held) {
        if (picture.getCardType(c) == trick.leadType) {
            holdsLed = true;
        } else if (other == nullptr) {
            other = c;
        }
    }
    if (!holdsLed || other == nullptr) return false;
    refusalDone_ = true;
    d.expectedReason = word(trick.leadType == CardTypeMain ? "93" : "92");
    tapPlay(t, {other}, Awaiting::Refusal);
    return true;
}

bool TouchPlayer::forceFailedDump(GameLayer& t) {
    // Leading two singles of a side suit whose lower one another hand beats.
    Deal& d = *d_;
    const GameManager& picture = d.seat.picture();
    if (picture.getPlayCardSession().leadCount.load() != 0) return false;
    const CardVec held = handCards(d.seat.seat());
    for (int suit = CardTypeDiamond; suit <= CardTypeSpade; ++suit) {
        Card* high = nullptr;
        Card* low = nullptr;
        for (Card* c : held) {
            if (picture.getCardType(c) != suit) continue;
            if (high == nullptr || c->point > high->point) high = c;
            if (low == nullptr || c->point < low->point) low = c;
        }
        if (high == nullptr || low == nullptr || high->point == low->point) continue;
        if (t.getCardPlay().checkSingleMax(PlayerNameHuman, low)) continue;
        dumpDone_ = true;
        tapPlay(t, {high, low}, Awaiting::Play);
        return true;
    }
    return false;
}

void TouchPlayer::select(GameLayer& t, const CardVec& cards) {
    // Taps every card whose raised state is not the wanted one, where the table's hit test finds it.
    const CardSet wanted = setOf(cards);
    const std::list<CardSprite*>& hand = t.getHandSprites();
    const int n = static_cast<int>(hand.size());
    const float start = CardPosManager::getCardStartPos(n);
    const float interval = CardPosManager::getCardInterval(n);
    int i = 0;
    for (CardSprite* s : hand) {
        const bool want = wanted.count(s->getCard()) > 0;
        if (s->getBringOut() != want) {
            const float visible =
                i == n - 1 ? CardPosManager::kCardWidth : std::min(interval, CardPosManager::kCardWidth);
            const engine::Vec2 point(start + interval * static_cast<float>(i) + visible / 2, 100);
            ASSERT_EQ(CardPosManager::getCardByPosition(point, 0, hand), s)
                << "the hit test does not find " << cardText(s->getCard()) << " where it is drawn";
            app_.tap(point);
            ASSERT_EQ(s->getBringOut(), want) << "a tap did not flip " << cardText(s->getCard());
        }
        ++i;
    }
    ASSERT_EQ(t.countRaisedCards(), static_cast<int>(cards.size())) << "not every card chosen is in the hand";
}

void TouchPlayer::tapPlay(GameLayer& t, const CardVec& cards, Awaiting awaiting) {
    Deal& d = *d_;
    select(t, cards);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(t.isPlayEnabled()) << "the play button is off for " << cardsText(cards) << " ("
                                   << t.countRaisedCards() << " raised, "
                                   << t.getCardPlay().getGameManager().getLeadCount() << " led)";
    app_.tap(centreOf(t.getPlayItem()));
    EXPECT_FALSE(t.isPlayEnabled());
    d.sent = cards;
    d.awaiting = awaiting;
}

// ---- the result ----

bool TouchPlayer::resultShown(GameLayer& t) const {
    return t.getGameStatus() == GameStatusOver && t.isGameFinished() &&
           engine::findNodeByName(&t, "nextDealItem") != nullptr;
}

void TouchPlayer::checkResult(GameLayer& t) {
    Deal& d = *d_;
    const GameManager& rules = t.getCardPlay().getGameManager();
    onTrickOffScreen();
    // Every card of the four hands was shown, in complete tricks.
    int shown = 0;
    for (const CardVec& cards : d.lastTrick) shown += static_cast<int>(cards.size());
    EXPECT_GT(shown, 0);
    EXPECT_EQ(d.cardsInTricks, kDealPlayCards);
    if (stepped_) {
        EXPECT_EQ(d.shownTotal, kDealPlayCards);
    }

    const PlayerName declarer = rules.getMainName();
    const PlayerName lastWinner = rules.getCurPlayName();
    EXPECT_EQ(d.flagSeat, lastWinner) << "the flag of the last trick";
    const bool taken = lastWinner != declarer && !GameManager::isPartner(lastWinner, declarer);
    const int times = rules.getBottomTimes();
    const int bottomScore = taken ? times * rules.getScoreInBottom() : 0;
    const int score = rules.getScore();
    EXPECT_EQ(t.getInfoBar()->getScore(), score) << "the info bar's points";
    const DealSettlement next = settleDeal(d.playerPoint, d.aiPoint, declarer, score);

    const std::vector<std::string> texts = engine::collectTexts(&t);
    auto shows = [&](const std::string& text) {
        EXPECT_NE(engine::findLabelByText(&t, text), nullptr)
            << '"' << text << "\" is not among: " << joined(texts);
    };
    const std::string lineC = word("10") + " " + word(std::to_string(next.nextMainName + 5)) + "  " +
                              word("11") + " " + levelText(next.nextMainPoint);
    if (next.nextMainPoint < kLevelPastAce) {
        const std::string keyK = humanSide(declarer) ? (taken ? "84" : "80") : (taken ? "85" : "81");
        const std::string lineA = taken ? word(keyK) + "  " + word("82") + " " + std::to_string(times) +
                                              "  " + word("83") + " " + std::to_string(bottomScore)
                                        : word(keyK);
        const std::string lineB = word("86") + " " + word(humanSide(next.nextMainName) ? "2" : "1") + "  " +
                                  word("87") + " " + std::to_string(next.upLevel);
        shows(word("3"));
        shows(word("70"));
        shows(lineA);
        shows(lineB);
        shows(lineC);
        EXPECT_EQ(store_.getIntegerForKey("PlayerPointKey", 0), next.playerPoint);
        EXPECT_EQ(store_.getIntegerForKey("AIPOINTKEY", 0), next.aiPoint);
        EXPECT_EQ(store_.getIntegerForKey("MAINPLAYERKEY", 0), next.nextMainName);
        ++cov_.resultPanels;
    } else {
        // A side has gone past the ace: the last word, and the match starts over.
        shows(word(humanSide(next.nextMainName) ? "40" : "41"));
        EXPECT_EQ(engine::findLabelByText(&t, lineC), nullptr);
        EXPECT_EQ(engine::findNodeByName(&t, "resultPanel"), nullptr);
        EXPECT_EQ(store_.getIntegerForKey("PlayerPointKey", 0), CardPoint2);
        EXPECT_EQ(store_.getIntegerForKey("AIPOINTKEY", 0), CardPoint2);
        EXPECT_EQ(store_.getIntegerForKey("MAINPLAYERKEY", 0), PlayerNameNone);
        ++cov_.matchEnds;
        if (pictures_) savePicture("play-match-over.png");
    }
    EXPECT_EQ(host_.count("showInterAd()"), d.adsBefore + 1)
        << "the result screen asks for the interstitial once";

    // The sounds of the deal: a voice for every play, and the result's own sound, when effects are on.
    std::map<std::string, int> played;
    const auto& effects = app_.getAudio().getEffects();
    for (std::size_t i = d.effectsBefore; i < effects.size(); ++i) ++played[effects[i].file];
    if (!SoundManager::getInstance()->isSfxOn()) {
        EXPECT_TRUE(played.empty()) << "a sound with effects off: " << played.begin()->first;
        return;
    }
    int voices = 0;
    for (const char* voice :
         {"bi", "zhu", "dianpai", "tuolaji", "shuaipai", "fangpian", "meihua", "hongtao", "heitao"}) {
        voices += played[std::string("sound/music/") + voice + ".mp3"];
    }
    EXPECT_EQ(voices, d.plays);
    EXPECT_EQ(played["sound/scoreChange.mp3"], d.pointChanges);
    EXPECT_EQ(played["sound/sendcard.mp3"], 25);
    EXPECT_GT(played["sound/chosecard.mp3"], 0);
    if (next.nextMainPoint < kLevelPastAce) {
        EXPECT_EQ(played["sound/shengji.mp3"], 1);
    } else {
        EXPECT_EQ(played[humanSide(next.nextMainName) ? "sound/win.mp3" : "sound/lose.mp3"], 1);
    }
}

void TouchPlayer::savePicture(const std::string& name) {
    std::filesystem::create_directories(SHENGJI_ARTIFACT_DIR);
    const bool english = currentLanguage() == Language::English;
    // The English game's moments: their own pictures, and not one Chinese word on the screen.
    if (english) {
        for (engine::Label* label :
             engine::findNodesOfType<engine::Label>(app_.getDirector()->getRunningScene())) {
            bool shown = true;
            for (engine::Node* n = label; n != nullptr && shown; n = n->getParent()) shown = n->isVisible();
            if (!shown) continue;
            EXPECT_FALSE(commontest::holdsChinese(label->getString())) << name << ": " << label->getString();
        }
    }
    EXPECT_TRUE(app_.savePng(std::string(SHENGJI_ARTIFACT_DIR) + "/" + (english ? "english-" : "") + name));
}

// ---- the tests ----
// (Left out where another test file takes the player above for its own deals.)
#ifndef SHENGJI_TOUCH_PLAYER_ONLY

class WholeDealTest : public TableTest {
  protected:
    void TearDown() override {
        TableTest::TearDown();
        if (simInstalled_) simrandom::uninstall();
        setLanguageNow(Language::Chinese);
    }
    void installSimRandom() {
        simrandom::install();
        simInstalled_ = true;
    }
    static std::uint32_t dealSeed(int deal) {
        return static_cast<std::uint32_t>(simrandom::mix64(0x7AB1Eull + static_cast<std::uint64_t>(deal)) >>
                                          32);
    }
    bool simInstalled_ = false;

  public:
    void playMatch();
};

TEST_F(WholeDealTest, AMatchPlayedByTouchAlone) { playMatch(); }

// The same match in English: the touches come from the table's hit test, never from its words, and the
// reasons and words checked along the way are the English table's.
TEST_F(WholeDealTest, AMatchPlayedByTouchAloneInEnglish) {
    setLanguageNow(Language::English);
    playMatch();
}

void WholeDealTest::playMatch() {
    installSimRandom();
    // Both sides near the ace and nobody declaring: the first deals end the match, the rest start over.
    tabletest::storeLevels(levels_, 13, PlayerNameNone);
    const int deals = dealsToPlay();
    Coverage cov;
    TouchPlayer player(*app_, host_, levels_, true, cov);
    simrandom::startDeal(dealSeed(0));
    ASSERT_NE(openSteppedTable(), nullptr);
    for (int deal = 0; deal < deals; ++deal) {
        player.playDeal(deal);
        if (HasFatalFailure()) return;
        if (deal + 1 < deals) {
            player.nextDeal(dealSeed(deal + 1));
            if (HasFatalFailure()) return;
        }
    }
    std::printf(
        "[ whole deals ] %d deals, %d tricks: %d human calls, %d human buries, %d failed dumps, "
        "%d refusals, %d look-backs, %d bottom views, %d resets, %d result panels, %d match ends\n",
        cov.deals, cov.tricks, cov.humanCalls, cov.humanBuries, cov.failedDumps, cov.refusals, cov.lookBacks,
        cov.bottomViews, cov.resets, cov.resultPanels, cov.matchEnds);
    EXPECT_EQ(cov.deals, deals);
    EXPECT_GT(cov.humanCalls, 0);
    EXPECT_GT(cov.humanBuries, 0);
    EXPECT_EQ(cov.failedDumps, 1);
    EXPECT_EQ(cov.refusals, 1);
    EXPECT_EQ(cov.lookBacks, 1);
    EXPECT_EQ(cov.bottomViews, 1);
    EXPECT_EQ(cov.resets, 1);
    EXPECT_GT(cov.resultPanels, 0);
    EXPECT_GT(cov.matchEnds, 0);
    EXPECT_EQ(host_.count("showInterAd()"), deals);
}

// With the game on its own thread, and sound effects off: not one effect plays in the whole deal.
TEST_F(WholeDealTest, ADealWithTheGameOnItsOwnThread) {
    Random::setFixedClock(1700000000);
    Random::srand(11);
    SoundManager::getInstance()->setGameMusicPlay(false);
    Coverage cov;
    TouchPlayer player(*app_, host_, levels_, false, cov);
    player.setPicturesWanted(false);
    ASSERT_NE(openThreadedTable(), nullptr);
    player.playDeal(0);
    EXPECT_EQ(cov.deals, 1);
    EXPECT_GT(cov.tricks, 0);
    EXPECT_EQ(host_.count("showInterAd()"), 1);
}

#endif  // SHENGJI_TOUCH_PLAYER_ONLY

}  // namespace
