/*
 * Checks the arithmetic of cutting pictures: cropping to an area, finding the centred square and
 * dividing an area into grid cells. Source pictures carry their own coordinates as pixel values,
 * so a crop shows exactly where each of its pixels came from. The last test chains all three
 * steps, from picture to square to cell to tile.
 */
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/sprite.h"

namespace casino {
namespace {

// A decoded picture whose every pixel holds its own coordinates, 1000 * y + x.
Sprite Numbered(int width, int height) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The pixel in column 7 of row 4 holds 4007. Values stay unique while the width is at
            // most 1000.
            pixels.push_back(static_cast<std::uint32_t>(1000 * y + x));
        }
    }
    return MakeSpriteFromPixels("numbered", width, height, std::move(pixels));
}

std::uint32_t At(const Sprite& sprite, int x, int y) {
    // Pixels lie row by row from the top. There is no bounds check, and the sprite must already
    // hold decoded pixels.
    return (*sprite->pixels)[static_cast<std::size_t>(y * sprite->width + x)];
}

struct CropCase {
    const char* what;
    PixelRect area;
    PixelRect kept; // the part of the picture expected, or width 0 for none
};

TEST(SpriteCrop, ACropHoldsThePixelsInsideTheAreaClippedToThePicture) {
    const Sprite picture = Numbered(8, 6);
    // The kept area is the overlap in picture coordinates. {-2, -3, 4, 5} ends before column 2 and
    // row 2, so {0, 0, 2, 2} remains. Adding 7 and INT_MAX as int would overflow, so the crop has
    // to limit the size some other way. INT_MIN plus INT_MAX is -1, which ends left of the picture
    // and keeps nothing.
    const CropCase cases[] = {
        {"inside", {2, 1, 3, 2}, {2, 1, 3, 2}},
        {"the whole picture", {0, 0, 8, 6}, {0, 0, 8, 6}},
        {"past the right and bottom edges", {6, 4, 5, 5}, {6, 4, 2, 2}},
        {"from before the top-left corner", {-2, -3, 4, 5}, {0, 0, 2, 2}},
        {"huge sizes do not overflow", {7, 5, INT_MAX, INT_MAX}, {7, 5, 1, 1}},
        {"huge offsets do not overflow", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 0, 0}},
        {"entirely outside", {8, 0, 2, 2}, {0, 0, 0, 0}},
        {"an empty area", {1, 1, 0, 3}, {0, 0, 0, 0}},
        {"a negative size", {4, 4, -2, 2}, {0, 0, 0, 0}},
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Sprite cut = CropSprite(picture, c.area, "cut");
        // No overlap gives a null sprite, not one of size zero.
        if (c.kept.width == 0) {
            EXPECT_EQ(cut, nullptr);
            continue;
        }
        ASSERT_NE(cut, nullptr);
        ASSERT_EQ(cut->width, c.kept.width);
        ASSERT_EQ(cut->height, c.kept.height);
        for (int y = 0; y < cut->height; ++y) {
            for (int x = 0; x < cut->width; ++x) {
                EXPECT_EQ(At(cut, x, y), At(picture, c.kept.x + x, c.kept.y + y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(CropSprite(nullptr, {0, 0, 1, 1}, "nothing"), nullptr);
}

TEST(SpriteCrop, DrawnArtIsRasterisedBeforeItIsCut) {
    // This sprite is described by a drawing function instead of pixels, red on the left and blue
    // on the right, so the crop has to produce the pixels first.
    const Sprite halves = MakeSprite("halves", 4, 2, [](Canvas& canvas) {
        canvas.FillRect(0, 0, 2, 2, Color::Rgb255(255, 0, 0));
        canvas.FillRect(2, 0, 2, 2, Color::Rgb255(0, 0, 255));
    });
    const Sprite right = CropSprite(halves, {2, 0, 2, 2}, "right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(At(right, 0, 0), 0xFF0000FFU);
    EXPECT_EQ(At(right, 1, 1), 0xFF0000FFU);
}

TEST(SpriteCrop, TheCentredSquareOfAnyPicture) {
    // The side is the shorter dimension and the spare length is halved, rounding down: 600 x 603
    // leaves 3, so the square starts at 1. A negative width counts as a side of 0, which puts -5 x
    // 10 at y = 10 / 2 = 5.
    const struct {
        int width;
        int height;
        PixelRect square;
    } cases[] = {
        {600, 600, {0, 0, 600, 600}},   {800, 600, {100, 0, 600, 600}}, {600, 800, {0, 100, 600, 600}},
        {601, 600, {0, 0, 600, 600}},   {600, 603, {0, 1, 600, 600}},   {1, 4096, {0, 2047, 1, 1}},
        {0, 0, {0, 0, 0, 0}},           {-5, 10, {0, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(CentredSquare(c.width, c.height), c.square);
    }
}

TEST(SpriteCrop, GridCellsTileTheAreaWithoutGapsOrOverlaps) {
    // The second area does not divide evenly: 10 over 3 columns needs widths of 3 and 4 that still
    // add up to 10.
    for (const PixelRect area : {PixelRect{100, 0, 600, 600}, PixelRect{0, 0, 10, 7}}) {
        for (const int count : {3, 4}) {
            int coveredArea = 0;
            for (int row = 0; row < count; ++row) {
                int x = area.x;
                for (int column = 0; column < count; ++column) {
                    const PixelRect cell = GridCell(area, count, count, column, row);
                    EXPECT_EQ(cell.x, x) << "each cell starts where the last one ended";
                    EXPECT_GE(cell.width, area.width / count);
                    EXPECT_LE(cell.width, area.width / count + 1);
                    x += cell.width;
                    coveredArea += cell.width * cell.height;
                }
                EXPECT_EQ(x, area.x + area.width);
            }
            // The widths were checked row by row; the total area also catches rows whose heights
            // leave a gap or overlap.
            EXPECT_EQ(coveredArea, area.width * area.height);
        }
    }
    EXPECT_EQ(GridCell({0, 0, 600, 600}, 3, 3, 2, 1), (PixelRect{400, 200, 200, 200}));
    EXPECT_EQ(GridCell({0, 0, 600, 600}, 3, 3, 3, 0).width, 0) << "a cell outside the grid is empty";
    // A count of 0 must give an empty cell as well, without a division by zero.
    EXPECT_EQ(GridCell({0, 0, 600, 600}, 0, 3, 0, 0).width, 0);
}

TEST(SpriteCrop, APictureCutIntoTilesOfItsCentredSquare) {
    const Sprite picture = Numbered(5, 3);
    const PixelRect square = CentredSquare(picture->width, picture->height);
    for (int i = 0; i < 9; ++i) {
        const Sprite tile = CropSprite(picture, GridCell(square, 3, 3, i % 3, i / 3), "tile-" + std::to_string(i));
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(tile->width, 1);
        // The centred square of 5 x 3 is {1, 0, 3, 3}, so each tile is one pixel and columns start
        // at 1. Tile 5 is row 1, column 2, and holds 1000 + 1 + 2 = 1003.
        EXPECT_EQ(At(tile, 0, 0), static_cast<std::uint32_t>(1000 * (i / 3) + 1 + i % 3));
    }
}

} // namespace
} // namespace casino
