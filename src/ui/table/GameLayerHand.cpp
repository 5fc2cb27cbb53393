// SPDX-License-Identifier: MIT
// The human's hand on the table: the sorted row of card images, the changes the game's messages make to
// it, and raising and lowering cards by touch.
//
// The row is a view of the human seat the game thread keeps. Images are matched to the rules' cards by
// the Card* they show, never by suit and point, so of two identical cards the right one moves.
#include <algorithm>

#include "engine/Action.h"
#include "engine/Event.h"
#include "ui/cards/CardPosManager.h"
#include "ui/cards/CardSprite.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"

namespace {

// The slide of a bottom card into the row; a new layout of the row ends it.
constexpr int kSlideActionTag = 0x51de;
constexpr float kSlideSeconds = 2.0f;

bool isTrumpSuit(CardType suit) { return suit >= CardTypeDiamond && suit <= CardTypeSpade; }

}  // namespace

// ---- order and layout ----

void GameLayer::insertCardSprite(std::list<CardSprite*>& cards, CardSprite* card) {
    const CardPoint level = cardPlay.getGameManager().getMainPoint();
    const Card* c = card->getCard();
    const bool cIsLevel = c->point == level;
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        const Card* e = (*it)->getCard();
        const bool eIsLevel = e->point == level;
        if (cIsLevel) {
            // A level card goes after the jokers, among the level cards by suit from spades down.
            if (e->isJoker()) continue;
            if (e->suit < c->suit || !eIsLevel) {
                cards.insert(it, card);
                return;
            }
            continue;
        }
        if (eIsLevel && !c->isJoker()) continue;
        if (e->suit < c->suit) {
            cards.insert(it, card);
            return;
        }
        if (e->suit != c->suit) continue;
        if (e->point < c->point) {
            cards.insert(it, card);
            return;
        }
    }
    cards.push_back(card);
}

void GameLayer::setCardSpritePos() { layOutHand(true); }

void GameLayer::layOutHand(bool endSlides) {
    const int n = static_cast<int>(handSprites.size());
    const float interval = CardPosManager::getCardInterval(n);
    float x = CardPosManager::getCardStartPos(n);
    int z = 0;
    for (CardSprite* card : handSprites) {
        // The row's place is final: a card still sliding in from the bottom cards stops there.
        if (endSlides) card->stopActionByTag(kSlideActionTag);
        card->setLocalZOrder(z++);
        card->setPosition(x, card->getBringOut() ? CardSprite::kRaise : 0);
        x += interval;
    }
}

void GameLayer::reSortCardSprite(std::list<CardSprite*>& cards, const CallMainKind* call) {
    if (call == nullptr || !isTrumpSuit(call->callSuit)) return;
    const CardType suit = call->callSuit;
    const CardPoint level = call->callPoint;

    std::list<CardSprite*> levelOfSuit;  // the trump suit's level cards
    std::list<CardSprite*> restOfSuit;   // the rest of the trump suit
    for (auto it = cards.begin(); it != cards.end();) {
        CardSprite* card = *it;
        if (card->getCard()->suit != suit) {
            ++it;
            continue;
        }
        (card->getCard()->point == level ? levelOfSuit : restOfSuit).push_back(card);
        it = cards.erase(it);
    }
    // The trump suit's level cards right after the jokers, the rest of the suit after every level card;
    // a hand with nothing after them gets them at its end.
    auto notJoker =
        std::find_if(cards.begin(), cards.end(), [](CardSprite* s) { return !s->getCard()->isJoker(); });
    cards.splice(notJoker, levelOfSuit);
    auto sideCard = std::find_if(cards.begin(), cards.end(), [level](CardSprite* s) {
        return !s->getCard()->isJoker() && s->getCard()->point != level;
    });
    cards.splice(sideCard, restOfSuit);
}

// ---- what the game's messages do to the hand ----

void GameLayer::setCardSpritePos(CardId id) {
    Card* card = cardOfId(id);
    if (card == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playSendCardSound();
    CardSprite* sprite = CardSprite::create(card);
    if (sprite == nullptr) return;
    if (card->isJoker() || card->point == cardPlay.getGameManager().getMainPoint()) sprite->setMainCardFlag();
    addChild(sprite);
    insertCardSprite(handSprites, sprite);
    setCardSpritePos();
}

void GameLayer::settleHandTrump(const CallMainKind& call) {
    settledCall = call;
    trumpSettled_ = true;
    // The deal order is kept aside: the bottom cards are sorted into it before it is re-sorted in turn.
    buryWorkSprites = handSprites;
    reSortCardSprite(handSprites, &call);
    if (isTrumpSuit(call.callSuit)) {
        for (CardSprite* card : handSprites) {
            const Card* c = card->getCard();
            if (c->suit == call.callSuit && !c->isJoker() && c->point != call.callPoint)
                card->setMainCardFlag();
        }
    }
    setCardSpritePos();
}

void GameLayer::addBottomCardsToHand(const CardIds& cards) {
    const CardPoint level = cardPlay.getGameManager().getMainPoint();
    // The deal order kept when trump settled. Should it not be the hand's (the bottom came without trump
    // settling first), it is made again: the deal's rule sorts the hand back into that order.
    if (buryWorkSprites.size() != handSprites.size()) {
        buryWorkSprites.clear();
        for (CardSprite* card : handSprites) insertCardSprite(buryWorkSprites, card);
    }
    std::vector<CardSprite*> added;
    for (CardId id : cards) {
        Card* card = cardOfId(id);
        if (card == nullptr) continue;
        CardSprite* sprite = CardSprite::create(card);
        if (sprite == nullptr) continue;
        if (card->point == level || card->isJoker() || card->suit == settledCall.callSuit) {
            sprite->setMainCardFlag();
        }
        sprite->setBringOut(true);
        addChild(sprite);
        insertCardSprite(buryWorkSprites, sprite);
        // Shown raised in its sorted place, it settles into the row.
        engine::Action* slide = engine::MoveBy::create(kSlideSeconds, engine::Vec2(0, -CardSprite::kRaise));
        slide->setTag(kSlideActionTag);
        sprite->runAction(slide);
        added.push_back(sprite);
    }
    reSortCardSprite(buryWorkSprites, &settledCall);
    handSprites = buryWorkSprites;
    // The working copy has served; it must not keep pointers to images that later leave the table.
    buryWorkSprites.clear();
    // Laid out before the slide's first step, so each new card slides from its raised place down.
    layOutHand(false);
    // The human starts burying with nothing selected.
    for (CardSprite* card : added) card->setBringOut(false);
}

CardList GameLayer::removeRaisedCards() {
    CardList taken;
    for (auto it = handSprites.begin(); it != handSprites.end();) {
        CardSprite* card = *it;
        if (!card->getBringOut()) {
            ++it;
            continue;
        }
        taken.push_back(card->getCard());
        it = handSprites.erase(it);
        forgetTouchedCard(card);
        removeChild(card, true);
    }
    setCardSpritePos();
    return taken;
}

void GameLayer::removePlayCardsSpite(const CardIds& cards) {
    for (CardId card : cards) {
        if (CardSprite* sprite = findHandSprite(card)) removeHandSprite(sprite);
    }
    humanTurn = false;
    if (playMenu != nullptr) playMenu->setOpacity(0);
}

void GameLayer::autoBringCards(const CardIds& cards) {
    for (CardId card : cards) {
        CardSprite* sprite = findHandSprite(card);
        if (sprite == nullptr || sprite->getBringOut()) continue;
        sprite->setBringOut(true);
        sprite->setPositionY(sprite->getPositionY() + CardSprite::kRaise);
    }
}

CardList GameLayer::getRaisedCards() const {
    CardList raised;
    for (CardSprite* card : handSprites) {
        if (card->getBringOut()) raised.push_back(card->getCard());
    }
    return raised;
}

int GameLayer::countRaisedCards() const {
    return static_cast<int>(std::count_if(handSprites.begin(), handSprites.end(),
                                          [](CardSprite* s) { return s->getBringOut(); }));
}

CardSprite* GameLayer::findHandSprite(CardId card) const {
    if (card == kNoCardId) return nullptr;
    for (CardSprite* sprite : handSprites) {
        if (sprite->getCardId() == card) return sprite;
    }
    return nullptr;
}

void GameLayer::forgetTouchedCard(const CardSprite* card) {
    if (card != lastTouched) return;
    lastTouched = nullptr;
    dragDirection = 2;
}

void GameLayer::removeHandSprite(CardSprite* sprite) {
    handSprites.remove(sprite);
    forgetTouchedCard(sprite);
    removeChild(sprite, true);
}

// ---- selection by touch ----

namespace {

bool touchesTheHand(GameStatus status) {
    return status == GameStatusHumanPress || status == GameStatusHumanPlay || status == GameStatusPlaying ||
           status == GameStatusLookBack;
}

}  // namespace

void GameLayer::onTouchBeganC(engine::Touch* touch, engine::Event*) {
    if (touch == nullptr || !touchesTheHand(getGameStatus())) return;
    touchCardSprite(convertTouchToNodeSpace(touch));
}

void GameLayer::onTouchMove(engine::Touch* touch, engine::Event*) {
    if (touch == nullptr || !touchesTheHand(getGameStatus())) return;
    touchCardSprite(convertTouchToNodeSpace(touch));
}

void GameLayer::touchCardSprite(const engine::Vec2& point) {
    CardSprite* card = CardPosManager::getCardByPosition(point, 0, handSprites);
    if (card == nullptr || card == lastTouched) return;
    int direction = 2;
    if (lastTouched != nullptr) direction = card->getPositionX() > lastTouched->getPositionX() ? 1 : 0;
    // The finger turned back: the card it came from is given back too.
    if (dragDirection != 2 && direction != dragDirection && lastTouched != nullptr) {
        lastTouched->toggleTouchMark();
    }
    card->toggleTouchMark();
    dragDirection = direction;
    lastTouched = card;
}

void GameLayer::onTouchEnd(engine::Touch* touch, engine::Event*) {
    lastTouched = nullptr;
    dragDirection = 2;
    switch (getGameStatus()) {
        case GameStatusDealing:
        case GameStatusCallWindow:
        case GameStatusLastCall:
            if (touch != nullptr) gameDealCallMainDo(convertTouchToNodeSpace(touch));
            break;
        case GameStatusHumanPress:
            setCardSpritePosByClick();
            updateBuryButton();
            break;
        case GameStatusHumanPlay:
            setCardSpritePosByClick();
            updatePlayButtons();
            break;
        case GameStatusPlaying:
        case GameStatusLookBack:
            setCardSpritePosByClick();
            break;
        default:
            break;
    }
}

void GameLayer::onTouchCancel(engine::Touch*, engine::Event*) {
    // No release, so nothing flips: the marks the touch gathered are simply dropped.
    lastTouched = nullptr;
    dragDirection = 2;
    for (CardSprite* card : handSprites) {
        if (card->getTouchMark()) card->clearTouchMark();
    }
}

void GameLayer::setCardSpritePosByClick() {
    int flipped = 0;
    for (CardSprite* card : handSprites) {
        if (!card->getTouchMark()) continue;
        const bool raised = card->getBringOut();
        card->setPositionY(card->getPositionY() + (raised ? -CardSprite::kRaise : CardSprite::kRaise));
        card->setBringOut(!raised);
        card->clearTouchMark();
        ++flipped;
    }
    SoundManager* sound = SoundManager::getInstance();
    if (flipped > 0 && sound->isSfxOn()) sound->playChoosePlayCardSound();
}

void GameLayer::raiseExactly(const CardList& cards) {
    // By identity, so that of two equal cards only the one named is raised.
    for (CardSprite* card : handSprites) {
        const bool want = std::find(cards.begin(), cards.end(), card->getCard()) != cards.end();
        if (card->getBringOut() == want) continue;
        card->setPositionY(card->getPositionY() + (want ? CardSprite::kRaise : -CardSprite::kRaise));
        card->setBringOut(want);
    }
}
