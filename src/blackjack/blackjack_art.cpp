/*
 * Draws the blackjack table's pictures in code and keeps each finished sprite for the life of the
 * program. The public functions build a name from their parameters and pass it to Cached with a
 * lambda that paints on a canvas; the lambda is used only when that name is new. Shapes are
 * painted back to front, so the order of the calls in a lambda decides what covers what. Card
 * faces and backs skip this path and come from the shared card art.
 */
#include "blackjack/blackjack_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "cards/card_art.h"

namespace casino::blackjack_art {
namespace {

// Returns the sprite made earlier under this name, or makes, registers and stores it. On a hit,
// width, height and draw are ignored, so the name must hold everything that changes the picture;
// otherwise a second size would get the first one's sprite.
Sprite Cached(const std::string& name, int width, int height, std::function<void(Canvas&)> draw) {
    static std::map<std::string, Sprite> made;
    Sprite& slot = made[name];
    if (!slot) {
        slot = MakeSprite(name, width, height, std::move(draw));
        SpriteLibrary::Register(slot);
    }
    return slot;
}

// Writes red, green and blue as two hex digits each for use in cache names. Channels run from 0 to
// 1 and are cut, not rounded: 0.5 gives 127.5, then 127, then "7f".
std::string ColorKey(Color color) {
    return fmt::format("{:02x}{:02x}{:02x}", static_cast<int>(color.r * 255.0F), static_cast<int>(color.g * 255.0F),
                       static_cast<int>(color.b * 255.0F));
}

// The printed arc of the insurance line, as a polyline of short segments.
void Arc(Canvas& canvas, Vec2 centre, float radius, float fromDegrees, float toDegrees, float width, Color color) {
    // The felt's wider arc spans 80 degrees, so a segment covers 1.25 degrees and the corners
    // between segments do not show.
    constexpr int SEGMENTS = 64;
    Vec2 previous{};
    // Runs to SEGMENTS inclusive, because 64 segments need 65 points; the first point has no
    // predecessor and draws nothing.
    for (int step = 0; step <= SEGMENTS; ++step) {
        const float degrees = fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(step) / SEGMENTS;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0F;
        const Vec2 point{centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
        if (step > 0) {
            canvas.Line(previous, point, width, color);
        }
        previous = point;
    }
}

} // namespace

Sprite Felt() {
    return Cached("bj-felt", 1920, 1080, [](Canvas& canvas) {
        canvas.FillRect(0, 0, 1920, 1080, Color::Rgb255(6, 58, 32));
        // The second gradient colour equals the fill beneath it, so the circle fades into the felt
        // without a visible rim.
        canvas.FillCircleGradient(960, 380, 1150, Color::Rgb255(22, 124, 66), Color::Rgb255(6, 58, 32));
        // The padded rail along the top and the dealer's side.
        canvas.FillRect(0, 0, 1920, 86, Color::Rgb255(46, 24, 12));
        // Starts at 80, above the rail's lower edge at 86, so no strip of felt shows between the
        // two.
        canvas.FillRect(0, 80, 1920, 8, Color::Rgb255(120, 74, 30));
        // The printed lines of the layout: the insurance arc and the rules.
        Arc(canvas, {960, -520}, 1062, 50, 130, 4, kGold.WithAlpha(0.75F));
        // Both arcs share the centre (960, -520), and 90 degrees points down the canvas. This one
        // is lowest at y = -520 + 1022 = 502 and the other at 542, so the insurance text at 522
        // runs midway between them.
        Arc(canvas, {960, -520}, 1022, 52, 128, 2, kGold.WithAlpha(0.45F));
        canvas.Glyphs("BLACKJACK PAYS 3 TO 2", 960, 432, 50, kGold.WithAlpha(0.9F), FontWeight::Bold);
        canvas.Glyphs("DEALER STANDS ON ALL 17s", 960, 478, 30, kFeltText.WithAlpha(0.8F), FontWeight::Bold);
        canvas.Glyphs("INSURANCE PAYS 2 TO 1", 960, 522, 24, kGold.WithAlpha(0.8F), FontWeight::Bold);
        // The console under the buttons and chips.
        canvas.FillRect(0, 948, 1920, 132, Color::Rgb255(0, 0, 0, 120));
        canvas.Line({0, 948}, {1920, 948}, 3, kGold.WithAlpha(0.5F));
    });
}

Sprite Chip(int size, Color colour, std::string_view label) {
    const std::string name = fmt::format("bj-chip-{}-{}-{}", size, ColorKey(colour), label);
    // The lambda owns a copy of the label, since a string_view would dangle if the drawing
    // outlived the caller's text.
    return Cached(name, size, size, [size, colour, text = std::string(label)](Canvas& canvas) {
        const auto s = static_cast<float>(size);
        const float centre = s / 2.0F;
        const float radius = s / 2.0F - 2.0F;
        canvas.FillCircle(centre, centre + 3, radius, Color::Rgb255(0, 0, 0, 120));
        canvas.FillCircle(centre, centre, radius, colour);
        // Six white edge spots, as on a real chip.
        for (int spot = 0; spot < 6; ++spot) {
            const float angle = static_cast<float>(spot) * std::numbers::pi_v<float> / 3.0F;
            // The spots reach from 0.68 to 0.96 of the radius (0.82 less and plus 0.14), which
            // keeps them clear of the white centre that ends at 0.62.
            const Vec2 middle{centre + radius * 0.82F * std::cos(angle), centre + radius * 0.82F * std::sin(angle)};
            canvas.FillCircle(middle.x, middle.y, radius * 0.14F, Color::Rgb255(250, 250, 250));
        }
        canvas.StrokeCircle(centre, centre, radius - 1, 3, Color::Rgb255(255, 255, 255, 200));
        canvas.FillCircle(centre, centre, radius * 0.62F, Color::Rgb255(250, 248, 240));
        canvas.StrokeCircle(centre, centre, radius * 0.62F, 3, colour);
        // The label shrinks with its length so that "$100" or "$500K" stays inside the
        // white centre instead of running onto the edge spots; bytes that continue a UTF-8
        // character ("10¢") are not counted.
        const auto letters = std::count_if(text.begin(), text.end(), [](char c) {
            // Continuation bytes have 10 as their top two bits, so "10¢" is four bytes but counts
            // as three letters.
            return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
        });
        // On a chip 100 wide, "$5" is held at the cap of 25, "$100" gets 72 / 4 = 18 and "$500K"
        // 14.4. An empty label counts as one letter, which keeps the divisor above zero.
        const float textSize = s * std::min(0.25F, 0.72F / static_cast<float>(std::max<std::ptrdiff_t>(letters, 1)));
        canvas.Glyphs(text, centre, centre, textSize, Color::Rgb255(30, 30, 30), FontWeight::Bold);
    });
}

// The height includes the shadow. At a height of 100 the face covers 0 to 92 and the shadow 6 to
// 100, so 8 pixels of shadow show below the face.
Sprite ButtonFace(int width, int height, Color top, Color bottom) {
    const std::string name = fmt::format("bj-button-{}x{}-{}-{}", width, height, ColorKey(top), ColorKey(bottom));
    return Cached(name, width, height, [=](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        const float radius = h * 0.3F;
        canvas.FillRoundedRect(0, 6, w, h - 6, radius, Color::Rgb255(0, 0, 0, 140));
        canvas.FillRoundedRectGradient(0, 0, w, h - 8, radius, top, bottom);
        canvas.FillRoundedRectGradient(8, 5, w - 16, (h - 8) * 0.42F, radius * 0.8F, Color::Rgb255(255, 255, 255, 80),
                                       Color::Rgb255(255, 255, 255, 8));
        // The path is inset by half the stroke's width, and h - 11 is the face's h - 8 less those
        // 3 pixels, so a centred stroke ends flush with the face.
        canvas.StrokeRoundedRect(1.5F, 1.5F, w - 3, h - 11, radius, 3, kGold);
    });
}

Sprite TotalBadge(int size) {
    return Cached(fmt::format("bj-total-{}", size), size, size, [size](Canvas& canvas) {
        const auto s = static_cast<float>(size);
        canvas.FillCircle(s / 2, s / 2, s / 2 - 1, Color::Rgb255(10, 14, 12, 230));
        // A stroke 4 wide at s/2 - 3 ends at s/2 - 1, the edge of the disc beneath it.
        canvas.StrokeCircle(s / 2, s / 2, s / 2 - 3, 4, kGold);
    });
}

Sprite Plate(int width, int height) {
    return Cached(fmt::format("bj-plate-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        // Corners grow with the height up to 24: a plate 50 high gets 15, and from 80 upwards it
        // stays at 24.
        const float radius = std::min(24.0F, h * 0.3F);
        canvas.FillRoundedRect(0, 0, w, h, radius, Color::Rgb255(8, 16, 12, 228));
        canvas.StrokeRoundedRect(3, 3, w - 6, h - 6, radius, 4, kGold);
    });
}

Sprite CardPlace(int width, int height) {
    return Cached(fmt::format("bj-place-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        canvas.StrokeRoundedRect(3, 3, static_cast<float>(width) - 6, static_cast<float>(height) - 6, 14, 3,
                                 kFeltText.WithAlpha(0.35F));
    });
}

Sprite SplitArrow(int size) {
    return Cached(fmt::format("bj-arrow-{}", size), size, size, [size](Canvas& canvas) {
        const auto s = static_cast<float>(size);
        // The triangle points down. At size 40 its upper corners are (4, 8) and (36, 8) and its
        // tip is (20, 34).
        const std::array<Vec2, 3> points{Vec2{s * 0.1F, s * 0.2F}, Vec2{s * 0.9F, s * 0.2F}, Vec2{s * 0.5F, s * 0.85F}};
        canvas.FillPolygon(points, kGold);
        canvas.StrokePolygon(points, 3, Color::Rgb255(90, 60, 10));
    });
}

Sprite Shoe(int width, int height) {
    return Cached(fmt::format("bj-shoe-{}x{}", width, height), width, height, [width, height](Canvas& canvas) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        canvas.FillRoundedRect(0, 8, w, h - 8, 18, Color::Rgb255(0, 0, 0, 120));
        canvas.FillRoundedRectGradient(0, 0, w, h - 10, 18, Color::Rgb255(60, 36, 20), Color::Rgb255(24, 12, 6));
        // The side margins are 0.12 of the width each, and 0.76 remains for the blue window, so it
        // stays centred at any size.
        canvas.FillRoundedRect(w * 0.12F, h * 0.16F, w * 0.76F, h * 0.5F, 10, Color::Rgb255(30, 60, 170));
        canvas.StrokeRoundedRect(w * 0.12F, h * 0.16F, w * 0.76F, h * 0.5F, 10, 3, Color::Rgb255(240, 240, 255));
        canvas.StrokeRoundedRect(2, 2, w - 4, h - 14, 18, 3, kGold.WithAlpha(0.7F));
    });
}

Sprite CardFace(blackjack::CardData card) {
    // The shared art numbers suits 1 spades, 2 hearts, 3 diamonds, 4 clubs and ranks 1
    // (ace) to 13; this table's cards count hearts, diamonds, spades, clubs from 0.
    static constexpr std::array<int, 4> SUITS{card_art::SUIT_HEARTS, card_art::SUIT_DIAMONDS, card_art::SUIT_SPADES,
                                              card_art::SUIT_CLUBS};
    // The rank counts from 0 here, so an ace goes from 0 to 1 and a king from 12 to 13. A suit
    // outside the four makes at() throw rather than show a wrong card.
    return card_art::Face(SUITS.at(static_cast<std::size_t>(card.suit)), static_cast<int>(card.rank) + 1);
}

Sprite CardBack() { return card_art::Back(card_art::BackStyle::Red); }

} // namespace casino::blackjack_art
