#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace casino {

class Renderer;

// A component that draws its object's rectangle. An object has at most one. The colour
// drawn is the graphic's own colour times the tint, which a button sets from its state,
// so tweening the colour and pressing the button do not fight.
class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    Color DrawnColor() const { return m_color * m_tint; }

    virtual void Draw(Renderer& renderer, const Affine& world) const = 0;

private:
    Color m_color = Color::White();
    Color m_tint = Color::White();
};

} // namespace casino
