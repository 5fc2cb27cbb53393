// SPDX-License-Identifier: MIT
// Whether the words of a screen fit: every shown label and rich text lies within the element around it
// (the nearest image, a button's face or a panel, else the screen), keeps a margin from a panel's side,
// is not covered by an image of its element drawn after it, and, on an English screen, holds no Chinese
// character.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ChineseText.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Query.h"
#include "engine/RichText.h"
#include "engine/Sprite.h"

namespace commontest {

// An image that frames what it holds: a sprite or a menu item with a size.
inline bool isFrame(engine::Node* node) {
    if (dynamic_cast<engine::Sprite*>(node) == nullptr && dynamic_cast<engine::MenuItem*>(node) == nullptr)
        return false;
    const engine::Size& size = node->getContentSize();
    return size.width > 0 && size.height > 0;
}

// The element a text sits in: the nearest image around it, else the screen (nullptr).
inline engine::Node* frameOf(engine::Node* text) {
    for (engine::Node* up = text->getParent(); up != nullptr; up = up->getParent()) {
        if (isFrame(up)) return up;
    }
    return nullptr;
}

inline bool shownInTree(engine::Node* node) {
    for (engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

inline bool isAncestorOf(engine::Node* up, engine::Node* node) {
    for (engine::Node* n = node->getParent(); n != nullptr; n = n->getParent()) {
        if (n == up) return true;
    }
    return false;
}

// The order the nodes are drawn in: a node's children of negative z before it, the others after it,
// each group by z and then in the order they were added.
inline void paintOrder(engine::Node* node, std::map<engine::Node*, int>& order) {
    std::vector<engine::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](engine::Node* a, engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) paintOrder(*child, order);
    const int next = static_cast<int>(order.size());
    order[node] = next;
    for (; child != children.end(); ++child) paintOrder(*child, order);
}

struct FitRules {
    // Out of its element by no more than this.
    float slack = 1.0f;
    // The room a text keeps from the left and right side of a panel (an element this wide or wider).
    float panelWidth = 400.0f;
    float panelMargin = 12.0f;
    // An image drawn over a text by more than this in both directions covers it.
    float cover = 3.0f;
    // Two texts side by side keep this much apart.
    float apart = 4.0f;
    // Texts that hang beside the image they belong to, on the screen (the refusal's reason under the
    // error sign): their element is the screen.
    std::set<std::string> besideTheirImage = {"errorReason"};
};

// Checks every shown text under `root` on a screen of `win`; returns how many texts were seen.
inline int expectTextsFit(engine::Node* root, const engine::Size& win, bool english,
                          const std::string& screen, const FitRules& rules = {}) {
    const engine::Rect whole(0, 0, win.width, win.height);
    std::map<engine::Node*, int> order;
    paintOrder(root, order);
    std::vector<engine::Node*> images;
    for (engine::Node* node : engine::findNodesOfType<engine::Node>(root)) {
        if (isFrame(node) && shownInTree(node)) images.push_back(node);
    }

    std::vector<std::pair<engine::Node*, std::string>> texts;
    for (engine::Label* label : engine::findNodesOfType<engine::Label>(root)) {
        if (shownInTree(label) && !label->getString().empty()) texts.emplace_back(label, label->getString());
    }
    for (engine::RichText* text : engine::findNodesOfType<engine::RichText>(root)) {
        if (shownInTree(text)) texts.emplace_back(text, text->getPlainText());
    }
    for (const auto& [node, words] : texts) {
        const engine::Rect box = node->getWorldBoundingBox();
        engine::Node* frame = rules.besideTheirImage.count(node->getName()) != 0 ? nullptr : frameOf(node);
        const engine::Rect room = frame != nullptr ? frame->getWorldBoundingBox() : whole;
        const std::string what = screen + ": \"" + words + "\" (" + node->getName() + ")";
        EXPECT_TRUE(
            box.getMinX() >= room.getMinX() - rules.slack && box.getMaxX() <= room.getMaxX() + rules.slack &&
            box.getMinY() >= room.getMinY() - rules.slack && box.getMaxY() <= room.getMaxY() + rules.slack)
            << what << " is " << box.size.width << " x " << box.size.height << " at " << box.getMinX() << ","
            << box.getMinY() << ", its element " << room.size.width << " x " << room.size.height << " at "
            << room.getMinX() << "," << room.getMinY();
        if (frame != nullptr && room.size.width >= rules.panelWidth) {
            EXPECT_GE(box.getMinX() - room.getMinX(), rules.panelMargin)
                << what << ": too near the panel's left side";
            EXPECT_GE(room.getMaxX() - box.getMaxX(), rules.panelMargin)
                << what << ": too near the panel's right side";
        }
        for (engine::Node* image : images) {
            // Only the images of the text's own element (a panel's, a bar's): a dialog over the screen
            // covers the screen's words on purpose.
            if (frame == nullptr || image == frame || frameOf(image) != frame) continue;
            if (isAncestorOf(image, node) || isAncestorOf(node, image)) continue;
            if (order[image] < order[node]) continue;  // drawn under the text
            const engine::Rect over = image->getWorldBoundingBox();
            const float w = std::min(box.getMaxX(), over.getMaxX()) - std::max(box.getMinX(), over.getMinX());
            const float h = std::min(box.getMaxY(), over.getMaxY()) - std::max(box.getMinY(), over.getMinY());
            EXPECT_FALSE(w > rules.cover && h > rules.cover)
                << what << " is covered by the image " << image->getName() << " (" << w << " x " << h << ")";
        }
        if (english) {
            EXPECT_FALSE(holdsChinese(words)) << what;
        }
    }
    // No two texts of one element share their place (the labels inside a rich text are its own).
    for (std::size_t i = 0; i < texts.size(); ++i) {
        engine::Node* a = texts[i].first;
        if (dynamic_cast<engine::RichText*>(a->getParent()) != nullptr) continue;
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            engine::Node* b = texts[j].first;
            if (dynamic_cast<engine::RichText*>(b->getParent()) != nullptr) continue;
            if (frameOf(a) != frameOf(b) || isAncestorOf(a, b) || isAncestorOf(b, a)) continue;
            const engine::Rect p = a->getWorldBoundingBox();
            const engine::Rect q = b->getWorldBoundingBox();
            const float w = std::min(p.getMaxX(), q.getMaxX()) - std::max(p.getMinX(), q.getMinX());
            const float h = std::min(p.getMaxY(), q.getMaxY()) - std::max(p.getMinY(), q.getMinY());
            EXPECT_FALSE(w > -rules.apart && h > rules.cover)
                << screen << ": \"" << texts[i].second << "\" and \"" << texts[j].second << "\" touch (" << w
                << " x " << h << ")";
        }
    }
    return static_cast<int>(texts.size());
}

}  // namespace commontest
