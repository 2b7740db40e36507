#include "platform/engine/panel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/renderer.h"

namespace casino {

void Panel::Awake() {
    Object().SetInputBlocking(InputBlocking::Block);
    SetColor(m_style.fill);
}

void Panel::SetStyle(PanelStyle style) {
    m_style = style;
    SetColor(style.fill);
    m_art.reset();
}

void Panel::Draw(Renderer& renderer, const Affine& world) const {
    const Color color = DrawnColor();
    const Vec2 size = Object().Size();
    const bool plain = m_style.cornerRadius <= 0.0F && (m_style.borderWidth <= 0.0F || m_style.border.a <= 0.0F);
    if (plain) {
        if (color.a > 0.0F) {
            renderer.FillQuad(world, size, color);
        }
        return;
    }
    // Without a border the rounded art is white, so the colour (and tweens of it) tint
    // it. With a border the art carries both colours and only the tint and the alpha
    // apply.
    const bool bordered = m_style.borderWidth > 0.0F && m_style.border.a > 0.0F;
    if (!m_art || m_artSize != size) {
        const int width = std::max(1, static_cast<int>(std::lround(size.x)));
        const int height = std::max(1, static_cast<int>(std::lround(size.y)));
        m_art = bordered ? shapes::RoundedRect(width, height, m_style.cornerRadius, m_style.fill.WithAlpha(1.0F),
                                               m_style.border, m_style.borderWidth)
                         : shapes::RoundedRect(width, height, m_style.cornerRadius, Color::White());
        m_artSize = size;
    }
    const Color drawn = bordered ? Tint().WithAlpha(Tint().a * GetColor().a) : color;
    if (drawn.a > 0.0F) {
        renderer.DrawSprite(*m_art, world, size, drawn);
    }
}

} // namespace casino
