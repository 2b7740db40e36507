#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/graphic.h"
#include "platform/engine/sprite.h"

namespace casino {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
enum class TextWrap { NoWrap, Wrap };
// Whether a line wider than its rectangle runs over the edges or is drawn smaller to fit.
enum class TextFit { Overflow, Shrink };

struct TextStyle {
    int fontSize = 40;
    FontWeight weight = FontWeight::Regular;
    TextAlign align = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    TextWrap wrap = TextWrap::NoWrap;
    // Shrink keeps texts that come from outside (names, amounts, titles) inside their
    // rectangle: the drawing is scaled down evenly, the font and the cache stay.
    TextFit fit = TextFit::Overflow;
    // Drawn under the text, offset by shadowOffset (canvas units, y up), when visible.
    Color shadow = Color::Clear();
    Vec2 shadowOffset{3.0F, -3.0F};
    // Drawn around the glyphs when visible.
    Color outline = Color::Clear();
    int outlineWidth = 2;
};

// A string in DejaVu Sans, placed in the object's rectangle by its alignment and, with
// wrapping, broken into lines at the rectangle's width. Its texture is cached and made
// again only when the string or the style changes; colour changes cost nothing. Lets
// input through by default.
class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text, TextStyle style = {}) : m_text(std::move(text)), m_style(style) {}
    ~Text() override;

    const std::string& String() const { return m_text; }
    void SetText(std::string_view text);
    const TextStyle& Style() const { return m_style; }
    void SetStyle(const TextStyle& style);
    int FontSize() const { return m_style.fontSize; }
    void SetFontSize(int size);
    void SetAlign(TextAlign align);

    // Bumped on every change that needs a new texture.
    std::uint64_t Version() const { return m_version; }

    void Draw(Renderer& renderer, const Affine& world) const override;

private:
    std::string m_text;
    TextStyle m_style;
    std::uint64_t m_version = 1;
    mutable Renderer* m_cachedBy = nullptr;
};

} // namespace casino
