// SPDX-License-Identifier: MIT
// The play controls: the play and reset buttons on the human's turn, the bury button while the human
// buries, and the error image (with the reason line) when a play is refused.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "engine/Label.h"
#include "engine/Query.h"

namespace {

using tabletest::TableTest;

using tabletest::centreOf;

class PlayControlsTest : public TableTest {
  protected:
    // Leaves the hand as AS KS QS JS 10S 9H 8H, indexes 0 to 6, which the tests rely on when they
    // tap by index. The sent messages and the audio log are emptied last, so that a test counts
    // only what it causes itself.
    void SetUp() override {
        TableTest::SetUp();
        layer_ = openHeldTable();
        ASSERT_NE(layer_, nullptr);
        dealToHand(parseCards("AS KS QS JS 10S 9H 8H"));
        setStatus(GameStatusHumanPlay);
        takeSentToGame();
        app_->getAudio().clearLog();
    }

    GameManager& rules() { return layer_->getCardPlay().getGameManager(); }
    // Seat 3 leads that many cards (none: the human leads).
    void setLead(int cards) {
        if (cards > 0) {
            CardList lead = parseCards("3D 4D 5D 6D 7D");
            lead.resize(static_cast<std::size_t>(cards));
            postCards(CmdType::Seat3PlayCards, lead);
            frames(1);
        }
        rules().getPlayCardSession().leadCount.store(cards);
    }
    void humanTurn() {
        post(CmdMsg::none(CmdType::PlayerTurn));
        frames(1);
    }
    // Taps hand cards by index; each tap flips one card on release.
    void tapCards(std::initializer_list<int> indexes) {
        for (int i : indexes) app_->tap(onCard(i));
    }
    void lowerAll() {
        for (int i = 0; i < static_cast<int>(layer_->getHandSprites().size()); ++i) {
            if (handCard(i)->getBringOut()) app_->tap(onCard(i, 100));
        }
    }
    void tapNode(const engine::Node* node) { app_->tap(centreOf(node)); }
    // The card lists the table sent, by type.
    std::vector<std::pair<CmdType, CardList>> sent() {
        std::vector<std::pair<CmdType, CardList>> out;
        for (CmdMsg& msg : takeSentToGame()) {
            CardList cards;
            if (const auto* ids = msg.get<CardIds>()) cards = ids->cards();
            out.emplace_back(msg.type, cards);
        }
        return out;
    }
    engine::Sprite* errorImage() {
        return dynamic_cast<engine::Sprite*>(engine::findNodeByName(layer_, "errorImage"));
    }
    engine::Label* reasonLine() {
        engine::Node* image = errorImage();
        return image == nullptr ? nullptr
                                : dynamic_cast<engine::Label*>(engine::findNodeByName(image, "errorReason"));
    }
    void refuse(int code, PlayRejectReason reason) {
        post(CmdMsg(CmdType::PlayError, PlayErrorMsg{code, reason}));
        frames(1);
    }

    GameLayer* layer_ = nullptr;
};

// The two flags are the expected states of the play and reset buttons.
struct ButtonCase {
    int lead;    // cards led by seat 3, 0 when the human leads
    int raised;  // cards raised
    bool play;
    bool reset;
};

class ButtonRuleTest : public PlayControlsTest, public ::testing::WithParamInterface<ButtonCase> {};

// Only the count is checked: any number leads, a follow needs exactly as many as were led.
TEST_P(ButtonRuleTest, ButtonsFollowTheCountOfRaisedCards) {
    const ButtonCase& c = GetParam();
    setLead(c.lead);
    humanTurn();
    // Raises the cards from index 0 upward, so a case may ask for at most the seven cards in the
    // hand.
    for (int i = 0; i < c.raised; ++i) tapCards({i});
    EXPECT_EQ(layer_->countRaisedCards(), c.raised);
    EXPECT_EQ(layer_->isPlayEnabled(), c.play);
    EXPECT_EQ(layer_->isResetEnabled(), c.reset);
    // The layer's flag and the menu item's own state are checked separately, since the item is
    // what takes the tap.
    EXPECT_EQ(layer_->getPlayItem()->isEnabled(), c.play);
    EXPECT_EQ(layer_->getResetItem()->isEnabled(), c.reset);
}

// Against a lead of four, three or five raised cards disable play but leave reset enabled, as
// reset needs only one raised card. With none raised both are disabled, whoever leads.
INSTANTIATE_TEST_SUITE_P(Counts, ButtonRuleTest,
                         ::testing::Values(ButtonCase{0, 0, false, false}, ButtonCase{0, 1, true, true},
                                           ButtonCase{0, 5, true, true}, ButtonCase{4, 4, true, true},
                                           ButtonCase{4, 3, false, true}, ButtonCase{4, 5, false, true},
                                           ButtonCase{2, 0, false, false}, ButtonCase{1, 1, true, true}));

// The rules keep the count of the last lead until the next one: leading after a trick, the human may
// still lead any number of cards.
TEST_F(PlayControlsTest, LeadingAfterATrickIsNotHeldToTheLastLeadsCount) {
    setStatus(GameStatusPlaying);
    postCards(CmdType::Seat1PlayCards, parseCards("3C"));
    postCards(CmdType::Seat2PlayCards, parseCards("4C"));
    postCards(CmdType::Seat3PlayCards, parseCards("5C"));
    postCards(CmdType::PlayerPlayCards, {handCard(6)->getCard()});
    frames(4);
    // Four plays complete the trick, so the human's next play is a lead although the stored count
    // is still 1. Held to that count, the three cards raised below would leave the play button
    // disabled.
    ASSERT_EQ(layer_->getTrickPlayCount(), 4);
    rules().getPlayCardSession().leadCount.store(1);
    setStatus(GameStatusHumanPlay);
    humanTurn();
    tapCards({0, 1, 2});
    EXPECT_TRUE(layer_->isPlayEnabled());
}

TEST_F(PlayControlsTest, TurnShowsTheButtonsAndTheAcceptedPlayHidesThem) {
    EXPECT_EQ(layer_->getPlayMenu()->getOpacity(), 0);
    app_->getAudio().clearLog();
    humanTurn();
    EXPECT_TRUE(layer_->isHumanTurn());
    EXPECT_EQ(layer_->getPlayMenu()->getOpacity(), 255);
    tapCards({2});
    postCards(CmdType::PlayerPlayCards, {handCard(2)->getCard()});
    frames(1);
    EXPECT_FALSE(layer_->isHumanTurn());
    EXPECT_EQ(layer_->getPlayMenu()->getOpacity(), 0);
    EXPECT_EQ(handText(), "AS KS JS 10S 9H 8H");
    ASSERT_NE(layer_->getTrickGroup(layer_->getTrickRow(), PlayerNameHuman), nullptr);
}

TEST_F(PlayControlsTest, PlaySendsTheRaisedCardsInHandOrderOncePerSelection) {
    setLead(2);
    humanTurn();
    tapCards({4, 1});
    ASSERT_TRUE(layer_->isPlayEnabled());
    tapNode(layer_->getPlayItem());
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, CmdType::PlayerPlay);
    EXPECT_EQ(out[0].second, parseCards("KS 10S"));
    // The buttons are spent until the selection changes; the cards stay raised meanwhile.
    EXPECT_FALSE(layer_->isPlayEnabled());
    EXPECT_FALSE(layer_->isResetEnabled());
    EXPECT_EQ(raisedText(), "KS 10S");
    tapNode(layer_->getPlayItem());
    EXPECT_TRUE(sent().empty());
    // The play button has no click of its own; the taps on the cards do.
    EXPECT_EQ(effectCount("sound/btn.mp3"), 0);
    EXPECT_EQ(effectCount("sound/chosecard.mp3"), 2);
}

TEST_F(PlayControlsTest, PlayAndResetDoNothingOutsideTheHumansTurn) {
    humanTurn();
    tapCards({0});
    ASSERT_TRUE(layer_->isPlayEnabled());
    // The play button was enabled before the status moved on. Both taps must now leave AS raised
    // and send nothing.
    setStatus(GameStatusPlaying);
    tapNode(layer_->getPlayItem());
    tapNode(layer_->getResetItem());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(raisedText(), "AS");
    // A reset that acts plays this sound, so its absence shows that the tap was ignored.
    EXPECT_EQ(effectCount("sound/btn.mp3"), 0);
}

TEST_F(PlayControlsTest, ResetLowersEveryRaisedCardAndDarkensTheButtons) {
    humanTurn();
    tapCards({0, 3});
    // A forced card raised by the game is lowered too.
    postCards(CmdType::ForcePlayCards, {handCard(6)->getCard()});
    frames(1);
    ASSERT_EQ(raisedText(), "AS JS 8H");
    tapNode(layer_->getResetItem());
    EXPECT_EQ(raisedText(), "");
    for (CardSprite* card : layer_->getHandSprites()) EXPECT_FLOAT_EQ(card->getPositionY(), 0);
    EXPECT_EQ(effectCount("sound/btn.mp3"), 1);
    // With nothing raised both buttons go dark at once, and the play button posts nothing.
    EXPECT_FALSE(layer_->isPlayEnabled());
    EXPECT_FALSE(layer_->isResetEnabled());
    EXPECT_FALSE(layer_->getPlayItem()->isEnabled());
    EXPECT_FALSE(layer_->getResetItem()->isEnabled());
    tapNode(layer_->getPlayItem());
    EXPECT_TRUE(sent().empty());
}

// The reset key, as the button: nothing left raised darkens both.
TEST_F(PlayControlsTest, TheResetKeyDarkensBothButtons) {
    humanTurn();
    tapCards({1, 2});
    ASSERT_TRUE(layer_->getResetItem()->isEnabled());
    app_->keyTap(engine::KeyCode::R);
    EXPECT_EQ(raisedText(), "");
    EXPECT_FALSE(layer_->isResetEnabled());
    EXPECT_FALSE(layer_->getResetItem()->isEnabled());
    EXPECT_FALSE(layer_->getPlayItem()->isEnabled());
}

// While a play is on its way the buttons look as dark as they are; once it is refused the cards may be
// lowered at once, by the button or the key, with the error sign still up.
TEST_F(PlayControlsTest, ARefusedPlayCanBeResetWhileTheErrorShows) {
    setLead(2);
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "key R" : "reset button");
        humanTurn();
        tapCards({0, 5});
        tapNode(layer_->getPlayItem());
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_FALSE(layer_->getPlayItem()->isEnabled());
        EXPECT_FALSE(layer_->getResetItem()->isEnabled());
        refuse(0, PlayRejectReason::MustPlayPair);
        ASSERT_NE(errorImage(), nullptr);
        // The refused cards cannot be sent again as they are; they can be lowered.
        EXPECT_FALSE(layer_->getPlayItem()->isEnabled());
        EXPECT_TRUE(layer_->isResetEnabled());
        EXPECT_TRUE(layer_->getResetItem()->isEnabled());
        if (byKey) {
            app_->keyTap(engine::KeyCode::R);
        } else {
            tapNode(layer_->getResetItem());
        }
        EXPECT_NE(errorImage(), nullptr);
        EXPECT_EQ(raisedText(), "");
        EXPECT_FALSE(layer_->getResetItem()->isEnabled());
        EXPECT_FALSE(layer_->getPlayItem()->isEnabled());
        app_->advance(2.0f);
        ASSERT_EQ(errorImage(), nullptr);
    }
}

TEST_F(PlayControlsTest, ResetIsSilentWithEffectsOff) {
    // Turns the effects off. The log must stay empty for the tap on the card as well as for the
    // reset.
    SoundManager::getInstance()->setGameMusicPlay(false);
    humanTurn();
    tapCards({1});
    tapNode(layer_->getResetItem());
    EXPECT_EQ(raisedText(), "");
    EXPECT_TRUE(app_->getAudio().getEffects().empty());
}

// ---- burying ----

class BuryTest : public PlayControlsTest {
  protected:
    void SetUp() override {
        PlayControlsTest::SetUp();
        dealToHand(parseCards("7S 6S 5S 4S 3S 2S AH KH QH JH 10H 7H 6H 5H 4H 3H 2H AC"));
        ASSERT_EQ(layer_->getHandSprites().size(), 25u);
        // Trump settles before the bottom comes (the human called hearts).
        auto call = std::make_unique<CallMainKind>();
        call->callSuit = CardTypeHeart;
        call->callPoint = CardPoint2;
        call->caller = PlayerNameHuman;
        call->count = 1;
        post(CmdMsg(CmdType::CallMainOver, *call));
        frames(1);
        setStatus(GameStatusHumanPress);
        postCards(CmdType::PressCards, parseCards("KC QC JC 10C 9C 8C 7C 6C"));
        frames(1);
        app_->getAudio().clearLog();
    }
    engine::MenuItem* buryItem() {
        return dynamic_cast<engine::MenuItem*>(engine::findNodeByName(layer_, "buryItem"));
    }
};

TEST_F(BuryTest, ButtonSitsAboveTheHandAndStartsDisabled) {
    ASSERT_EQ(layer_->getHandSprites().size(), 33u);
    EXPECT_EQ(layer_->countRaisedCards(), 0);
    engine::MenuItem* item = buryItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    auto* shown = dynamic_cast<engine::SpriteMenuItem*>(item)->getShownImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getFile(), "images/presscard2.png");
    engine::Node* menu = engine::findNodeByName(layer_, "buryMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(640, 196 + 29));
    EXPECT_EQ(menu->getLocalZOrder(), 1);
}

TEST_F(BuryTest, OnlyEightRaisedCardsBury) {
    tapCards({0, 1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(buryItem()->isEnabled());
    tapNode(buryItem());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(layer_->getHandSprites().size(), 33u);

    tapCards({7});
    ASSERT_TRUE(buryItem()->isEnabled());
    const CardList chosen = layer_->getRaisedCards();
    app_->getAudio().clearLog();
    tapNode(buryItem());
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, CmdType::PlayerPressCards);
    EXPECT_EQ(out[0].second, chosen) << "the eight raised cards in hand order";
    EXPECT_EQ(layer_->getHandSprites().size(), 25u);
    EXPECT_EQ(layer_->countRaisedCards(), 0);
    EXPECT_EQ(engine::findNodeByName(layer_, "buryMenu"), nullptr);
    EXPECT_EQ(effectCount("sound/btn.mp3"), 1);
}

TEST_F(BuryTest, ANinthCardDisablesTheButtonAgain) {
    tapCards({0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_FALSE(buryItem()->isEnabled());
    // Index 8 is the ninth card raised. A second tap lowers it, which leaves eight and enables the
    // button again.
    tapCards({8});
    EXPECT_TRUE(buryItem()->isEnabled());
}

TEST_F(BuryTest, TheButtonDoesNothingOnceBuryingIsOver) {
    tapCards({0, 1, 2, 3, 4, 5, 6, 7});
    setStatus(GameStatusPlaying);
    // Calls the handler directly, so it is the handler that must refuse once the status has
    // changed, whether or not the button could still be tapped. Eight cards are raised, so their
    // number is no reason to refuse.
    layer_->pressCardBtnCallBack(buryItem());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(layer_->getHandSprites().size(), 33u);
}

// ---- a refused play ----

TEST_F(PlayControlsTest, RefusedPlayKeepsTheCardsAndSaysWhyForOneAndAHalfSeconds) {
    setLead(2);
    humanTurn();
    tapCards({0, 5});
    tapNode(layer_->getPlayItem());
    // Called for its effect: it empties the queue and returns the payload of the play just sent.
    sent();
    refuse(0, PlayRejectReason::MustPlayPair);
    EXPECT_EQ(raisedText(), "AS 9H");
    engine::Sprite* image = errorImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFile(), "images/playerr.png");
    EXPECT_EQ(image->getPosition(), engine::Vec2(640, 360 + 60));
    engine::Label* line = reasonLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), "须出对子");
    // One line just under the image, centred on it, within the screen.
    const engine::Rect imageBox = image->getWorldBoundingBox();
    const engine::Rect lineBox = line->getWorldBoundingBox();
    EXPECT_LT(lineBox.getMaxY(), imageBox.getMinY());
    // Together the two checks place the top of the line less than 40 units below the image's lower
    // edge.
    EXPECT_GT(lineBox.getMaxY(), imageBox.getMinY() - 40);
    EXPECT_NEAR(lineBox.getMidX(), imageBox.getMidX(), 0.5f);
    EXPECT_EQ(effectCount("sound/wrong.mp3"), 1);

    // A second refusal while the first shows: no second image, no sound.
    refuse(0, PlayRejectReason::WrongCardCount);
    EXPECT_EQ(engine::findNodes(layer_, [](engine::Node* n) { return n->getName() == "errorImage"; }).size(),
              1u);
    EXPECT_EQ(reasonLine()->getString(), "须出对子");
    EXPECT_EQ(effectCount("sound/wrong.mp3"), 1);

    // 1.4 seconds is just short of the image's 1.5, and the 0.2 that follow carry it past.
    app_->advance(1.4f);
    EXPECT_NE(errorImage(), nullptr);
    app_->advance(0.2f);
    EXPECT_EQ(errorImage(), nullptr);

    // A changed selection brings the buttons back.
    tapCards({5});
    tapCards({1});
    EXPECT_TRUE(layer_->isPlayEnabled());
    EXPECT_EQ(raisedText(), "AS KS");
}

TEST_F(PlayControlsTest, FailedDumpShowsItsOwnImageWithoutAReason) {
    // Code 1 selects another image and another sound, and the reason None adds no line beneath.
    refuse(1, PlayRejectReason::None);
    engine::Sprite* image = errorImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFile(), "images/shuaipaisbai.png");
    EXPECT_EQ(reasonLine(), nullptr);
    EXPECT_EQ(effectCount("sound/shuapaisbai.mp3"), 1);
    EXPECT_EQ(effectCount("sound/wrong.mp3"), 0);
}

TEST_F(PlayControlsTest, RefusalIsShownButSilentWithEffectsOff) {
    SoundManager::getInstance()->setGameMusicPlay(false);
    refuse(0, PlayRejectReason::WrongCardCount);
    ASSERT_NE(errorImage(), nullptr);
    EXPECT_EQ(reasonLine()->getString(), "张数不对");
    EXPECT_TRUE(app_->getAudio().getEffects().empty());
}

// The lead is parsed as a list and may hold several cards, as in "QD QD KD KD". Null words mean
// that no line may appear.
struct ReasonCase {
    PlayRejectReason reason;
    const char* lead;  // the card seat 3 led, "" for none (the human leads)
    const char* words;
};

class ReasonLineTest : public PlayControlsTest, public ::testing::WithParamInterface<ReasonCase> {};

// Not following reads as "trumps" for a trump lead (a heart, a level card or a joker with hearts
// called at level 2) and as "the suit" for a side-suit lead.
TEST_P(ReasonLineTest, EachReasonHasItsLine) {
    const ReasonCase& c = GetParam();
    auto call = std::make_unique<CallMainKind>();
    call->callSuit = CardTypeHeart;
    call->callPoint = CardPoint2;
    call->caller = PlayerNameRight;
    call->count = 1;
    post(CmdMsg(CmdType::CallMainOver, *call));
    frames(1);
    setStatus(GameStatusHumanPlay);
    if (*c.lead != '\0') {
        postCards(CmdType::Seat3PlayCards, parseCards(c.lead));
        frames(1);
    }
    humanTurn();
    refuse(0, c.reason);
    if (c.words == nullptr) {
        EXPECT_EQ(reasonLine(), nullptr);
        return;
    }
    ASSERT_NE(reasonLine(), nullptr);
    EXPECT_EQ(reasonLine()->getString(), c.words);
}

// The four MustFollowSuit cases differ only in the lead: KC asks for the suit, while KH as the
// called suit, 2S as a level card and BJ as a joker ask for trumps.
INSTANTIATE_TEST_SUITE_P(
    Reasons, ReasonLineTest,
    ::testing::Values(ReasonCase{PlayRejectReason::WrongCardCount, "", "张数不对"},
                      ReasonCase{PlayRejectReason::TwoGroups, "", "须出同一门牌"},
                      ReasonCase{PlayRejectReason::MustFollowSuit, "KC", "须跟出同花色"},
                      ReasonCase{PlayRejectReason::MustFollowSuit, "KH", "须跟出主牌"},
                      ReasonCase{PlayRejectReason::MustFollowSuit, "2S", "须跟出主牌"},
                      ReasonCase{PlayRejectReason::MustFollowSuit, "BJ", "须跟出主牌"},
                      ReasonCase{PlayRejectReason::MustPlayPair, "QD QD", "须出对子"},
                      ReasonCase{PlayRejectReason::MustPlayTractor, "QD QD KD KD", "须出拖拉机"},
                      ReasonCase{PlayRejectReason::DumpShape, "AD KD", "须按甩牌的牌型跟出"},
                      ReasonCase{PlayRejectReason::NotInHand, "", "手中没有这些牌"},
                      ReasonCase{PlayRejectReason::None, "", nullptr}));

}  // namespace
