// SPDX-License-Identifier: MIT
// The help page: the keys of the table on the left, the rules of the game on the right (levels,
// trump, calling, pairs, tractors, dumps, points, the bottom), every word from the word table. It opens
// with F1 or the "?" button, on the table and on the start screen, over whatever is there, and closes
// with its close button, F1, Escape, Backspace or Enter. Nothing beneath reacts while it is up; a deal
// in progress plays on.
#pragma once

#include "ui/dialogs/ModalLayer.h"

namespace engine {
class Menu;
class RichText;
class Sprite;
}  // namespace engine

class HelpPage : public ModalLayer {
  public:
    static constexpr const char* kTitleKey = "320";
    static constexpr const char* kKeysKey = "321";
    static constexpr const char* kRulesKey = "322";
    static constexpr const char* kNodeName = "helpPage";

    static HelpPage* create();
    bool init() override;

    // Opens the page over `scene` (the running scene) unless one is up there already; the page on show.
    static HelpPage* open(engine::Node* scene);
    // The page up over `scene`, or null.
    static HelpPage* find(engine::Node* scene);

    // F1 opens the page while `owner` is on screen.
    static void addKey(engine::Node* owner);
    // The "?" button; its menu is the caller's to place.
    static engine::MenuItem* createButton();

    void close();

    engine::Sprite* getPanel() const { return panel_; }
    // The keys' column: its heading and the key names, one a line; their words stand in a column of
    // their own beside it, line by line, all starting at one x.
    engine::RichText* getKeys() const { return keys_; }
    engine::RichText* getKeyWords() const { return keyWords_; }
    engine::RichText* getRules() const { return rules_; }
    engine::MenuItem* getCloseItem() const { return closeItem_; }

    // A word of the table as mark-up: the first line a heading, and on every other line the part
    // before its first "：" or "　" picked out; mark-up characters in the word are escaped.
    static std::string toMarkup(const std::string& text);

  protected:
    void onKey(engine::KeyCode code) override;

  private:
    engine::Sprite* panel_ = nullptr;
    engine::RichText* keys_ = nullptr;
    engine::RichText* keyWords_ = nullptr;
    engine::RichText* rules_ = nullptr;
    engine::MenuItem* closeItem_ = nullptr;
};
