// SPDX-License-Identifier: MIT
// Menus and their items: image, sprite, text and toggle items that act when a touch is released on
// them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Label;
class Sprite;
class TouchListener;

class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem*)>;

    static MenuItem* create(Callback callback);
    bool init() override;
    bool init(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Calls the callback (only while enabled).
    virtual void activate();
    // Pressed and released look.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The area that takes touches, in the menu's space.
    Rect getRect() const { return getBoundingBox(); }

  protected:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item drawn with one of three sprites: normal, pressed (selected) and disabled. The sprites become
// children of the item; a missing pressed or disabled sprite falls back to the normal one.
class SpriteMenuItem : public MenuItem {
  public:
    static SpriteMenuItem* create(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);
    static SpriteMenuItem* create(Sprite* normal, Sprite* selected, Callback callback);
    bool init() override;
    bool init(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);

    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedImage_; }
    Sprite* getDisabledImage() const { return disabled_; }
    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite);
    void setDisabledImage(Sprite* sprite);
    // The sprite on show now.
    Sprite* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void replace(Sprite*& slot, Sprite* sprite);
    void refresh();

    Sprite* normal_ = nullptr;
    Sprite* selectedImage_ = nullptr;
    Sprite* disabled_ = nullptr;
};

// A sprite item made from image files ("" for no pressed or disabled image).
class ImageMenuItem : public SpriteMenuItem {
  public:
    static ImageMenuItem* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    static ImageMenuItem* create(const std::string& normal, const std::string& selected, Callback callback);
    using SpriteMenuItem::init;
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              Callback callback);
};

// A text item in a system font. Its size is the global text-item size at the item's creation.
class TextMenuItem : public MenuItem {
  public:
    static TextMenuItem* create(const std::string& text, Callback callback);
    bool init() override;
    bool init(const std::string& text, Callback callback);

    static void setDefaultFontSize(float size);
    static float getDefaultFontSize();
    static void setDefaultFontName(const std::string& name);
    static const std::string& getDefaultFontName();

    void setString(const std::string& text);
    const std::string& getString() const;
    Label* getLabel() const { return label_; }
    // The text colour; disabled items are drawn grey.
    void setColor(const Color3B& color) override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void refresh();

    Label* label_ = nullptr;
    Color3B textColor_ = Color3B::WHITE;
};

// An item that switches between sub-items, one shown at a time; each activation moves to the next
// sub-item and then calls the callback.
class ToggleMenuItem : public MenuItem {
  public:
    static ToggleMenuItem* create(Callback callback, std::initializer_list<MenuItem*> items);
    static ToggleMenuItem* create(Callback callback, const std::vector<MenuItem*>& items);
    bool init() override;
    bool init(Callback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return items_; }
    std::size_t getSelectedIndex() const { return index_; }
    void setSelectedIndex(std::size_t index);
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    std::vector<MenuItem*> items_;  // children of the toggle, retained through the tree
    std::size_t index_ = 0;
};

// Holds menu items and routes touches to them: a touch that begins on an enabled, visible item
// presses it (and is swallowed); moving off releases the look, moving back presses again; the item
// acts only when the touch ends on it. The menu's own position is its origin: items are placed
// relative to it.
class Menu : public Node {
  public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    ~Menu() override;
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Side by side, centred on the menu's origin, `padding` apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    // One above the other, centred on the origin.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

    void removeChild(Node* child, bool cleanup = true) override;

  private:
    MenuItem* itemAt(const Vec2& worldPoint) const;

    TouchListener* listener_ = nullptr;
    MenuItem* pressed_ = nullptr;  // retained while pressed
    bool enabled_ = true;
};

}  // namespace engine
