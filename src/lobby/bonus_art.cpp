/*
 * Draws the pictures of the bonus games: a prize wheel with its pointer and hub, gift boxes, a
 * football scene, matching cards and a burst of rays. The builders pick their colours first and
 * hand them by value to a painter given to MakeSprite; names carry the look or index where a
 * picture has variants. The wheel reads its sector angles and prizes from bonus_rules, so the
 * drawing follows the rules' tables. OnCircle supplies the wheel's and the burst's angles,
 * measured counter-clockwise from the top.
 */
#include "lobby/bonus_art.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "lobby/bonus_rules.h"
#include "lobby/lobby_art.h"

namespace casino::bonus_art {

namespace {

constexpr float kPi = 3.14159265F;
constexpr float kDegrees = kPi / 180.0F;

// A point at `degrees` counter-clockwise from the top of a circle, in pixels (y down).
Vec2 OnCircle(float cx, float cy, float radius, float degrees) {
    // Adding 90 moves zero from the right-hand side to the top, and subtracting the sine allows
    // for y growing downwards. So 0 degrees gives (cx, cy - radius) and 90 degrees gives (cx -
    // radius, cy), the leftmost point.
    const float theta = (90.0F + degrees) * kDegrees;
    return {cx + radius * std::cos(theta), cy - radius * std::sin(theta)};
}

// The colours of one wheel look, shared by the face, pointer and hub so that the three match. The
// divider colour also fills the pointer and the middle of the hub.
struct WheelPalette {
    std::array<Color, 3> sectors;
    Color rim;
    Color bulb;
    Color divider;
};

WheelPalette PaletteOf(WheelLook look) {
    if (look == WheelLook::Halloween) {
        return {{Color::Rgb255(240, 120, 20), Color::Rgb255(70, 20, 100), Color::Rgb255(30, 24, 30)},
                Color::Rgb255(40, 10, 50), Color::Rgb255(180, 255, 90), Color::Rgb255(255, 200, 90)};
    }
    return {{Color::Rgb255(200, 24, 44), Color::Rgb255(250, 190, 40), Color::Rgb255(20, 120, 70)},
            Color::Rgb255(90, 8, 24), Color::Rgb255(255, 246, 200), lobby_art::kGold};
}

const char* LookName(WheelLook look) { return look == WheelLook::Halloween ? "halloween" : "plain"; }

} // namespace

Sprite WheelFace(WheelLook look) {
    const WheelPalette palette = PaletteOf(look);
    return MakeSprite(std::string("bonus-wheel-") + LookName(look), 800, 800, [palette](Canvas& canvas) {
        constexpr float c = 400.0F;
        // The rim is a full disc; the sectors, with their radius of 340, later cover its middle
        // and leave a band for the bulbs.
        canvas.FillCircle(c, c, 398, palette.rim);
        canvas.StrokeCircle(c, c, 396, 6, lobby_art::kDeepGold);
        // The prize table is read with the same index as the angles, so it has to be at least as
        // long and in the same order.
        for (std::size_t i = 0; i < bonus_rules::WHEEL_SECTOR_ANGLES.size(); ++i) {
            const float centre = static_cast<float>(bonus_rules::WHEEL_SECTOR_ANGLES.at(i));
            std::vector<Vec2> wedge{{c, c}};
            for (int step = 0; step <= 12; ++step) {
                // Thirteen points, 2.5 degrees apart, run from 15 degrees before the centre to 15
                // after it. At radius 340 the straight pieces stray from the true arc by less than
                // a tenth of a pixel.
                wedge.push_back(OnCircle(c, c, 340, centre - 15.0F + static_cast<float>(step) * 2.5F));
            }
            canvas.FillPolygon(wedge, palette.sectors.at(i % palette.sectors.size()));
            // The top prize has a sector of its own colour.
            if (bonus_rules::WHEEL_SECTOR_PRIZES.at(i) == 20000) {
                // This repaints the same wedge, so it has to come after the ordinary sector colour
                // and before the divider.
                canvas.FillPolygon(wedge, Color::Rgb255(250, 230, 120));
            }
            // Only the clockwise edge is drawn here; the other edge is left to the neighbouring
            // sector's pass.
            canvas.Line({c, c}, OnCircle(c, c, 340, centre - 15.0F), 5, palette.divider);
        }
        canvas.StrokeCircle(c, c, 340, 8, palette.divider);
        // The rim's bulbs, one between every two sectors and one in the middle of each.
        for (int bulb = 0; bulb < 24; ++bulb) {
            // Radius 370 lies about midway between the sectors' edge at 340 and the disc's edge at
            // 398, and 24 steps of 15 degrees close the circle.
            const Vec2 at = OnCircle(c, c, 370, static_cast<float>(bulb) * 15.0F);
            canvas.FillCircleGradient(at.x, at.y, 13, Color::White(), palette.bulb);
        }
        // A shade that is clear at the centre and darker outwards gives the wheel depth. It stops
        // at 340, so the bulbs keep their brightness.
        canvas.FillCircleGradient(c, c, 340, Color::Rgb255(255, 255, 255, 0), Color::Rgb255(0, 0, 0, 50));
    });
}

Sprite WheelPointer(WheelLook look) {
    const WheelPalette palette = PaletteOf(look);
    return MakeSprite(std::string("bonus-pointer-") + LookName(look), 120, 150, [palette](Canvas& canvas) {
        const std::array<Vec2, 3> shadow{{{14, 14}, {110, 14}, {62, 146}}};
        canvas.FillPolygon(shadow, Color::Rgb255(0, 0, 0, 120));
        // The arrow points down, with its tip at the bottom; the shadow is the same shape moved
        // right and down.
        const std::array<Vec2, 3> arrow{{{10, 8}, {110, 8}, {60, 140}}};
        canvas.FillPolygon(arrow, palette.divider);
        canvas.StrokePolygon(arrow, 5, palette.rim);
        canvas.FillCircleGradient(60, 40, 22, Color::White(), palette.divider);
    });
}

Sprite WheelHub(WheelLook look) {
    const WheelPalette palette = PaletteOf(look);
    return MakeSprite(std::string("bonus-hub-") + LookName(look), 200, 200, [palette](Canvas& canvas) {
        // The shadow sits 4 lower than the hub and ends exactly at the picture's edge: 104 + 96 =
        // 200.
        canvas.FillCircle(100, 104, 96, Color::Rgb255(0, 0, 0, 110));
        canvas.FillCircleGradient(100, 100, 94, palette.divider, palette.rim);
        canvas.StrokeCircle(100, 100, 92, 6, lobby_art::kCream);
    });
}

namespace {

constexpr std::array<Color, 4> kGiftColours{Color::Rgb255(210, 30, 50), Color::Rgb255(30, 140, 70),
                                            Color::Rgb255(40, 90, 200), Color::Rgb255(150, 50, 170)};

} // namespace

Sprite GiftBox(int colour) {
    // The remainder keeps the index inside the table for whatever number comes in: 5 gives colour
    // 1, and -1 wraps to a huge unsigned value that gives 3. The name uses the number as passed,
    // so 1 and 5 look alike under different names.
    const Color body = kGiftColours.at(static_cast<std::size_t>(colour) % kGiftColours.size());
    return MakeSprite("bonus-gift-" + std::to_string(colour), 260, 220, [body](Canvas& canvas) {
        canvas.FillRoundedRect(4, 10, 252, 210, 16, Color::Rgb255(0, 0, 0, 110));
        canvas.FillRoundedRectGradient(0, 0, 252, 206, 16, body, Color::Rgb255(40, 10, 20));
        canvas.FillRect(106, 0, 40, 206, lobby_art::kGold);
        canvas.FillRect(110, 0, 8, 206, Color::Rgb255(255, 255, 255, 70));
        canvas.StrokeRoundedRect(2, 2, 248, 202, 15, 4, lobby_art::kDeepGold);
        for (int dot = 0; dot < 10; ++dot) {
            const float x = 24.0F + static_cast<float>(dot % 5) * 50.0F;
            const float y = 50.0F + static_cast<float>(dot / 5) * 90.0F;
            // Dots fall at x = 24, 74, 124, 174 and 224 in two rows. The one at 124 would lie on
            // the ribbon, which covers 106 to 146, so it is skipped in both rows and 8 dots
            // remain.
            if (x < 96.0F || x > 156.0F) {
                canvas.FillCircle(x, y, 8, Color::Rgb255(255, 255, 255, 90));
            }
        }
    });
}

Sprite GiftLid(int colour) {
    // The same choice of colour as in GiftBox, so a lid and a box given the same number match.
    const Color body = kGiftColours.at(static_cast<std::size_t>(colour) % kGiftColours.size());
    return MakeSprite("bonus-gift-lid-" + std::to_string(colour), 300, 150, [body](Canvas& canvas) {
        // The bow: two loops and a knot.
        const std::array<Vec2, 4> left{{{150, 70}, {70, 10}, {50, 50}, {140, 78}}};
        const std::array<Vec2, 4> right{{{150, 70}, {230, 10}, {250, 50}, {160, 78}}};
        canvas.FillPolygon(left, lobby_art::kGold);
        canvas.FillPolygon(right, lobby_art::kGold);
        canvas.StrokePolygon(left, 3, lobby_art::kDeepGold);
        canvas.StrokePolygon(right, 3, lobby_art::kDeepGold);
        canvas.FillRoundedRect(8, 78, 284, 66, 12, Color::Rgb255(0, 0, 0, 100));
        // The lid is painted after the bow and hides the lower ends of its loops; the knot follows
        // last and covers the place where they meet.
        canvas.FillRoundedRectGradient(4, 72, 292, 66, 12, body, Color::Rgb255(60, 14, 24));
        canvas.FillRect(130, 72, 40, 66, lobby_art::kGold);
        canvas.StrokeRoundedRect(5, 73, 290, 64, 11, 4, lobby_art::kDeepGold);
        canvas.FillCircleGradient(150, 72, 20, Color::White(), lobby_art::kGold);
    });
}

Sprite Goal() {
    return MakeSprite("bonus-goal", 1100, 360, [](Canvas& canvas) {
        // The net, then the frame over it.
        const Color net = Color::Rgb255(255, 255, 255, 90);
        // The first and last upright lines, at 30 and 1070, fall under the posts, and the top line
        // at 30 falls under the crossbar, so the net seems fastened to the frame.
        for (int x = 30; x <= 1070; x += 40) {
            canvas.Line({static_cast<float>(x), 30}, {static_cast<float>(x), 350}, 2, net);
        }
        for (int y = 30; y <= 350; y += 40) {
            canvas.Line({30, static_cast<float>(y)}, {1070, static_cast<float>(y)}, 2, net);
        }
        canvas.FillRect(10, 10, 1080, 24, Color::White());
        canvas.FillRect(10, 10, 24, 350, Color::White());
        canvas.FillRect(1066, 10, 24, 350, Color::White());
        canvas.StrokeRoundedRect(10, 10, 1080, 350, 4, 3, Color::Rgb255(160, 160, 160));
    });
}

Sprite Pitch() {
    return MakeSprite("bonus-pitch", 1500, 860, [](Canvas& canvas) {
        // Ten stripes of 86 fill the height of 860 exactly; changing one number means changing the
        // other.
        for (int stripe = 0; stripe < 10; ++stripe) {
            const Color green = stripe % 2 == 0 ? Color::Rgb255(40, 150, 60) : Color::Rgb255(30, 130, 50);
            canvas.FillRect(0, static_cast<float>(stripe) * 86.0F, 1500, 86, green);
        }
        const Color chalk = Color::Rgb255(255, 255, 255, 200);
        // Both boxes and the spot are centred on x = 750, the middle of the picture.
        canvas.StrokeRoundedRect(150, 40, 1200, 330, 2, 6, chalk);
        canvas.StrokeRoundedRect(450, 40, 600, 130, 2, 6, chalk);
        canvas.FillCircle(750, 560, 10, chalk);
        canvas.FillCircleGradient(750, 430, 700, Color::Rgb255(255, 255, 255, 30), Color::Rgb255(0, 0, 0, 60));
    });
}

Sprite Ball() {
    return MakeSprite("bonus-ball", 120, 120, [](Canvas& canvas) {
        canvas.FillCircle(62, 64, 56, Color::Rgb255(0, 0, 0, 90));
        canvas.FillCircleGradient(60, 60, 56, Color::White(), Color::Rgb255(200, 200, 200));
        canvas.StrokeCircle(60, 60, 55, 3, Color::Rgb255(30, 30, 30));
        std::array<Vec2, 5> patch{};
        for (int i = 0; i < 5; ++i) {
            // Starting at minus a quarter turn puts the first corner at the top, since y grows
            // downwards: corner 0 is (60, 40) and its seam runs up to (60, 14). The others follow
            // 72 degrees apart.
            const float angle = -kPi / 2 + static_cast<float>(i) * 2.0F * kPi / 5.0F;
            patch.at(static_cast<std::size_t>(i)) = {60 + 20 * std::cos(angle), 60 + 20 * std::sin(angle)};
            const Vec2 outer{60 + 46 * std::cos(angle), 60 + 46 * std::sin(angle)};
            canvas.Line(patch.at(static_cast<std::size_t>(i)), outer, 3, Color::Rgb255(30, 30, 30));
        }
        // The patch is filled after the seams so that it covers their inner ends.
        canvas.FillPolygon(patch, Color::Rgb255(30, 30, 30));
    });
}

Sprite MatchCardBack() {
    return MakeSprite("bonus-match-back", 200, 260, [](Canvas& canvas) {
        canvas.FillRoundedRect(4, 8, 196, 252, 18, Color::Rgb255(0, 0, 0, 110));
        canvas.FillRoundedRectGradient(0, 0, 196, 252, 18, Color::Rgb255(60, 90, 200), Color::Rgb255(16, 24, 90));
        canvas.StrokeRoundedRect(8, 8, 180, 236, 12, 4, lobby_art::kGold);
        // The glyph is placed at the middle of the 196 × 252 card, not of the picture, which also
        // holds the shadow.
        canvas.Glyphs("?", 98, 126, 130, lobby_art::kGold, FontWeight::Bold);
    });
}

Sprite MatchFallbackPicture(int picture) {
    struct Face {
        const char* glyph;
        Color top;
        Color bottom;
    };
    constexpr std::array<Face, 5> kFaces{{
        {"\u2605", Color::Rgb255(250, 200, 40), Color::Rgb255(200, 90, 10)},
        {"\u2665", Color::Rgb255(240, 70, 90), Color::Rgb255(140, 10, 30)},
        {"\u2663", Color::Rgb255(60, 200, 110), Color::Rgb255(10, 90, 40)},
        {"\u2666", Color::Rgb255(90, 170, 255), Color::Rgb255(20, 60, 160)},
        {"\u2660", Color::Rgb255(190, 110, 240), Color::Rgb255(70, 20, 120)},
    }};
    // The index wraps, so picture 7 gets face 2. The painter captures a copy of the chosen face
    // rather than the local table, and the glyph pointer stays valid because it refers to a string
    // literal.
    const Face face = kFaces.at(static_cast<std::size_t>(picture) % kFaces.size());
    return MakeSprite("bonus-match-drawn-" + std::to_string(picture), 200, 260, [face](Canvas& canvas) {
        canvas.FillRoundedRect(0, 0, 200, 260, 18, lobby_art::kCream);
        canvas.FillRoundedRectGradient(12, 12, 176, 236, 12, face.top, face.bottom);
        canvas.Glyphs(face.glyph, 100, 130, 140, Color::White(), FontWeight::Bold);
    });
}

Sprite PrizeBurst() {
    return MakeSprite("bonus-burst", 600, 600, [](Canvas& canvas) {
        // Sixteen rays at 22.5 degrees make a full turn. Each is 10 degrees wide, which leaves
        // gaps of 12.5 degrees between them.
        for (int ray = 0; ray < 16; ++ray) {
            const float a = static_cast<float>(ray) * 22.5F;
            const std::array<Vec2, 3> wedge{{{300, 300}, OnCircle(300, 300, 300, a - 5.0F), OnCircle(300, 300, 300, a + 5.0F)}};
            canvas.FillPolygon(wedge, Color::Rgb255(255, 230, 120, 90));
        }
        // The glow hides the crowded middle where the rays meet and fades out at 220, so the outer
        // part of the rays stays clear.
        canvas.FillCircleGradient(300, 300, 220, Color::Rgb255(255, 250, 200, 200), Color::Rgb255(255, 200, 80, 0));
    });
}

} // namespace casino::bonus_art
