/*
 * Paints the bank overlay's pictures as sprites, shape by shape, in pixel coordinates with y
 * growing downwards. Each public function hands MakeSprite a name, a size from the header and a
 * painter that captures nothing and works from constants alone. Within a painter later shapes
 * cover earlier ones, so the order of the calls is the depth, and moving a line can hide a shape.
 * Ellipse and TurnedRect only compute points, which the piggy, flat coin and note shapes pass to
 * the canvas as polygons.
 */
#include "services/bank_art.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace casino::bank_art {

namespace {

// Alpha 110 of 255 is about 43 percent, so whatever lies under a shadow still shows through it.
constexpr Color kShadow = Color::Rgb255(0, 0, 0, 110);
constexpr Color kSteelTop = Color::Rgb255(30, 84, 84);
constexpr Color kSteelBottom = Color::Rgb255(9, 32, 36);
constexpr Color kVaultTop = Color::Rgb255(16, 54, 58);
constexpr Color kVaultBottom = Color::Rgb255(5, 20, 24);
constexpr Color kPink = Color::Rgb255(246, 158, 186);
constexpr Color kPinkShade = Color::Rgb255(214, 104, 144);
constexpr Color kPinkDeep = Color::Rgb255(150, 54, 92);
constexpr Color kSilver = Color::Rgb255(214, 222, 230);
constexpr Color kSilverShade = Color::Rgb255(120, 132, 146);
constexpr Color kNoteGreen = Color::Rgb255(92, 168, 98);
constexpr Color kNoteDeep = Color::Rgb255(36, 96, 48);

// The cast drops any fraction. The sizes in the header are whole numbers, so nothing is lost as
// long as they stay so.
int Px(float length) { return static_cast<int>(length); }

// The points of an ellipse, for the shapes the canvas has no primitive for.
std::vector<Vec2> Ellipse(float centerX, float centerY, float radiusX, float radiusY, int segments = 72) {
    std::vector<Vec2> points;
    // `segments` must be positive: 0 gives no points, and a negative count turns huge in this
    // cast, which makes reserve throw.
    points.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        // Equal steps of angle from the rightmost point, 5 degrees each for the default 72. The
        // loop stops short of a full turn, so the first point is not repeated at the end.
        const float angle = 2.0F * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({centerX + radiusX * std::cos(angle), centerY + radiusY * std::sin(angle)});
    }
    return points;
}

// A rectangle turned by `degrees` about its centre.
std::array<Vec2, 4> TurnedRect(float centerX, float centerY, float width, float height, float degrees) {
    // With y growing downwards a positive angle turns clockwise: 12 degrees lowers the right end
    // of a note, -14 raises it.
    const float angle = degrees * std::numbers::pi_v<float> / 180.0F;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float hx = width * 0.5F;
    const float hy = height * 0.5F;
    std::array<Vec2, 4> corners{Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}};
    for (Vec2& corner : corners) {
        // The braces build the new point from the old x and y before it is assigned. Setting x and
        // then y in two statements would feed the turned x into y.
        corner = {centerX + corner.x * c - corner.y * s, centerY + corner.x * s + corner.y * c};
    }
    return corners;
}

// The shadow sits a little right and down and is half a pixel larger than the head, so it shows as
// a thin edge on that side.
void Rivet(Canvas& canvas, float x, float y) {
    canvas.FillCircle(x + 1.5F, y + 2.0F, 8.0F, kShadow);
    canvas.FillCircleGradient(x, y, 7.5F, kPaleGold, kDeepGold);
}

// A coin lying flat, seen from the side: its rim, then its face.
void FlatCoin(Canvas& canvas, float x, float y) {
    // The rim is the face's own ellipse set 6 pixels lower. Once the face covers it, only a
    // crescent at the front is left, which reads as the coin's thickness.
    const auto rim = Ellipse(x, y + 6.0F, 46.0F, 15.0F, 48);
    canvas.FillPolygon(rim, kDeepGold);
    const auto face = Ellipse(x, y, 46.0F, 15.0F, 48);
    canvas.FillPolygon(face, kGold);
    canvas.StrokePolygon(Ellipse(x, y, 34.0F, 10.0F, 40), 2.0F, kDeepGold.WithAlpha(0.7F));
}

// A coin facing the viewer.
void FaceCoin(Canvas& canvas, float x, float y, float radius) {
    canvas.FillCircle(x + 3.0F, y + 4.0F, radius, kShadow);
    canvas.FillCircleGradient(x, y, radius, kPaleGold, kDeepGold);
    // The ring and the star scale with the radius but the 3 pixel stroke does not, so small coins
    // get a relatively heavier ring.
    canvas.StrokeCircle(x, y, radius * 0.78F, 3.0F, kDeepGold);
    canvas.Glyphs("\u2605", x, y, radius * 1.0F, kDeepGold);
}

// All the rectangles turn about their own centre by the same angle, so the border stays parallel
// to the edge, 12 pixels in at the ends and 11 at the sides. The shadow's shift is not turned, so
// it falls the same way whatever the note's angle.
void Note(Canvas& canvas, float x, float y, float degrees) {
    canvas.FillPolygon(TurnedRect(x + 4.0F, y + 5.0F, 190.0F, 92.0F, degrees), kShadow);
    canvas.FillPolygon(TurnedRect(x, y, 190.0F, 92.0F, degrees), kNoteGreen);
    canvas.StrokePolygon(TurnedRect(x, y, 166.0F, 70.0F, degrees), 3.0F, kNoteDeep);
    canvas.FillCircle(x, y, 24.0F, kNoteDeep.WithAlpha(0.55F));
    canvas.StrokeCircle(x, y, 24.0F, 2.0F, Color::Rgb255(210, 240, 200));
}

} // namespace

Sprite Panel() {
    return MakeSprite("bank-panel", Px(kPanelSize.x), Px(kPanelSize.y), [](Canvas& canvas) {
        const float w = kPanelSize.x;
        const float h = kPanelSize.y;
        canvas.FillRoundedRect(8, 22, w - 16, h - 24, 50, kShadow);
        canvas.FillRoundedRectGradient(12, 8, w - 24, h - 26, 46, kSteelTop, kSteelBottom);
        // The vault's inner face with the rings and spokes of its door behind the piggy.
        canvas.FillRoundedRectGradient(48, 156, w - 96, h - 196, 32, kVaultTop, kVaultBottom);
        // Centred behind the piggy (see the scene's layout).
        const float doorX = w * 0.5F;
        // The scene places the piggy 90 above the panel's centre, and 980 / 2 - 90 = 400. Moving
        // the piggy there means changing this too.
        const float doorY = 400.0F;
        // The largest ring reaches up to y 100, into the title band (28 to 132), which is painted
        // later and covers that part.
        for (const float radius : {300.0F, 262.0F, 196.0F}) {
            canvas.StrokeCircle(doorX, doorY, radius, 3.0F, kGold.WithAlpha(0.13F));
        }
        // One spoke every 30 degrees between the rings of radius 196 and 262; the radii below
        // repeat those two, so they must change together.
        for (int spoke = 0; spoke < 12; ++spoke) {
            const float angle = static_cast<float>(spoke) * std::numbers::pi_v<float> / 6.0F;
            const Vec2 inner{doorX + 196.0F * std::cos(angle), doorY + 196.0F * std::sin(angle)};
            const Vec2 outer{doorX + 262.0F * std::cos(angle), doorY + 262.0F * std::sin(angle)};
            canvas.Line(inner, outer, 4.0F, kGold.WithAlpha(0.10F));
        }
        canvas.StrokeRoundedRect(48, 156, w - 96, h - 196, 32, 2, kGold.WithAlpha(0.35F));
        // The title band.
        canvas.FillRoundedRectGradient(40, 28, w - 80, 104, 30, Color::Rgb255(6, 22, 24, 220),
                                       Color::Rgb255(2, 12, 14, 220));
        canvas.StrokeRoundedRect(40, 28, w - 80, 104, 30, 2, kGold.WithAlpha(0.5F));
        // The gold trim, riveted.
        canvas.StrokeRoundedRect(12, 8, w - 24, h - 26, 46, 7, kGold);
        // Inset 12 pixels from the main trim on all four sides, hence 24 less in width and height.
        canvas.StrokeRoundedRect(24, 20, w - 48, h - 50, 36, 2, kPaleGold.WithAlpha(0.4F));
        // At a width of 1260 this gives nine rivets, from x 110 to 1150, the same 110 from either
        // edge. The spacing only comes out even for such a width. Their y of 146 lies between the
        // title band's end at 132 and the vault's top at 156.
        for (float x = 110.0F; x < w - 90.0F; x += 130.0F) {
            Rivet(canvas, x, 146.0F);
        }
        for (float y = 230.0F; y < h - 90.0F; y += 130.0F) {
            Rivet(canvas, 30.0F, y);
            Rivet(canvas, w - 30.0F, y);
        }
    });
}

Sprite Piggy() {
    return MakeSprite("bank-piggy", Px(kPiggySize.x), Px(kPiggySize.y), [](Canvas& canvas) {
        // Floor shadow.
        canvas.FillPolygon(Ellipse(280, 352, 220, 22), Color::Rgb255(0, 0, 0, 90));
        // Legs behind the body.
        for (const float x : {150.0F, 218.0F, 330.0F, 398.0F}) {
            // Comparing floats with == is exact here, because x is one of the very literals listed
            // above. A changed leg position must be changed here as well, or the leg loses its
            // darker shade.
            const bool far = x == 218.0F || x == 398.0F;
            canvas.FillRoundedRect(x - 28, 270, 56, 82, 18, far ? kPinkDeep : kPinkShade);
            canvas.FillRoundedRect(x - 28, 332, 56, 20, 9, kPinkDeep);
        }
        // The curly tail.
        Vec2 previous{86, 196};
        // A spiral of 28 short lines: 1.7 turns while the radius shrinks from 22 to 9.9 and the
        // centre drifts left and up. It starts inside the body's ellipse, so the body painted next
        // hides the joint.
        for (int i = 1; i <= 28; ++i) {
            const float t = static_cast<float>(i) / 28.0F;
            const float angle = t * 3.4F * std::numbers::pi_v<float>;
            const float radius = 22.0F * (1.0F - 0.55F * t);
            const Vec2 next{70.0F - 28.0F * t + radius * std::cos(angle), 178.0F - 10.0F * t + radius * std::sin(angle)};
            canvas.Line(previous, next, 7.0F, kPinkShade);
            previous = next;
        }
        // The far ear, the body, then the near ear.
        const std::array<Vec2, 3> farEar{Vec2{330, 86}, Vec2{352, 18}, Vec2{388, 80}};
        canvas.FillPolygon(farEar, kPinkShade);
        const auto body = Ellipse(278, 190, 206, 142);
        canvas.FillPolygon(body, kPinkShade);
        // Smaller than the shaded ellipse and shifted up and left, so the shade left around it is
        // 4 pixels deep at the top and 32 at the belly.
        canvas.FillPolygon(Ellipse(270, 176, 192, 124), kPink);
        canvas.FillPolygon(Ellipse(214, 112, 96, 44), Color::Rgb255(255, 255, 255, 70));
        // Stroked after the fills, which would otherwise cover the inner half of the outline.
        canvas.StrokePolygon(body, 4.0F, kPinkDeep);
        const std::array<Vec2, 3> nearEar{Vec2{372, 96}, Vec2{414, 22}, Vec2{438, 104}};
        canvas.FillPolygon(nearEar, kPink);
        canvas.StrokePolygon(nearEar, 3.0F, kPinkDeep);
        const std::array<Vec2, 3> innerEar{Vec2{390, 92}, Vec2{412, 46}, Vec2{426, 96}};
        canvas.FillPolygon(innerEar, kPinkShade);
        // The coin slot on its back.
        canvas.FillRoundedRect(196, 54, 132, 20, 10, kPinkDeep);
        canvas.FillRoundedRect(202, 58, 120, 10, 5, Color::Rgb255(70, 16, 40));
        // Eye and snout.
        canvas.FillCircle(420, 150, 13, Color::Rgb255(40, 16, 26));
        canvas.FillCircle(424, 145, 4.5F, Color::White());
        const auto snout = Ellipse(490, 204, 46, 40);
        canvas.FillPolygon(snout, kPinkShade);
        canvas.StrokePolygon(snout, 4.0F, kPinkDeep);
        canvas.FillPolygon(Ellipse(478, 204, 8, 13), kPinkDeep);
        canvas.FillPolygon(Ellipse(504, 204, 8, 13), kPinkDeep);
        // Cheek blush.
        canvas.FillPolygon(Ellipse(416, 206, 26, 14), Color::Rgb255(255, 110, 140, 90));
    });
}

Sprite Lock() {
    return MakeSprite("bank-lock", Px(kLockSize.x), Px(kLockSize.y), [](Canvas& canvas) {
        const float w = kLockSize.x;
        // The shackle: a dark outline, the steel, and a highlight.
        canvas.StrokeRoundedRect(32, 12, w - 64, 120, 43, 22, kSilverShade);
        // Same path as the stroke before but 8 pixels narrower, so darker steel stays visible
        // along it. The radius 43 is half the width of 86, which makes the top a half circle.
        canvas.StrokeRoundedRect(32, 12, w - 64, 120, 43, 14, kSilver);
        canvas.StrokeRoundedRect(28, 8, w - 56, 128, 47, 2, Color::Rgb255(60, 66, 76));
        // The body.
        canvas.FillRoundedRect(10, 86, w - 18, 102, 20, kShadow);
        // The shackle runs down to y 132 and the body starts at 80, so painting the body
        // afterwards hides the shackle's closed lower end.
        canvas.FillRoundedRectGradient(6, 80, w - 12, 102, 20, kPaleGold, kDeepGold);
        canvas.StrokeRoundedRect(6, 80, w - 12, 102, 20, 4, Color::Rgb255(110, 72, 10));
        canvas.FillRoundedRect(18, 88, w - 36, 18, 9, Color::Rgb255(255, 255, 255, 70));
        // The keyhole.
        canvas.FillCircle(w * 0.5F, 122, 14, kInk);
        // The slot starts at y 126, inside the circle that ends at 136, so the two join without a
        // gap.
        const std::array<Vec2, 4> slot{Vec2{w * 0.5F - 7, 126}, Vec2{w * 0.5F + 7, 126}, Vec2{w * 0.5F + 10, 160},
                                       Vec2{w * 0.5F - 10, 160}};
        canvas.FillPolygon(slot, kInk);
    });
}

Sprite CashPile() {
    return MakeSprite("bank-cash", Px(kCashSize.x), Px(kCashSize.y), [](Canvas& canvas) {
        canvas.FillPolygon(Ellipse(320, 178, 300, 18), Color::Rgb255(0, 0, 0, 90));
        Note(canvas, 140, 122, -14.0F);
        Note(canvas, 500, 128, 12.0F);
        // Stacks of coins of different heights.
        struct Stack {
            float x;
            int coins;
        };
        for (const Stack stack : {Stack{230, 7}, Stack{330, 10}, Stack{430, 6}}) {
            // Built from the bottom up, so each coin covers the back of the one below. Of the 13
            // pixels per coin, 6 show rim and 7 show face at the front. Ten coins put the top one
            // at 168 - 9 * 13 = 51, still inside the 200 pixel picture.
            for (int coin = 0; coin < stack.coins; ++coin) {
                FlatCoin(canvas, stack.x, 168.0F - static_cast<float>(coin) * 13.0F);
            }
        }
        FaceCoin(canvas, 88, 160, 30);
        FaceCoin(canvas, 560, 162, 28);
        FaceCoin(canvas, 282, 172, 22);
    });
}

Sprite Plate() {
    return MakeSprite("bank-plate", Px(kPlateSize.x), Px(kPlateSize.y), [](Canvas& canvas) {
        const float w = kPlateSize.x;
        const float h = kPlateSize.y;
        canvas.FillRoundedRect(4, 8, w - 8, h - 8, 34, kShadow);
        // Darker at the top than at the bottom, the reverse of the panel's gradient, so the plate
        // looks sunk in.
        canvas.FillRoundedRectGradient(4, 2, w - 8, h - 10, 34, Color::Rgb255(4, 10, 12),
                                       Color::Rgb255(18, 34, 36));
        canvas.StrokeRoundedRect(4, 2, w - 8, h - 10, 34, 5, kDeepGold);
        canvas.StrokeRoundedRect(13, 11, w - 26, h - 28, 26, 2, kGold.WithAlpha(0.55F));
    });
}

Sprite Coin() {
    return MakeSprite("bank-coin", Px(kCoinSize.x), Px(kCoinSize.y), [](Canvas& canvas) {
        // Taken from the width alone, so the coin's size must stay square. The 4 pixels left off
        // the radius make room for the shifted shadow: 51 + 44 = 95 of 96.
        const float r = kCoinSize.x * 0.5F;
        canvas.FillCircle(r + 2, r + 3, r - 4, kShadow);
        canvas.FillCircleGradient(r, r, r - 4, kPaleGold, kDeepGold);
        canvas.StrokeCircle(r, r, r - 14, 3, kDeepGold);
        canvas.Glyphs("C", r, r + 1, r * 0.95F, kInk, FontWeight::Bold);
    });
}

Sprite BreakButton() {
    return MakeSprite("bank-break-button", Px(kBreakButtonSize.x), Px(kBreakButtonSize.y), [](Canvas& canvas) {
        const float w = kBreakButtonSize.x;
        const float h = kBreakButtonSize.y;
        // The face is 12 pixels shorter than the picture, and the shadow fills that strip below
        // it.
        canvas.FillRoundedRect(0, 10, w, h - 10, 44, kShadow);
        canvas.FillRoundedRectGradient(0, 0, w, h - 12, 44, Color::Rgb255(255, 226, 120),
                                       Color::Rgb255(206, 122, 18));
        canvas.FillRoundedRect(14, 8, w - 28, (h - 12) * 0.42F, 34, Color::Rgb255(255, 255, 255, 60));
        canvas.StrokeRoundedRect(0, 0, w, h - 12, 44, 5, kCream);
        // The price pill on the right.
        canvas.FillRoundedRect(w - 232, 22, 206, h - 56, 36, Color::Rgb255(60, 26, 0, 170));
        // The pill's centre is at x 431, y 69. The scene sets the price text at 151 right of and 6
        // above the button's centre, the same point, so pill and text must move together.
        canvas.StrokeRoundedRect(w - 232, 22, 206, h - 56, 36, 2, kCream.WithAlpha(0.6F));
    });
}

Sprite ExitButton() {
    return MakeSprite("bank-exit-button", Px(kExitButtonSize.x), Px(kExitButtonSize.y), [](Canvas& canvas) {
        const float r = kExitButtonSize.x * 0.5F;
        canvas.FillCircle(r + 2, r + 4, r - 6, kShadow);
        canvas.FillCircleGradient(r, r, r - 6, Color::Rgb255(236, 84, 76), Color::Rgb255(130, 18, 22));
        canvas.StrokeCircle(r, r, r - 6, 5, kCream);
        // The cross is two diagonals of a square around the centre, reaching 18.7 pixels each way
        // for a radius of 52.
        const float arm = r * 0.36F;
        canvas.Line({r - arm, r - arm}, {r + arm, r + arm}, 10, kCream);
        canvas.Line({r - arm, r + arm}, {r + arm, r - arm}, 10, kCream);
    });
}

} // namespace casino::bank_art
