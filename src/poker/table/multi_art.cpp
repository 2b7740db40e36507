/*
 * Draws the badge and the double-up board in code and keeps each finished sprite for reuse under a
 * name built from its size.
 */
#include "poker/table/multi_art.h"

#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "poker/table/table_art.h"

namespace casino::multi_art {

namespace {

// The draw callback runs on the first request for a name alone, so whatever changes the picture
// must be part of the name.
template <typename Draw>
Sprite Cached(const std::string& name, int width, int height, Draw draw) {
    // Each callback type gets its own map, as the static belongs to the template instance.
    static std::unordered_map<std::string, Sprite> made;
    Sprite& slot = made[name];
    if (!slot) {
        slot = MakeSprite(name, width, height, draw);
        SpriteLibrary::Register(slot);
    }
    return slot;
}

} // namespace

Sprite CountBadge(int size) {
    return Cached(fmt::format("multi-badge-{}", size), size, size, [size](Canvas& canvas) {
        const float half = static_cast<float>(size) * 0.5F;
        // The red disc's radius is 3 less than the gold one's, which leaves the rim: 20 and 17 for
        // size 42.
        canvas.FillCircle(half, half, half - 1.0F, table_art::kGold);
        canvas.FillCircleGradient(half, half, half - 4.0F, Color::Rgb255(236, 52, 52), Color::Rgb255(140, 8, 16));
    });
}

Sprite DoubleUpBoard(int width, int height) {
    return Cached(fmt::format("doubleup-board-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        canvas.FillRoundedRect(0, 0, w, h, 26, Color::Rgb255(0, 0, 0, 160));
        canvas.FillRoundedRectGradient(5, 5, w - 10, h - 10, 22, Color::Rgb255(70, 22, 130), Color::Rgb255(22, 6, 60));
        canvas.StrokeRoundedRect(5, 5, w - 10, h - 10, 22, 5, table_art::kGold);
        canvas.StrokeRoundedRect(15, 15, w - 30, h - 30, 16, 1.5F, table_art::kGold.WithAlpha(0.5F));
    });
}

} // namespace casino::multi_art
