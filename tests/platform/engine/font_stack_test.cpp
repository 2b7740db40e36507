/*
 * Measures and renders short strings through the shared font stack and compares the results with
 * one another, so no pixel size of a particular font is stored here. The first test holds wrapped,
 * broken, bold and doubled text against one unwrapped line. The second ties the rendered raster to
 * the measured size and the outline raster to the glyph raster.
 */
#include <gtest/gtest.h>

#include "platform/engine/font_stack.h"

namespace casino {
namespace {

TEST(FontStack, LinesAreBrokenAtTheWrapWidthAndAtLineBreaks) {
    FontStack& stack = FontStack::Instance();
    const Vec2 oneLine = stack.Measure({.text = "Internet connection failed.", .pixelSize = 48});
    ASSERT_GT(oneLine.x, 0.0F);
    ASSERT_GT(oneLine.y, 0.0F);

    // At 80 percent of its own width the sentence has to break, so the height should come to two
    // lines. The quarter-line tolerance leaves room for line spacing.
    const Vec2 wrapped =
        stack.Measure({.text = "Internet connection failed.", .pixelSize = 48, .wrapWidth = oneLine.x * 0.8F});
    EXPECT_LE(wrapped.x, oneLine.x * 0.8F) << "no line is wider than the wrap width";
    EXPECT_NEAR(wrapped.y, oneLine.y * 2.0F, oneLine.y * 0.25F) << "the words go on a second line";

    const Vec2 twoLines = stack.Measure({.text = "Internet connection\nfailed.", .pixelSize = 48});
    EXPECT_NEAR(twoLines.y, oneLine.y * 2.0F, oneLine.y * 0.25F);

    const Vec2 bold = stack.Measure({.text = "Internet connection failed.", .pixelSize = 48, .weight = FontWeight::Bold});
    EXPECT_GT(bold.x, oneLine.x) << "the bold face is the wider one";
    EXPECT_NEAR(stack.Measure({.text = "Internet connection failed.", .pixelSize = 96}).x, oneLine.x * 2.0F,
                oneLine.x * 0.05F);
}

TEST(FontStack, GlyphsAreWhiteOnClearAndTheOutlineGrowsThemAllRound) {
    FontStack& stack = FontStack::Instance();
    TextRaster glyphs;
    TextRaster outline;
    ASSERT_TRUE(stack.Render({.text = "DEAL", .pixelSize = 54, .weight = FontWeight::Bold}, glyphs, 3, &outline));
    const Vec2 measured = stack.Measure({.text = "DEAL", .pixelSize = 54, .weight = FontWeight::Bold});
    EXPECT_EQ(glyphs.width, static_cast<int>(measured.x));
    EXPECT_EQ(glyphs.height, static_cast<int>(measured.y));
    // An outline of 3 pixels adds 3 on each side, 2 * 3 = 6 in both directions.
    EXPECT_EQ(outline.width, glyphs.width + 6);
    EXPECT_EQ(outline.height, glyphs.height + 6);

    std::size_t covered = 0;
    for (const std::uint32_t pixel : glyphs.pixels) {
        if ((pixel >> 24U) != 0U) {
            ++covered;
            ASSERT_EQ(pixel & 0x00FFFFFFU, 0x00FFFFFFU) << "a covered pixel is white at its coverage";
        } else {
            ASSERT_EQ(pixel, 0U);
        }
    }
    // Without this bound a blank raster would pass the pixel loop above.
    EXPECT_GT(covered, glyphs.pixels.size() / 10);
    std::size_t outlined = 0;
    for (const std::uint32_t pixel : outline.pixels) {
        outlined += (pixel >> 24U) != 0U ? 1U : 0U;
    }
    EXPECT_GT(outlined, covered) << "the outline covers the glyphs and more";

    TextRaster empty;
    // Empty text counts as a success that yields no pixels, not as a failed render.
    EXPECT_TRUE(stack.Render({.text = ""}, empty));
    EXPECT_TRUE(empty.Empty());
}

} // namespace
} // namespace casino
