// SPDX-License-Identifier: MIT
// Looking things up in a node tree: by name, tag, label text or type; and a printable outline.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Label;

// Depth-first in drawing order, `root` included.
std::vector<Node*> findNodes(Node* root, const std::function<bool(Node*)>& predicate);
Node* findNodeByName(Node* root, const std::string& name);
Node* findNodeByTag(Node* root, int tag);
// A label showing exactly this text.
Label* findLabelByText(Node* root, const std::string& text);
// Every label text under `root`, in drawing order (rich text as the runs it is drawn in).
std::vector<std::string> collectTexts(Node* root);

template <class T>
std::vector<T*> findNodesOfType(Node* root) {
    std::vector<T*> out;
    for (Node* n : findNodes(root, [](Node* node) { return dynamic_cast<T*>(node) != nullptr; })) {
        out.push_back(static_cast<T*>(n));
    }
    return out;
}

// One line per node: its kind, name, tag, text or image and world rectangle, indented by depth.
std::string describeTree(Node* root);

}  // namespace engine
