/*
 * Paints the lobby's pictures in code: the backdrop, button and tile faces, profile marks,
 * seasonal decorations and page arrows. Each picture is a name, a pixel size and a painter lambda
 * handed to MakeSprite, and the painter draws on a canvas with y growing downwards. Later shapes
 * cover earlier ones, so the order of the calls inside a painter is part of the picture. The
 * pictures share no state; they take their colours from the header's palette, their parameters or
 * constants written in place.
 */
#include "lobby/lobby_art.h"

#include <array>
#include <cmath>
#include <string>

namespace casino::lobby_art {

namespace {

constexpr float kPi = 3.14159265F;

} // namespace

Sprite Background() {
    return MakeSprite("lobby-background", 1920, 1080, [](Canvas& canvas) {
        canvas.FillRect(0, 0, 1920, 1080, kVelvetDark);
        canvas.FillCircleGradient(960, 560, 1100, Color::Rgb255(150, 20, 42), kVelvetDark);
        // A faint diamond lattice, like the wall covering of a card room.
        const Color lattice = kGold.WithAlpha(0.06F);
        // A stroke moves 1080 pixels sideways over the height of 1080, so strokes must begin well
        // left of the canvas to fill its lower left corner. For example, i = -8 starts at x = -960
        // and reaches x = 120 at the bottom. The range runs past both edges.
        for (int i = -12; i <= 24; ++i) {
            const float x = static_cast<float>(i) * 120.0F;
            canvas.Line({x, 0}, {x + 1080, 1080}, 2, lattice);
            canvas.Line({x + 1080, 0}, {x, 1080}, 2, lattice);
        }
        // The top and bottom bars: dark lacquer with a brass edge.
        canvas.FillRect(0, 0, 1920, 150, Color::Rgb255(18, 6, 10, 235));
        canvas.FillRect(0, 148, 1920, 4, kDeepGold);
        canvas.FillRect(0, 152, 1920, 2, kGold.WithAlpha(0.6F));
        canvas.FillRect(0, 930, 1920, 150, Color::Rgb255(18, 6, 10, 235));
        canvas.FillRect(0, 926, 1920, 4, kDeepGold);
        canvas.FillRect(0, 924, 1920, 2, kGold.WithAlpha(0.6F));
        canvas.StrokeRoundedRect(8, 8, 1904, 1064, 28, 6, kDeepGold);
    });
}

Sprite Tile(std::string_view name, int width, int height, Color top, Color bottom, Color rim) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    return MakeSprite(std::string(name), width, height, [=](Canvas& canvas) {
        // The shadow reaches the full height while the face above it stops 8 pixels short, which
        // leaves a dark lip under the tile. At a height of 100 the face covers 0 to 92 and the
        // shadow 4 to 100.
        canvas.FillRoundedRect(0, 4, w, h - 4, 22, Color::Rgb255(0, 0, 0, 110));
        canvas.FillRoundedRectGradient(3, 0, w - 6, h - 8, 20, top, bottom);
        // A soft highlight across the upper half reads as a lit, raised face.
        canvas.FillRoundedRect(12, 6, w - 24, (h - 8) * 0.42F, 14, Color::Rgb255(255, 255, 255, 34));
        canvas.StrokeRoundedRect(4, 1, w - 8, h - 10, 19, 4, rim);
    });
}

Sprite GameTile(std::string_view name, int width, int height, Color top, Color bottom, std::string_view glyph,
                Color glyphColor) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // The glyph is copied into an owning string because the painter captures by value, and
    // capturing the view would still leave it pointing at the caller's characters.
    const std::string mark(glyph);
    return MakeSprite(std::string(name), width, height, [=](Canvas& canvas) {
        canvas.FillRoundedRect(0, 6, w, h - 6, 26, Color::Rgb255(0, 0, 0, 120));
        canvas.FillRoundedRectGradient(3, 0, w - 6, h - 10, 24, top, bottom);
        // The glow and the glyph share a centre at 40% of the height. At a height of 200 the
        // centre is y = 80, the glow spans 12 to 148 and the caption band 140 to 184, so the band
        // must come later to darken the foot of the glow.
        canvas.FillCircleGradient(w / 2, h * 0.40F, h * 0.34F, Color::Rgb255(255, 255, 255, 60),
                                  Color::Rgb255(255, 255, 255, 0));
        canvas.Glyphs(mark, w / 2, h * 0.40F, h * 0.38F, glyphColor, FontWeight::Bold);
        canvas.FillRoundedRect(14, h * 0.70F, w - 28, h * 0.22F, 14, Color::Rgb255(0, 0, 0, 90));
        canvas.StrokeRoundedRect(4, 1, w - 8, h - 12, 23, 5, kGold);
    });
}

Sprite CheckMark() {
    return MakeSprite("lobby-check", 64, 64, [](Canvas& canvas) {
        canvas.FillCircle(32, 32, 30, kEmerald);
        canvas.StrokeCircle(32, 32, 29, 3, kGold);
        const std::array<Vec2, 3> tick{{{17, 33}, {28, 44}, {47, 22}}};
        // The two strokes share the middle point, the lowest of the three, so they join into one
        // tick.
        canvas.Line(tick[0], tick[1], 7, Color::White());
        canvas.Line(tick[1], tick[2], 7, Color::White());
    });
}

Sprite ProfileFrame() {
    return MakeSprite("lobby-profile-frame", 120, 120, [](Canvas& canvas) {
        canvas.StrokeCircle(60, 60, 55, 8, kGold);
        canvas.StrokeCircle(60, 60, 50, 2, kDeepGold);
    });
}

Sprite DefaultProfile() {
    return MakeSprite("lobby-profile", 100, 100, [](Canvas& canvas) {
        canvas.FillCircle(50, 50, 50, Color::Rgb255(60, 30, 40));
        canvas.FillCircle(50, 38, 18, kCream);
        // The shoulders are a circle centred near the lower edge, of which the canvas holds only
        // the top. They begin at y = 58, two pixels below the head, which ends at 56.
        canvas.FillCircle(50, 92, 34, kCream);
    });
}

Sprite Pumpkin() {
    return MakeSprite("lobby-pumpkin", 160, 150, [](Canvas& canvas) {
        // The stem is painted first so that the middle lobe, whose top is at y = 30, covers its
        // foot at 32. The middle lobe follows the two outer ones and overlaps both, and the face
        // comes last.
        canvas.FillRect(74, 4, 12, 28, Color::Rgb255(70, 110, 30));
        canvas.FillCircleGradient(50, 88, 52, Color::Rgb255(255, 160, 40), Color::Rgb255(200, 80, 10));
        canvas.FillCircleGradient(110, 88, 52, Color::Rgb255(255, 160, 40), Color::Rgb255(200, 80, 10));
        canvas.FillCircleGradient(80, 86, 56, Color::Rgb255(255, 176, 60), Color::Rgb255(214, 94, 16));
        const Color face = Color::Rgb255(60, 20, 0);
        const std::array<Vec2, 3> left{{{50, 80}, {66, 60}, {76, 82}}};
        const std::array<Vec2, 3> right{{{84, 82}, {94, 60}, {110, 80}}};
        canvas.FillPolygon(left, face);
        canvas.FillPolygon(right, face);
        const std::array<Vec2, 6> mouth{{{44, 100}, {62, 112}, {80, 104}, {98, 112}, {116, 100}, {80, 126}}};
        canvas.FillPolygon(mouth, face);
    });
}

Sprite Bats() {
    return MakeSprite("lobby-bats", 1600, 120, [](Canvas& canvas) {
        const Color bat = Color::Rgb255(20, 10, 20, 220);
        for (int i = 0; i < 7; ++i) {
            // Seven bats 230 pixels apart have centres from x = 110 to 1490. With wings reaching
            // 44 pixels to each side they span 66 to 1534 and stay inside the 1600-pixel strip.
            const float x = 110.0F + static_cast<float>(i) * 230.0F;
            const float y = (i % 2 == 0) ? 40.0F : 80.0F;
            const std::array<Vec2, 7> wings{{{x - 44, y - 6},
                                             {x - 20, y + 4},
                                             {x - 8, y - 8},
                                             {x, y + 8},
                                             {x + 8, y - 8},
                                             {x + 20, y + 4},
                                             {x + 44, y - 6}}};
            canvas.FillPolygon(wings, bat);
            canvas.FillCircle(x, y + 2, 8, bat);
        }
    });
}

Sprite Snowfall() {
    return MakeSprite("lobby-snow", 1920, 1080, [](Canvas& canvas) {
        // Flakes in a fixed pattern, so every frame and screenshot is the same.
        for (int i = 0; i < 160; ++i) {
            // Neither multiplier shares a factor with its modulus, so the 160 flakes all differ in
            // x and in y. Flake 3, for example, lands at 2199 % 1920 = 279 and 1191 % 1080 = 111,
            // with radius 5.
            const auto x = static_cast<float>((i * 733) % 1920);
            const auto y = static_cast<float>((i * 397) % 1080);
            const float radius = 2.0F + static_cast<float>(i % 4);
            canvas.FillCircle(x, y, radius, Color::Rgb255(255, 255, 255, 150));
        }
        // Garlands along the top bar.
        for (int i = 0; i < 24; ++i) {
            const float x = 40.0F + static_cast<float>(i) * 80.0F;
            canvas.FillCircle(x, 160, 16, Color::Rgb255(20, 110, 50));
            canvas.FillCircle(x + 40, 166, 7, (i % 2 == 0) ? Color::Rgb255(230, 40, 40) : kGold);
        }
    });
}

Sprite SparkleRow() {
    return MakeSprite("lobby-sparkles", 1900, 60, [](Canvas& canvas) {
        for (int i = 0; i < 48; ++i) {
            // The last sparkle is centred at x = 1876.5. Its halo, 2.5 times the radius of 3.5,
            // ends near 1885, still inside the 1900-pixel row.
            const float x = 20.0F + static_cast<float>(i) * 39.5F;
            const float y = 14.0F + static_cast<float>((i * 7) % 32);
            const float radius = 1.5F + static_cast<float>(i % 3);
            canvas.FillCircle(x, y, radius * 2.5F, kGold.WithAlpha(0.18F));
            canvas.FillCircle(x, y, radius, kCream.WithAlpha(0.9F));
        }
    });
}

Sprite SoccerBall() {
    return MakeSprite("lobby-soccer", 100, 100, [](Canvas& canvas) {
        canvas.FillCircle(50, 50, 46, Color::White());
        canvas.StrokeCircle(50, 50, 46, 3, Color::Rgb255(30, 30, 30));
        std::array<Vec2, 5> patch{};
        for (int i = 0; i < 5; ++i) {
            // Starting at minus a quarter turn puts the first corner at the top, (50, 33), because
            // y grows downwards. The others follow at steps of 72 degrees.
            const float angle = -kPi / 2 + static_cast<float>(i) * 2.0F * kPi / 5.0F;
            patch.at(static_cast<std::size_t>(i)) = {50 + 17 * std::cos(angle), 50 + 17 * std::sin(angle)};
        }
        canvas.FillPolygon(patch, Color::Rgb255(30, 30, 30));
    });
}

Sprite SaleBadge() {
    return MakeSprite("lobby-sale", 150, 70, [](Canvas& canvas) {
        canvas.FillRoundedRectGradient(0, 0, 150, 56, 18, Color::Rgb255(255, 80, 60), Color::Rgb255(190, 20, 20));
        // The tail starts two pixels inside the badge and has the colour that ends the badge's
        // gradient, so no seam shows between them.
        const std::array<Vec2, 3> tail{{{60, 54}, {90, 54}, {75, 70}}};
        canvas.FillPolygon(tail, Color::Rgb255(190, 20, 20));
        canvas.StrokeRoundedRect(2, 2, 146, 52, 16, 3, kGold);
        canvas.Glyphs("SALE!", 75, 28, 30, Color::White(), FontWeight::Bold);
    });
}

namespace {

Sprite Arrow(std::string name, bool pointsLeft) {
    return MakeSprite(std::move(name), 90, 160, [pointsLeft](Canvas& canvas) {
        canvas.FillRoundedRect(0, 0, 90, 160, 26, Color::Rgb255(0, 0, 0, 120));
        canvas.StrokeRoundedRect(3, 3, 84, 154, 24, 3, kGold.WithAlpha(0.7F));
        // The two directions mirror each other about the centre line x = 45: a tip at 24 becomes
        // 66, and a back edge at 62 becomes 28.
        const float tip = pointsLeft ? 24.0F : 66.0F;
        const float back = pointsLeft ? 62.0F : 28.0F;
        const std::array<Vec2, 3> head{{{back, 40}, {tip, 80}, {back, 120}}};
        canvas.FillPolygon(head, kGold);
    });
}

} // namespace

Sprite ArrowLeft() { return Arrow("lobby-arrow-left", true); }
Sprite ArrowRight() { return Arrow("lobby-arrow-right", false); }

} // namespace casino::lobby_art
