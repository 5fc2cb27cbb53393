// SPDX-License-Identifier: MIT
// The play aids: the picture of the deal from the table's messages, the hint, auto-play, the keys and
// the card counter.
#include "ui/aids/TableAids.h"

#include "ui/aids/CounterPanel.h"

#include <algorithm>

#include "ai/expert/ExpertLevel.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Query.h"
#include "host/AppSettings.h"
#include "host/WordCache.h"
#include "rules/Random.h"
#include "ui/call/CallMainSprite.h"
#include "ui/cards/CardPosManager.h"
#include "ui/cards/CardSprite.h"
#include "ui/dialogs/HelpPage.h"
#include "ui/dialogs/LeaveDialog.h"
#include "ui/sound/SoundManager.h"
#include "ui/table/GameLayer.h"

namespace {

// The aids' own generator for the calling judgement (the seats re-seed from the clock before they
// draw): a small linear congruential one, per thread like the rules pointer.
thread_local unsigned aidsRandState = 1;
// The state steps modulo 2^32 by unsigned wrap-around, and the result is bits 16 to 30, so it lies
// in 0..32767. From state 1 the next state is 1103527590 and the draw is 16838. The low bits of
// such a generator repeat quickly, which is why they are dropped.
int aidsRand() {
    aidsRandState = aidsRandState * 1103515245u + 12345u;
    return static_cast<int>((aidsRandState >> 16) & 0x7FFF);
}
void aidsSrand(unsigned seed) { aidsRandState = seed; }

std::string word(const char* key) { return WordCache::getInstance()->getChineseWord(key); }

// Where the aids' buttons sit: a row above the previous-trick button, clear of the right seat's cards.
constexpr float kMenuY = 300;
constexpr float kButtonGap = 14;
// A declarer's hand while it buries: the 25 dealt and the bottom.
constexpr std::size_t kHandWithBottom = 33;

// The caption is a child of the item, centred by half the item's size, so it moves and hides with
// the button. The name "word" lets a search by node name find it.
engine::MenuItem* wordButton(const char* image, const char* pressed, const char* wordKey,
                             engine::MenuItem::Callback callback) {
    engine::MenuItem* item = engine::ImageMenuItem::create(image, pressed, std::move(callback));
    engine::Label* label = engine::Label::createWithSystemFont(word(wordKey), "Arial", 22);
    if (item != nullptr && label != nullptr) {
        label->setName("word");
        label->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        item->addChild(label, 1);
    }
    return item;
}

// Gates raiseFocused: the keys may raise and lower cards in these states, which include waiting
// for other seats and looking back, not just the person's own turn.
bool isCardStatus(GameStatus status) {
    return status == GameStatusHumanPress || status == GameStatusHumanPlay || status == GameStatusPlaying ||
           status == GameStatusLookBack;
}

// Shared by hint and autoAct, so that a call is suggested and made in the same three states.
bool isCallStatus(GameStatus status) {
    return status == GameStatusDealing || status == GameStatusCallWindow || status == GameStatusLastCall;
}

}  // namespace

TableAids* TableAids::create(GameLayer* table) { return engine::createAutoreleased<TableAids>(table); }

bool TableAids::init(GameLayer* table) {
    if (!engine::Layer::init() || table == nullptr) return false;
    table_ = table;
    hand_ = &table->getHand();
    controls_ = &table->getControls();
    setName("tableAids");
    const engine::Size& win = table_->getLayout().win;

    hintItem_ = wordButton("images/aid_button.png", "images/aid_button1.png", "400",
                           [this](engine::MenuItem*) { hint(); });
    hintItem_->setName("hintItem");
    autoItem_ = wordButton("images/aid_button.png", "images/aid_button1.png", "401",
                           [this](engine::MenuItem*) { setAutoPlay(!autoPlay_); });
    autoItem_->setName("autoPlayItem");
    autoOnMark_ = engine::Sprite::create("images/aid_auto_on.png");
    autoOnMark_->setName("autoPlayOn");
    autoOnMark_->setPosition(autoItem_->getContentSize().width / 2, autoItem_->getContentSize().height / 2);
    autoOnMark_->setVisible(false);
    autoItem_->addChild(autoOnMark_, 0);
    counterItem_ = wordButton("images/aid_button.png", "images/aid_button1.png", "402",
                              [this](engine::MenuItem*) { setCounterOpen(!counterOpen_); });
    counterItem_->setName("counterItem");
    menu_ = engine::Menu::create({hintItem_, autoItem_, counterItem_});
    menu_->setName("aidsMenu");
    menu_->alignItemsHorizontallyWithPadding(kButtonGap);
    const float rowWidth = hintItem_->getContentSize().width * 3 + kButtonGap * 2;
    menu_->setPosition(win.width - 20 - rowWidth / 2, kMenuY);
    addChild(menu_, 1);

    badge_ = engine::Sprite::create("images/aid_auto_badge.png");
    badge_->setName("autoPlayBadge");
    const engine::Vec2 head = table_->getLayout().seatHead(PlayerNameHuman);
    badge_->setPosition(head.x + 38, head.y + 38);
    badge_->setVisible(false);
    addChild(badge_, 2);

    focusMark_ = engine::Sprite::create("images/aid_focus.png");
    focusMark_->setName("focusMark");
    focusMark_->setVisible(false);
    addChild(focusMark_, 2);

    counterPanel_ = engine::Sprite::create("images/aid_counter_panel.png");
    counterPanel_->setName("counterPanel");
    counterPanel_->setPosition(win.width - 15 - counterPanel_->getContentSize().width / 2,
                               win.height - 66 - counterPanel_->getContentSize().height / 2);
    addChild(counterPanel_, 1);
    counterOpen_ = appSettings().getInteger(kCounterOpenKey, 0) == 1;
    counterPanel_->setVisible(counterOpen_);
    fitCounter();

    table_->getModel().subscribe([this](const CmdMsg& msg) { onMessage(msg); });

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::KeyListener* keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) { onKey(code); };
    dispatcher->addKeyListener(keys, this);
    // A touch anywhere but on the aids' own buttons is the person taking over: auto-play stops at once,
    // before the seat's next play. The touch goes on to the table.
    engine::TouchListener* touches = engine::TouchListener::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (autoPlay_ && touch != nullptr && !onOwnButton(touch->getLocation())) setAutoPlay(false);
        return false;
    };
    dispatcher->addTouchListener(touches, this);

    // Idle-safe, so that a window at rest stays at rest; auto-play's waits need every frame (below).
    scheduleIdleSafeUpdate();
    layOut();
    return true;
}

// ---- the picture of the deal ----

void TableAids::onMessage(const CmdMsg& msg) {
    const TableModel& model = table_->getModel();
    RulesScope scope(&seat_.picture());
    waited_ = 0;
    counterDirty_ = true;
    switch (msg.type) {
        case CmdType::GameInfo:
            if (const auto* info = msg.get<GameManagerMsg>()) {
                seat_.begin(info->playerPoint, info->aiPoint, static_cast<PlayerName>(info->mainName));
                // The hint and auto-play judge at the computer seats' level of this deal.
                seat_.setComputerLevel(readComputerLevel(appKeyValueStore()));
                counter_.reset();
                counter_.setTrump(seat_.picture().getMainPoint(), CardTypeNone);
            }
            break;
        case CmdType::DealCard:
            if (const auto* dealt = msg.get<DealtCard>()) {
                if (Card* card = cardOfId(dealt->card)) seat_.addCard(card);
            }
            break;
        case CmdType::CallMainShow:
            // Seat 0 weighs a call as often as a computer seat does: after every third card.
            if (const int dealt = model.cardsDealt(); dealt > 0 && dealt % 3 == 0 && dealt != callJudgedAt_) {
                callJudgedAt_ = dealt;
                callDue_ = true;
            }
            break;
        case CmdType::CallMain:
            if (const auto* call = msg.get<CallMainKind>()) seat_.setCall(*call);
            break;
        case CmdType::CallMainOver:
            if (const auto* call = msg.get<CallMainKind>()) {
                callDue_ = false;
                // The declarer as the table read it from the game when calling was over.
                declarer_ = model.declarer();
                seat_.setDeclarer(declarer_);
                counter_.setTrump(seat_.picture().getMainPoint(), call->callSuit);
            }
            break;
        case CmdType::PressCards:
            if (const auto* cards = msg.get<CardIds>()) {
                for (Card* card : cards->cards()) seat_.addCard(card);
            }
            break;
        case CmdType::PressOver:
            if (declarer_ == PlayerNameHuman) {
                // The person buried: the eight that left the hand are the bottom, and known.
                CardVec gone;
                for (Card* card : handCards(seat_.seat())) {
                    if (!model.holds(cardIdOf(card))) gone.push_back(card);
                }
                if (seat_.buried(gone)) {
                    for (const Card* card : gone) counter_.buried(card);
                }
            } else {
                // Another seat buried: the computer seats count the bottom among what they know, so the
                // judgement is given it as the table may read it (written once, before this message);
                // the counter is not.
                const CardList bottom = model.bottom().cards();
                seat_.setBottom(CardVec(bottom.begin(), bottom.end()));
            }
            break;
        case CmdType::PlayerPlayCards:
        case CmdType::Seat1PlayCards:
        case CmdType::Seat2PlayCards:
        case CmdType::Seat3PlayCards:
            if (const auto* cards = msg.get<CardIds>()) {
                const PlayerName seat =
                    msg.type == CmdType::PlayerPlayCards
                        ? PlayerNameHuman
                        : static_cast<PlayerName>(static_cast<int>(msg.type) -
                                                  static_cast<int>(CmdType::Seat1PlayCards) +
                                                  PlayerNameRight);
                onPlay(seat, cards->cards());
            }
            break;
        case CmdType::PlayError:
            // Auto-play's play refused: the person decides from here.
            if (const auto* error = msg.get<PlayErrorMsg>();
                autoPlay_ && error != nullptr && error->code == 0) {
                setAutoPlay(false);
            }
            break;
        default:
            break;
    }
}

void TableAids::onPlay(PlayerName seat, const CardList& cards) {
    // The picture works on a copy, so the counter's loop below still sees the cards exactly as
    // they were played. A play the picture refuses returns early and leaves the counter untouched
    // too.
    CardList copy = cards;
    bool closed = false;
    PlayerName winner = PlayerNameNone;
    if (!seat_.applyPlay(seat, copy, closed, winner)) return;
    for (const Card* card : cards) counter_.played(card);
}

std::vector<const Card*> TableAids::handShown() const {
    std::vector<const Card*> out;
    for (const CardSprite* s : hand_->sprites()) out.push_back(s->getCard());
    return out;
}

// ---- the judgement ----

CardType TableAids::judgeCall() {
    RulesScope scope(&seat_.picture());
    // While this scope lives, random draws on this thread come from the aids' generator. It must
    // cover the whole of chooseCall, or the judgement would use up draws of the game's own
    // sequence.
    Random::ThreadScope ownDraws(&aidsRand, &aidsSrand);
    return seat_.chooseCall();
}

bool TableAids::hint() {
    if (!table_->getModel().begun() || !dealInProgress()) return false;
    RulesScope scope(&seat_.picture());
    const GameStatus status = table_->getGameStatus();
    if (status == GameStatusHumanPlay && table_->getModel().humanTurn()) {
        const CardVec chosen = seat_.choosePlay();
        if (chosen.empty()) return false;
        hand_->raiseExactly(CardList(chosen.begin(), chosen.end()));
        controls_->update();
        lastHint_ = chosen;
        ++hints_;
        return true;
    }
    if (status == GameStatusHumanPress && controls_->buryItem() != nullptr &&
        hand_->sprites().size() == kHandWithBottom) {
        const CardVec chosen = seat_.judgeBury();
        if (chosen.size() != static_cast<std::size_t>(kBottomCards)) return false;
        hand_->raiseExactly(CardList(chosen.begin(), chosen.end()));
        controls_->updateBury();
        lastHint_ = chosen;
        ++hints_;
        return true;
    }
    if (isCallStatus(status)) {
        const CardType suit = judgeCall();
        CallMainSprite* panel = table_->getCallMainPanel();
        if (suit == CardTypeNone || panel == nullptr) return false;
        const CallMainType button = getCallMainTypeByCardType(suit);
        if (!panel->isCallMainEnabled(button)) return false;
        if (engine::Sprite* sprite = panel->getButtonSprite(button)) {
            sprite->stopAllActions();
            sprite->setScale(1.0f);
            auto* up = engine::ScaleTo::create(0.25f, 1.25f);
            auto* down = engine::ScaleTo::create(0.25f, 1.0f);
            sprite->runAction(engine::Sequence::create({up, down, up->clone(), down->clone()}));
        }
        pulsed_ = button;
        ++hints_;
        return true;
    }
    return false;
}

// ---- auto-play ----

bool TableAids::onOwnButton(const engine::Vec2& point) const {
    if (!menu_->isVisible()) return false;
    for (const engine::MenuItem* item : {hintItem_, autoItem_, counterItem_}) {
        if (item != nullptr && item->getWorldBoundingBox().containsPoint(point)) return true;
    }
    return false;
}

void TableAids::setAutoPlay(bool on) {
    // Only switching on is refused outside a deal. Switching off always goes through, which update
    // relies on when the deal ends.
    if (on && !dealInProgress()) return;
    autoPlay_ = on;
    waited_ = 0;
    // While it decides, auto-play's wait must see the frames go by even when nothing else happens.
    if (on) {
        scheduleUpdate();
    } else {
        scheduleIdleSafeUpdate();
    }
    refreshBadge();
}

// Asked by the hint, auto-play, the keys and the counter's visibility, so all of them stop at the
// same moment when the deal ends.
bool TableAids::dealInProgress() const {
    return !table_->isGameFinished() && table_->getGameStatus() != GameStatusOver;
}

void TableAids::update(float dt) {
    fitCounter();
    if (!dealInProgress()) {
        if (autoPlay_) setAutoPlay(false);
        if (menu_->isVisible()) {
            menu_->setVisible(false);
            counterPanel_->setVisible(false);
            focusMark_->setVisible(false);
        }
        return;
    }
    waited_ += dt;
    // The table's pace divides the wait, as it divides the table's own timers.
    const float delay = table_->getOptions().stepped ? 0.0f : table_->atPace(kAutoPlayDelay);
    // Auto-play waits while the leave question or the help page is up, as the person would.
    if (autoPlay_ && waited_ >= delay && !underModal() && autoAct()) {
        waited_ = 0;
        ++autoDecisions_;
    }
    layOut();
}

bool TableAids::autoAct() {
    RulesScope scope(&seat_.picture());
    const GameStatus status = table_->getGameStatus();
    if (isCallStatus(status)) {
        if (!callDue_) return false;
        callDue_ = false;
        const CardType suit = judgeCall();
        CallMainSprite* panel = table_->getCallMainPanel();
        if (suit == CardTypeNone || panel == nullptr) return false;
        const CallMainType button = getCallMainTypeByCardType(suit);
        if (!panel->isCallMainEnabled(button)) return false;
        const engine::Rect hit = CallMainSprite::hitRect(button);
        table_->gameDealCallMainDo({hit.getMidX(), hit.getMidY()});
        return true;
    }
    if (status == GameStatusHumanPress) {
        engine::MenuItem* bury = controls_->buryItem();
        if (bury == nullptr || !hint()) return false;
        controls_->bury();
        return true;
    }
    if (status == GameStatusHumanPlay && table_->getModel().humanTurn() && !controls_->isPending() &&
        controls_->menu()->getOpacity() == 255) {
        if (!hint()) return false;
        table_->markAutomaticPlay();
        controls_->play();
        return true;
    }
    return false;
}

// ---- the keys ----

bool TableAids::underModal() const {
    return table_->getLeaveDialog() != nullptr || HelpPage::find(getParent()) != nullptr;
}

void TableAids::onKey(engine::KeyCode key) {
    // The leave question and the help page take the keys while they are up (keys are not swallowed).
    if (!dealInProgress() || underModal()) return;
    const int n = static_cast<int>(hand_->sprites().size());
    switch (key) {
        case engine::KeyCode::Left:
            if (n > 0) focus_ = focus_ < 0 ? n - 1 : std::max(0, focus_ - 1);
            break;
        case engine::KeyCode::Right:
            if (n > 0) focus_ = focus_ < 0 ? 0 : std::min(n - 1, focus_ + 1);
            break;
        case engine::KeyCode::Up:
            raiseFocused(1);
            break;
        case engine::KeyCode::Down:
            raiseFocused(0);
            break;
        case engine::KeyCode::Space:
            raiseFocused(2);
            break;
        case engine::KeyCode::Return:
        case engine::KeyCode::SecondaryClick:
            playOrBury();
            break;
        case engine::KeyCode::R:
            controls_->reset();
            break;
        case engine::KeyCode::H:
            hint();
            break;
        case engine::KeyCode::A:
            setAutoPlay(!autoPlay_);
            break;
        case engine::KeyCode::P:
            pressMenuItem("previousTrickItem");
            break;
        case engine::KeyCode::B:
            pressMenuItem("bottomCardItem");
            break;
        case engine::KeyCode::C:
            setCounterOpen(!counterOpen_);
            break;
        default:
            break;
    }
    layOut();
}

void TableAids::raiseFocused(int how) {
    const std::list<CardSprite*>& hand = hand_->sprites();
    const GameStatus status = table_->getGameStatus();
    if (!isCardStatus(status) || focus_ < 0 || focus_ >= static_cast<int>(hand.size())) return;
    // A key on a card is the person taking over, as a touch on one is.
    if (autoPlay_) setAutoPlay(false);
    CardList wanted;
    int i = 0;
    bool changed = false;
    for (CardSprite* s : hand) {
        bool raise = s->getBringOut();
        if (i == focus_) {
            const bool before = raise;
            raise = how == 2 ? !raise : how == 1;
            changed = raise != before;
        }
        if (raise) wanted.push_back(s->getCard());
        ++i;
    }
    if (!changed) return;
    hand_->raiseExactly(wanted);
    if (SoundManager::getInstance()->isSfxOn()) SoundManager::getInstance()->playChoosePlayCardSound();
    // As the release of a touch does.
    if (status == GameStatusHumanPress) controls_->updateBury();
    if (status == GameStatusHumanPlay) controls_->update();
}

void TableAids::playOrBury() {
    const GameStatus status = table_->getGameStatus();
    if (status == GameStatusHumanPlay) {
        controls_->play();
    } else if (status == GameStatusHumanPress) {
        if (controls_->buryItem() != nullptr) controls_->bury();
    }
}

void TableAids::pressMenuItem(const char* name) {
    // Only where the button is on the table, and as its press does.
    auto* item = dynamic_cast<engine::MenuItem*>(engine::findNodeByName(table_, name));
    if (item != nullptr && item->isEnabled() && item->isVisibleInTree()) item->activate();
}

// ---- the counter ----

void TableAids::setCounterOpen(bool open) {
    counterOpen_ = open;
    // The choice is stored even outside a deal, when the panel itself stays hidden.
    appSettings().setInteger(kCounterOpenKey, open ? 1 : 0);
    counterDirty_ = true;
    counterPanel_->setVisible(open && dealInProgress());
    refreshCounter();
}

void TableAids::fitCounter() {
    const float frameScale = engine::Director::getInstance()->getFrameScale();
    const float grow =
        frameScale > 0
            ? std::max(1.0f, CounterPanel::kLeastFontPixels / (CounterPanel::kFontSize * frameScale))
            : 1.0f;
    if (grow == counterPanel_->getScale()) return;
    // The panel keeps its top-right corner where it is.
    const engine::Size win = table_->getLayout().win;
    const engine::Size size = counterPanel_->getContentSize();
    counterPanel_->setScale(grow);
    counterPanel_->setPosition(win.width - 15 - size.width * grow / 2,
                               win.height - 66 - size.height * grow / 2);
    const float panelBottom = win.height - 66 - size.height * grow;
    const float half = hintItem_->getContentSize().height / 2;
    menu_->setPositionY(std::min(kMenuY, panelBottom - 8 - half));
}

void TableAids::refreshCounter() {
    if (!counterOpen_ || !counterDirty_) return;
    counterDirty_ = false;
    CounterPanel::fill(counterPanel_, counter_.rows(handShown()), seat_.picture().getMainPoint());
}

// ---- on screen ----

void TableAids::refreshBadge() {
    badge_->setVisible(autoPlay_);
    autoOnMark_->setVisible(autoPlay_);
}

void TableAids::layOut() {
    const std::list<CardSprite*>& hand = hand_->sprites();
    const int n = static_cast<int>(hand.size());
    if (focus_ >= n) focus_ = n - 1;
    if (focus_ >= 0 && n > 0) {
        auto it = hand.begin();
        std::advance(it, focus_);
        const float x = CardPosManager::getCardStartPos(n) + CardPosManager::getCardInterval(n) * focus_;
        const float visible = focus_ == n - 1
                                  ? CardPosManager::kCardWidth
                                  : std::min(CardPosManager::getCardInterval(n), CardPosManager::kCardWidth);
        const float top = ((*it)->getBringOut() ? 20.0f : 0.0f) + 176.0f;
        focusMark_->setPosition(x + visible / 2, top + 12);
        focusMark_->setVisible(true);
    } else {
        focusMark_->setVisible(false);
    }
    // The sound settings panel is drawn by the table below this layer: the aids' buttons and the counter
    // step aside while it is open, so they never lie over it.
    const bool panelOpen = table_->isSoundPanelOpen();
    menu_->setVisible(!panelOpen);
    counterPanel_->setVisible(counterOpen_ && !panelOpen);
    refreshCounter();
}
