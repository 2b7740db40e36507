#pragma once

#include "platform/engine/graphic.h"
#include "platform/engine/sprite.h"

namespace casino {

// Shows a sprite stretched over the object's rectangle, in its colour and alpha; with no
// sprite it fills the rectangle with the colour. Blocks input by default.
class Image : public Graphic {
public:
    Image() = default;
    explicit Image(Sprite sprite) : m_sprite(std::move(sprite)) {}

    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }

    void Awake() override;
    void Draw(Renderer& renderer, const Affine& world) const override;

private:
    Sprite m_sprite;
};

} // namespace casino
