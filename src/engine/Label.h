// SPDX-License-Identifier: MIT
// Text in a system font. The text is drawn into a texture once, and again only when the text, the
// font or the size changes; the colour tints it without redrawing.
#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Texture;

class Label : public Node {
  public:
    enum class Alignment { Left, Center, Right };

    // Lines are separated by '\n'. The node's colour is the text colour.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);
    ~Label() override;
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    // How the lines of a text of several lines line up with each other.
    void setAlignment(Alignment alignment);
    Alignment getAlignment() const { return alignment_; }

    Texture* getTexture() const { return texture_; }
    // How often the text was drawn into a texture.
    unsigned getRenderCount() const { return renderCount_; }

    // The size a single line of text takes in a font, without making a label.
    static Size measure(const std::string& text, const std::string& fontName, float fontSize);
    // The height of one line of the font, and how far its letters reach below the baseline.
    static float lineHeight(const std::string& fontName, float fontSize);
    static float descent(const std::string& fontName, float fontSize);

    void draw(Renderer& renderer, const Transform& world, uint8_t opacity) override;

  private:
    void render();

    std::string text_;
    std::string fontName_ = "Arial";
    float fontSize_ = 12;
    Alignment alignment_ = Alignment::Left;
    Texture* texture_ = nullptr;
    unsigned renderCount_ = 0;
};

}  // namespace engine
