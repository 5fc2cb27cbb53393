// SPDX-License-Identifier: MIT
// The start screen: the start button with the match under it (the two sides' levels and the next
// declarer), the new match and the statistics beside it, the links to the two documents, the
// anti-gambling notice, the age badge, the holder line and the health advice. At the first launch the
// consent dialog covers it until the player accepts.
#pragma once

#include <optional>
#include <string>

#include "engine/Menu.h"
#include "engine/Scene.h"
#include "flow/record/DealJournal.h"

class ConfirmDialog;
class UserAgreedLayer;

class GameReadyLayer : public engine::Layer {
  public:
    // Stored as 1 once the player has accepted the user agreement and the privacy policy.
    static constexpr const char* kUserAgreedKey = "UserAgreed";
    // Above everything else on the screen.
    static constexpr int kDialogZOrder = 100;
    static constexpr float kMenuFontSizeAfterNotice = 35;

    // `fromGame` is 0 at launch and 1 when the player comes back from the table; only the first shows
    // the consent dialog (or reports the stored consent to the host).
    static GameReadyLayer* create(int fromGame);
    bool init(int fromGame);

    // The start button: opens the table when the host says the player is signed in. With an unfinished
    // deal it asks first: the new deal gives that one up.
    void startCallBack(engine::MenuItem* sender);
    // 继续上局, beside the start button while an unfinished deal is there: the table rebuilt as it was.
    void continueCallBack();
    const std::optional<DealJournal>& getUnfinishedDeal() const { return unfinished_; }
    void onHomeNoticeLayerShow(engine::MenuItem* sender);
    void onAgePromptLayerShow(engine::MenuItem* sender);
    // The consent dialog's "同意".
    void onAgree(engine::MenuItem* sender);
    // The new-match button (and the key N): asks 开始新比赛？; "确定" starts the match over.
    ConfirmDialog* askNewMatch();
    // Both sides back to level 2 and the declarer open, as at the first start; the statistics stay.
    void startNewMatch();
    // The statistics button (and the key S).
    void openStatistics();
    // The line under the start button, as the stored levels and declarer read now.
    static std::string matchLineText();

    // The consent dialog on show, or null.
    UserAgreedLayer* getUserAgreedLayer() const { return userAgreedLayer; }

  private:
    bool buildScreen();
    bool buildMatch(float w);
    void buildContinue(engine::MenuItem* start);
    void openTable(engine::MenuItem* sender);
    // Keeps the document links clear of the notice button above them.
    void separateLinksFromNotice();
    // The notice word moved clear of the continue button when one is shown.
    void separateNoticeFromContinue();

    UserAgreedLayer* userAgreedLayer = nullptr;  // a child while shown
    std::optional<DealJournal> unfinished_;
};
