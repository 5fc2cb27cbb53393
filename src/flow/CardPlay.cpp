// The deal's controller: its members, the payload pool, trump calling and the deal's result.
#include "flow/CardPlay.h"

CardPlay::CardPlay(KeyValueStore* store) : gameManager_(store) {
    player0_.setPlayerName(PlayerNameHuman);
    aiPlayer1_.setPlayerName(PlayerNameRight);
    aiPlayer2_.setPlayerName(PlayerNameOpposite);
    aiPlayer3_.setPlayerName(PlayerNameLeft);
}

CardPlay::~CardPlay() {
    CmdParaPool& pool = cmdManager_.getCmdParaPool();
    pool.close();
    for (int i = 0; i < kCmdParaPoolSize; ++i) pool.at(i).getList().clear();
    // The seats must not keep reading a rules object that is going away.
    if (Player::getGameManager() == &gameManager_) Player::setGameManager(nullptr);
}

void CardPlay::prepareDeal() {
    Player::setGameManager(&gameManager_);
    aiPlayer3_.setPlayerName(PlayerNameLeft);
    aiPlayer1_.setPlayerName(PlayerNameRight);
    aiPlayer2_.setPlayerName(PlayerNameOpposite);
    player0_.setPlayerName(PlayerNameHuman);
    gameManager_.init();
}

CmdPara* CardPlay::getFreeCmdPara() { return cmdManager_.getFreeCmdPara(); }

CmdPara* CardPlay::waitFreeCmdPara() { return cmdManager_.waitFreeCmdPara(); }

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

    auto* shown = new CallMainKind();
    gameManager_.getCallMainKind(shown);
    shown->kindE = kindE;
    cmdManager_.pushCmdToUI(CmdMsg::record(CmdType::CallMain, shown));

    auto* options = new GamePlayerCallMainStruct();
    player0_.isCallMainShow(options);
    cmdManager_.pushCmdToUI(CmdMsg::record(CmdType::CallMainShow, options));
}

void CardPlay::callMainOverDo() {
    // Calling ends once; a second end would send the deal back to burying.
    if (!isCallMainOpen()) return;
    gameManager_.setGameStatus(GameStatusPress);

    auto* over = new CallMainKind();
    const bool called = gameManager_.getCallMainKind(over);
    if (gameManager_.getMainName() == PlayerNameNone) {
        // The first deal of a match: whoever holds the call declares, the human when nobody called.
        gameManager_.setMainName(called ? over->caller : PlayerNameHuman);
        over->mainDecided = true;
    }
    cmdManager_.pushCmdToUI(CmdMsg::record(CmdType::CallMainOver, over));
}

// ---- the deal's result ----

DealSettlement settleDeal(int playerPoint, int aiPoint, PlayerName declarer, int score) {
    DealSettlement out;
    const bool ourSide = declarer == PlayerNameHuman || declarer == PlayerNameOpposite;
    int declarerLevel = ourSide ? playerPoint : aiPoint;
    int defenderLevel = ourSide ? aiPoint : playerPoint;

    if (score < 80) {
        out.declarerWins = true;
        out.upLevel = score <= 0 ? 3 : score < 40 ? 2 : 1;
        declarerLevel += out.upLevel;
        out.nextMainName = GameManager::getPartner(declarer);
    } else {
        out.upLevel = score < 120 ? 0 : score < 160 ? 1 : score < 200 ? 2 : 3;
        defenderLevel += out.upLevel;
        out.nextMainName = static_cast<PlayerName>((declarer + 1) % 4);
    }
    out.playerPoint = ourSide ? declarerLevel : defenderLevel;
    out.aiPoint = ourSide ? defenderLevel : declarerLevel;
    const bool nextOurSide = out.nextMainName == PlayerNameHuman || out.nextMainName == PlayerNameOpposite;
    out.nextMainPoint = nextOurSide ? out.playerPoint : out.aiPoint;
    return out;
}

void CardPlay::sendGameOverMsg() {
    GameManager& gm = gameManager_;
    cmdManager_.pushCmdToUI(CmdMsg::sharedInt(CmdType::Score, gm.getScoreShared()));

    const PlayerName declarer = gm.getMainName();
    auto* result = new GameOverMsg();
    result->mainName = declarer;
    result->bottomTimes = gm.getBottomTimes();

    // The seat that took the last trick leads next, so it is the current seat.
    const PlayerName lastWinner = gm.getCurPlayName();
    if (lastWinner != declarer && !GameManager::isPartner(lastWinner, declarer)) {
        result->bottomScore = gm.getBottomTimes() * gm.getScoreInBottom();
        gm.addScore(result->bottomScore);
        result->bottomTaken = true;
    }
    result->score = gm.getScore();

    const DealSettlement next = settleDeal(gm.getPlayerPoint(), gm.getAiPoint(), declarer, result->score);
    result->upLevel = next.upLevel;
    result->nextMainName = next.nextMainName;
    result->nextMainPoint = next.nextMainPoint;
    result->pressCards = gm.getPressCard();

    if (next.playerPoint >= kLevelPastAce || next.aiPoint >= kLevelPastAce) {
        // A side has gone past the ace: the match starts over with the declarer open.
        gm.setNextGameInfo(CardPoint2, CardPoint2, PlayerNameNone);
    } else {
        gm.setNextGameInfo(static_cast<CardPoint>(next.playerPoint), static_cast<CardPoint>(next.aiPoint),
                           next.nextMainName);
    }

    cmdManager_.pushCmdToUI(CmdMsg::record(CmdType::GameOver, result));
    gm.setGameStatus(GameStatusOver);
    running_.store(false);
}
