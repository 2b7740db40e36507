/*
 * Paints the runner's sprites in code: each builder hands MakeSprite a name, a pixel size and a
 * painter that draws on a Canvas of that size. Within a painter the order of the calls is the
 * layering, so backgrounds and shadows come before the shapes that cover them. Coordinates are
 * pixels with y growing downwards. Ridge is the landscape painter shared by Mountains and Hills.
 */
#include "jump/jump_art.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace casino::jump_art {

namespace {

float W(const Canvas& canvas) { return static_cast<float>(canvas.Width()); }
float H(const Canvas& canvas) { return static_cast<float>(canvas.Height()); }

// A ridge whose height repeats over the picture's width, so tiles join without a seam.
void Ridge(Canvas& canvas, float base, float amplitude, float waves, Color colour) {
    // Traces the skyline from left to right between the two bottom corners, so the area below the
    // curve is filled. The sine weights add up to 1, which keeps y within base ± amplitude: 150
    // and 90 stay between 60 and 240. The seam needs a whole number of waves, since the phase then
    // ends where it began; 2.25 would leave a step.
    std::vector<Vec2> points;
    const int steps = 96;
    points.push_back({0.0F, H(canvas)});
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float phase = 2.0F * std::numbers::pi_v<float> * t * waves;
        const float y = base - amplitude * (0.6F * std::sin(phase) + 0.4F * std::sin(2.0F * phase + 1.3F));
        points.push_back({t * W(canvas), y});
    }
    points.push_back({W(canvas), H(canvas)});
    canvas.FillPolygon(points, colour);
}

} // namespace

Sprite Sky() {
    return MakeSprite("runner-sky", 480, 270, [](Canvas& canvas) {
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas), 0, Color::Rgb255(40, 40, 110),
                                       Color::Rgb255(250, 150, 110));
        // The glow fades to zero alpha at its rim, so it has no visible edge against the sky.
        canvas.FillCircleGradient(360, 170, 80, Color::Rgb255(255, 240, 190, 230), Color::Rgb255(255, 200, 140, 0));
        canvas.FillCircle(360, 170, 26, Color::Rgb255(255, 236, 180));
        // Multiplying and wrapping scatters the stars without a random source, so the sky comes
        // out the same each time. Star 5 lands at x = 485 % 480 = 5 and y = 265 % 110 = 45; the
        // wrap at 110 keeps them high in the picture.
        for (int star = 0; star < 40; ++star) {
            const float x = static_cast<float>((star * 97) % 480);
            const float y = static_cast<float>((star * 53) % 110);
            canvas.FillCircle(x, y, 1.2F, Color::Rgb255(255, 255, 255, 150));
        }
    });
}

Sprite Mountains() {
    return MakeSprite("runner-mountains", 768, 300, [](Canvas& canvas) {
        // The paler range is painted first, so the darker one overlaps it and reads as nearer.
        Ridge(canvas, 150, 90, 2, Color::Rgb255(90, 70, 140));
        Ridge(canvas, 200, 50, 3, Color::Rgb255(70, 56, 120));
    });
}

Sprite Hills() {
    return MakeSprite("runner-hills", 768, 260, [](Canvas& canvas) {
        Ridge(canvas, 130, 50, 2, Color::Rgb255(46, 120, 90));
        // Eight trees 96 apart, starting at 48, put the crowns between x = 26 and x = 742, so the
        // tile's edges cut none of them.
        for (int tree = 0; tree < 8; ++tree) {
            const float x = 48.0F + static_cast<float>(tree) * 96.0F;
            const std::array<Vec2, 3> crown{{{x - 22, 200}, {x, 120}, {x + 22, 200}}};
            canvas.FillRect(x - 4, 196, 8, 20, Color::Rgb255(70, 40, 20));
            canvas.FillPolygon(crown, Color::Rgb255(24, 90, 60));
        }
        Ridge(canvas, 210, 14, 4, Color::Rgb255(34, 100, 70));
    });
}

Sprite Ground() {
    return MakeSprite("runner-ground", 768, 80, [](Canvas& canvas) {
        canvas.FillRect(0, 0, W(canvas), H(canvas), Color::Rgb255(120, 80, 40));
        canvas.FillRect(0, 0, W(canvas), 18, Color::Rgb255(90, 190, 70));
        canvas.FillRect(0, 18, W(canvas), 5, Color::Rgb255(60, 140, 50));
        for (int stripe = 0; stripe < 24; ++stripe) {
            const float x = static_cast<float>(stripe) * 32.0F;
            // The foot of the band lies 12 pixels left of its top, which gives the soil its slant.
            const std::array<Vec2, 4> band{{{x, 23}, {x + 16, 23}, {x + 4, 80}, {x - 12, 80}}};
            canvas.FillPolygon(band, Color::Rgb255(140, 96, 50));
        }
    });
}

Sprite Column() {
    return MakeSprite("runner-column", 100, 600, [](Canvas& canvas) {
        canvas.FillRoundedRectGradient(8, 0, 84, H(canvas), 6, Color::Rgb255(200, 190, 170), Color::Rgb255(150, 140, 120));
        for (int flute = 0; flute < 3; ++flute) {
            canvas.FillRect(26.0F + static_cast<float>(flute) * 20.0F, 30, 6, H(canvas) - 30, Color::Rgb255(120, 110, 96, 120));
        }
        // The cap goes over the top of the shaft; the flutes start at 30, just below its 28
        // pixels.
        canvas.FillRoundedRect(0, 0, W(canvas), 28, 6, Color::Rgb255(224, 214, 192));
        canvas.StrokeRoundedRect(1, 1, W(canvas) - 2, 26, 6, 2, Color::Rgb255(110, 96, 80));
    });
}

Sprite Flyer() {
    return MakeSprite("runner-flyer", 120, 100, [](Canvas& canvas) {
        canvas.FillCircle(56, 52, 40, Color::Rgb255(255, 120, 60));
        canvas.FillCircle(56, 62, 26, Color::Rgb255(255, 200, 140));
        const std::array<Vec2, 3> wing{{{20, 50}, {52, 44}, {34, 74}}};
        canvas.FillPolygon(wing, Color::Rgb255(220, 80, 40));
        canvas.FillCircle(76, 38, 13, Color::White());
        canvas.FillCircle(80, 38, 6, Color::Rgb255(20, 20, 30));
        const std::array<Vec2, 3> beak{{{92, 50}, {118, 58}, {92, 66}}};
        canvas.FillPolygon(beak, kGold);
    });
}

Sprite Flash() {
    return MakeSprite("runner-flash", 16, 16, [](Canvas& canvas) {
        // One flat colour, so this tiny picture can be stretched over the whole screen without
        // loss.
        canvas.FillRect(0, 0, W(canvas), H(canvas), Color::Rgb255(255, 40, 40));
    });
}

Sprite Plate() {
    return MakeSprite("runner-plate", 360, 110, [](Canvas& canvas) {
        // The shadow starts 4 lower than the body and ends 6 below it, so it shows along the
        // bottom.
        canvas.FillRoundedRect(0, 4, W(canvas), H(canvas) - 4, 26, Color::Rgb255(0, 0, 0, 110));
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas) - 6, 26, Color::Rgb255(40, 30, 80, 230),
                                       Color::Rgb255(20, 14, 44, 230));
        canvas.StrokeRoundedRect(3, 3, W(canvas) - 6, H(canvas) - 12, 23, 4, kGold.WithAlpha(0.8F));
    });
}

Sprite ButtonFace(const char* name, Color top, Color bottom) {
    // The colours are captured by value, so the painter does not depend on this call's arguments.
    return MakeSprite(name, 360, 120, [top, bottom](Canvas& canvas) {
        canvas.FillRoundedRect(0, 6, W(canvas), H(canvas) - 6, 30, Color::Rgb255(0, 0, 0, 110));
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas) - 8, 30, top, bottom);
        canvas.StrokeRoundedRect(3, 3, W(canvas) - 6, H(canvas) - 14, 27, 4, kGold);
        canvas.FillRoundedRect(18, 10, W(canvas) - 36, 30, 15, Color::White().WithAlpha(0.18F));
    });
}

} // namespace casino::jump_art
