/*
 * Draws the slide puzzle's background, cards, grid frame and button faces in code. Each function
 * hands MakeSprite a name, a pixel size and a painter that layers shadow, body and rim in that
 * order, later shapes covering earlier ones. The sized pictures put their size into the name, so
 * two sizes never share one. The three button colours all go through one shared painter.
 */
#include "slide/slide_art.h"

#include <string>

#include <fmt/format.h>

namespace casino::slide_art {

namespace {

constexpr Color kShadow = Color::Rgb255(0, 0, 0, 110);

float W(const Canvas& canvas) { return static_cast<float>(canvas.Width()); }
float H(const Canvas& canvas) { return static_cast<float>(canvas.Height()); }

Sprite Face(std::string_view name, int width, int height, Color top, Color bottom, Color rim) {
    // The name holds the kind and the size but not the colours, so a face in new colours needs a
    // new `name`.
    return MakeSprite(fmt::format("slide-{}-{}x{}", name, width, height), width, height,
                      [top, bottom, rim](Canvas& canvas) {
                          const float w = W(canvas);
                          const float h = H(canvas);
                          const float radius = h * 0.32F;
                          // The shadow ends at h and the body at h - 10, which leaves a strip of
                          // shadow showing under the button.
                          canvas.FillRoundedRect(0, 8, w, h - 8, radius, kShadow);
                          canvas.FillRoundedRectGradient(0, 0, w, h - 10, radius, top, bottom);
                          canvas.FillRoundedRect(10, 6, w - 20, (h - 10) * 0.4F, radius * 0.8F,
                                                 Color::Rgb255(255, 255, 255, 50));
                          canvas.StrokeRoundedRect(0, 0, w, h - 10, radius, 4, rim);
                      });
}

} // namespace

Sprite Background() {
    return MakeSprite("slide-background", 480, 270, [](Canvas& canvas) {
        canvas.FillRect(0, 0, W(canvas), H(canvas), Color::Rgb255(6, 30, 40));
        // The outer colour is the fill colour at zero alpha, so the glow melts into the background
        // without a visible ring.
        canvas.FillCircleGradient(W(canvas) / 2, H(canvas) / 2, 320, Color::Rgb255(18, 78, 92),
                                  Color::Rgb255(6, 30, 40).WithAlpha(0.0F));
        // A faint lattice of tiles.
        for (int row = 0; row < 9; ++row) {
            // The 30-pixel pitch fills the canvas exactly: 16 * 30 = 480 and 9 * 30 = 270.
            for (int column = 0; column < 16; ++column) {
                canvas.StrokeRoundedRect(4.0F + static_cast<float>(column) * 30.0F,
                                         4.0F + static_cast<float>(row) * 30.0F, 24.0F, 24.0F, 5.0F, 1.0F,
                                         Color::Rgb255(120, 230, 220, 26));
            }
        }
    });
}

Sprite Card(int width, int height) {
    return MakeSprite(fmt::format("slide-card-{}x{}", width, height), width, height, [](Canvas& canvas) {
        const float w = W(canvas);
        const float h = H(canvas);
        canvas.FillRoundedRect(6, 14, w - 12, h - 14, 36, kShadow);
        canvas.FillRoundedRectGradient(6, 4, w - 12, h - 16, 36, Color::Rgb255(24, 70, 84), Color::Rgb255(8, 28, 40));
        canvas.StrokeRoundedRect(6, 4, w - 12, h - 16, 36, 5, Color::Rgb255(168, 116, 24));
        // This thin line runs 10 pixels inside the rim on all four sides.
        canvas.StrokeRoundedRect(16, 14, w - 32, h - 36, 28, 2, kGold.WithAlpha(0.45F));
    });
}

Sprite GridFrame(int side) {
    return MakeSprite(fmt::format("slide-grid-{}", side), side, side, [](Canvas& canvas) {
        const float s = W(canvas);
        canvas.FillRoundedRect(0, 10, s, s - 10, 30, kShadow);
        canvas.FillRoundedRectGradient(0, 0, s, s - 10, 30, Color::Rgb255(60, 44, 20), Color::Rgb255(30, 20, 8));
        canvas.StrokeRoundedRect(3, 3, s - 6, s - 16, 28, 6, kGold);
        // The dark well is 44 narrower than the frame: a side of 820 leaves 776, enough for the
        // 760 grid.
        canvas.FillRoundedRect(22, 20, s - 44, s - 52, 12, Color::Rgb255(4, 14, 20));
    });
}

Sprite GreenButton(int width, int height) {
    return Face("green", width, height, Color::Rgb255(70, 200, 100), Color::Rgb255(20, 110, 50),
                Color::Rgb255(200, 255, 200));
}

Sprite BlueButton(int width, int height) {
    return Face("blue", width, height, Color::Rgb255(70, 150, 230), Color::Rgb255(24, 62, 140),
                Color::Rgb255(200, 225, 255));
}

Sprite OrangeButton(int width, int height) {
    return Face("orange", width, height, Color::Rgb255(255, 196, 80), Color::Rgb255(206, 110, 18), kCream);
}

} // namespace casino::slide_art
