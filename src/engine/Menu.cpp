// SPDX-License-Identifier: MIT
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// Turns touches into item callbacks and keeps each item's look in step with its enabled and
// pressed flags. The menu's touch listener looks up the item under a touch, calls its selected and
// unselected as the finger moves, and calls activate when the touch ends on the pressed item.
// Items change their flags in MenuItem first and then choose a sprite, a text colour or a sub-item
// to match. Sprites, labels and sub-items are held as plain pointers and kept alive by being
// children, while the menu retains its listener and pressed item itself.
float defaultFontSize = 32;

// The string is created on first use and not deleted, so it can be used while other static objects
// are still being built or already being destroyed.
std::string& defaultFontName() {
    static std::string* name = new std::string("Arial");
    return *name;
}

constexpr Color3B kDisabledText{126, 126, 126};

// Takes 70% of each channel, rounding down: 200 gives 140 and 255 gives 1785 / 10 = 178. The
// product is computed as an int, so it does not wrap at 255 before the division.
Color3B darker(const Color3B& c) {
    return {static_cast<uint8_t>(c.r * 7 / 10), static_cast<uint8_t>(c.g * 7 / 10),
            static_cast<uint8_t>(c.b * 7 / 10)};
}

}  // namespace

// ---- MenuItem

MenuItem* MenuItem::create(Callback callback) { return createAutoreleased<MenuItem>(std::move(callback)); }

// The null becomes an empty callback, which activate treats as nothing to do.
bool MenuItem::init() { return init(nullptr); }

bool MenuItem::init(Callback callback) {
    if (!Node::init()) return false;
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item
    // Runs a copy, because the callback may call setCallback on this item and so replace the
    // function that is still executing.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// ---- SpriteMenuItem

SpriteMenuItem* SpriteMenuItem::create(Sprite* normal, Sprite* selected, Sprite* disabled,
                                       Callback callback) {
    return createAutoreleased<SpriteMenuItem>(normal, selected, disabled, std::move(callback));
}

SpriteMenuItem* SpriteMenuItem::create(Sprite* normal, Sprite* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool SpriteMenuItem::init() { return init(nullptr, nullptr, nullptr, nullptr); }

// Each setter goes through replace, so a sprite that is null or already has a parent just leaves
// its slot empty. Passing one sprite as both normal and selected works: the second slot stays null
// and the normal image is shown when pressed.
bool SpriteMenuItem::init(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the child behind one of the three slots. The old sprite is removed even when the new one
// is refused for having a parent, and the slot then ends up null. The slot does not retain the
// sprite; the child list does.
void SpriteMenuItem::replace(Sprite*& slot, Sprite* sprite) {
    if (slot == sprite) return;
    if (slot != nullptr) removeChild(slot, true);
    slot = nullptr;
    if (sprite != nullptr && sprite->getParent() == nullptr) {
        // With anchor and position both at zero, the sprite's lower left corner lies on the item's
        // origin, so images of different sizes share that corner.
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(0, 0);
        addChild(sprite);
        slot = sprite;
    }
    refresh();
}

// The item takes its size, and with it its touch area, from the normal image alone; a larger
// pressed or disabled image does not widen it. Without a normal image the size is reset to a
// default Size.
void SpriteMenuItem::setNormalImage(Sprite* sprite) {
    replace(normal_, sprite);
    setContentSize(normal_ != nullptr ? normal_->getContentSize() : Size());
}

void SpriteMenuItem::setSelectedImage(Sprite* sprite) { replace(selectedImage_, sprite); }

void SpriteMenuItem::setDisabledImage(Sprite* sprite) { replace(disabled_, sprite); }

// Being disabled outranks being pressed: a disabled item without a disabled image shows the normal
// one even while selected_ is true. The result is null when the fallback is needed and there is no
// normal image.
Sprite* SpriteMenuItem::getShownImage() const {
    if (!enabled_ && disabled_ != nullptr) return disabled_;
    if (enabled_ && selected_ && selectedImage_ != nullptr) return selectedImage_;
    return normal_;
}

// Must run after every change to the flags or slots, since visibility is the only thing that
// decides which of the stacked sprites is seen.
void SpriteMenuItem::refresh() {
    Sprite* shown = getShownImage();
    for (Sprite* s : {normal_, selectedImage_, disabled_}) {
        if (s != nullptr) s->setVisible(s == shown);
    }
}

void SpriteMenuItem::selected() {
    MenuItem::selected();
    refresh();
}

void SpriteMenuItem::unselected() {
    MenuItem::unselected();
    refresh();
}

void SpriteMenuItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    refresh();
}

// ---- ImageMenuItem

ImageMenuItem* ImageMenuItem::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return createAutoreleased<ImageMenuItem>(normal, selected, disabled, std::move(callback));
}

ImageMenuItem* ImageMenuItem::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

bool ImageMenuItem::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         Callback callback) {
    // An empty name becomes a null sprite, so that state falls back to the normal image. The
    // normal name is passed to Sprite::create without this check.
    return SpriteMenuItem::init(Sprite::create(normal), selected.empty() ? nullptr : Sprite::create(selected),
                                disabled.empty() ? nullptr : Sprite::create(disabled), std::move(callback));
}

// ---- TextMenuItem

TextMenuItem* TextMenuItem::create(const std::string& text, Callback callback) {
    return createAutoreleased<TextMenuItem>(text, std::move(callback));
}

void TextMenuItem::setDefaultFontSize(float size) {
    // Zero, negative and NaN sizes fail this test and leave the current default in place.
    if (size > 0) defaultFontSize = size;
}

float TextMenuItem::getDefaultFontSize() { return defaultFontSize; }

void TextMenuItem::setDefaultFontName(const std::string& name) { defaultFontName() = name; }

const std::string& TextMenuItem::getDefaultFontName() { return defaultFontName(); }

bool TextMenuItem::init() { return init("", nullptr); }

bool TextMenuItem::init(const std::string& text, Callback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    // The default font is read here once, so later changes to the defaults affect new items but
    // not this one.
    label_ = Label::createWithSystemFont(text, defaultFontName(), defaultFontSize);
    label_->setAnchorPoint(Vec2(0, 0));
    addChild(label_);
    setContentSize(label_->getContentSize());
    refresh();
    return true;
}

// The item's own size has to be copied again, because the menu tests touches against the item's
// box and not the label's. The label is created in init, which must have run first.
void TextMenuItem::setString(const std::string& text) {
    label_->setString(text);
    setContentSize(label_->getContentSize());
}

const std::string& TextMenuItem::getString() const { return label_->getString(); }

// The colour is also kept in textColor_, so the pressed and disabled shades can be put on the
// label and the chosen colour restored afterwards.
void TextMenuItem::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    textColor_ = color;
    refresh();
}

void TextMenuItem::refresh() {
    // Lets the colour and state setters be called before init has made the label; init calls
    // refresh itself once the label exists.
    if (label_ == nullptr) return;
    label_->setColor(!enabled_ ? kDisabledText : selected_ ? darker(textColor_) : textColor_);
}

void TextMenuItem::selected() {
    MenuItem::selected();
    refresh();
}

void TextMenuItem::unselected() {
    MenuItem::unselected();
    refresh();
}

void TextMenuItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    refresh();
}

// ---- ToggleMenuItem

ToggleMenuItem* ToggleMenuItem::create(Callback callback, std::initializer_list<MenuItem*> items) {
    return create(std::move(callback), std::vector<MenuItem*>(items));
}

ToggleMenuItem* ToggleMenuItem::create(Callback callback, const std::vector<MenuItem*>& items) {
    return createAutoreleased<ToggleMenuItem>(std::move(callback), items);
}

bool ToggleMenuItem::init() { return init(nullptr, {}); }

// Null items and items with a parent are skipped by addSubItem, so the list may come out shorter
// than the one passed in, or empty.
bool ToggleMenuItem::init(Callback callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::init(std::move(callback))) return false;
    for (MenuItem* item : items) addSubItem(item);
    setSelectedIndex(0);
    return true;
}

void ToggleMenuItem::addSubItem(MenuItem* item) {
    if (item == nullptr || item->getParent() != nullptr) return;
    item->setAnchorPoint(Vec2(0, 0));
    item->setPosition(0, 0);
    addChild(item);
    items_.push_back(item);
    // Applies the current index again, which hides the new item unless it is the one selected. The
    // first item added becomes visible at index 0 and gives the toggle its size.
    setSelectedIndex(index_);
}

// An index past the end selects the first item: with three items, 3 becomes 0. An empty toggle
// keeps its index and size. The size follows the shown item, so the touch area can change with
// each switch.
void ToggleMenuItem::setSelectedIndex(std::size_t index) {
    if (items_.empty()) return;
    index_ = index < items_.size() ? index : 0;
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setVisible(i == index_);
    setContentSize(items_[index_]->getContentSize());
}

MenuItem* ToggleMenuItem::getSelectedItem() const { return items_.empty() ? nullptr : items_[index_]; }

void ToggleMenuItem::activate() {
    // Checked here as well as in the base class, because the base check would come after the
    // sub-item had already been switched.
    if (!enabled_) return;
    if (!items_.empty()) {
        // Clears the pressed look before the item is hidden, so it does not reappear pressed when
        // its turn comes again.
        items_[index_]->unselected();
        setSelectedIndex((index_ + 1) % items_.size());
    }
    // Runs the toggle's own callback after the switch, so the callback sees the new index. With
    // three items, index 2 has become (2 + 1) % 3 = 0. The callbacks of the sub-items are not
    // called.
    MenuItem::activate();
}

void ToggleMenuItem::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void ToggleMenuItem::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void ToggleMenuItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are updated too, so they have the right look when they are shown later.
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

// ---- Menu

Menu* Menu::create() { return createAutoreleased<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) { return createAutoreleased<Menu>(items); }

// Gives back the references taken in init and by a press. The base destructor then removes the
// listeners registered for this node, whose handlers hold a plain pointer to the menu.
Menu::~Menu() {
    if (pressed_ != nullptr) pressed_->release();
    if (listener_ != nullptr) listener_->release();
}

bool Menu::init() { return init({}); }

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    for (MenuItem* item : items) addChild(item);

    listener_ = TouchListener::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    // All changes to the pressed item during a touch go through here, which pairs selected with
    // unselected and retain with release. Passing null just lets go. Passing the item already
    // pressed does nothing, so repeated moves over it do not toggle its look.
    auto press = [this](MenuItem* item) {
        if (item == pressed_) return;
        if (pressed_ != nullptr) {
            pressed_->unselected();
            pressed_->release();
        }
        pressed_ = item;
        if (pressed_ != nullptr) {
            pressed_->retain();
            pressed_->selected();
        }
    };
    listener_->onTouchBegan = [this, press](Touch* touch, Event*) {
        // An item already held makes the menu refuse a further touch, so two fingers cannot press
        // two items at once.
        if (!enabled_ || !isVisibleInTree() || pressed_ != nullptr) return false;
        MenuItem* item = itemAt(touch->getLocation());
        if (item == nullptr) return false;
        press(item);
        return true;
    };
    // The touch is not bound to the item it began on: sliding onto another enabled item presses
    // that one, and sliding onto empty space presses none.
    listener_->onTouchMoved = [this, press](Touch* touch, Event*) { press(itemAt(touch->getLocation())); };
    listener_->onTouchEnded = [this, press](Touch* touch, Event*) {
        MenuItem* under = itemAt(touch->getLocation());
        // Taken before the press is cleared, since press(nullptr) drops the menu's reference. The
        // item is null unless the touch ends on the pressed one. Clearing the look first also
        // means the callback runs with no item held.
        RefPtr<MenuItem> item(pressed_ == under ? pressed_ : nullptr);
        press(nullptr);
        if (item && enabled_) item->activate();
    };
    listener_->onTouchCancelled = [press](Touch*, Event*) { press(nullptr); };
    Director::getInstance()->getEventDispatcher()->addTouchListener(listener_, this);
    return true;
}

// A press in progress stays until the touch moves off, ends or is cancelled, but the end handler
// checks this flag and will not activate the item.
void Menu::setEnabled(bool enabled) { enabled_ = enabled; }

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    const std::vector<Node*>& sorted = getSortedChildren();
    // Walks the drawing order backwards, so where items overlap the one drawn last, on top, gets
    // the touch. Only direct children are tested, which is why a toggle's sub-items are not hit
    // separately.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item != nullptr && item->isVisible() && item->isEnabled() && item->getRect().containsPoint(p))
            return item;
    }
    return nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Lets go of a pressed item before it leaves, so that ending the touch cannot activate it.
    // Removal through removeFromParent, by tag or by name also arrives here.
    if (child != nullptr && child == pressed_) {
        pressed_->unselected();
        pressed_->release();
        pressed_ = nullptr;
    }
    Node::removeChild(child, cleanup);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at minus one padding leaves gaps only between items. Widths 40 and 60 with padding
    // 10 give -10 + 50 + 70 = 110, so the row starts at -55 and the items span -55 to -15 and -5
    // to 55.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        // Moves from the left edge to the anchor: an item 40 wide at -55 with anchor 0.5 is placed
        // at -35. Hidden children take up room as well.
        child->setPosition(x + w * child->getAnchorPoint().x, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    // Starts at the top and works down, so the first child is highest. Heights 20 and 30 with
    // padding 10 total 60; the first spans 30 to 10 and the second 0 to -30.
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h * (1 - child->getAnchorPoint().y));
        y -= h + padding;
    }
}

}  // namespace engine
