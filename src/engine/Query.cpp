// SPDX-License-Identifier: MIT
#include "engine/Query.h"

#include <cstdio>
#include <sstream>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// Searches a node tree for matching nodes and prints an indented outline of it. The lookups by
// name, tag and text all pass a predicate to findNodes, whose recursive walk collects matches in
// drawing order: children with negative z-order, then the node itself, then its other children. A
// single-result lookup therefore returns the match drawn first, after visiting the whole tree.
// Results are plain pointers that are not retained here, and a predicate must leave the tree
// alone, because the sorted child lists are held by reference during the walk.
void walk(Node* node, const std::function<bool(Node*)>& predicate, std::vector<Node*>& out) {
    if (node == nullptr) return;
    const std::vector<Node*>& sorted = node->getSortedChildren();
    std::size_t i = 0;
    for (; i < sorted.size() && sorted[i]->getLocalZOrder() < 0; ++i) walk(sorted[i], predicate, out);
    if (predicate(node)) out.push_back(node);
    for (; i < sorted.size(); ++i) walk(sorted[i], predicate, out);
}

// The first cast that succeeds decides, so a type has to be tested before any type it derives
// from. A subclass without a line of its own is reported as the first listed type it derives from.
std::string kindOf(Node* n) {
    if (dynamic_cast<FadeTransition*>(n)) return "FadeTransition";
    if (dynamic_cast<Scene*>(n)) return "Scene";
    if (dynamic_cast<ColorLayer*>(n)) return "ColorLayer";
    if (dynamic_cast<Layer*>(n)) return "Layer";
    if (dynamic_cast<Menu*>(n)) return "Menu";
    if (dynamic_cast<ToggleMenuItem*>(n)) return "ToggleMenuItem";
    if (dynamic_cast<TextMenuItem*>(n)) return "TextMenuItem";
    if (dynamic_cast<SpriteMenuItem*>(n)) return "SpriteMenuItem";
    if (dynamic_cast<MenuItem*>(n)) return "MenuItem";
    if (dynamic_cast<RichText*>(n)) return "RichText";
    if (dynamic_cast<Label*>(n)) return "Label";
    if (dynamic_cast<NineSliceSprite*>(n)) return "NineSliceSprite";
    if (dynamic_cast<Sprite*>(n)) return "Sprite";
    return "Node";
}

// Writes the node before all of its children, whatever their z-order, so that the indentation
// shows the parent: depth 2 gives four spaces.
void describe(Node* n, int depth, std::ostringstream& out) {
    Rect r = n->getWorldBoundingBox();
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << kindOf(n);
    if (!n->getName().empty()) out << " name=" << n->getName();
    if (n->getTag() != Node::kInvalidTag) out << " tag=" << n->getTag();
    if (auto* label = dynamic_cast<Label*>(n)) out << " text=\"" << label->getString() << "\"";
    if (auto* sprite = dynamic_cast<Sprite*>(n)) {
        if (!sprite->getFile().empty()) out << " file=" << sprite->getFile();
    }
    // An extreme rectangle is cut to fit, since snprintf writes at most 127 characters and the
    // terminator.
    char rect[128];
    std::snprintf(rect, sizeof rect, " [%.1f,%.1f %.1fx%.1f]", r.getMinX(), r.getMinY(), r.size.width,
                  r.size.height);
    out << rect;
    // Tells only the node's own flag; a visible child of a hidden node is not marked.
    if (!n->isVisible()) out << " hidden";
    // Widened to int because a uint8_t would be streamed as a character.
    if (n->getOpacity() != 255) out << " opacity=" << int{n->getOpacity()};
    out << "\n";
    for (Node* child : n->getSortedChildren()) describe(child, depth + 1, out);
}

}  // namespace

std::vector<Node*> findNodes(Node* root, const std::function<bool(Node*)>& predicate) {
    std::vector<Node*> out;
    walk(root, predicate, out);
    return out;
}

Node* findNodeByName(Node* root, const std::string& name) {
    auto found = findNodes(root, [&name](Node* n) { return n->getName() == name; });
    return found.empty() ? nullptr : found.front();
}

Node* findNodeByTag(Node* root, int tag) {
    // Searching for kInvalidTag finds the first node that has no tag.
    auto found = findNodes(root, [tag](Node* n) { return n->getTag() == tag; });
    return found.empty() ? nullptr : found.front();
}

Label* findLabelByText(Node* root, const std::string& text) {
    auto found = findNodes(root, [&text](Node* n) {
        auto* label = dynamic_cast<Label*>(n);
        return label != nullptr && label->getString() == text;
    });
    // The predicate admitted only labels, so the static cast needs no second check.
    return found.empty() ? nullptr : static_cast<Label*>(found.front());
}

std::vector<std::string> collectTexts(Node* root) {
    std::vector<std::string> texts;
    for (Node* n : findNodes(root, [](Node* node) { return dynamic_cast<Label*>(node) != nullptr; })) {
        texts.push_back(static_cast<Label*>(n)->getString());
    }
    return texts;
}

std::string describeTree(Node* root) {
    std::ostringstream out;
    if (root != nullptr) describe(root, 0, out);
    return out.str();
}

}  // namespace engine
