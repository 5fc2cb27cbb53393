// SPDX-License-Identifier: MIT
// The person's hand on the table: the sorted row of card images, the changes the game's messages make to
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
#include "ui/table/views/HandView.h"

namespace {

// The slide of a bottom card into the row; a new layout of the row ends it.
constexpr int kSlideActionTag = 0x51de;
constexpr float kSlideSeconds = 2.0f;

bool isTrumpSuit(CardType suit) { return suit >= CardTypeDiamond && suit <= CardTypeSpade; }

}  // namespace

// ---- order and layout ----

HandView::HandView(engine::Node* table, std::function<CardPoint()> level)
    : table_(table), level_(std::move(level)) {}

HandView::~HandView() {
    sprites_.clear();
    dealOrder_.clear();
}

void HandView::insert(std::list<CardSprite*>& cards, CardSprite* card) const {
    const CardPoint level = level_();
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

void HandView::layOut(bool endSlides) {
    const int n = static_cast<int>(sprites_.size());
    const float interval = CardPosManager::getCardInterval(n);
    float x = CardPosManager::getCardStartPos(n);
    int z = 0;
    for (CardSprite* card : sprites_) {
        // The row's place is final: a card still sliding in from the bottom cards stops there.
        if (endSlides) card->stopActionByTag(kSlideActionTag);
        card->setLocalZOrder(z++);
        card->setPosition(x, card->getBringOut() ? CardSprite::kRaise : 0);
        x += interval;
    }
}

void HandView::reSort(std::list<CardSprite*>& cards, const CallMainKind* call) {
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

void HandView::deal(CardId id) {
    Card* card = cardOfId(id);
    if (card == nullptr) return;
    SoundManager* sound = SoundManager::getInstance();
    if (sound->isSfxOn()) sound->playSendCardSound();
    CardSprite* sprite = CardSprite::create(card);
    if (sprite == nullptr) return;
    if (card->isJoker() || card->point == level_()) sprite->setMainCardFlag();
    table_->addChild(sprite);
    insert(sprites_, sprite);
    layOut();
}

void HandView::settleTrump(const CallMainKind& call) {
    // The deal order is kept aside: the bottom cards are sorted into it before it is re-sorted in turn.
    dealOrder_ = sprites_;
    reSort(sprites_, &call);
    if (isTrumpSuit(call.callSuit)) {
        for (CardSprite* card : sprites_) {
            const Card* c = card->getCard();
            if (c->suit == call.callSuit && !c->isJoker() && c->point != call.callPoint)
                card->setMainCardFlag();
        }
    }
    layOut();
}

void HandView::addBottom(const CardIds& cards, const CallMainKind& settled) {
    const CardPoint level = level_();
    // The deal order kept when trump settled. Should it not be the hand's (the bottom came without trump
    // settling first), it is made again: the deal's rule sorts the hand back into that order.
    if (dealOrder_.size() != sprites_.size()) {
        dealOrder_.clear();
        for (CardSprite* card : sprites_) insert(dealOrder_, card);
    }
    std::vector<CardSprite*> added;
    for (CardId id : cards) {
        Card* card = cardOfId(id);
        if (card == nullptr) continue;
        CardSprite* sprite = CardSprite::create(card);
        if (sprite == nullptr) continue;
        if (card->point == level || card->isJoker() || card->suit == settled.callSuit) {
            sprite->setMainCardFlag();
        }
        sprite->setBringOut(true);
        table_->addChild(sprite);
        insert(dealOrder_, sprite);
        // Shown raised in its sorted place, it settles into the row.
        engine::Action* slide = engine::MoveBy::create(kSlideSeconds, engine::Vec2(0, -CardSprite::kRaise));
        slide->setTag(kSlideActionTag);
        sprite->runAction(slide);
        added.push_back(sprite);
    }
    reSort(dealOrder_, &settled);
    sprites_ = dealOrder_;
    // The working copy has served; it must not keep pointers to images that later leave the table.
    dealOrder_.clear();
    // Laid out before the slide's first step, so each new card slides from its raised place down.
    layOut(false);
    // The human starts burying with nothing selected.
    for (CardSprite* card : added) card->setBringOut(false);
}

CardList HandView::removeRaised() {
    CardList taken;
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        CardSprite* card = *it;
        if (!card->getBringOut()) {
            ++it;
            continue;
        }
        taken.push_back(card->getCard());
        it = sprites_.erase(it);
        forgetTouched(card);
        table_->removeChild(card, true);
    }
    layOut();
    return taken;
}

void HandView::removePlayed(const CardIds& cards) {
    for (CardId card : cards) {
        if (CardSprite* sprite = find(card)) remove(sprite);
    }
}

void HandView::autoBring(const CardIds& cards) {
    for (CardId card : cards) {
        CardSprite* sprite = find(card);
        if (sprite == nullptr || sprite->getBringOut()) continue;
        sprite->setBringOut(true);
        sprite->setPositionY(sprite->getPositionY() + CardSprite::kRaise);
    }
}

CardList HandView::raised() const {
    CardList raised;
    for (CardSprite* card : sprites_) {
        if (card->getBringOut()) raised.push_back(card->getCard());
    }
    return raised;
}

int HandView::countRaised() const {
    return static_cast<int>(
        std::count_if(sprites_.begin(), sprites_.end(), [](CardSprite* s) { return s->getBringOut(); }));
}

CardSprite* HandView::find(CardId card) const {
    if (card == kNoCardId) return nullptr;
    for (CardSprite* sprite : sprites_) {
        if (sprite->getCardId() == card) return sprite;
    }
    return nullptr;
}

void HandView::forgetTouched(const CardSprite* card) {
    if (card != lastTouched_) return;
    lastTouched_ = nullptr;
    dragDirection_ = 2;
}

void HandView::remove(CardSprite* sprite) {
    sprites_.remove(sprite);
    forgetTouched(sprite);
    table_->removeChild(sprite, true);
}

void HandView::touchAt(const engine::Vec2& point) {
    CardSprite* card = CardPosManager::getCardByPosition(point, 0, sprites_);
    if (card == nullptr || card == lastTouched_) return;
    int direction = 2;
    if (lastTouched_ != nullptr) direction = card->getPositionX() > lastTouched_->getPositionX() ? 1 : 0;
    // The finger turned back: the card it came from is given back too.
    if (dragDirection_ != 2 && direction != dragDirection_ && lastTouched_ != nullptr) {
        lastTouched_->toggleTouchMark();
    }
    card->toggleTouchMark();
    dragDirection_ = direction;
    lastTouched_ = card;
}

bool HandView::flipMarked() {
    int flipped = 0;
    for (CardSprite* card : sprites_) {
        if (!card->getTouchMark()) continue;
        const bool raised = card->getBringOut();
        card->setPositionY(card->getPositionY() + (raised ? -CardSprite::kRaise : CardSprite::kRaise));
        card->setBringOut(!raised);
        card->clearTouchMark();
        ++flipped;
    }
    SoundManager* sound = SoundManager::getInstance();
    if (flipped > 0 && sound->isSfxOn()) sound->playChoosePlayCardSound();
    return flipped > 0;
}

void HandView::raiseExactly(const CardList& cards) {
    // By identity, so that of two equal cards only the one named is raised.
    for (CardSprite* card : sprites_) {
        const bool want = std::find(cards.begin(), cards.end(), card->getCard()) != cards.end();
        if (card->getBringOut() == want) continue;
        card->setPositionY(card->getPositionY() + (want ? CardSprite::kRaise : -CardSprite::kRaise));
        card->setBringOut(want);
    }
}

void HandView::lowerAll() {
    for (CardSprite* card : sprites_) {
        if (!card->getBringOut()) continue;
        card->setBringOut(false);
        card->setPositionY(card->getPositionY() - CardSprite::kRaise);
    }
}

void HandView::endTouch() {
    lastTouched_ = nullptr;
    dragDirection_ = 2;
}

void HandView::cancelTouch() {
    endTouch();
    for (CardSprite* card : sprites_) {
        if (card->getTouchMark()) card->clearTouchMark();
    }
}
