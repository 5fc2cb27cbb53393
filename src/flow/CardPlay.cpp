// SPDX-License-Identifier: MIT
// The deal's controller: its members, the deal's phases, trump calling and the deal's
// result.
#include "flow/CardPlay.h"

#include <memory>
#include <mutex>

#include "ai/AiDeal.h"
#include "flow/seat/ExpertTurns.h"
#include "rules/DealSpares.h"

CardPlay::CardPlay(KeyValueStore* store) : gameManager_(store) {
    player0_.setPlayerName(PlayerNameHuman);
    aiPlayer1_.setPlayerName(PlayerNameRight);
    aiPlayer2_.setPlayerName(PlayerNameOpposite);
    aiPlayer3_.setPlayerName(PlayerNameLeft);
    // The lists of the cards as dealt come with their room from a deal before on this thread.
    for (std::vector<Card*>& cards : dealt_) cards = dealspares::takeCards();
    bottomDrawn_ = dealspares::takeCards();
}

CardPlay::~CardPlay() {
    // The game thread goes first: it still reads and writes everything below.
    requestStop();
    joinGameThread();
    detachHostThread();
    // The seats must not keep reading a rules object that is going away.
    if (Player::getGameManager() == &gameManager_) Player::setGameManager(nullptr);
    for (std::vector<Card*>& cards : dealt_) dealspares::give(cards);
    dealspares::give(bottomDrawn_);
}

void CardPlay::prepareDeal() {
    Player::setGameManager(&gameManager_);
    aiPlayer3_.setPlayerName(PlayerNameLeft);
    aiPlayer1_.setPlayerName(PlayerNameRight);
    aiPlayer2_.setPlayerName(PlayerNameOpposite);
    player0_.setPlayerName(PlayerNameHuman);
    gameManager_.init();
}

AiPlayer& CardPlay::getAiPlayer(PlayerName seat) {
    switch (seat) {
        case PlayerNameRight:
            return aiPlayer1_;
        case PlayerNameOpposite:
            return aiPlayer2_;
        default:
            return aiPlayer3_;
    }
}

Player& CardPlay::getPlayer(PlayerName seat) {
    if (seat == PlayerNameHuman) return player0_;
    return getAiPlayer(seat);
}

const std::vector<Card*>& CardPlay::getDealtCards(PlayerName seat) const {
    static const std::vector<Card*> kNone;
    if (seat < PlayerNameHuman || seat > PlayerNameLeft) return kNone;
    return dealt_[static_cast<std::size_t>(seat)];
}

// ---- messages the phases share ----

void CardPlay::postComputerCall(CallMainKindE kindE) {
    CallMainKind shown;
    gameManager_.getCallMainKind(&shown);
    shown.kindE = kindE;
    // Only the expert reads the calls it has seen; a change of level gives it a fresh start.
    if (computerLevel_ == ComputerLevel::Expert) expert_.noteCall(shown);
    post(CmdMsg(CmdType::CallMain, shown));
}

void CardPlay::postCallOptions() {
    GamePlayerCallMainStruct options;
    player0_.isCallMainShow(&options);
    post(CmdMsg(CmdType::CallMainShow, options));
}

void CardPlay::postFollowSound(bool won) {
    // A follow that took the trick over says so; any other follow gets the plain voice.
    post(CmdMsg::number(CmdType::PlaySound, won ? 33 : 42));
}

void CardPlay::postPlayError(std::int32_t code) {
    // The reason is copied into the message: the table never reads the game's state for it.
    post(CmdMsg(CmdType::PlayError,
                PlayErrorMsg{code, code == 0 ? playRejectReason_ : PlayRejectReason::None}));
}

void CardPlay::postTrickWinner() {
    post(CmdMsg::number(CmdType::TrickWinner, gameManager_.getPlayCardSession().winner));
}

void CardPlay::sendPlayCardKindMsg() {
    const PlayCardSession& trick = gameManager_.getPlayCardSession();
    if (trick.leader < PlayerNameHuman || trick.leader > PlayerNameLeft) return;
    const std::vector<Card*>& lead = trick.plays[static_cast<std::size_t>(trick.leader)];
    if (lead.empty()) return;
    const Card* last = lead.back();
    int code = 0;
    if (gameManager_.getCardType(last) == CardTypeMain) {
        code = 35;
    } else if (trick.kind == PlayKindTractor) {
        code = 48;
    } else if (trick.kind == PlayKindDump) {
        code = 49;
    } else {
        // 50 diamonds, 51 clubs, 52 hearts, 53 spades.
        code = 50 + last->suit;
    }
    post(CmdMsg::number(CmdType::PlaySound, code));
}

// ---- dealing and the computer seats' calls ----

void CardPlay::dealCallMainDo(int step) {
    if (Card* card = gameManager_.getRandCard()) {
        player0_.insertCard(card);
        dealt_[PlayerNameHuman].push_back(card);
        post(CmdMsg::card(CmdType::DealCard, card));
    }
    for (PlayerName seat : {PlayerNameRight, PlayerNameOpposite, PlayerNameLeft}) {
        if (Card* card = gameManager_.getRandCard()) {
            getAiPlayer(seat).insertCard(card);
            dealt_[seat].push_back(card);
        }
    }
    if (step % 3 == 0) {
        for (PlayerName seat : {PlayerNameRight, PlayerNameOpposite, PlayerNameLeft}) {
            CallMainKindE kindE = CallMainKindEFirst;
            if (computerCalls(getAiPlayer(seat), 0, kindE)) postComputerCall(kindE);
        }
    }
    postCallOptions();
    if (player0_.getCardSize() >= kDealHandCards) gameManager_.setGameStatus(GameStatusCallWindow);
}

void CardPlay::CallMainDo(int& tick) {
    ++tick;
    if (tick == kCallWindowTicks / 2 || tick == kCallWindowTicks) {
        // One call at most per round: the first seat that calls ends it.
        for (PlayerName seat : {PlayerNameRight, PlayerNameLeft, PlayerNameOpposite}) {
            CallMainKindE kindE = CallMainKindEFirst;
            if (computerCalls(getAiPlayer(seat), tick == kCallWindowTicks ? 2 : 1, kindE)) {
                postComputerCall(kindE);
                // The human's buttons follow the new call at once: a call by a computer seat in the
                // window after the deal would otherwise leave lit the buttons the new call outranks.
                postCallOptions();
                break;
            }
        }
    }
    if (tick >= kCallWindowTicks) {
        gameManager_.setGameStatus(GameStatusLastCall);
        post(CmdMsg::none(CmdType::CallMainCountdown));
        tick = 0;
    }
}

// ---- burying ----

void CardPlay::pressCard() {
    const PlayerName declarer = gameManager_.getMainName();
    if (declarer == PlayerNameHuman) {
        CardIds bottom;
        for (int i = 0; i < kBottomCards; ++i) {
            Card* card = gameManager_.getRandCard();
            if (card == nullptr) break;
            player0_.insertCard(card);
            bottomDrawn_.push_back(card);
            bottom.push_back(card);
        }
        post(CmdMsg::cards(CmdType::PressCards, std::move(bottom)));
        gameManager_.setGameStatus(GameStatusHumanPress);
    } else if (declarer >= PlayerNameRight && declarer <= PlayerNameLeft) {
        aiPressCard(getAiPlayer(declarer));
    }
}

void CardPlay::aiPressCard(AiPlayer& seat) {
    for (int i = 0; i < kBottomCards; ++i) {
        Card* card = gameManager_.getRandCard();
        if (card == nullptr) break;
        seat.insertCard(card);
        bottomDrawn_.push_back(card);
    }
    if (computerLevel_ == ComputerLevel::Expert) {
        const CardList cards = expert_.chooseBury(
            seat, gameManager_, ExpertPlayer::burySeed(expertDealSeed(seat), seat.getPlayerName()));
        if (seat.deletePlayCards(cards)) gameManager_.setPressCard(cards);
    } else {
        seat.pressCard();
    }
    gameManager_.setGameStatus(GameStatusPlaying);
    post(CmdMsg::none(CmdType::PressOver));
}

void CardPlay::playerPressCards(const CardIds& ids) {
    // The table sends exactly eight raised cards and only while the human buries; anything else is
    // left unused, and the human is still burying.
    CardList cards = ids.cards();
    const bool usable = gameManager_.getGameStatus() == GameStatusHumanPress && ids.size() == cards.size() &&
                        static_cast<int>(cards.size()) == kBottomCards && player0_.deletePlayCards(cards);
    if (!usable) return;
    gameManager_.setPressCard(cards);
    gameManager_.setGameStatus(GameStatusPlaying);
    post(CmdMsg::none(CmdType::PressOver));
}

// ---- playing ----

void CardPlay::playCard() {
    if (gameManager_.getPlayCardsSize() >= kDealPlayCards) {
        sendGameOverMsg();
        return;
    }
    const PlayerName seat = gameManager_.getCurPlayName();
    if (seat == PlayerNameHuman) {
        post(CmdMsg::none(CmdType::PlayerTurn));
        gameManager_.setGameStatus(GameStatusHumanPlay);
        return;
    }
    if (seat < PlayerNameRight || seat > PlayerNameLeft) return;
    if (aiPlayCard(getAiPlayer(seat))) postTrickWinner();
}

CardList CardPlay::expertChoice(AiPlayer& seat) {
    const PlayerName who = seat.getPlayerName();
    const int played = gameManager_.getPlayCardsSize();
    if (aheadPlayed_ == played && aheadSeat_ == who) {
        aheadPlayed_ = -1;
        return aheadChoice_;
    }
    return expert_.choosePlay(seat, gameManager_,
                              ExpertPlayer::decisionSeed(expertDealSeed(seat), played, who));
}

std::uint64_t CardPlay::expertDealSeed(const AiPlayer& seat) const {
    // The seat's own dealt cards give the deal's seed: nothing of the other hands goes into it.
    std::uint64_t dealSeed = 0;
    for (const Card* card : getDealtCards(seat.getPlayerName()))
        dealSeed = dealSeed * 131 + static_cast<std::uint64_t>(card->suit * 15 + card->point);
    return dealSeed;
}

bool CardPlay::computerCalls(AiPlayer& seat, int round, CallMainKindE& kindE) {
    if (computerLevel_ != ComputerLevel::Expert) return seat.isCallMain(kindE);
    // The turn's place in the deal: the cards dealt so far, and the round after the last card.
    const int turn = seat.getCardSize() * 4 + round;
    CallMainKind call;
    if (!expertCallTurn(expert_, seat, gameManager_,
                        ExpertPlayer::callSeed(expertDealSeed(seat), turn, seat.getPlayerName()), call))
        return false;
    kindE = callKindOf(gameManager_, call);
    if (kindE == CallMainKindEDouble) {
        gameManager_.setCallMainKindDouble();
    } else {
        gameManager_.setCallMainKind(call);
    }
    return true;
}

void CardPlay::thinkAhead() {
    if (computerLevel_ != ComputerLevel::Expert) return;
    const PlayerName who = gameManager_.getCurPlayName();
    if (who < PlayerNameRight || who > PlayerNameLeft) return;
    const int played = gameManager_.getPlayCardsSize();
    if (played >= kDealPlayCards || (aheadPlayed_ == played && aheadSeat_ == who)) return;
    // Nothing of the deal moves between now and the seat's paced tick (the person cannot play in a
    // computer seat's turn), so the choice made now is the one it would make then.
    aheadChoice_ = expertChoice(getAiPlayer(who));
    aheadPlayed_ = played;
    aheadSeat_ = who;
}

bool CardPlay::aiPlayCard(AiPlayer& seat) {
    const PlayerName who = seat.getPlayerName();
    const bool follows = gameManager_.getPlayCardSession().kind != PlayKindNone;
    CardList chosen;
    if (computerLevel_ == ComputerLevel::Expert) {
        chosen = expertChoice(seat);
    } else {
        seat.playCard(chosen);
    }
    if (choiceHook_) choiceHook_(who, chosen);

    MendedPlay mended;
    mended.trick = tricksClosed_;
    for (const std::vector<Card*>& played : gameManager_.getPlayCardSession().plays) {
        if (!played.empty()) ++mended.place;
    }
    mended.seat = who;
    // The seat's choice is judged as the person's is: the computer's dumps are held to the same rule,
    // and one that another hand beats is cut down.
    PlayCheck check = checkOnView(who, chosen);
    if (!check.accepted()) {
        // A seat that keeps making the same faulty choice would stall the deal if it were only asked
        // again: it plays its cheapest legal answer instead, and the fault is counted.
        computerPlayFaults_.fetch_add(1);
        mended.fallback = true;
        mended.attempted.assign(chosen.begin(), chosen.end());
        const CardList cheapest = AiDeal::cheapestAnswer(gameManager_, seat);
        check = checkOnView(who, cheapest);
        if (!check.accepted()) return false;
        computerFallbacks_.fetch_add(1);
    }
    if (check.outcome == PlayOutcome::CutDown) {
        mended.cutDown = true;
        if (!mended.fallback) {
            // The whole lead, highest first, as it was handed to the check.
            IdPlay whole;
            for (const Card* card : chosen) whole.push_back(cardIdOf(card));
            for (CardId id : displayOrderIds(view_.rules, whole.view()))
                mended.attempted.push_back(cardOfId(id));
        }
    }
    CardList cards;
    for (CardId id : check.cards) cards.push_back(cardOfId(id));
    if (!seat.deletePlayCards(cards)) {
        computerPlayFaults_.fetch_add(1);
        return false;
    }
    if (mended.cutDown || mended.fallback) mendedPlays_.push_back(std::move(mended));
    const CmdType type = who == PlayerNameRight      ? CmdType::Seat1PlayCards
                         : who == PlayerNameOpposite ? CmdType::Seat2PlayCards
                                                     : CmdType::Seat3PlayCards;
    post(CmdMsg::cards(type, CardIds(check.cards.view())));

    const PlayStep step = stepOnView(who, check.cards);
    if (follows) {
        postFollowSound(step.won);
    } else {
        sendPlayCardKindMsg();
        forcePlayCards(std::move(cards));
    }
    return true;
}

void CardPlay::playerPlayCards(const CardIds& ids) {
    CardList cards = ids.cards();
    // The play button works only on the human's turn; a play arriving at any other moment is refused as
    // any wrong play is.
    const GameStatus status = gameManager_.getGameStatus();
    const bool humansTurn = (status == GameStatusHumanPlay || status == GameStatusPlaying) &&
                            gameManager_.getCurPlayName() == PlayerNameHuman &&
                            gameManager_.getPlayCardsSize() < kDealPlayCards;
    // The trick takes a play highest first; the table's hand order is normally that order already.
    cards = AiDeal::displayOrder(gameManager_, cards);
    if (!humansTurn || !checkPlayCards(cards)) {
        if (!humansTurn) playRejectReason_ = PlayRejectReason::None;
        postPlayError(0);
        playCode_ = -1;
        return;
    }
    // The check may have cut a failed dump down; the hand gives up what is played.
    if (!player0_.deletePlayCards(cards)) {
        playRejectReason_ = PlayRejectReason::NotInHand;
        postPlayError(0);
        playCode_ = -1;
        return;
    }
    const bool follows = gameManager_.getPlayCardSession().kind != PlayKindNone;
    IdPlay played;
    for (const Card* card : cards) played.push_back(cardIdOf(card));
    const PlayStep step = stepOnView(PlayerNameHuman, played);
    if (follows) {
        postFollowSound(step.won);
    } else {
        sendPlayCardKindMsg();
    }
    post(CmdMsg::cards(CmdType::PlayerPlayCards, CardIds(played.view())));
    gameManager_.setGameStatus(GameStatusPlaying);
    postTrickWinner();
    if (playCode_ == 1) postPlayError(1);
    playCode_ = -1;
}

void CardPlay::takeView() {
    if (viewLive_ && viewMatches()) {
        view_.voidFlags = gameManager_.getVoidFlags();
        return;
    }
    takeDealView(gameManager_, {&player0_, &aiPlayer1_, &aiPlayer2_, &aiPlayer3_}, view_);
    viewLive_ = false;
}

bool CardPlay::viewMatches() const {
    const GameManager& gm = gameManager_;
    const PlayCardSession& t = gm.getPlayCardSession();
    if (gm.getPlayCardsSize() != view_.played.total || gm.getCurPlayName() != view_.toPlay ||
        t.kind != view_.trick.kind || t.leader != view_.trick.leader || t.winner != view_.trick.winner ||
        gm.getMainName() != view_.declarer || gm.getScore() != view_.score ||
        gm.getMainPoint() != view_.rules.level || gm.getCallSuit() != view_.rules.called) {
        return false;
    }
    const std::array<const Player*, 4> seats{&player0_, &aiPlayer1_, &aiPlayer2_, &aiPlayer3_};
    for (std::size_t s = 0; s < 4; ++s) {
        if (seats[s]->getCardSize() != view_.hands[s].size()) return false;
    }
    return true;
}

PlayCheck CardPlay::checkOnView(PlayerName seat, const CardList& cards) {
    takeView();
    // One more than a hand can hold is enough to know the list names a card not held.
    FixedList<CardId, kMaxSeatCards + 1> ids;
    for (const Card* card : cards) {
        if (ids.full()) break;
        ids.push_back(cardIdOf(card));
    }
    if (ids.size() > kMaxSeatCards) {
        PlayCheck tooMany;
        tooMany.reason = PlayRejectReason::NotInHand;
        tooMany.contract = PlayContract::NotHeld;
        return tooMany;
    }
    return checkPlay(view_, seat, ids.view());
}

PlayStep CardPlay::stepOnView(PlayerName seat, const IdPlay& cards) {
    // The value's hand still holds the cards the seat's hand has given up; the value is taken again for
    // the next play.
    PlayStep step = play(view_, seat, cards.view());
    if (step.ok) {
        gameManager_.takePlayStep(view_, seat, cards.view());
    } else {
        gameManager_.takePlayState(view_);
    }
    viewLive_ = step.ok;
    if (step.closedTrick) ++tricksClosed_;
    return step;
}

// ---- the table's messages ----

void CardPlay::UIMsgHandle() {
    CmdMsg msg;
    if (!cmdManager_.popCmdFromUI(&msg)) return;
    const GameStatus statusBefore = gameManager_.getGameStatus();
    const int playedBefore = gameManager_.getPlayCardsSize();
    const int callsBefore = personCalls_;
    switch (msg.type) {
        case CmdType::PlayerCallMain:
            if (const std::int32_t* suit = msg.get<std::int32_t>()) {
                if (*suit >= CardTypeDiamond && *suit <= CardTypeJoker) {
                    playerCallMainDo(static_cast<CardType>(*suit));
                }
            }
            break;
        case CmdType::PlayerPressCards:
            if (const CardIds* ids = msg.get<CardIds>()) playerPressCards(*ids);
            break;
        case CmdType::PlayerPlay:
            if (const CardIds* ids = msg.get<CardIds>()) playerPlayCards(*ids);
            break;
        case CmdType::PreCardsRequest:
            // The pause cannot be stretched: a request during it changes nothing.
            if (gameManager_.getGameStatus() != GameStatusLookBack) {
                savedStatus_ = gameManager_.getGameStatus();
                gameManager_.setGameStatus(GameStatusLookBack);
                pauseTicks_ = 0;
                post(CmdMsg::none(CmdType::ShowPreCards));
            }
            break;
        case CmdType::CallMainTimeOver:
            // The countdown ends the human's last chance only; calling cannot end while cards are
            // still being dealt.
            if (gameManager_.getGameStatus() == GameStatusLastCall) callMainOverDo();
            break;
        case CmdType::ExitRequest:
            running_.store(false);
            post(CmdMsg::none(CmdType::ExitGame));
            break;
        case CmdType::ScoreRequest:
            post(CmdMsg::number(CmdType::Score, gameManager_.getScoreShared()->load()));
            break;
        default:
            // Not a message for the game side.
            break;
    }
    if (!decisionHook_ || msg.type == CmdType::ExitRequest || msg.type == CmdType::ScoreRequest) return;
    const GameStatus status = gameManager_.getGameStatus();
    bool took = false;
    switch (msg.type) {
        case CmdType::PlayerCallMain:
            took = personCalls_ != callsBefore;
            break;
        case CmdType::PlayerPressCards:
            took = statusBefore == GameStatusHumanPress && status == GameStatusPlaying;
            break;
        case CmdType::PlayerPlay:
            took = gameManager_.getPlayCardsSize() != playedBefore;
            break;
        case CmdType::PreCardsRequest:
            took = statusBefore != GameStatusLookBack && status == GameStatusLookBack;
            break;
        case CmdType::CallMainTimeOver:
            took = statusBefore == GameStatusLastCall && status != GameStatusLastCall;
            break;
        default:
            break;
    }
    decisionHook_(msg, tickCount_.load(std::memory_order_relaxed) - 1, took);
}

// ---- trump calling ----

bool CardPlay::isCallMainOpen() const {
    const GameStatus status = gameManager_.getGameStatus();
    return status == GameStatusDealing || status == GameStatusCallWindow || status == GameStatusLastCall;
}

void CardPlay::playerCallMainDo(CardType type) {
    // Once calling has ended the call in force is final: a button touched while the end was on its way
    // changes nothing.
    if (!isCallMainOpen()) return;
    CallMainKind call;
    CallMainKindE kindE = CallMainKindEFirst;
    if (!player0_.getCallMainByCardType(type, &call, kindE)) return;
    gameManager_.setCallMainKind(call);
    if (computerLevel_ == ComputerLevel::Expert) expert_.noteCall(call);
    ++personCalls_;

    CallMainKind shown;
    gameManager_.getCallMainKind(&shown);
    shown.kindE = kindE;
    post(CmdMsg(CmdType::CallMain, shown));
    postCallOptions();
}

void CardPlay::callMainOverDo() {
    // Calling ends once; a second end would send the deal back to burying.
    if (!isCallMainOpen()) return;
    gameManager_.setGameStatus(GameStatusPress);

    CallMainKind over;
    const bool called = gameManager_.getCallMainKind(&over);
    if (gameManager_.getMainName() == PlayerNameNone) {
        // The first deal of a match: whoever holds the call declares, the human when nobody called.
        gameManager_.setMainName(called ? over.caller : PlayerNameHuman);
        over.mainDecided = true;
    }
    post(CmdMsg(CmdType::CallMainOver, over));
}

// ---- the deal's result ----

ScoreBand scoreBandOf(int score) {
    // The declarer keeps the deal below 80: 3 levels for no points, 2 below 40, 1 below 80. From 80 the
    // defenders take it: no level below 120, then one more level at every 40.
    static constexpr ScoreBand kBands[] = {
        {0, 0, true, 3},      {1, 39, true, 2},     {40, 79, true, 1},   {80, 119, false, 0},
        {120, 159, false, 1}, {160, 199, false, 2}, {200, -1, false, 3},
    };
    for (const ScoreBand& band : kBands) {
        if (band.high < 0 || score <= band.high) return band;
    }
    return kBands[0];
}

DealSettlement settleDeal(int playerPoint, int aiPoint, PlayerName declarer, int score) {
    DealSettlement out;
    const bool ourSide = declarer == PlayerNameHuman || declarer == PlayerNameOpposite;
    int declarerLevel = ourSide ? playerPoint : aiPoint;
    int defenderLevel = ourSide ? aiPoint : playerPoint;

    const ScoreBand band = scoreBandOf(score);
    out.upLevel = band.upLevel;
    if (band.declarerWins) {
        out.declarerWins = true;
        declarerLevel += out.upLevel;
        out.nextMainName = GameManager::getPartner(declarer);
    } else {
        defenderLevel += out.upLevel;
        out.nextMainName = static_cast<PlayerName>((declarer + 1) % 4);
    }
    out.playerPoint = ourSide ? declarerLevel : defenderLevel;
    out.aiPoint = ourSide ? defenderLevel : declarerLevel;
    const bool nextOurSide = out.nextMainName == PlayerNameHuman || out.nextMainName == PlayerNameOpposite;
    out.nextMainPoint = nextOurSide ? out.playerPoint : out.aiPoint;
    return out;
}

namespace {

std::mutex g_dealObserverLock;
std::shared_ptr<const CardPlay::DealObserver> g_dealObserver;

// Held while it runs, so that a removal on another thread never frees it under the call.
std::shared_ptr<const CardPlay::DealObserver> currentDealObserver() {
    std::lock_guard<std::mutex> guard(g_dealObserverLock);
    return g_dealObserver;
}

}  // namespace

void CardPlay::setDealObserver(DealObserver observer) {
    auto next = observer ? std::make_shared<const DealObserver>(std::move(observer)) : nullptr;
    std::lock_guard<std::mutex> guard(g_dealObserverLock);
    g_dealObserver = std::move(next);
}

void CardPlay::sendGameOverMsg() {
    GameManager& gm = gameManager_;
    const PlayerName declarer = gm.getMainName();
    GameOverMsg result;
    result.mainName = declarer;
    result.bottomTimes = gm.getBottomTimes();

    // The seat that took the last trick leads next, so it is the current seat.
    const PlayerName lastWinner = gm.getCurPlayName();
    if (lastWinner != declarer && !GameManager::isPartner(lastWinner, declarer)) {
        result.bottomScore = gm.getBottomTimes() * gm.getScoreInBottom();
        gm.addScore(result.bottomScore);
        result.bottomTaken = true;
    }
    result.score = gm.getScore();
    // The last points message carries the deal's final points, the bottom included.
    post(CmdMsg::number(CmdType::Score, result.score));

    const DealSettlement next = settleDeal(gm.getPlayerPoint(), gm.getAiPoint(), declarer, result.score);
    result.upLevel = next.upLevel;
    result.nextMainName = next.nextMainName;
    result.nextMainPoint = next.nextMainPoint;
    result.pressCards = CardIds(gm.getPressCard());

    if (next.playerPoint >= kLevelPastAce || next.aiPoint >= kLevelPastAce) {
        // A side has gone past the ace: the match starts over with the declarer open.
        gm.setNextGameInfo(CardPoint2, CardPoint2, PlayerNameNone);
    } else {
        gm.setNextGameInfo(static_cast<CardPoint>(next.playerPoint), static_cast<CardPoint>(next.aiPoint),
                           next.nextMainName);
    }

    if (std::shared_ptr<const DealObserver> observer = currentDealObserver()) {
        (*observer)(FinishedDeal{result, gm.getPlayerPoint(), gm.getAiPoint(), computerLevel_,
                                 gm.getKeyValueStore(), takeBack_});
    }
    post(CmdMsg(CmdType::GameOver, std::move(result)));
    gm.setGameStatus(GameStatusOver);
    running_.store(false);
}
