/*
 * Draws card sprites into ARGB pixels and judges them by counting strongly coloured ones, so the
 * checks hold for any drawing that keeps its suit's ink. Pixels does the drawing, and RedInk and
 * Ink count over what it returns. The four-colour switch is state outside the tests: the first
 * test turns it on and must turn it off again, because the deck test after it expects clubs
 * without any red and diamonds in red. The last test covers suits and ranks outside the deck,
 * which give a null sprite.
 */
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/card_art.h"

namespace casino::card_art {
namespace {

// The sprite is dereferenced without a check, so it must not be null; the deck test asserts that
// before it calls this.
std::vector<std::uint32_t> Pixels(const Sprite& sprite) {
    std::vector<std::uint32_t> pixels;
    RasterizeSprite(*sprite, pixels);
    return pixels;
}

// Pixels where red clearly outweighs green and blue: the red suits' ink.
int RedInk(const std::vector<std::uint32_t>& pixels) {
    int count = 0;
    for (const std::uint32_t argb : pixels) {
        const int red = static_cast<int>((argb >> 16U) & 0xFFU);
        const int green = static_cast<int>((argb >> 8U) & 0xFFU);
        const int blue = static_cast<int>(argb & 0xFFU);
        // All three limits must hold, so white (255, 255, 255) fails on green and blue, and a dark
        // red of 150 or less isn't counted either.
        if (red > 150 && green < 90 && blue < 90) {
            ++count;
        }
    }
    return count;
}

// Pixels where one channel clearly outweighs the other two.
int Ink(const std::vector<std::uint32_t>& pixels, const int channel) {
    int count = 0;
    for (const std::uint32_t argb : pixels) {
        const std::array<int, 3> rgb{static_cast<int>((argb >> 16U) & 0xFFU), static_cast<int>((argb >> 8U) & 0xFFU),
                                     static_cast<int>(argb & 0xFFU)};
        // The channel must be above 110 and lead each of the others by more than 60. For red,
        // (200, 100, 50) counts, since 160 and 110 are both below 200; white doesn't, since 315 is
        // not below 255.
        bool strongest = rgb[static_cast<std::size_t>(channel)] > 110;
        for (int other = 0; other < 3; ++other) {
            // The channel is exempt from the comparison with itself, which it could never pass.
            strongest = strongest && (other == channel || rgb[static_cast<std::size_t>(other)] + 60 < rgb[static_cast<std::size_t>(channel)]);
        }
        count += strongest ? 1 : 0;
    }
    return count;
}

TEST(CardArt, TheFourColourDeckPrintsEachSuitInItsOwnColour) {
    constexpr int kRed = 0;
    constexpr int kGreen = 1;
    constexpr int kBlue = 2;
    struct SuitInk {
        int suit;
        int colour; // -1 for black
    };
    // The switch outlives this test. The checks below are EXPECT, not ASSERT, so a failed one
    // still reaches the line that turns it off.
    SetFourColourDeck(true);
    for (const SuitInk ink : {SuitInk{SUIT_SPADES, -1}, SuitInk{SUIT_HEARTS, kRed}, SuitInk{SUIT_DIAMONDS, kBlue},
                              SuitInk{SUIT_CLUBS, kGreen}}) {
        SCOPED_TRACE(SuitGlyph(ink.suit));
        // A pip card, a court card and the wild deuce are drawn separately, so each is checked for
        // its suit's colour.
        for (const Sprite& card : {Face(ink.suit, 7), Face(ink.suit, 12), WildDeuce(ink.suit)}) {
            const std::vector<std::uint32_t> pixels = Pixels(card);
            for (const int colour : {kRed, kGreen, kBlue}) {
                // Compares two yes-or-no answers: a channel has more than 200 strong pixels
                // exactly when it is the suit's own. For spades the colour is -1, which matches no
                // channel, so all three must stay at 200 or below.
                EXPECT_EQ(Ink(pixels, colour) > 200, colour == ink.colour) << card->name << " channel " << colour;
            }
        }
    }
    // The two-colour faces are kept apart and come back unchanged.
    SetFourColourDeck(false);
    // The club must have no green pixel at all, stricter than the limit of 200 above, so a
    // four-colour face handed out again would show at once.
    EXPECT_EQ(Ink(Pixels(Face(SUIT_CLUBS, 7)), kGreen), 0);
    EXPECT_GT(RedInk(Pixels(Face(SUIT_DIAMONDS, 7))), 200);
}

TEST(CardArt, EveryCardOfTheDeckTheJokerAndTheBacksAreDistinctPictures) {
    // Sets drop duplicates, so two cards with the same pixels or the same name show up as a count
    // that is too small.
    std::set<std::vector<std::uint32_t>> pictures;
    std::set<std::string> names;
    for (int suit = SUIT_SPADES; suit <= SUIT_CLUBS; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            SCOPED_TRACE(std::string(RankText(rank)) + std::string(SuitGlyph(suit)));
            const Sprite face = Face(suit, rank);
            ASSERT_NE(face, nullptr);
            // Asking twice must give the same sprite, not a second drawing with equal pixels.
            EXPECT_EQ(face, Face(suit, rank)) << "the art is made once and shared";
            EXPECT_EQ(face->width, CARD_WIDTH);
            EXPECT_EQ(face->height, CARD_HEIGHT);
            const std::vector<std::uint32_t> pixels = Pixels(face);
            if (IsRedSuit(suit)) {
                EXPECT_GT(RedInk(pixels), 200);
            } else {
                EXPECT_EQ(RedInk(pixels), 0) << "spades and clubs are printed in black";
            }
            pictures.insert(pixels);
            names.insert(face->name);
        }
    }
    for (const Sprite& other : {Joker(), Back(BackStyle::Blue), Back(BackStyle::Red), WildDeuce(SUIT_HEARTS)}) {
        ASSERT_NE(other, nullptr);
        pictures.insert(Pixels(other));
        names.insert(other->name);
    }
    // 4 suits of 13 ranks make 52, and the joker, the two backs and one wild deuce bring it to 56.
    EXPECT_EQ(pictures.size(), 56U);
    EXPECT_EQ(names.size(), 56U);
}

TEST(CardArt, ACardOutsideTheDeckHasNoPicture) {
    const struct {
        int suit;
        // The first three single faults are a suit below, a suit above and a rank below the range,
        // then a rank above it; the last pair is wrong in both.
        int rank;
    } outside[] = {{0, 1}, {5, 1}, {SUIT_SPADES, 0}, {SUIT_HEARTS, 14}, {-1, -1}};
    for (const auto& card : outside) {
        SCOPED_TRACE(std::to_string(card.suit) + "/" + std::to_string(card.rank));
        EXPECT_EQ(Face(card.suit, card.rank), nullptr);
        // One empty text is enough, because the other half of the pair may be valid: in 5/1 only
        // the suit is wrong, in 1/14 style pairs only the rank.
        EXPECT_EQ(SuitGlyph(card.suit).empty() || RankText(card.rank).empty(), true);
    }
    EXPECT_EQ(WildDeuce(0), nullptr);
}

} // namespace
} // namespace casino::card_art
