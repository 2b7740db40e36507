/*
 * Holds a text's string and style and raises m_version on changes, which tells the texture cache
 * that its textures are out of date.
 */
#include "platform/engine/text.h"

#include "platform/engine/game_object.h"
#include "platform/engine/renderer.h"

namespace casino {

Text::~Text() {
    // Null until a Draw reaches the renderer, so a text that was never drawn has nothing to
    // forget.
    if (m_cachedBy != nullptr) {
        m_cachedBy->ForgetText(*this);
    }
}

void Text::SetText(std::string_view text) {
    if (text == m_text) {
        return;
    }
    m_text.assign(text);
    ++m_version;
}

// Raises the version even for an equal style; the setters below compare first.
void Text::SetStyle(const TextStyle& style) {
    m_style = style;
    ++m_version;
}

void Text::SetFontSize(int size) {
    if (size != m_style.fontSize) {
        m_style.fontSize = size;
        ++m_version;
    }
}

void Text::SetAlign(TextAlign align) {
    if (align != m_style.align) {
        m_style.align = align;
        ++m_version;
    }
}

void Text::Draw(Renderer& renderer, const Affine& world) const {
    if (m_text.empty() || DrawnColor().a <= 0.0F) {
        return;
    }
    m_cachedBy = &renderer;
    renderer.DrawText(*this, world, Object().Size());
}

} // namespace casino
