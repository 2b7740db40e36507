/*
 * Turns the drawn colour and an optional sprite into one renderer call.
 */
#include "platform/engine/image.h"

#include "platform/engine/game_object.h"
#include "platform/engine/renderer.h"

namespace casino {

void Image::Awake() { Object().SetInputBlocking(InputBlocking::Block); }

void Image::Draw(Renderer& renderer, const Affine& world) const {
    const Color color = DrawnColor();
    // The tint is included, so a transparent tint skips drawing too; the object still blocks
    // presses.
    if (color.a <= 0.0F) {
        return;
    }
    if (m_sprite) {
        renderer.DrawSprite(*m_sprite, world, Object().Size(), color);
    } else {
        renderer.FillQuad(world, Object().Size(), color);
    }
}

} // namespace casino
