// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "engine/Label.h"

// Every text of the widgets is a system-font label in Arial, tinted one colour.
inline engine::Label* makeWidgetLabel(const std::string& text, float size, const engine::Color3B& color) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", size);
    if (label != nullptr) label->setColor(color);
    return label;
}
