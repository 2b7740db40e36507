/*
 * Draws the sprites of the roulette table with canvas calls, so no image files are loaded here.
 * Each drawing function gives a name, a pixel size and a drawing lambda to one shared helper,
 * which looks in the sprite library before it makes anything. The name is the only key, so two
 * drawings under one name would share the first picture. Board art follows the layout's list of
 * bet spaces, and wheel art scales the physical measures in centimetres to pixels. Within a sprite
 * the order of calls matters, since later shapes cover earlier ones.
 */
#include "roulette/table/roulette_art.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "roulette/rules/bet_layout.h"
#include "roulette/rules/chips.h"
#include "roulette/rules/roulette_numbers.h"
#include "roulette/wheel/wheel_geometry.h"

namespace casino::roulette_art {

namespace {

using roulette::BetKind;

// Each piece of art is drawn once; the sprite library keeps it for every later table.
template <typename Draw>
Sprite Cached(const std::string& name, int width, int height, Draw draw) {
    // A sprite that is found tests true and is returned at once, so neither width, height nor draw
    // is used then. Changing a drawing's size without changing its name would still give back the
    // older sprite.
    if (Sprite known = SpriteLibrary::FindIfDrawn(name)) {
        return known;
    }
    Sprite made = MakeSprite(name, width, height, draw);
    // Registering before the return is what lets the next call with this name take the early exit
    // above.
    SpriteLibrary::Register(made);
    return made;
}

// Green leaves the switch and falls to the last return, which also gives any unexpected value a
// colour. Without a default case, a compiler can warn when a new colour is added to the enum and
// not handled.
Color NumberColour(const int number) {
    switch (roulette::ColourOf(number)) {
    case roulette::NumberColour::Red: return kRed;
    case roulette::NumberColour::Black: return kBlack;
    case roulette::NumberColour::Green: break;
    }
    return kGreen;
}

constexpr float kPi = std::numbers::pi_v<float>;

// The arithmetic runs in double and is narrowed once at the end, so rounding to float happens only
// on the finished angle.
float Radians(const double degrees) {
    return static_cast<float>(degrees * std::numbers::pi / 180.0);
}

// A point at `radius` pixels and angle `radians` (anticlockwise) from the centre of a
// sprite whose y grows downwards.
Vec2 Polar(const float centre, const float radius, const float radians) {
    // The sine is subtracted because sprite y grows downwards. With centre 50, radius 10 and a
    // quarter turn, the point is (50, 40), which is above the centre.
    return {centre + radius * std::cos(radians), centre - radius * std::sin(radians)};
}

// Builds a ring from 180 four-sided pieces of 2 degrees each, which looks round at these sizes.
// The colour should be opaque, because neighbouring pieces overlap a little and a translucent one
// would show darker seams.
void FillRing(Canvas& canvas, const float centre, const float outer, const float inner, const Color colour) {
    constexpr int segments = 180;
    std::array<Vec2, 4> quad;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0F * kPi * static_cast<float>(s) / segments;
        // The extra 0.004 radians, about 0.23 degrees, makes each piece reach into the next, so no
        // hairline gaps show between them.
        const float a1 = 2.0F * kPi * static_cast<float>(s + 1) / segments + 0.004F;
        // The corners go round the piece: out along the outer edge and back along the inner one.
        // Another order would make the sides cross.
        quad = {Polar(centre, outer, a0), Polar(centre, outer, a1), Polar(centre, inner, a1), Polar(centre, inner, a0)};
        canvas.FillPolygon(quad, colour);
    }
}

// The layout's own look: the printed cells on the felt, with white lines.
constexpr float kBoardLeft = -1.0F; // layout cells
// Layout y grows upwards, so the top edge is the highest value and five rows reach down to -2. The
// scene's middle cell (6, 0.5) follows from these edges and counts, so change them together.
constexpr float kBoardTop = 3.0F;
constexpr int kBoardColumns = 14;
constexpr int kBoardRows = 5;

struct ChipLook {
    Color body;
    Color stripe;
    const char* label;
};
// Indexed by chip, in the order of the chip rules. A chip added there needs an entry here: a
// missing one would be filled with a null label, which the string_view in Chip can't take.
constexpr std::array<ChipLook, roulette::CHIP_COUNT> kChipLooks{{
    {Color::Rgb255(236, 236, 230), Color::Rgb255(40, 90, 200), "1"},
    {Color::Rgb255(30, 90, 210), Color::Rgb255(240, 240, 240), "10"},
    {Color::Rgb255(240, 130, 20), Color::Rgb255(255, 240, 200), "50"},
    {Color::Rgb255(30, 30, 34), Color::Rgb255(232, 190, 80), "100"},
    {Color::Rgb255(200, 60, 160), Color::Rgb255(255, 230, 250), "1K"},
    {Color::Rgb255(20, 150, 70), Color::Rgb255(250, 250, 210), "10K"},
    {Color::Rgb255(230, 180, 40), Color::Rgb255(110, 60, 10), "100K"},
    {Color::Rgb255(190, 20, 30), Color::Rgb255(250, 220, 120), "1M"},
}};

} // namespace

Sprite Felt() {
    return Cached("roulette-felt", 1920, 1080, [](Canvas& canvas) {
        canvas.FillRect(0, 0, 1920, 1080, Color::Rgb255(40, 20, 10));
        canvas.FillRoundedRectGradient(14, 14, 1892, 1052, 40, Color::Rgb255(110, 60, 26), Color::Rgb255(60, 30, 12));
        canvas.FillRoundedRect(34, 34, 1852, 1012, 30, kFelt);
        // This circle reaches past all four sides of the sprite and paints over the wood drawn so
        // far, so the rail has to be stroked after it.
        canvas.FillCircleGradient(960, 480, 1100, Color::Rgb255(24, 126, 64), Color::Rgb255(8, 64, 32));
        // The wooden rail around the felt.
        canvas.StrokeRoundedRect(10, 10, 1900, 1060, 40, 22, Color::Rgb255(96, 52, 22));
        canvas.StrokeRoundedRect(22, 22, 1876, 1036, 32, 3, kGold.WithAlpha(0.6F));
    });
}

Sprite LayoutBoard() {
    // Gives 1408 by 488 pixels, the size at which BuildBoard shows the sprite. The 8 is split into
    // 4 pixels on each side, so the outermost cell lines aren't cut off.
    const int width = static_cast<int>(CELL_WIDTH * kBoardColumns) + 8;
    const int height = static_cast<int>(CELL_HEIGHT * kBoardRows) + 8;
    return Cached("roulette-layout", width, height, [](Canvas& canvas) {
        const Color line = Color::Rgb255(240, 236, 220);
        // Pixel rectangle of a span of layout cells.
        const auto cell = [](float x, float y, float w, float h) {
            // Takes a span by its centre and returns left, top, width and height, turning y over.
            // The middle cell (6, 0.5) of size 1 by 1 gives left 4 + 6.5 * 100 = 654 and top 4 + 2
            // * 96 = 196, so its centre is (704, 244), the middle of the sprite.
            return std::array<float, 4>{4.0F + (x - w * 0.5F - kBoardLeft) * CELL_WIDTH,
                                        4.0F + (kBoardTop - (y + h * 0.5F)) * CELL_HEIGHT, w * CELL_WIDTH,
                                        h * CELL_HEIGHT};
        };
        for (const roulette::BetSpaceDef& space : roulette::AmericanLayout()) {
            // Spaces without a label lie on the lines between cells and have nothing to print.
            if (space.label.empty()) {
                continue;
            }
            const auto [x, y, w, h] = cell(space.x, space.y, space.width, space.height);
            Color fill = kFelt;
            Color text = Color::White();
            if (space.kind == BetKind::Straight) {
                // A straight bet covers a single number, so the first value decides the colour.
                fill = NumberColour(space.numbers.values[0]);
            } else if (space.label == "RED") {
                fill = kFelt;
            }
            canvas.FillRect(x, y, w, h, fill);
            canvas.StrokeRoundedRect(x, y, w, h, 0.0F, 3.0F, line);
            if (space.label == "RED" || space.label == "BLACK") {
                // The colour spaces carry a diamond of their colour instead of a word.
                const Color diamond = space.label == "RED" ? kRed : kBlack;
                // The corners run top, right, bottom, left and stay 18 percent inside the cell, so
                // the diamond stretches with the cell's shape.
                const std::array<Vec2, 4> shape{Vec2{x + w * 0.5F, y + h * 0.18F}, Vec2{x + w * 0.82F, y + h * 0.5F},
                                                Vec2{x + w * 0.5F, y + h * 0.82F}, Vec2{x + w * 0.18F, y + h * 0.5F}};
                canvas.FillPolygon(shape, diamond);
                canvas.StrokePolygon(shape, 2.5F, line);
                continue;
            }
            // Numbers get the largest type, column labels the smallest, and the remaining spaces
            // 34.
            const float size = space.kind == BetKind::Straight ? 40.0F : space.kind == BetKind::Column ? 25.0F : 34.0F;
            canvas.Glyphs(space.label, x + w * 0.5F, y + h * 0.5F, size, text, FontWeight::Bold);
        }
    });
}

Sprite Chip(const int index) {
    // The index passes through ValidChipIndex before it touches the array. The look is then copied
    // into the lambda, so drawing doesn't depend on this call's locals.
    const ChipLook look = kChipLooks[static_cast<std::size_t>(roulette::ValidChipIndex(index))];
    return Cached(fmt::format("roulette-chip-{}", index), 96, 96, [look](Canvas& canvas) {
        // The shadow is drawn first, 2 pixels lower and 1 larger than the body, so only its lower
        // edge shows. It ends at 50 + 46 = 96, exactly the sprite's height.
        canvas.FillCircle(48, 50, 46, Color::Rgb255(0, 0, 0, 90));
        canvas.FillCircle(48, 48, 45, look.body);
        // Six edge inserts, as on a casino chip.
        for (int i = 0; i < 6; ++i) {
            const float a = 2.0F * kPi * static_cast<float>(i) / 6.0F;
            // Each insert is wider at the edge than inside: about 0.32 * 45 = 14 pixels against
            // 0.24 * 33 = 8. It ends at radius 33, outside the inner ring at 30.
            const std::array<Vec2, 4> insert{Polar(48, 45, a - 0.16F), Polar(48, 45, a + 0.16F), Polar(48, 33, a + 0.12F),
                                             Polar(48, 33, a - 0.12F)};
            canvas.FillPolygon(insert, look.stripe);
        }
        canvas.StrokeCircle(48, 48, 44, 2.0F, Color::Rgb255(0, 0, 0, 80));
        canvas.FillCircle(48, 48, 30, look.body);
        canvas.StrokeCircle(48, 48, 30, 2.5F, look.stripe);
        // Only a label of four characters, "100K", takes the smaller type; "100" and "10K" still
        // fit at 26.
        const float size = std::string_view(look.label).size() > 3 ? 20.0F : 26.0F;
        canvas.Glyphs(look.label, 48, 48, size, look.stripe, FontWeight::Bold);
    });
}

Sprite ChipSelectedRing() {
    return Cached("roulette-chip-selected", 120, 120, [](Canvas& canvas) {
        // Both circles stay within the sprite's half-width of 60. Shown at 116 units, the ring's
        // radius is about 53, outside the chip's 47, so it frames the chip without covering it.
        canvas.StrokeCircle(60, 60, 55, 6.0F, Color::Rgb255(255, 230, 90));
        canvas.StrokeCircle(60, 60, 58, 2.0F, Color::Rgb255(255, 255, 255, 160));
    });
}

constexpr float kBowlOuterCm = 45.0F;

int BowlPixels() {
    // 45 * 11 * 2 = 990, plus 4 for 2 spare pixels on each side, which keep the soft edge inside
    // the sprite.
    return static_cast<int>(kBowlOuterCm * WHEEL_PIXELS_PER_CM * 2.0F) + 4;
}

int RotorPixels() {
    return static_cast<int>(roulette::wheel::ROTOR_RADIUS * WHEEL_PIXELS_PER_CM * 2.0F) + 4;
}

int BallPixels() {
    // The ball gets a wider margin than the bowl and the rotor, since its shadow is shifted by up
    // to 2 pixels and would otherwise be cut off.
    return static_cast<int>(roulette::wheel::BALL_RADIUS * WHEEL_PIXELS_PER_CM * 2.0F) + 6;
}

Sprite Bowl() {
    constexpr float s = WHEEL_PIXELS_PER_CM;
    constexpr float outer = kBowlOuterCm * s;
    const int size = BowlPixels();
    return Cached("roulette-bowl", size, size, [size](Canvas& canvas) {
        const float c = static_cast<float>(size) * 0.5F;
        canvas.FillCircle(c, c + 8, outer, Color::Rgb255(0, 0, 0, 110));
        canvas.FillCircleGradient(c, c, outer, Color::Rgb255(122, 66, 28), Color::Rgb255(70, 34, 12));
        // From here inwards each disc or ring lies on top of the larger ones, so drawing the big
        // ones later would hide the track and the cone.
        FillRing(canvas, c, outer - 0.6F * s, outer - 1.2F * s, Color::Rgb255(160, 96, 44));
        // The polished ball track and the lower cone.
        const float track = roulette::wheel::TRACK_OUTER_RADIUS * s;
        canvas.FillCircleGradient(c, c, track, Color::Rgb255(70, 44, 26), Color::Rgb255(150, 104, 62));
        FillRing(canvas, c, track, track - 1.5F * s, Color::Rgb255(180, 130, 80));
        const float foot = roulette::wheel::TRACK_FOOT_RADIUS * s;
        canvas.StrokeCircle(c, c, foot, 2.0F, Color::Rgb255(210, 170, 110, 160));
        canvas.FillCircleGradient(c, c, foot, Color::Rgb255(40, 24, 14), Color::Rgb255(96, 60, 34));
        // The eight deflectors, upright and lying in turn.
        for (int d = 0; d < roulette::wheel::DEFLECTOR_COUNT; ++d) {
            // The half step puts the first deflector between the axes: with eight of them they
            // stand at 22.5, 67.5, 112.5 degrees and so on.
            const float a = 2.0F * kPi * (static_cast<float>(d) + 0.5F) / roulette::wheel::DEFLECTOR_COUNT;
            const float r = roulette::wheel::DEFLECTOR_RADIUS * s;
            // Even deflectors are short along the track, odd ones long. With the factor 1.6 below,
            // the half-lengths are about 6 and 16 pixels, and the half-widths across the track 6.6
            // and 5.5.
            const float along = (d % 2 == 0 ? 0.35F : 0.9F) * s;
            const float across = (d % 2 == 0 ? 0.6F : 0.5F) * s;
            const Vec2 mid = Polar(c, r, a);
            // t points along the track and n outwards, both of length 1 and with y already turned
            // over for the sprite. At angle 0, t is (0, -1), straight up, and n is (1, 0), to the
            // right.
            const Vec2 t{-std::sin(a), -std::cos(a)};
            const Vec2 n{std::cos(a), -std::sin(a)};
            const std::array<Vec2, 4> diamond{Vec2{mid.x + t.x * along * 1.6F, mid.y + t.y * along * 1.6F},
                                              Vec2{mid.x + n.x * across, mid.y + n.y * across},
                                              Vec2{mid.x - t.x * along * 1.6F, mid.y - t.y * along * 1.6F},
                                              Vec2{mid.x - n.x * across, mid.y - n.y * across}};
            canvas.FillPolygon(diamond, Color::Rgb255(230, 222, 200));
            canvas.StrokePolygon(diamond, 1.5F, Color::Rgb255(120, 110, 90));
        }
    });
}

Sprite Rotor() {
    constexpr float s = WHEEL_PIXELS_PER_CM;
    const float rim = roulette::wheel::ROTOR_RADIUS * s;
    const int size = RotorPixels();
    // size and rim are captured by value; s needs no capture because it is a compile-time
    // constant.
    return Cached("roulette-rotor", size, size, [size, rim](Canvas& canvas) {
        const float c = static_cast<float>(size) * 0.5F;
        const float pocketOuter = roulette::wheel::POCKET_OUTER_RADIUS * s;
        const float pocketInner = roulette::wheel::POCKET_INNER_RADIUS * s;
        const float numbersInner = pocketOuter - 2.6F * s;
        canvas.FillCircle(c, c, rim, Color::Rgb255(200, 160, 70));
        // Half of one pocket's share of the circle. Each pocket is drawn from a - half to a +
        // half, so the pockets meet without gaps; with 38 pockets, half is about 4.7 degrees.
        const float half = kPi / roulette::POCKET_COUNT;
        for (int pocket = 0; pocket < roulette::POCKET_COUNT; ++pocket) {
            // pocket is a place in the wheel's order, not the number on it. The angle comes from
            // the rules code and the number from WHEEL_NUMBERS, so the picture follows the order
            // used there.
            const float a = Radians(roulette::PocketAngleDegrees(pocket));
            const int number = roulette::WHEEL_NUMBERS[static_cast<std::size_t>(pocket)];
            const Color colour = NumberColour(number);
            // The number band on the rim and the pocket below it, in the pocket's colour.
            const std::array<Vec2, 4> band{Polar(c, rim - 0.3F * s, a - half), Polar(c, rim - 0.3F * s, a + half),
                                           Polar(c, numbersInner, a + half), Polar(c, numbersInner, a - half)};
            canvas.FillPolygon(band, colour);
            const std::array<Vec2, 4> floor{Polar(c, numbersInner, a - half), Polar(c, numbersInner, a + half),
                                            Polar(c, pocketInner, a + half), Polar(c, pocketInner, a - half)};
            // The floor takes the band's colour at 72 percent, so it reads as lying deeper: a red
            // of 178 drops to about 128.
            canvas.FillPolygon(floor, Color{colour.r * 0.72F, colour.g * 0.72F, colour.b * 0.72F, 1.0F});
            const Vec2 label = Polar(c, (rim + numbersInner) * 0.5F - 0.2F * s, a);
            canvas.Glyphs(roulette::NumberText(number), label.x, label.y, 1.55F * s, Color::White(), FontWeight::Bold);
        }
        // The frets between the pockets.
        for (int pocket = 0; pocket < roulette::POCKET_COUNT; ++pocket) {
            // The frets have a loop of their own, after all pockets, because a pocket drawn later
            // would cover half of the fret beside it.
            const float a = Radians(roulette::wheel::FretAngleDegrees(pocket));
            canvas.Line(Polar(c, rim - 0.3F * s, a), Polar(c, pocketInner, a), 0.35F * s, Color::Rgb255(235, 220, 170));
        }
        canvas.StrokeCircle(c, c, numbersInner, 0.3F * s, Color::Rgb255(235, 220, 170));
        canvas.StrokeCircle(c, c, rim - 0.15F * s, 0.3F * s, Color::Rgb255(235, 220, 170));
        // The cone and the turret with its cross.
        canvas.FillCircleGradient(c, c, pocketInner, Color::Rgb255(170, 110, 50), Color::Rgb255(96, 52, 20));
        FillRing(canvas, c, pocketInner, pocketInner - 0.5F * s, Color::Rgb255(220, 190, 110));
        canvas.FillCircleGradient(c, c, 4.5F * s, Color::Rgb255(250, 236, 180), Color::Rgb255(170, 130, 50));
        // Four arms, a quarter turn apart, run from 3 to 11 centimetres. They start inside the
        // turret's radius of 4.5, so no gap shows, and each ends in a round knob.
        for (int arm = 0; arm < 4; ++arm) {
            const float a = kPi * 0.5F * static_cast<float>(arm);
            canvas.Line(Polar(c, 3.0F * s, a), Polar(c, 11.0F * s, a), 1.1F * s, Color::Rgb255(230, 200, 110));
            canvas.FillCircle(Polar(c, 11.0F * s, a).x, Polar(c, 11.0F * s, a).y, 1.2F * s, Color::Rgb255(250, 230, 150));
        }
    });
}

Sprite Ball() {
    constexpr float radius = roulette::wheel::BALL_RADIUS * WHEEL_PIXELS_PER_CM;
    const int size = BallPixels();
    return Cached("roulette-ball", size, size, [size](Canvas& canvas) {
        const float c = static_cast<float>(size) * 0.5F;
        // The shadow goes down and to the right and the bright disc up and to the left, which
        // makes the light seem to come from the upper left.
        canvas.FillCircle(c + 1.5F, c + 2.0F, radius, Color::Rgb255(0, 0, 0, 110));
        canvas.FillCircleGradient(c - radius * 0.25F, c - radius * 0.25F, radius, Color::White(),
                                  Color::Rgb255(190, 190, 196));
    });
}

Sprite ResultHighlight() {
    return Cached("roulette-highlight", 100, 96, [](Canvas& canvas) {
        // The fill is translucent, so the number printed below stays readable; the brighter border
        // marks the cell's edge. 100 by 96 is one number cell, and the scene stretches the sprite
        // for larger ones.
        canvas.FillRect(0, 0, 100, 96, Color::Rgb255(255, 236, 120, 90));
        canvas.StrokeRoundedRect(3, 3, 94, 90, 6, 6, Color::Rgb255(255, 226, 80));
    });
}

Sprite ButtonFace(const int width, const int height, const Color top, const Color bottom) {
    const std::string name = fmt::format("roulette-button-{}x{}-{:.2f}{:.2f}{:.2f}", width, height, top.r, top.g, top.b);
    return Cached(name, width, height, [width, height, top, bottom](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        // The shadow starts 4 pixels lower than the face, and both are 4 shorter than the sprite,
        // so a strip of shadow shows along the bottom.
        canvas.FillRoundedRect(0, 4, w, h - 4, h * 0.3F, Color::Rgb255(0, 0, 0, 110));
        canvas.FillRoundedRectGradient(0, 0, w, h - 4, h * 0.3F, top, bottom);
        canvas.StrokeRoundedRect(2, 2, w - 4, h - 8, h * 0.28F, 3, kGold);
    });
}

Sprite Panel(const int width, const int height) {
    // The size is in the name, so panels of equal size share one sprite and each new size gets its
    // own drawing with unstretched corners.
    return Cached(fmt::format("roulette-panel-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        canvas.FillRoundedRect(0, 0, w, h, 18, Color::Rgb255(0, 0, 0, 150));
        canvas.StrokeRoundedRect(2, 2, w - 4, h - 4, 16, 3, kGold.WithAlpha(0.8F));
    });
}

} // namespace casino::roulette_art
