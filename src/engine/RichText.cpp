// SPDX-License-Identifier: MIT
#include "engine/RichText.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// ---- UTF-8 and line-breaking classes

// The code point at `i` and the length of its encoding; a broken byte reads as itself.
uint32_t decode(const std::string& s, std::size_t i, std::size_t& length) {
    auto b = static_cast<unsigned char>(s[i]);
    // Checks the bounds before the byte, so a sequence cut off at the end of the string is never
    // read past it.
    auto cont = [&s](std::size_t j) {
        return j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80;
    };
    if (b < 0x80) {
        length = 1;
        return b;
    }
    // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9. A lead byte whose continuation bytes are absent
    // fails each of these tests and falls through to the single-byte return below.
    if ((b & 0xE0) == 0xC0 && cont(i + 1)) {
        length = 2;
        return ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    }
    if ((b & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        length = 3;
        return ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
               (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    }
    if ((b & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        length = 4;
        return ((b & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
               ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
               (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
    }
    // The length is never 0, which the loops over a string rely on: each adds it to its index and
    // would not end otherwise.
    length = 1;
    return b;
}

// Characters after which a line may break anywhere (Chinese, Japanese, Korean and full-width forms).
bool isIdeographic(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line.
bool isClosing(uint32_t c) {
    switch (c) {
        case ',':
        case '.':
        case ';':
        case ':':
        case '!':
        case '?':
        case ')':
        case ']':
        case '}':
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF09:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x3015:
        case 0x201D:
        case 0x2019:
        case 0x2026:
            return true;
        default:
            return false;
    }
}

// Punctuation that must not end a line.
bool isOpening(uint32_t c) {
    switch (c) {
        case '(':
        case '[':
        case '{':
        case 0xFF08:
        case 0x300A:
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x3014:
        case 0x201C:
        case 0x2018:
            return true;
        default:
            return false;
    }
}

bool isSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Splits text into the smallest pieces a line may break between: a word with the blanks after it, or
// one ideograph; closing punctuation stays with what comes before it, opening with what follows.
std::vector<std::string> breakUnits(const std::string& text) {
    // `cur` collects the unit being built. `glued` means it ends in opening punctuation that the
    // next character must join, `inWord` that it holds a word still growing, and `afterSpace` that
    // blanks have closed it, so the next visible character starts afresh. "Hi (you), x" comes out
    // as "Hi ", "(you), " and "x".
    std::vector<std::string> units;
    std::string cur;
    bool inWord = false;
    bool glued = false;
    bool afterSpace = false;
    auto flush = [&] {
        if (!cur.empty()) units.push_back(cur);
        cur.clear();
        inWord = false;
        glued = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        uint32_t c = decode(text, i, n);
        std::string ch = text.substr(i, n);
        i += n;
        // The order of the tests matters: the wide blank 0x3000 and closing marks such as 0x3002
        // also lie inside the ranges of isIdeographic(), and would become units of their own if
        // that were asked first.
        if (isSpace(c)) {
            cur += ch;
            afterSpace = true;
            continue;
        }
        if (afterSpace) {
            flush();
            afterSpace = false;
        }
        if (isClosing(c)) {
            // After an ideograph or a blank the unit before has already been flushed, so the mark
            // is added to that finished unit; otherwise a line could begin with it.
            if (cur.empty() && !units.empty()) {
                units.back() += ch;
            } else {
                cur += ch;
            }
            continue;
        }
        if (isOpening(c)) {
            // A run of opening marks stays in one unit, since only the first of them flushes what
            // came before.
            if (!glued) flush();
            cur += ch;
            glued = true;
            continue;
        }
        if (isIdeographic(c)) {
            // An ideograph after an opening mark joins it; the flush below then ends the unit, so
            // a line may break right after the ideograph.
            if (!glued) flush();
            cur += ch;
            flush();
            continue;
        }
        // Starts a new unit only for the first letter of a word; later letters, and a letter right
        // after an opening mark, extend the current one.
        if (!glued && !inWord) flush();
        cur += ch;
        inWord = true;
        glued = false;
    }
    flush();
    return units;
}

bool onlySpaces(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        if (!isSpace(decode(s, i, n))) return false;
        i += n;
    }
    return true;
}

// Cuts a string into its encoded characters without losing a byte: joined again, the parts give
// the input, broken bytes included.
std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        decode(s, i, n);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Writes `out` only on success, so a caller that passes an inherited colour keeps it when the text
// is malformed. "#FFD700" gives 255, 215, 0: each shift brings one channel to the lowest byte and
// the cast drops the rest.
bool parseColor(const std::string& text, Color3B& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
    if (end == nullptr || *end != '\0') return false;
    out = Color3B{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return true;
}

// The layout's first two steps, on the spans as parsed: the words and characters flowed into lines, then
// each line's height. The third step, placing a label for each piece, is the node's own.

// A run of one span's text on one line, at its place from the line's start.
struct LaidPiece {
    // Index into the span list handed to wrapIntoLines(); the style is looked up through it, so
    // the spans must not change between wrapping and placing.
    std::size_t span;
    std::string text;
    float x = 0;
    float width = 0;
};

// wrapIntoLines() fills the pieces and the width; the height stays 0 until measureLines() has run.
struct LaidLine {
    std::vector<LaidPiece> pieces;
    float width = 0;
    float height = 0;
};

// The span's text as break units, a text line break standing as a unit "\n" of its own (it acts as <br/>).
std::deque<std::string> unitsOf(const std::string& text) {
    std::deque<std::string> units;
    std::size_t start = 0;
    // The `<=` lets a text that ends in a line break make one more round, on an empty rest that
    // adds no unit: "a\n" gives "a" and "\n". An empty text gives no units at all.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string part = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        for (std::string& u : breakUnits(part)) units.push_back(std::move(u));
        if (nl == std::string::npos) break;
        units.emplace_back("\n");
        start = nl + 1;
    }
    return units;
}

// Flows the spans into lines no wider than `limit` (no limit when it is 0 or less).
template <class Spans, class WidthOf>
std::vector<LaidLine> wrapIntoLines(const Spans& spans, float limit, WidthOf widthOf) {
    // There is at least one line from the start, so lines.back() is valid throughout and empty
    // mark-up still yields one empty line with a height.
    std::vector<LaidLine> lines(1);
    for (std::size_t s = 0; s < spans.size(); ++s) {
        if (spans[s].lineBreak) {
            lines.emplace_back();
            continue;
        }
        std::deque<std::string> units = unitsOf(spans[s].text);
        while (!units.empty()) {
            std::string unit = std::move(units.front());
            units.pop_front();
            if (unit == "\n") {
                lines.emplace_back();
                continue;
            }
            // Points into the vector, so it has to be fetched again after each emplace_back(),
            // which may move the lines.
            LaidLine* line = &lines.back();
            float w = widthOf(s, unit);
            // Blanks after a word may hang past the edge.
            std::string visible = unit.substr(0, unit.find_last_not_of(" \t") + 1);
            // The width that must fit leaves out trailing blanks, while the line grows by the full
            // width. With a limit of 100 and 80 used, a word of 20 plus a blank of 6 still fits;
            // the line then stands at 106 and the next word wraps. A unit of blanks alone has an
            // empty visible part.
            float fit = visible.size() == unit.size() ? w : widthOf(s, visible);
            // The test for a width above 0 keeps a unit that is too wide by itself from opening
            // one new line after another; it goes on to the character split below.
            if (limit > 0 && line->width + fit > limit && line->width > 0) {
                if (onlySpaces(unit)) continue;  // blanks at the end of a line are dropped
                lines.emplace_back();
                line = &lines.back();
            }
            // Blanks would indent a line that follows a break, so they are skipped there; on the
            // very first line they are kept.
            if (limit > 0 && line->pieces.empty() && onlySpaces(unit) && lines.size() > 1) continue;
            if (limit > 0 && fit > limit) {
                std::vector<std::string> chars = codePoints(unit);
                if (chars.size() > 1) {
                    // Too long for any line: broken between its characters.
                    for (auto it = chars.rbegin(); it != chars.rend(); ++it) units.push_front(*it);
                    continue;
                }
            }
            // Neighbouring units of one span become one piece, and so one label. The joined text
            // is measured anew instead of adding the widths, because the width of a string need
            // not be the sum of its parts.
            if (!line->pieces.empty() && line->pieces.back().span == s) {
                LaidPiece& last = line->pieces.back();
                last.text += unit;
                last.width = widthOf(s, last.text);
                line->width = last.x + last.width;
            } else {
                // A change of span starts a new piece where the line ends so far.
                line->pieces.push_back({s, unit, line->width, w});
                line->width += w;
            }
        }
    }
    return lines;
}

// Each line as high as its tallest piece (an empty line as the base style's); answers the total height
// and widens `contentWidth` to the widest line when there is no limit.
template <class Spans, class Style>
float measureLines(const Spans& spans, const Style& base, float limit, std::vector<LaidLine>& lines,
                   float& contentWidth) {
    float total = 0;
    for (LaidLine& line : lines) {
        line.height = 0;
        for (const LaidPiece& p : line.pieces) {
            const auto& st = spans[p.span].style;
            line.height = std::max(line.height, Label::lineHeight(st.font, st.size));
        }
        // A line without pieces has no style of its own to take a height from.
        if (line.height == 0) line.height = Label::lineHeight(base.font, base.size);
        total += line.height;
        // The caller passes `contentWidth` in as the limit, which is 0 here, so the maximum starts
        // from nothing.
        if (limit <= 0) contentWidth = std::max(contentWidth, line.width);
    }
    return total;
}

}  // namespace

RichText* RichText::create(const std::string& markup, float fontSize, const Color3B& color,
                           const std::string& fontName) {
    return createAutoreleased<RichText>(markup, fontSize, color, fontName);
}

RichText::~RichText() {
    // Gives back the reference taken in init(); the pointer is still null when init() did not get
    // that far.
    if (listener_ != nullptr) listener_->release();
}

bool RichText::init() { return init("", 24, Color3B::WHITE, "Arial"); }

bool RichText::init(const std::string& markup, float fontSize, const Color3B& color,
                    const std::string& fontName) {
    if (!Node::init()) return false;
    // The base style has to be set before parse(), which copies it into the spans.
    base_.font = fontName;
    base_.size = fontSize;
    base_.color = color;
    markup_ = markup;

    listener_ = TouchListener::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        // Forgets any earlier press first, so a touch that misses the anchors cannot leave an old
        // index behind.
        pressedLink_ = -1;
        if (!isVisibleInTree()) return false;
        Vec2 p = convertTouchToNodeSpace(touch);
        for (std::size_t i = 0; i < links_.size(); ++i) {
            // layout() stores the rectangles in the node's own space, so the touch is converted
            // before the comparison.
            if (links_[i].rect.containsPoint(p)) {
                pressedLink_ = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        int pressed = pressedLink_;
        pressedLink_ = -1;
        // The links may have been rebuilt by layout() while the finger was down, so the index is
        // checked against the present list.
        if (pressed < 0 || pressed >= static_cast<int>(links_.size())) return;
        Vec2 p = convertTouchToNodeSpace(touch);
        // A copy, because the handler may call setMarkup() or another setter that clears `links_`
        // while it still holds the address.
        const std::string url = links_[static_cast<std::size_t>(pressed)].url;
        for (const Link& link : links_) {
            // An anchor broken over two lines is one link in two rectangles.
            if (link.url == url && link.rect.containsPoint(p)) {
                if (linkHandler_) linkHandler_(url);
                // Returns at once after the handler: it may have replaced `links_`, and going on
                // with the loop would use iterators that are no longer valid.
                return;
            }
        }
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) { pressedLink_ = -1; };
    Director::getInstance()->getEventDispatcher()->addTouchListener(listener_, this);

    parse();
    layout();
    return true;
}

void RichText::setMarkup(const std::string& markup) {
    // Unchanged mark-up costs nothing: no parsing and no new labels.
    if (markup == markup_) return;
    markup_ = markup;
    parse();
    layout();
}

void RichText::setFixedWidth(float width) {
    // The width does not affect the spans, so laying out again is enough. Negative widths become
    // 0, meaning no limit.
    fixedWidth_ = width > 0 ? width : 0;
    layout();
}

void RichText::setAnchorsUnderlined(bool underlined) {
    anchorsUnderlined_ = underlined;
    layout();
}

void RichText::setHorizontalAlignment(Label::Alignment alignment) {
    alignment_ = alignment;
    layout();
}

// Joins the lines as laid out, so a wrap made by the fixed width also shows up as '\n', and blanks
// dropped at such a wrap are absent.
std::string RichText::getPlainText() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines_[i];
    }
    return out;
}

std::string RichText::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void RichText::parse() {
    spans_.clear();
    pugi::xml_document doc;
    // XML allows a single root element, while mark-up may be loose text and several elements side
    // by side; the wrapper supplies the root.
    std::string wrapped = "<richtext>" + markup_ + "</richtext>";
    pugi::xml_parse_result parsed =
        doc.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        std::fprintf(stderr, "engine: rich text is not well-formed (%s); shown as plain text\n",
                     parsed.description());
        // One span with the whole mark-up in the base style, so layout() needs no special case for
        // the failure.
        spans_.push_back({markup_, base_, false});
        return;
    }
    // Depth-first over the elements, each inheriting its parent's style.
    std::function<void(const pugi::xml_node&, const Style&)> walk = [&](const pugi::xml_node& node,
                                                                        const Style& style) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                spans_.push_back({child.value(), style, false});
                continue;
            }
            // Comments and other nodes that are neither text nor elements add nothing.
            if (child.type() != pugi::node_element) continue;
            std::string name = child.name();
            // A copy, so what an element changes holds for its own content and ends with it.
            Style inner = style;
            if (name == "br") {
                spans_.push_back({"", style, true});
                continue;
            }
            if (name == "font") {
                if (auto face = child.attribute("face")) inner.font = face.value();
                if (auto size = child.attribute("size")) {
                    float v = size.as_float();
                    // pugixml reads a value that is not a number as 0, so such a size leaves the
                    // inherited one in place, as a negative one does.
                    if (v > 0) inner.size = v;
                }
                if (auto color = child.attribute("color")) {
                    if (!parseColor(color.value(), inner.color)) {
                        std::fprintf(stderr, "engine: rich text colour \"%s\" is not #RRGGBB\n",
                                     color.value());
                    }
                }
            } else if (name == "a") {
                // Without the attribute pugixml answers an empty string, and layout() makes no
                // link of a span with an empty address.
                inner.href = child.attribute("href").value();
            } else if (name == "u") {
                inner.underline = true;
            }
            // Reached by elements of any other name too: their tags have no effect, but their
            // content is shown in the inherited style.
            walk(child, inner);
        }
    };
    walk(doc.document_element(), base_);
}

void RichText::layout() {
    // Everything placed by the previous layout goes first: labels, underlines, link rectangles and
    // plain lines are all built again from `spans_`.
    removeAllChildren();
    links_.clear();
    lines_.clear();

    const float limit = fixedWidth_;
    // Measures with the same font and size the label is created with below, so that wrapping and
    // drawing agree.
    auto widthOf = [this](std::size_t span, const std::string& text) {
        const Style& st = spans_[span].style;
        return Label::measure(text, st.font, st.size).width;
    };
    std::vector<LaidLine> lines = wrapIntoLines(spans_, limit, widthOf);

    float contentWidth = limit;
    const float total = measureLines(spans_, base_, limit, lines, contentWidth);
    setContentSize(Size(contentWidth, total));

    // Positions count upwards from the bottom of the content, so the first line starts at the
    // total height. Two lines of 30 get their bottoms at 30 and 0.
    float top = total;
    for (const LaidLine& line : lines) {
        float bottom = top - line.height;
        // In a content width of 300, a line of 200 starts at 50 when centred and at 100 when
        // aligned right.
        float offset = alignment_ == Label::Alignment::Center  ? (contentWidth - line.width) / 2
                       : alignment_ == Label::Alignment::Right ? contentWidth - line.width
                                                               : 0;
        std::string plain;
        for (const LaidPiece& p : line.pieces) {
            const Style& st = spans_[p.span].style;
            plain += p.text;
            Label* label = Label::createWithSystemFont(p.text, st.font, st.size);
            // Anchored at the bottom-left corner, so smaller pieces of a line stand on the line's
            // bottom edge.
            label->setAnchorPoint(Vec2(0, 0));
            label->setColor(st.color);
            label->setPosition(offset + p.x, bottom);
            addChild(label);
            bool link = !st.href.empty();
            if (st.underline || (link && anchorsUnderlined_)) {
                // A sixteenth of the font size, but at least 1: size 24 gives 1.5, rounded to 2,
                // and size 10 gives 1.
                float thickness = std::max(1.0f, std::round(st.size / 16));
                float y = bottom + Label::descent(st.font, st.size) - thickness - 1;
                ColorLayer* rule =
                    ColorLayer::create(Color4B{st.color.r, st.color.g, st.color.b, 255}, p.width, thickness);
                // With a descent of 6 and a thickness of 2 the rule lies 3 above the line's
                // bottom. For a small descent the result would fall below the line, and the
                // maximum holds it at the bottom edge.
                rule->setPosition(offset + p.x, std::max(bottom, y));
                addChild(rule);
            }
            // The touch area takes the height of the whole line, so small anchor text beside
            // larger text is easier to hit. Each piece adds its own rectangle, in the order of the
            // text.
            if (link) links_.push_back({st.href, Rect(offset + p.x, bottom, p.width, line.height)});
        }
        lines_.push_back(plain);
        top = bottom;
    }
    lineCount_ = lines.size();
}

}  // namespace engine
