// SPDX-License-Identifier: MIT
// The card counter's panel (记牌器): a grid of how many copies of each kind of card are still out for
// the person, a column per rank from the ace down and a line per group, the trumps first.
#include "ui/aids/CounterPanel.h"

#include <string>

#include "engine/Label.h"
#include "host/WordCache.h"

namespace {

std::string counterWord(const char* key) { return WordCache::getInstance()->getChineseWord(key); }

}  // namespace

void CounterPanel::fill(engine::Node* panel, const std::vector<CardCounter::Row>& rows, int level) {
    panel->removeAllChildren();
    const engine::Size size = panel->getContentSize();
    auto cell = [panel](const std::string& text, float x, float y, const engine::Color3B& colour,
                        const std::string& name) {
        engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", kFontSize);
        label->setColor(colour);
        label->setPosition(x, y);
        label->setName(name);
        panel->addChild(label);
        return label;
    };
    const engine::Color3B gold(255, 230, 150);
    const engine::Color3B two(255, 255, 255);
    const engine::Color3B one(255, 210, 90);
    const engine::Color3B none(120, 140, 130);
    auto countColour = [&](int out) { return out == 2 ? two : out == 1 ? one : none; };
    auto countText = [](int out) { return out == 0 ? std::string("-") : std::to_string(out); };

    cell(counterWord("402"), size.width / 2, size.height - 16, gold, "counterTitle");
    // A grid: a column per rank from the ace down (the level is among the trumps), a line per group.
    constexpr float kNameWidth = 44;
    constexpr float kColumn = 26;
    constexpr float kLine = 20;
    const float left = 10 + kNameWidth;
    float y = size.height - 40;
    std::vector<int> points;
    for (int point = 14; point >= 2; --point) {
        if (point != level) points.push_back(point);
    }
    for (std::size_t c = 0; c < points.size(); ++c) {
        cell(CardCounter::rankText((points[c] - 2), "", ""), left + kColumn * (static_cast<float>(c) + 0.5f),
             y, gold, "counterRank" + std::to_string(c));
    }

    int line = 0;
    for (const CardCounter::Row& row : rows) {
        // The trumps' first line: the jokers and the level cards, each named; then the trump suit's
        // ranks (if a suit is trump) in the columns, as every side suit's are.
        std::size_t i = 0;
        y -= kLine;
        if (row.group == CardTypeMain) {
            cell(counterWord("403"), 10 + kNameWidth / 2, y, gold, "counterName" + std::to_string(line));
            float x = left;
            for (; i < row.kinds.size(); ++i) {
                const int kind = row.kinds[i];
                const bool levelCard = kind < 52 && kind % 13 + 2 == level;
                if (kind < 52 && !levelCard) break;
                const std::string name =
                    kind >= 52 ? CardCounter::rankText(kind, counterWord("409"), counterWord("410"))
                               : counterWord(std::to_string(411 + kind / 13).c_str()) +
                                     CardCounter::rankText(kind, "", "");
                const std::string text = name + "×" + std::to_string(row.out[i]);
                engine::Label* label = cell(text, 0, y, countColour(row.out[i]),
                                            "counterCell" + std::to_string(line) + "_" + std::to_string(i));
                const float w = label->getContentSize().width;
                label->setPosition(x + w / 2, y);
                x += w + 8;
            }
            ++line;
            if (i >= row.kinds.size()) continue;
            y -= kLine;
            const int suit = row.kinds[i] / 13;
            cell(counterWord(std::to_string(404 + suit).c_str()), 10 + kNameWidth / 2, y, gold,
                 "counterName" + std::to_string(line));
        } else {
            cell(counterWord(std::to_string(404 + row.group).c_str()), 10 + kNameWidth / 2, y, two,
                 "counterName" + std::to_string(line));
        }
        for (std::size_t c = 0; i < row.kinds.size(); ++i, ++c) {
            cell(countText(row.out[i]), left + kColumn * (static_cast<float>(c) + 0.5f), y,
                 countColour(row.out[i]), "counterCell" + std::to_string(line) + "_" + std::to_string(c));
        }
        ++line;
    }
}
