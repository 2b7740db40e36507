/*
 * Draws the game's pictures in code and builds the board's shake. The sprite functions give
 * MakeSprite a name, a size and a painter that works from back to front: shadow or body first,
 * then rims, then highlights, so changing the order of the calls would hide details. The two tile
 * faces are kept after their first use because the scene asks for them again and again.
 */
#include "tiles/tiles_art.h"

#include <array>
#include <cmath>
#include <numbers>

namespace casino::tiles_art {

namespace {

float W(const Canvas& canvas) { return static_cast<float>(canvas.Width()); }
float H(const Canvas& canvas) { return static_cast<float>(canvas.Height()); }

// The shared look of the green and red buttons. The painter copies the three colours, so it does
// not depend on this function's arguments staying alive.
Sprite ButtonFace(const char* name, Color top, Color bottom, Color rim) {
    return MakeSprite(name, 360, 120, [top, bottom, rim](Canvas& canvas) {
        canvas.FillRoundedRect(0, 6, W(canvas), H(canvas) - 6, 30, Color::Rgb255(0, 0, 0, 110));
        // The face ends at 112 of 120 and the shadow runs from 6 to 120, which leaves 8 pixels of
        // shadow showing underneath. The rim's height is measured from the face, not from the
        // canvas.
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas) - 8, 30, top, bottom);
        canvas.StrokeRoundedRect(3, 3, W(canvas) - 6, H(canvas) - 14, 27, 4, rim);
        // The radius is half the height of 30, which gives the highlight fully round ends.
        canvas.FillRoundedRect(18, 10, W(canvas) - 36, 30, 15, Color::White().WithAlpha(0.18F));
    });
}

} // namespace

// Swings the board left and right in shrinking steps, six moves of 0.06 s or 0.36 s in all.
// Positions are built from `home`, so it must be the board's resting place: with home.x = 0 the
// board visits -28, 24, -18, 12, -6 and ends at 0. Fail plays this clip by its name.
AnimationClip Shaking(Vec3 home) {
    AnimationClip clip{std::string(SHAKING_CLIP)};
    constexpr std::array<float, 6> kSwings{-28.0F, 24.0F, -18.0F, 12.0F, -6.0F, 0.0F};
    float at = 0.0F;
    for (const float swing : kSwings) {
        clip.Move(at, "", {home.x + swing, home.y, home.z}, 0.06F, Ease::OutQuad);
        at += 0.06F;
    }
    return clip;
}

Sprite Background() {
    return MakeSprite("tiles-background", 480, 270, [](Canvas& canvas) {
        canvas.FillRect(0, 0, W(canvas), H(canvas), Color::Rgb255(12, 14, 38));
        // The glow fades to a transparent copy of the base colour, so it has no visible edge. Its
        // radius of 300 reaches past the corners, about 275 from the centre.
        canvas.FillCircleGradient(W(canvas) / 2, H(canvas) / 2, 300, Color::Rgb255(44, 40, 104),
                                  Color::Rgb255(12, 14, 38).WithAlpha(0.0F));
        // Dots stand 20 apart, starting at 10. The last row is centred on 270, the bottom edge, so
        // half of each of its dots is cut off.
        for (int row = 0; row < 14; ++row) {
            for (int column = 0; column < 24; ++column) {
                canvas.FillCircle(10.0F + static_cast<float>(column) * 20.0F, 10.0F + static_cast<float>(row) * 20.0F,
                                  1.2F, Color::Rgb255(140, 150, 255, 50));
            }
        }
    });
}

Sprite BoardPanel() {
    return MakeSprite("tiles-board", 480, 480, [](Canvas& canvas) {
        canvas.FillRoundedRect(0, 8, W(canvas), H(canvas) - 8, 36, Color::Rgb255(0, 0, 0, 120));
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas) - 8, 36, Color::Rgb255(40, 46, 96),
                                       Color::Rgb255(20, 22, 54));
        // Both rims are inset evenly from the face, which ends at 472: the outer one runs from 4
        // to 468 and the inner one from 13 to 459.
        canvas.StrokeRoundedRect(4, 4, W(canvas) - 8, H(canvas) - 16, 32, 5, Color::Rgb255(168, 116, 24));
        canvas.StrokeRoundedRect(13, 13, W(canvas) - 26, H(canvas) - 34, 24, 2, kGold.WithAlpha(0.5F));
    });
}

Sprite CoveredTile() {
    // Drawn once and shared by the tiles; without the static, one ResetTiles would build the same
    // picture 36 times.
    static const Sprite sprite = MakeSprite("tiles-covered", 160, 160, [](Canvas& canvas) {
        canvas.FillRoundedRectGradient(0, 0, 160, 160, 22, Color::Rgb255(70, 84, 160), Color::Rgb255(38, 44, 104));
        canvas.StrokeRoundedRect(3, 3, 154, 154, 20, 4, Color::Rgb255(120, 140, 230));
        canvas.FillRoundedRect(14, 10, 132, 40, 16, Color::White().WithAlpha(0.12F));
    });
    return sprite;
}

Sprite OpenedTile() {
    // The body, rim and gloss use the same rectangles as the covered face, so a tile does not seem
    // to move or change size when its sprite is swapped.
    static const Sprite sprite = MakeSprite("tiles-opened", 160, 160, [](Canvas& canvas) {
        canvas.FillRoundedRectGradient(0, 0, 160, 160, 22, Color::Rgb255(255, 236, 150), Color::Rgb255(236, 160, 30));
        canvas.StrokeRoundedRect(3, 3, 154, 154, 20, 5, Color::Rgb255(255, 250, 220));
        canvas.FillCircleGradient(80, 80, 52, Color::White().WithAlpha(0.85F), Color::White().WithAlpha(0.0F));
        canvas.FillRoundedRect(14, 10, 132, 40, 16, Color::White().WithAlpha(0.3F));
    });
    return sprite;
}

Sprite CheckMark() {
    return MakeSprite("tiles-check", 120, 120, [](Canvas& canvas) {
        canvas.FillCircle(60, 60, 56, Color::Rgb255(40, 170, 80, 230));
        canvas.StrokeCircle(60, 60, 54, 5, Color::White());
        // The two strokes share the point (52, 84), which joins them into one tick.
        canvas.Line({32, 62}, {52, 84}, 12, Color::White());
        canvas.Line({52, 84}, {90, 38}, 12, Color::White());
    });
}

Sprite SidePanel() {
    return MakeSprite("tiles-side", 440, 560, [](Canvas& canvas) {
        // The body is slightly see-through and casts no shadow, so it fills the whole canvas and
        // the rim is inset by 4 on all sides.
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas), 32, Color::Rgb255(34, 28, 70, 235),
                                       Color::Rgb255(16, 14, 40, 235));
        canvas.StrokeRoundedRect(4, 4, W(canvas) - 8, H(canvas) - 8, 28, 4, Color::Rgb255(168, 116, 24));
    });
}

Sprite GreenButton() {
    return ButtonFace("tiles-green", Color::Rgb255(70, 200, 100), Color::Rgb255(20, 110, 50),
                      Color::Rgb255(200, 255, 200));
}

Sprite RedButton() {
    return ButtonFace("tiles-red", Color::Rgb255(210, 70, 70), Color::Rgb255(120, 20, 30),
                      Color::Rgb255(255, 200, 190));
}

Sprite GearButton() {
    return MakeSprite("tiles-gear", 110, 110, [](Canvas& canvas) {
        canvas.FillCircleGradient(55, 55, 52, Color::Rgb255(90, 90, 140), Color::Rgb255(40, 40, 80));
        canvas.StrokeCircle(55, 55, 50, 4, kGold);
        constexpr int kTeeth = 8;
        for (int tooth = 0; tooth < kTeeth; ++tooth) {
            // Teeth stand 45 degrees apart. Tooth 2 points along y, from (55, 73) to (55, 89).
            const float angle = static_cast<float>(tooth) * 2.0F * std::numbers::pi_v<float> / kTeeth;
            const Vec2 inner{55.0F + std::cos(angle) * 18.0F, 55.0F + std::sin(angle) * 18.0F};
            const Vec2 outer{55.0F + std::cos(angle) * 34.0F, 55.0F + std::sin(angle) * 34.0F};
            canvas.Line(inner, outer, 12, kCream);
        }
        // Drawn after the teeth: the hub's radius of 24 covers their inner ends at 18 and leaves
        // the part out to 34 showing. The small dark disc then makes the hole.
        canvas.FillCircle(55, 55, 24, kCream);
        canvas.FillCircle(55, 55, 10, Color::Rgb255(40, 40, 80));
    });
}

Sprite ResultPanel() {
    return MakeSprite("tiles-result", 900, 560, [](Canvas& canvas) {
        canvas.FillRoundedRect(0, 10, W(canvas), H(canvas) - 10, 44, Color::Rgb255(0, 0, 0, 140));
        // The face stops 10 short of the canvas to show the shadow, so the rims below subtract
        // that 10 as well as their own insets of 6 and 18.
        canvas.FillRoundedRectGradient(0, 0, W(canvas), H(canvas) - 10, 44, Color::Rgb255(60, 40, 110),
                                       Color::Rgb255(24, 16, 50));
        canvas.StrokeRoundedRect(6, 6, W(canvas) - 12, H(canvas) - 22, 38, 6, Color::Rgb255(168, 116, 24));
        canvas.StrokeRoundedRect(18, 18, W(canvas) - 36, H(canvas) - 46, 30, 2, kGold.WithAlpha(0.6F));
    });
}

} // namespace casino::tiles_art
