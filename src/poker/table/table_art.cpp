/*
 * Draws the table's panels, buttons and marks in code and hands them out as shared sprites. Each
 * public function builds a name and passes it with a drawing callback to Cached, which runs the
 * callback only while no sprite is stored under that name. Shapes are painted back to front,
 * typically a dark base or shadow, then the gradient face, then the outline. The map is not
 * locked, so calls must not overlap across threads.
 */
#include "poker/table/table_art.h"

#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

namespace casino::table_art {

namespace {

// The art is made once per name and shared by every view and scene that shows it.
std::unordered_map<std::string, Sprite>& Made() {
    static std::unordered_map<std::string, Sprite> made;
    return made;
}

// The name alone decides a hit: once a sprite is stored, width, height and draw are ignored.
// Indexing the map inserts an empty Sprite for a new name, which the test below then fills and
// registers; if it is still empty afterwards, the next call tries again.
template <typename Draw>
Sprite Cached(const std::string& name, int width, int height, Draw draw) {
    Sprite& slot = Made()[name];
    if (!slot) {
        slot = MakeSprite(name, width, height, draw);
        SpriteLibrary::Register(slot);
    }
    return slot;
}

// Turns the red, green and blue channels into six hex digits for use in a cache name; full red
// with no green or blue gives ff0000.
std::string ColorKey(Color color) {
    return fmt::format("{:02x}{:02x}{:02x}", static_cast<int>(color.r * 255.0F), static_cast<int>(color.g * 255.0F),
                       static_cast<int>(color.b * 255.0F));
}

} // namespace

Sprite Background() {
    return Cached("table-background", 1920, 1080, [](Canvas& canvas) {
        canvas.FillRect(0, 0, 1920, 1080, Color::Rgb255(4, 6, 22));
        // One gradient colour repeats the base fill, so the glow blends into it. The radius of
        // 1250 also reaches past the farthest corners, about 1165 away, so no circle edge shows.
        canvas.FillCircleGradient(960, 420, 1250, Color::Rgb255(24, 34, 92), Color::Rgb255(4, 6, 22));
        // The cabinet's lower console behind the buttons.
        canvas.FillRect(0, 948, 1920, 132, Color::Rgb255(10, 10, 18, 200));
        canvas.Line({0, 948}, {1920, 948}, 3, kGold.WithAlpha(0.45F));
    });
}

Sprite PayTableBoard(int width, int height, float titleColumnEnd, int betColumns) {
    const std::string name = fmt::format("table-paytable-{}x{}", width, height);
    return Cached(name, width, height, [width, height, titleColumnEnd, betColumns](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        canvas.FillRoundedRect(0, 0, w, h, 18, Color::Rgb255(0, 0, 0, 140));
        canvas.FillRoundedRectGradient(4, 4, w - 8, h - 8, 16, Color::Rgb255(20, 34, 160), Color::Rgb255(6, 12, 84));
        canvas.StrokeRoundedRect(4, 4, w - 8, h - 8, 16, 5, kGold);
        canvas.StrokeRoundedRect(12, 12, w - 24, h - 24, 11, 1.5F, kGold.WithAlpha(0.5F));
        // The bet columns run from the end of the title column to the inner frame, 12 pixels short
        // of the right edge. With a width of 1000, a title end of 0.388 and 5 columns, start is
        // 388 and each column is (1000 - 12 - 388) / 5 = 120 wide.
        const float start = titleColumnEnd * w;
        const float column = (w - 12 - start) / static_cast<float>(betColumns);
        // A line is drawn at the left edge of each bet column, at 388, 508, 628, 748 and 868 in
        // that example. The last column ends at 988, where the inner frame already closes it.
        for (int i = 0; i < betColumns; ++i) {
            const float x = start + column * static_cast<float>(i);
            canvas.Line({x, 14}, {x, h - 14}, 2, kGold.WithAlpha(0.55F));
        }
    });
}

Sprite BetColumnHighlight(int width, int height) {
    return Cached(fmt::format("table-bet-column-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        canvas.FillRoundedRectGradient(0, 0, w, h, 8, Color::Rgb255(214, 28, 36), Color::Rgb255(132, 8, 16));
        canvas.StrokeRoundedRect(1, 1, w - 2, h - 2, 8, 2, Color::Rgb255(255, 120, 110));
    });
}

Sprite WinRowHighlight(int width, int height) {
    return Cached(fmt::format("table-win-row-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        // The fill is mostly transparent, so a row beneath the highlight stays readable.
        canvas.FillRoundedRect(0, 0, w, h, h * 0.3F, Color::Rgb255(255, 255, 255, 70));
        canvas.StrokeRoundedRect(2, 2, w - 4, h - 4, h * 0.3F, 4, Color::White());
    });
}

Sprite ButtonFace(int width, int height, Color top, Color bottom, Color rim) {
    const std::string name =
        fmt::format("table-button-{}x{}-{}-{}-{}", width, height, ColorKey(top), ColorKey(bottom), ColorKey(rim));
    return Cached(name, width, height, [=](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        // The measures follow from the height: at 100 the radius is 22, the face is 92 high and
        // the gloss covers its top 41.4. The shadow reaches the full height, so an 8 pixel strip
        // of it shows below the face.
        const float radius = h * 0.22F;
        canvas.FillRoundedRect(0, 6, w, h - 6, radius, Color::Rgb255(0, 0, 0, 150));
        canvas.FillRoundedRectGradient(0, 0, w, h - 8, radius, top, bottom);
        canvas.FillRoundedRectGradient(8, 5, w - 16, (h - 8) * 0.45F, radius * 0.8F, Color::Rgb255(255, 255, 255, 90),
                                       Color::Rgb255(255, 255, 255, 10));
        // The rim is inset by half its 3 pixel width and ends 1.5 above the bottom of the face,
        // which keeps it off the shadow strip.
        canvas.StrokeRoundedRect(1.5F, 1.5F, w - 3, h - 11, radius, 3, rim);
    });
}

Sprite HeldSign(int width, int height) {
    return Cached(fmt::format("table-held-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        canvas.FillRoundedRect(0, 4, w, h - 4, 12, Color::Rgb255(0, 0, 0, 130));
        // The face stops 6 pixels above the bottom, leaving the shadow visible there; the red
        // outline is measured from the face, not from the full height.
        canvas.FillRoundedRectGradient(0, 0, w, h - 6, 12, Color::Rgb255(255, 236, 64), Color::Rgb255(246, 170, 0));
        canvas.StrokeRoundedRect(2, 2, w - 4, h - 10, 10, 4, Color::Rgb255(196, 16, 24));
    });
}

Sprite NoticeBar(int width, int height) {
    return Cached(fmt::format("table-notice-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        // A radius of half the height gives the bar fully round ends. The outline sits 2 pixels
        // inside, so its radius is 2 smaller to stay parallel: at height 60 they are 30 and 28.
        canvas.FillRoundedRect(0, 0, w, h, h * 0.5F, Color::Rgb255(0, 0, 0, 170));
        canvas.StrokeRoundedRect(2, 2, w - 4, h - 4, h * 0.5F - 2, 2.5F, kGold.WithAlpha(0.8F));
    });
}

Sprite LoadingMark(int size) {
    return Cached(fmt::format("table-loading-{}", size), size, size, [size](Canvas& canvas) {
        const auto s = static_cast<float>(size);
        const float center = s * 0.5F;
        // Twelve spokes stand 0.5235988 radians, or 30 degrees, apart. Their opacity climbs from
        // 0.25 for the first to 0.25 + 11 * 0.0625 = 0.9375 for the last, so the mark has a bright
        // end and a fading tail.
        for (int i = 0; i < 12; ++i) {
            const float angle = static_cast<float>(i) * 0.5235988F;
            const Vec2 direction{std::cos(angle), std::sin(angle)};
            // Spokes start at 0.22 and end at 0.44 of the size from the centre. At size 100 that
            // is 22 to 44, which leaves room inside the 50 pixel half-width for the 7 pixel thick
            // line.
            const Vec2 from{center + direction.x * s * 0.22F, center + direction.y * s * 0.22F};
            const Vec2 to{center + direction.x * s * 0.44F, center + direction.y * s * 0.44F};
            canvas.Line(from, to, s * 0.07F, kGold.WithAlpha(0.25F + 0.0625F * static_cast<float>(i)));
        }
    });
}

Sprite DenominationFace(int width, int height) {
    return Cached(fmt::format("table-denomination-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        canvas.FillRoundedRect(0, 5, w, h - 5, 20, Color::Rgb255(0, 0, 0, 140));
        canvas.FillRoundedRectGradient(0, 0, w, h - 7, 20, Color::Rgb255(255, 252, 240), Color::Rgb255(226, 216, 190));
        // The rim lies 2 pixels inside the face on every side, hence a radius of 18 against the
        // face's 20 and a height of h - 11 against h - 7.
        canvas.StrokeRoundedRect(2, 2, w - 4, h - 11, 18, 4, kGold);
    });
}

} // namespace casino::table_art
