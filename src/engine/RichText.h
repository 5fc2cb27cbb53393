// SPDX-License-Identifier: MIT
// Rich text from a small mark-up: coloured and sized runs, line breaks and link anchors, laid out in
// lines of a fixed width.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"

namespace engine {

class TouchListener;

// Mark-up (XML-like; "&lt;" "&amp;" and the like for the special characters):
//   <font face="Arial" size="30" color="#FFD700">...</font>   a run in another font, size or colour
//   <a href="https://...">...</a>                              a link anchor
//   <u>...</u>                                                 underlined
//   <br/> or a line break in the text                          a new line
// Text that is not well-formed mark-up is shown as it is, with a warning.
//
// A touch that begins and ends on the same anchor calls the link handler with the anchor's address.
class RichText : public Node {
  public:
    struct Link {
        std::string url;
        Rect rect;  // in the text's content space
    };

    static RichText* create(const std::string& markup, float fontSize = 24,
                            const Color3B& color = Color3B::WHITE, const std::string& fontName = "Arial");
    ~RichText() override;
    bool init() override;
    bool init(const std::string& markup, float fontSize, const Color3B& color, const std::string& fontName);

    void setMarkup(const std::string& markup);
    const std::string& getMarkup() const { return markup_; }
    // Text made safe to stand between tags or inside a quoted attribute: the five special characters
    // become "&amp;" "&lt;" "&gt;" "&quot;" "&apos;"; everything else is kept byte for byte.
    static std::string escape(const std::string& text);
    // Lines wrap at this width, which is then also the content width; 0 lets every line run to its
    // end, and the content is as wide as the longest.
    void setFixedWidth(float width);
    float getFixedWidth() const { return fixedWidth_; }
    void setAnchorsUnderlined(bool underlined);
    void setHorizontalAlignment(Label::Alignment alignment);
    void setLinkHandler(std::function<void(const std::string&)> handler) {
        linkHandler_ = std::move(handler);
    }

    const std::vector<Link>& getLinks() const { return links_; }
    // The text without mark-up, lines joined by '\n'.
    std::string getPlainText() const;
    std::size_t getLineCount() const { return lineCount_; }

  private:
    struct Style {
        std::string font;
        float size = 24;
        Color3B color;
        bool underline = false;
        std::string href;
    };
    struct Span {
        std::string text;
        Style style;
        bool lineBreak = false;
    };

    void parse();
    void layout();

    std::string markup_;
    Style base_;
    float fixedWidth_ = 0;
    bool anchorsUnderlined_ = false;
    Label::Alignment alignment_ = Label::Alignment::Left;
    std::vector<Span> spans_;
    std::vector<Link> links_;
    std::vector<std::string> lines_;
    std::size_t lineCount_ = 0;
    std::function<void(const std::string&)> linkHandler_;
    TouchListener* listener_ = nullptr;
    int pressedLink_ = -1;
};

}  // namespace engine
