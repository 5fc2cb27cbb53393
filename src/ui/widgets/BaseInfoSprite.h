// SPDX-License-Identifier: MIT
// The info bar at the top of the table: the defenders' points in the middle, the levels of both teams,
// and the trump icons once trump is known. Coordinates are the bar's own, from its bottom-left corner.
#pragma once

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ui/widgets/ScoreSprite.h"

class BaseInfoSprite : public engine::Sprite {
  public:
    static BaseInfoSprite* create();
    bool init() override;

    // Shows the level of seats 0 and 2 and that of seats 1 and 3; the first argument is not used.
    // Called again, it replaces the two labels.
    void setVS(int unused, int levelA, int levelB);
    // Adds `count` icons of the trump: call type 0 spades, 1 hearts, 2 clubs, 3 diamonds, 4 no-trump;
    // 5 (or anything else) shows nothing.
    void setInfo(int count, int callType);
    // The call in force while calls are still open: its icons as setInfo draws them, faded. Replaces
    // the trump shown.
    void setInfoPreview(int count, int callType);
    // A word in the trump slot instead of icons (无主 when nobody called). Replaces the trump shown.
    void setTrumpWord(const std::string& word);
    // Takes the trump icons and the word out of the slot.
    void clearTrump();
    int getTrumpIconCount() const { return static_cast<int>(trumpIcons_.size()); }
    engine::Label* getTrumpWord() const { return trumpWord_; }
    // Shows new points in a new number widget; false, and nothing changes, when they are the ones shown.
    bool setScore(int points);
    ScoreSprite* getScoreSprite() const { return scoreSprite_; }

    int getLevelA() const { return levelA_; }
    int getLevelB() const { return levelB_; }
    int getScore() const { return score_; }

  private:
    std::vector<engine::Sprite*> trumpIcons_;
    engine::Label* trumpWord_ = nullptr;
    ScoreSprite* scoreSprite_ = nullptr;
    engine::Label* levelALabel_ = nullptr;
    engine::Label* levelBLabel_ = nullptr;
    int levelA_ = 0;
    int levelB_ = 0;
    int score_ = 0;
};
