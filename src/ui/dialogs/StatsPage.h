// SPDX-License-Identifier: MIT
// The statistics page: the figures of every deal played (won, as declarer and as defender, the
// matches, the levels, the streaks, the deals with a take-back, the defenders' average points), a row
// for each computer level, and a chart of the two sides' levels over the last 100 deals with the ace
// marked. A reset button empties the history after a question. It opens over whatever is on screen
// (the start screen, the table) and closes with its close button, Escape, Backspace or Enter.
#pragma once

#include <string>

#include "host/MatchStats.h"
#include "ui/dialogs/ModalLayer.h"

namespace engine {
class Sprite;
}  // namespace engine

class StatsPage : public ModalLayer {
  public:
    static constexpr const char* kTitleKey = "350";
    static constexpr const char* kResetKey = "370";
    static constexpr const char* kResetTitleKey = "371";
    static constexpr const char* kResetNoteKey = "372";
    static constexpr const char* kNodeName = "statsPage";

    // The page with the figures of the app's history (appMatchHistory()).
    static StatsPage* create();
    bool init() override;

    // Opens the page over `scene` (the running scene) unless one is up there already; the page on show.
    // A settings panel opens it with StatsPage::open(engine::Director::getInstance()->getRunningScene()).
    static StatsPage* open(engine::Node* scene);
    static StatsPage* find(engine::Node* scene);

    void close();
    // The reset button: asks, and on "确定" empties the history and shows the figures again.
    void askReset();
    // Reads the history again and rebuilds the figures and the chart.
    void refresh();

    const MatchFigures& getFigures() const { return figures_; }
    engine::Sprite* getPanel() const { return panel_; }
    engine::MenuItem* getCloseItem() const { return closeItem_; }
    engine::MenuItem* getResetItem() const { return resetItem_; }
    // The value shown in the row of word `key` (for example "351", the deals played); "" for none.
    std::string valueOf(const char* key) const;

    // How the page writes a share: "12 / 20（60%）".
    static std::string shareText(const Share& share);

  protected:
    void onKey(engine::KeyCode code) override;

  private:
    bool buildContent();
    void buildChart(engine::Node* content);
    void buildLevelRows(engine::Node* content);

    MatchFigures figures_;
    engine::Sprite* panel_ = nullptr;
    engine::Node* content_ = nullptr;
    engine::MenuItem* closeItem_ = nullptr;
    engine::MenuItem* resetItem_ = nullptr;
};
