/*
 * Checks how a 1920 by 1080 canvas is fitted into windows of other shapes and how window points
 * map back onto it. The canvas keeps its shape, is scaled to the tighter side and is centred in
 * what is left.
 */
#include <gtest/gtest.h>

#include "platform/engine/letterbox.h"

namespace casino::testing {
namespace {

// A window size and the box expected in it, as x, y, width and height in window pixels.
struct BoxCase {
    int width;
    int height;
    Letterbox expected;
};

TEST(Letterbox, TheCanvasFitsWholeAndCentred) {
    const BoxCase cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}}, // the canvas size
        {1280, 720, {0, 0, 1280, 720}},   // the same shape, smaller
        {1280, 1024, {0, 152, 1280, 720}}, // taller: bars above and below
        {2560, 1080, {320, 0, 1920, 1080}}, // wider: bars left and right
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const Letterbox box = Letterbox::For(c.width, c.height);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
    }
}

TEST(Letterbox, WindowPointsMapToTheCanvasWithYUp) {
    // The scale is 1280 / 1920 = 2/3, giving a height of 720 and bars of (1024 - 720) / 2 = 152.
    // Window y grows downward from the top edge, so y 152 becomes canvas y 540.
    const Letterbox box = Letterbox::For(1280, 1024);
    const Vec2 centre = box.ToCanvas({640, 512});
    EXPECT_NEAR(centre.x, 0.0F, 1e-3F);
    EXPECT_NEAR(centre.y, 0.0F, 1e-3F);
    const Vec2 topLeft = box.ToCanvas({0, 152});
    EXPECT_NEAR(topLeft.x, -960.0F, 1e-3F);
    EXPECT_NEAR(topLeft.y, 540.0F, 1e-3F);
    EXPECT_GT(box.ToCanvas({640, 10}).y, 540.0F) << "a point on the bar is off the canvas";
}

} // namespace
} // namespace casino::testing
