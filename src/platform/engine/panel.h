#pragma once

#include "platform/engine/graphic.h"
#include "platform/engine/sprite.h"

namespace casino {

struct PanelStyle {
    Color fill = Color::Rgb255(0, 0, 0, 160);
    float cornerRadius = 0.0F;
    Color border = Color::Clear();
    float borderWidth = 0.0F;
};

// A container with a background: a plain or rounded, optionally bordered rectangle.
// Shown and hidden with its object's active flag. Blocks input by default, so a panel
// laid over a scene shields what is below it.
class Panel : public Graphic {
public:
    Panel() = default;
    explicit Panel(PanelStyle style) : m_style(style) {}

    const PanelStyle& Style() const { return m_style; }
    void SetStyle(PanelStyle style);

    void Awake() override;
    void Draw(Renderer& renderer, const Affine& world) const override;

private:
    PanelStyle m_style;
    mutable Sprite m_art;
    mutable Vec2 m_artSize;
};

} // namespace casino
