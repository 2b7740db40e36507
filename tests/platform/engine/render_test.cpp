// Draws small scenes on the offscreen canvas and checks chosen pixels of sprites drawn
// upright at their own size, stretched, turned, tinted and clipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"

namespace casino::testing {
namespace {

struct Rgb {
    int r;
    int g;
    int b;
};

// Drops the top byte, the alpha, and splits the rest as red, green, blue: 0xFF0000FF gives {0, 0,
// 255}.
Rgb Channels(std::uint32_t pixel) {
    return {static_cast<int>((pixel >> 16U) & 0xFFU), static_cast<int>((pixel >> 8U) & 0xFFU),
            static_cast<int>(pixel & 0xFFU)};
}

// A sprite of one colour, every pixel the same (straight alpha).
Sprite Solid(int width, int height, std::uint32_t argb) {
    return MakeSpriteFromPixels("solid", width, height,
                                std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), argb));
}

// A blue backdrop over the whole canvas and one image above it; each case checks pixels
// given from the canvas centre with y up.
struct Probe {
    // An offset in canvas pixels. The test truncates it to int, so whole numbers name exact
    // pixels.
    Vec2 at;
    Rgb expected;
};
struct Case {
    const char* what;
    // Runs after the backdrop has been added to the same root, so what it adds is drawn above the
    // blue.
    std::function<void(GameObject& root)> build;
    std::vector<Probe> probes;
};

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};

class RenderTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        EngineOptions options;
        options.display = Display::Offscreen;
        m_engine = std::make_unique<Engine>(std::move(options));
        m_driver = std::make_unique<Driver>(*m_engine);
    }
    // The driver was built on a reference to the engine, so it goes first.
    void TearDown() override {
        m_driver.reset();
        m_engine.reset();
    }
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Driver> m_driver;
};

TEST_P(RenderTest, DrawsTheSpriteWhereItLies) {
    const Case& test = GetParam();
    SceneRegistry::Register("RenderCase", [&test](Scene& scene) {
        // Blue is also the proof of absence: a probe that expects kBlue checks that the sprite
        // left that pixel untouched.
        AddImage(scene.Root(), "Backdrop", {.size = {1920, 1080}}, {}, Color::Rgb255(0, 0, 255));
        test.build(scene.Root());
    });
    ASSERT_TRUE(m_driver->LoadScene("RenderCase"));
    for (const Probe& probe : test.probes) {
        SCOPED_TRACE(::testing::Message() << "at " << probe.at.x << "," << probe.at.y);
        // The centre of the 1920 x 1080 canvas is pixel (960, 540), and pixel rows count
        // downwards, so y is subtracted. A probe at {0, 90} reads pixel (960, 450).
        const Rgb seen = Channels(m_driver->PixelAt(960 + static_cast<int>(probe.at.x), 540 - static_cast<int>(probe.at.y)));
        // The tolerance of 2 leaves room for rounding in blending and in the conversion of
        // colours.
        EXPECT_NEAR(seen.r, probe.expected.r, 2);
        EXPECT_NEAR(seen.g, probe.expected.g, 2);
        EXPECT_NEAR(seen.b, probe.expected.b, 2);
    }
}

// Adds an image turned about the z axis, where positive degrees turn counter-clockwise. It returns
// the object so that a case can still move it, as the clipping cases do.
GameObject& Bar(GameObject& root, Sprite sprite, Vec2 size, float degrees, Color color = Color::White()) {
    Image& image = AddImage(root, "Bar", {.size = size}, std::move(sprite), color);
    image.Object().SetLocalRotation(Vec3{0.0F, 0.0F, degrees});
    return image.Object();
}

// Probes sit close to the edges on purpose. A 40 x 40 sprite at the centre reaches 20 pixels each
// way, so {19, 19} is red and {21, 0} blue. Alpha 0x80 is 128 of 255, which leaves 128 red over
// 127 of the blue. For the bar at 45 degrees, {80, 0} lies about 57 from its long axis, beyond the
// half thickness of 10, and {90, 90} lies about 127 from the centre, beyond the half length of
// 100.
const Case kCases[] = {
    {"an opaque sprite at its own size",
     [](GameObject& root) { Bar(root, Solid(40, 40, 0xFFFF0000U), {40, 40}, 0.0F); },
     {{{0, 0}, kRed}, {{19, 19}, kRed}, {{-20, -19}, kRed}, {{21, 0}, kBlue}, {{0, 22}, kBlue}}},
    {"a half-transparent sprite at its own size blends with the canvas",
     [](GameObject& root) { Bar(root, Solid(40, 40, 0x80FF0000U), {40, 40}, 0.0F); },
     {{{0, 0}, {128, 0, 127}}, {{30, 0}, kBlue}}},
    {"a tinted sprite at its own size",
     [](GameObject& root) { Bar(root, Solid(40, 40, 0xFFFFFFFFU), {40, 40}, 0.0F, Color{1, 0, 0, 1}); },
     {{{0, 0}, kRed}, {{25, 0}, kBlue}}},
    {"a half-transparent tint",
     [](GameObject& root) { Bar(root, Solid(40, 40, 0xFFFF0000U), {40, 40}, 0.0F, Color{1, 1, 1, 0.5F}); },
     {{{0, 0}, {128, 0, 127}}}},
    {"a sprite stretched to a bar",
     [](GameObject& root) { Bar(root, Solid(10, 10, 0xFFFF0000U), {200, 20}, 0.0F); },
     {{{95, 0}, kRed}, {{0, 15}, kBlue}}},
    {"a bar turned a quarter counter-clockwise stands upright",
     [](GameObject& root) { Bar(root, Solid(200, 20, 0xFFFF0000U), {200, 20}, 90.0F); },
     {{{0, 90}, kRed}, {{0, -90}, kRed}, {{90, 0}, kBlue}, {{-90, 0}, kBlue}}},
    {"a bar turned 45 degrees runs from the lower left to the upper right",
     [](GameObject& root) { Bar(root, Solid(200, 20, 0xFFFF0000U), {200, 20}, 45.0F); },
     {{{0, 0}, kRed}, {{50, 50}, kRed}, {{-60, -60}, kRed}, {{50, -50}, kBlue}, {{80, 0}, kBlue}, {{90, 90}, kBlue}}},
    {"a turned half-transparent, tinted bar blends",
     [](GameObject& root) { Bar(root, Solid(200, 20, 0x80FFFFFFU), {200, 20}, 30.0F, Color{1, 0, 0, 1}); },
     {{{0, 0}, {128, 0, 127}}, {{0, 60}, kBlue}}},
    {"a turned fill without a sprite",
     [](GameObject& root) { Bar(root, {}, {200, 20}, 90.0F, Color{1, 0, 0, 1}); },
     {{{0, 80}, kRed}, {{80, 0}, kBlue}}},
    {"a turned bar is cut at its parent's clip",
     [](GameObject& root) {
         // The window is centred 50 to the right and 100 wide, so it spans x from 0 to 100. Its
         // clear fill adds no colour, and its height of 400 leaves the clipping to the left and
         // right edges.
         GameObject& window = AddPanel(root, "Window", {.position = {50, 0}, .size = {100, 400}}, {.fill = Color::Clear()}).Object();
         window.SetClipping(Clipping::ClipChildren);
         // The position is relative to the window, so -50 puts the bar back on the canvas centre.
         // Unclipped, it would reach about 197 each way, and {-20, -3} would be red.
         Bar(window, Solid(200, 20, 0xFFFF0000U), {400, 20}, 10.0F).SetLocalPosition(Vec3{-50.0F, 0.0F, 0.0F});
     },
     {{{20, 3}, kRed}, {{90, 15}, kRed}, {{-20, -3}, kBlue}, {{-90, -15}, kBlue}}},
    {"an upright sprite is cut at its parent's clip",
     [](GameObject& root) {
         GameObject& window = AddPanel(root, "Window", {.position = {50, 0}, .size = {100, 400}}, {.fill = Color::Clear()}).Object();
         window.SetClipping(Clipping::ClipChildren);
         // Back at the canvas centre, the sprite would cover x from -20 to 20. The clip keeps only
         // the right half, so 5 is red and -5 blue.
         Bar(window, Solid(40, 40, 0xFFFF0000U), {40, 40}, 0.0F).SetLocalPosition(Vec3{-50.0F, 0.0F, 0.0F});
     },
     {{{5, 0}, kRed}, {{-5, 0}, kBlue}}},
};

// Names come from the index because the descriptions hold spaces, which GoogleTest does not accept
// in test names. Inserting a case therefore renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Sprites, RenderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return "Case" + std::to_string(param.index); });

} // namespace
} // namespace casino::testing
