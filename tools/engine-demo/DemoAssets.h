// Images for the engine demo and benchmark, drawn by code so that they need no asset build.
#pragma once

#include <string>

namespace demo {

// The card sheet: 103 x 136 faces side by side, one per suit (diamonds, clubs, hearts, spades).
constexpr int kCardWidth = 103;
constexpr int kCardHeight = 136;

// Writes "sheet.png", "table.png" (1280 x 720), "button.png", "button_down.png" and "button_off.png"
// (160 x 56) into `dir`. False when a file cannot be written.
bool writeDemoAssets(const std::string& dir);

}  // namespace demo
