// SPDX-License-Identifier: MIT
#include "ui/dialogs/StatsPage.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Query.h"
#include "engine/Sprite.h"
#include "host/Language.h"
#include "host/WordCache.h"
#include "ui/dialogs/ConfirmDialog.h"
#include "ui/sound/SoundManager.h"
#include "ui/widgets/LevelText.h"

namespace {

// Places in the panel's own space (see assets/svg/statsPanel.svg).
constexpr float kTitleFromTop = 50;
constexpr float kCloseInset = 50;
constexpr float kMargin = 10;
// The figures: a column of rows on the left.
constexpr float kRowsTop = 548;
constexpr float kRowStep = 34;
constexpr float kNameX = 60;
constexpr float kValueX = 540;
constexpr float kRowFontSize = 23;
// The chart on the right: levels 2 to 15 (past the ace) upwards, the deals from left to right.
constexpr float kChartX = 660;
constexpr float kChartY = 290;
constexpr float kChartWidth = 450;
constexpr float kChartHeight = 234;
constexpr int kChartLowest = 2;
constexpr int kChartHighest = 15;
constexpr float kLineWidth = 3;
// The rows of the computer levels, under the chart.
constexpr float kLevelHeaderY = 196;
constexpr float kLevelRowStep = 36;
constexpr float kLevelColumns[] = {660, 800, 900, 1000, 1090};
// Between two headings of the rows, and between the last one and the panel's edge.
constexpr float kHeadingGap = 10;
constexpr float kLevelEdge = 16;

const engine::Color3B kHeading{242, 193, 78};
const engine::Color3B kUs{242, 193, 78};
const engine::Color3B kThem{110, 180, 255};
const engine::Color3B kAxis{200, 210, 200};

std::string word(const char* key) { return WordCache::getInstance()->getChineseWord(key); }

void buttonSound() {
    if (SoundManager::getInstance()->isSfxOn()) SoundManager::getInstance()->playBtnPressSound();
}

engine::Label* text(engine::Node* parent, const std::string& s, float size, float x, float y, float anchorX,
                    const std::string& name = "") {
    engine::Label* label = engine::Label::createWithSystemFont(s, "Arial", size);
    if (label == nullptr) return nullptr;
    label->setAnchorPoint({anchorX, 0.5f});
    label->setPosition(x, y);
    if (!name.empty()) label->setName(name);
    parent->addChild(label, 1);
    return label;
}

// A filled rectangle of the chart, from (x, y) up and to the right.
void bar(engine::Node* parent, float x, float y, float w, float h, const engine::Color3B& c,
         std::uint8_t alpha = 255) {
    engine::ColorLayer* rect = engine::ColorLayer::create(engine::Color4B{c.r, c.g, c.b, alpha}, w, h);
    if (rect == nullptr) return;
    rect->setPosition(x, y);
    parent->addChild(rect, 1);
}

float levelY(int level) {
    const int clamped = std::clamp(level, kChartLowest, kChartHighest);
    return kChartY + (clamped - kChartLowest) * kChartHeight / (kChartHighest - kChartLowest);
}

// A figure in brackets after another: full-width brackets in Chinese, " (...)" in English.
std::string bracketed(const std::string& inside) {
    if (currentLanguage() == Language::English) return " (" + inside + ")";
    return "（" + inside + "）";
}

// A count and its unit: the unit of one ("1 deal") or of any other number ("0 deals", "2 deals").
std::string count(std::int64_t n, const char* unitKey, const char* unitOfOneKey) {
    return std::to_string(n) + word(n == 1 ? unitOfOneKey : unitKey);
}

std::string percentText(const Share& s) { return s.of > 0 ? std::to_string(s.percent()) + "%" : "-"; }

}  // namespace

std::string StatsPage::shareText(const Share& s) {
    return std::to_string(s.count) + " / " + std::to_string(s.of) +
           bracketed(std::to_string(s.percent()) + "%");
}

StatsPage* StatsPage::create() { return engine::createAutoreleased<StatsPage>(); }

bool StatsPage::init() {
    if (!initModal()) return false;
    setName(kNodeName);
    // A screen lower than the page (a wide window) gets the page smaller, never cut off.
    panel_ = addFittedPanel("images/statsPanel.png", "statsPanel", kMargin);
    if (panel_ == nullptr) return false;
    const engine::Size& p = panel_->getContentSize();

    if (engine::Label* title =
            text(panel_, word(kTitleKey), 40, p.width / 2, p.height - kTitleFromTop, 0.5f, "statsTitle")) {
        title->setColor(kHeading);
    }
    closeItem_ = engine::ImageMenuItem::create("images/sound_exit.png", "", [this](engine::MenuItem*) {
        buttonSound();
        close();
    });
    if (closeItem_ == nullptr) return false;
    closeItem_->setName("statsCloseItem");
    resetItem_ = wordButton("images/dialog_ok.png", "images/dialog_ok1.png", word(kResetKey), [this] {
        buttonSound();
        askReset();
    });
    if (resetItem_ == nullptr) return false;
    resetItem_->setName("statsResetItem");
    engine::Menu* closeMenu = engine::Menu::create({closeItem_});
    closeMenu->setName("statsCloseMenu");
    closeMenu->setPosition(p.width - kCloseInset, p.height - kCloseInset);
    panel_->addChild(closeMenu, 1);
    engine::Menu* resetMenu = engine::Menu::create({resetItem_});
    resetMenu->setName("statsResetMenu");
    resetMenu->setPosition((kNameX + kValueX) / 2, 52);
    panel_->addChild(resetMenu, 1);
    return buildContent();
}

bool StatsPage::buildContent() {
    figures_ = computeFigures(appMatchHistory().read());
    if (content_ != nullptr) panel_->removeChild(content_, true);
    content_ = engine::Node::create();
    if (content_ == nullptr) return false;
    content_->setName("statsContent");
    panel_->addChild(content_, 1);

    const MatchFigures& f = figures_;
    const struct {
        const char* key;
        std::string value;
    } rows[] = {
        {"351", count(f.deals, "374", "376")},
        {"352", shareText(f.won)},
        {"353", shareText(f.declaredWon)},
        {"354", shareText(f.defendedWon)},
        {"355", count(f.matches, "375", "377")},
        {"356", count(f.matchesWon, "375", "377")},
        {"357", count(f.levelsGained, "342", "343")},
        {"358", count(f.levelsLost, "342", "343")},
        {"359", count(f.bestStreak, "374", "376")},
        {"360", count(f.currentStreak, "374", "376")},
        {"361",
         count(f.takeBacks, "374", "376") + bracketed(word("373") + " " + std::to_string(f.takeBacksWon))},
        {"362", tenthsText(f.averageDeclaringTenths)},
        {"363", tenthsText(f.averageDefendingTenths)},
    };
    float y = kRowsTop;
    for (const auto& row : rows) {
        text(content_, word(row.key), kRowFontSize, kNameX, y, 0, std::string("statsName.") + row.key);
        text(content_, row.value, kRowFontSize, kValueX, y, 1, std::string("statsValue.") + row.key);
        y -= kRowStep;
    }
    buildChart(content_);
    buildLevelRows(content_);
    return true;
}

void StatsPage::buildChart(engine::Node* content) {
    const float top = kChartY + kChartHeight;
    text(content, word("364"), 24, kChartX + kChartWidth / 2, top + 34, 0.5f, "statsChartTitle");
    // The axes, a faint line at every level, and the ace picked out.
    bar(content, kChartX - 2, kChartY - 2, 2, kChartHeight + 4, kAxis);
    bar(content, kChartX - 2, kChartY - 2, kChartWidth + 4, 2, kAxis);
    for (int level = kChartLowest; level <= kChartHighest; ++level) {
        const bool ace = level == 14;
        if (level > kChartLowest) {
            bar(content, kChartX, levelY(level), kChartWidth, ace ? 2 : 1, kAxis, ace ? 170 : 50);
        }
    }
    for (int level : {2, 6, 10, 14}) {
        engine::Label* mark = text(content, levelText(level), 18, kChartX - 10, levelY(level), 1,
                                   level == 14 ? "statsChartAce" : "");
        if (mark != nullptr && level == 14) mark->setColor(kHeading);
    }

    const std::vector<ChartPoint>& points = figures_.chart;
    if (points.empty()) {
        text(content, word("369"), 22, kChartX + kChartWidth / 2, kChartY + kChartHeight / 2, 0.5f,
             "statsChartEmpty");
    }
    // Each deal a step of the line at the level a side stood at after it, joined to the step before.
    const float step = kChartWidth / static_cast<float>(MatchFigures::kChartDeals);
    for (int side = 0; side < 2; ++side) {
        const engine::Color3B& colour = side == 0 ? kUs : kThem;
        // The other side's line sits a little lower, so two sides at one level both show.
        const float offset = side == 0 ? 0 : -kLineWidth;
        float lastY = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float x = kChartX + step * static_cast<float>(i);
            const float y = levelY(side == 0 ? points[i].us : points[i].them) + offset;
            bar(content, x, y, step, kLineWidth, colour);
            if (i > 0 && y != lastY)
                bar(content, x, std::min(y, lastY), 2, std::abs(y - lastY) + kLineWidth, colour);
            lastY = y;
        }
    }
    // The key: 我方 and 对方 in their colours.
    const float keyY = kChartY - 26;
    bar(content, kChartX + 120, keyY - 6, 24, 12, kUs);
    text(content, word("2"), 20, kChartX + 152, keyY, 0, "statsKeyUs");
    bar(content, kChartX + 260, keyY - 6, 24, 12, kThem);
    text(content, word("1"), 20, kChartX + 292, keyY, 0, "statsKeyThem");
}

void StatsPage::buildLevelRows(engine::Node* content) {
    const char* headers[] = {"330", "365", "366", "367", "368"};
    for (int c = 0; c < 5; ++c) {
        engine::Label* h =
            text(content, word(headers[c]), 20, kLevelColumns[c], kLevelHeaderY, c == 0 ? 0 : 0.5f);
        if (h == nullptr) continue;
        h->setColor(kHeading);
        // A centred heading within its column: half the way to each neighbour (the last one to the
        // panel's edge), less a gap; a longer one is drawn smaller.
        if (c > 0) {
            const float right = c + 1 < 5
                                    ? kLevelColumns[c + 1] - kLevelColumns[c]
                                    : 2 * (panel_->getContentSize().width - kLevelEdge - kLevelColumns[c]);
            const float room = std::min(kLevelColumns[c] - kLevelColumns[c - 1], right) - kHeadingGap;
            const float width = h->getContentSize().width;
            if (width > room) h->setScale(room / width);
        }
    }
    for (int level = 0; level < HistoryTotals::kLevels; ++level) {
        const LevelFigures& l = figures_.byLevel[level];
        const float y = kLevelHeaderY - kLevelRowStep * static_cast<float>(level + 1);
        const std::string prefix = std::string("statsLevel") + std::to_string(level) + ".";
        const std::string cells[] = {word(level == 0 ? "331" : "332"), std::to_string(l.deals),
                                     percentText(l.won), percentText(l.declaredWon),
                                     percentText(l.defendedWon)};
        for (int c = 0; c < 5; ++c) {
            text(content, cells[c], 20, kLevelColumns[c], y, c == 0 ? 0 : 0.5f, prefix + std::to_string(c));
        }
    }
}

std::string StatsPage::valueOf(const char* key) const {
    auto* label =
        dynamic_cast<engine::Label*>(engine::findNodeByName(content_, std::string("statsValue.") + key));
    return label != nullptr ? label->getString() : "";
}

void StatsPage::refresh() { buildContent(); }

void StatsPage::askReset() {
    engine::RefPtr<StatsPage> self(this);
    ConfirmDialog* question =
        ConfirmDialog::create(word(kResetTitleKey), word(kResetNoteKey), "statsResetDialog",
                              [self] {
                                  appMatchHistory().reset();
                                  if (!self->isDismissed()) self->refresh();
                              },
                              {});
    if (question != nullptr && getParent() != nullptr) getParent()->addChild(question, kModalZOrder + 1);
}

StatsPage* StatsPage::find(engine::Node* scene) {
    if (scene == nullptr) return nullptr;
    auto* page = dynamic_cast<StatsPage*>(scene->getChildByName(kNodeName));
    return page != nullptr && !page->isDismissed() ? page : nullptr;
}

StatsPage* StatsPage::open(engine::Node* scene) {
    if (scene == nullptr) return nullptr;
    if (StatsPage* up = find(scene)) return up;
    StatsPage* page = create();
    if (page == nullptr) return nullptr;
    scene->addChild(page, kModalZOrder);
    return page;
}

void StatsPage::close() { dismiss(); }

void StatsPage::onKey(engine::KeyCode code) {
    switch (code) {
        case engine::KeyCode::Escape:
        case engine::KeyCode::Backspace:
        case engine::KeyCode::Return:
            close();
            break;
        default:
            break;
    }
}
