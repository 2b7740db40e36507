/*
 * Paints the scenery, targets, sight and panels of the shooting gallery from plain shapes. Each
 * function gives MakeSprite a name, a fixed pixel size and a painter that works in that size's
 * coordinates. Within a painter later shapes cover earlier ones, so the order of the calls is part
 * of the picture. The functions share no state beyond the colour constants and two small size
 * helpers.
 */
#include "gallery/gallery_art.h"

#include <array>
#include <cmath>
#include <numbers>

namespace casino::gallery_art {

namespace {

// The canvas size as floats, so that the painters can mix it with fractional coordinates without
// casts.
float W(const Canvas& canvas) { return static_cast<float>(canvas.Width()); }
float H(const Canvas& canvas) { return static_cast<float>(canvas.Height()); }

constexpr Color kWoodLight = Color::Rgb255(176, 112, 54);
constexpr Color kWoodDark = Color::Rgb255(96, 54, 22);

} // namespace

Sprite Booth() {
    return MakeSprite("gallery-booth", 480, 270, [](Canvas& canvas) {
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas), 0, Color::Rgb255(38, 20, 52),
                                       Color::Rgb255(12, 8, 24));
        // Curtain folds behind the rails.
        for (int fold = 0; fold < 24; ++fold) {
            // 24 folds at a step of 20 span the full 480. Each strip is 10 wide, so the background
            // shows between them as the lighter and darker sides of the cloth.
            const float x = static_cast<float>(fold) * 20.0F;
            canvas.FillRect(x, 24, 10, H(canvas) - 24, Color::Rgb255(120, 20, 40, 70));
        }
        canvas.FillCircleGradient(W(canvas) / 2, H(canvas) / 2, 220, Color::Rgb255(255, 220, 140, 50),
                                  Color::Rgb255(255, 220, 140, 0));
        // Light bulbs along the top.
        for (int bulb = 0; bulb < 20; ++bulb) {
            // The first bulb is half a step in, at 12, and the last is at 468, which leaves equal
            // margins at both ends.
            canvas.FillCircle(12.0F + static_cast<float>(bulb) * 24.0F, 40, 4, Color::Rgb255(255, 230, 150));
        }
    });
}

Sprite Awning() {
    return MakeSprite("gallery-awning", 960, 60, [](Canvas& canvas) {
        for (int stripe = 0; stripe < 16; ++stripe) {
            const float x = static_cast<float>(stripe) * 60.0F;
            const Color colour = stripe % 2 == 0 ? kRed : kCream;
            canvas.FillRect(x, 0, 60, 40, colour);
            // The circle is centred on the stripe's lower edge and is as wide as the stripe (twice
            // 30), so its upper half merges into the stripe and the lower half forms a scallop
            // that just meets its neighbours.
            canvas.FillCircle(x + 30, 40, 30, colour);
        }
    });
}

Sprite RailPlank() {
    return MakeSprite("gallery-rail", 960, 60, [](Canvas& canvas) {
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas), 10, kWoodLight, kWoodDark);
        canvas.FillRect(0, 6, W(canvas), 4, Color::Rgb255(255, 220, 160, 90));
        for (int nail = 0; nail < 12; ++nail) {
            // Nails run from 40 to 920 in steps of 80, half a step from either end of the plank.
            canvas.FillCircle(40.0F + static_cast<float>(nail) * 80.0F, 32, 4, Color::Rgb255(60, 36, 16));
        }
    });
}

Sprite Duck() {
    return MakeSprite("gallery-duck", 200, 240, [](Canvas& canvas) {
        // The stick.
        canvas.FillRect(92, 150, 16, 90, kWoodDark);
        // Body, head and beak.
        canvas.FillCircle(92, 118, 62, Color::Rgb255(250, 196, 40));
        canvas.FillCircle(140, 64, 38, Color::Rgb255(250, 196, 40));
        const std::array<Vec2, 3> beak{{{170, 56}, {200, 70}, {168, 80}}};
        // The beak's base at x 168 to 170 lies inside the head, which reaches x 178, so no gap
        // shows between them.
        canvas.FillPolygon(beak, Color::Rgb255(240, 110, 30));
        canvas.FillCircle(150, 56, 8, Color::Rgb255(30, 20, 20));
        canvas.FillCircle(152, 53, 3, Color::White());
        // Wing and a red ring to aim at.
        const std::array<Vec2, 4> wing{{{50, 112}, {110, 100}, {120, 138}, {60, 150}}};
        canvas.FillPolygon(wing, Color::Rgb255(220, 150, 20));
        canvas.StrokeCircle(86, 124, 22, 7, kRed);
        canvas.FillCircle(86, 124, 8, kRed);
    });
}

Sprite Bullseye() {
    return MakeSprite("gallery-bullseye", 200, 240, [](Canvas& canvas) {
        // The same stick as the duck's on a canvas of the same size, so both targets stand alike
        // on a rail.
        canvas.FillRect(92, 150, 16, 90, kWoodDark);
        const std::array<Color, 5> rings{kRed, kCream, kRed, kCream, kRed};
        // From the largest disc to the smallest, with radii 90, 72, 54, 36 and 18: each covers the
        // middle of the one before and leaves a band 18 wide. The reverse order would leave only
        // the outer disc visible.
        for (std::size_t ring = 0; ring < rings.size(); ++ring) {
            canvas.FillCircle(100, 96, 90.0F - static_cast<float>(ring) * 18.0F, rings.at(ring));
        }
        canvas.StrokeCircle(100, 96, 90, 4, Color::Rgb255(80, 20, 20));
    });
}

Sprite Crosshair() {
    return MakeSprite("gallery-crosshair", 120, 120, [](Canvas& canvas) {
        const Color line = Color::Rgb255(255, 255, 255, 230);
        canvas.StrokeCircle(60, 60, 40, 5, line);
        // Thinner than the white ring beneath it, so a white rim stays on both sides and the sight
        // shows on dark and light backgrounds.
        canvas.StrokeCircle(60, 60, 40, 2, kRed);
        // The four arms cross the ring and stop 20 short of the centre, which keeps the view round
        // the dot open.
        canvas.Line({60, 4}, {60, 40}, 4, line);
        canvas.Line({60, 80}, {60, 116}, 4, line);
        canvas.Line({4, 60}, {40, 60}, 4, line);
        canvas.Line({80, 60}, {116, 60}, 4, line);
        canvas.FillCircle(60, 60, 4, kRed);
    });
}

Sprite ShotMark() {
    return MakeSprite("gallery-shot", 80, 80, [](Canvas& canvas) {
        canvas.FillCircleGradient(40, 40, 40, Color::Rgb255(255, 240, 160, 230), Color::Rgb255(255, 140, 20, 0));
        canvas.FillCircle(40, 40, 9, Color::Rgb255(40, 30, 20));
    });
}

Sprite AmmoRound() {
    return MakeSprite("gallery-ammo", 42, 84, [](Canvas& canvas) {
        canvas.FillRoundedRect(8, 30, 26, 50, 4, Color::Rgb255(200, 150, 40));
        // The bullet is centred near the top of the case, so its lower half overlaps the case and
        // only the rounded tip stands out.
        canvas.FillCircle(21, 28, 13, Color::Rgb255(180, 90, 40));
        canvas.FillRect(8, 66, 26, 8, Color::Rgb255(140, 100, 30));
    });
}

Sprite AmmoEmpty() {
    return MakeSprite("gallery-ammo-empty", 42, 84, [](Canvas& canvas) {
        // Spans x 8 to 34 and ends at y 80 like the case in AmmoRound, on the same canvas size, so
        // a spent round can take a full one's place without shifting.
        canvas.StrokeRoundedRect(8, 18, 26, 62, 6, 3, Color::Rgb255(255, 255, 255, 90));
    });
}

Sprite HudPlate() {
    return MakeSprite("gallery-hud", 360, 110, [](Canvas& canvas) {
        // The shadow starts 4 lower and runs to the canvas's bottom edge, while the plate ends 6
        // above it, so a dark strip shows underneath.
        canvas.FillRoundedRect(0, 4, W(canvas), H(canvas) - 4, 26, Color::Rgb255(0, 0, 0, 120));
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas) - 6, 26, Color::Rgb255(70, 36, 16),
                                       Color::Rgb255(36, 16, 6));
        canvas.StrokeRoundedRect(3, 3, W(canvas) - 6, H(canvas) - 12, 23, 4, kGold.WithAlpha(0.8F));
    });
}

Sprite ButtonFace(const char* name, Color top, Color bottom) {
    // The colours are captured by value, so the painter does not depend on the caller's arguments
    // staying alive.
    return MakeSprite(name, 360, 120, [top, bottom](Canvas& canvas) {
        canvas.FillRoundedRect(0, 6, W(canvas), H(canvas) - 6, 30, Color::Rgb255(0, 0, 0, 110));
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas) - 8, 30, top, bottom);
        canvas.StrokeRoundedRect(3, 3, W(canvas) - 6, H(canvas) - 14, 27, 4, kGold);
        // A translucent white strip near the top gives the button its gloss; it goes last, over
        // the face colours.
        canvas.FillRoundedRect(18, 10, W(canvas) - 36, 30, 15, Color::White().WithAlpha(0.18F));
    });
}

Sprite ResultPanel() {
    return MakeSprite("gallery-result", 450, 280, [](Canvas& canvas) {
        canvas.FillRoundedRect(0, 6, W(canvas), H(canvas) - 6, 30, Color::Rgb255(0, 0, 0, 140));
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas) - 8, 30, Color::Rgb255(120, 30, 40),
                                       Color::Rgb255(50, 10, 20));
        canvas.StrokeRoundedRect(4, 4, W(canvas) - 8, H(canvas) - 16, 26, 5, kGold);
        // The inner border keeps 14 from the panel on every side; the height loses 36 because the
        // panel itself is 8 shorter than the canvas.
        canvas.StrokeRoundedRect(14, 14, W(canvas) - 28, H(canvas) - 36, 20, 2, kGold.WithAlpha(0.5F));
    });
}

} // namespace casino::gallery_art
