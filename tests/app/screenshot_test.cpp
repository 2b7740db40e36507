// Draws scenes offscreen and checks chosen pixels of the frame and of the saved PNG.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/layout.h"
#include "platform/engine/panel.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scroll_list.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"

namespace casino::testing {
namespace {

// Plain ints, so that sums and differences of channels in the checks cannot wrap as bytes would.
struct Rgb {
    int r;
    int g;
    int b;
};

// Splits a pixel laid out as 0xAARRGGBB and drops the alpha: 0xFF00FF80 gives 0, 255, 128.
Rgb Channels(std::uint32_t pixel) {
    return {static_cast<int>((pixel >> 16U) & 0xFFU), static_cast<int>((pixel >> 8U) & 0xFFU),
            static_cast<int>(pixel & 0xFFU)};
}

// Loads the file anew on each call and returns the pixel with its alpha, in the same layout that
// the driver's PixelAt gives. An unreadable file fails the test and returns 0.
std::uint32_t PngPixel(const std::filesystem::path& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
        return 0;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(argb->w, 1920);
    EXPECT_EQ(argb->h, 1080);
    // Rows are stepped by pitch, the row length in bytes, because a surface may pad its rows
    // beyond four bytes per pixel.
    const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
    std::uint32_t pixel = 0;
    // Copying the bytes avoids reading a 32-bit value through a byte pointer.
    std::memcpy(&pixel, row + x * 4, sizeof pixel);
    SDL_FreeSurface(argb);
    return pixel;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.display = Display::Offscreen;
        m_engine = std::make_unique<Engine>(std::move(options));
        m_driver = std::make_unique<Driver>(*m_engine);
    }
    void TearDown() override {
        // The driver was built on a reference to the engine, so it has to go first.
        m_driver.reset();
        m_engine.reset();
    }
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Driver> m_driver;
};

// A layout point (x, y) lands on pixel (960 + x, 540 - y). Blue at (0, 400) is centred on pixel
// (960, 140) and red at (-900, -500) on (60, 1040).
TEST_F(ScreenshotTest, TheCanvasHasItsOriginAtTheCentreWithYUp) {
    SceneRegistry::Register("Squares", [](Scene& scene) {
        AddPanel(scene.Root(), "Blue", {.position = {0, 400}, .size = {100, 100}}, {.fill = Color::Rgb255(0, 0, 255)});
        AddPanel(scene.Root(), "Red", {.position = {-900, -500}, .size = {40, 40}}, {.fill = Color::Rgb255(255, 0, 0)});
        // Half-transparent white over the blue square blends with it.
        AddPanel(scene.Root(), "Veil", {.position = {25, 400}, .size = {50, 100}}, {.fill = Color{1, 1, 1, 0.5F}});
    });
    ASSERT_TRUE(m_driver->LoadScene("Squares"));
    // Thirty pixels left of the centre is blue alone; the veil covers only the right half, from
    // 960 to 1010.
    const Rgb blue = Channels(m_driver->PixelAt(960 - 30, 540 - 400));
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.r, 0);
    const Rgb red = Channels(m_driver->PixelAt(960 - 900, 540 + 500));
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.b, 0);
    const Rgb veiled = Channels(m_driver->PixelAt(960 + 30, 540 - 400));
    // Half white over a red channel of 0 gives 0.5 * 255 = 127.5, hence the tolerance; the blue
    // channel is 255 in both layers and stays exact.
    EXPECT_NEAR(veiled.r, 128, 2);
    EXPECT_EQ(veiled.b, 255);
    const Rgb empty = Channels(m_driver->PixelAt(960, 540));
    EXPECT_EQ(empty.r + empty.g + empty.b, 0) << "the clear colour is black";
}

TEST_F(ScreenshotTest, RowsScrolledOutOfAListAreNotDrawn) {
    SceneRegistry::Register("LongList", [](Scene& scene) {
        ScrollList& list = AddScrollList(scene.Root(), "List", {.size = {600, 400}});
        for (int i = 0; i < 500; ++i) {
            // Each row has its own text, so no two rows could share a texture and lower the count.
            AddText(list.Content(), "Row[" + std::to_string(i) + "]", {.size = {580, 50}}, "row " + std::to_string(i));
        }
        list.Layout();
    });
    ASSERT_TRUE(m_driver->LoadScene("LongList"));
    ASSERT_TRUE(m_engine->Render());
    const std::uint64_t made = m_engine->GetRenderer()->TextRenders();
    // A view 400 high holds eight rows of 50; up to two more are allowed for rows at the edges.
    EXPECT_GE(made, 8U);
    EXPECT_LE(made, 10U) << "only the rows in view get a texture";
}

TEST_F(ScreenshotTest, AShrinkingTextStaysInsideItsRectangle) {
    // A long name in a narrow box, once as it overflows and once shrunk to fit, on rows
    // of their own; every alignment must keep the shrunk drawing inside the box.
    struct Case {
        const char* what;
        TextFit fit;
        TextAlign align;
        bool spillsOver;
    };
    const Case cases[] = {
        {"overflowing", TextFit::Overflow, TextAlign::Center, true},
        {"shrunk, centred", TextFit::Shrink, TextAlign::Center, false},
        {"shrunk, left", TextFit::Shrink, TextAlign::Left, false},
        {"shrunk, right", TextFit::Shrink, TextAlign::Right, false},
    };
    constexpr float kBoxWidth = 300.0F;
    // The array is captured by reference, so the scene has to be loaded while this test is still
    // running.
    SceneRegistry::Register("LongNames", [&cases](Scene& scene) {
        // The rows sit at 300, 150, 0 and -150, which are pixel rows 240, 390, 540 and 690; the
        // counting loop below walks the same steps.
        float y = 300.0F;
        for (const Case& item : cases) {
            AddText(scene.Root(), item.what, {.position = {0.0F, y}, .size = {kBoxWidth, 80.0F}},
                    "WWWWWWWWWWWWWWWWWWWW",
                    TextStyle{.fontSize = 48, .weight = FontWeight::Bold, .align = item.align, .fit = item.fit,
                              .shadow = Color::Rgb255(90, 90, 90), .outline = Color::Rgb255(200, 0, 0)},
                    Color::White());
            y -= 150.0F;
        }
    });
    ASSERT_TRUE(m_driver->LoadScene("LongNames"));
    // One read of the frame: reading pixel by pixel would fetch the canvas every time.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("casino-long-names-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(m_driver->Screenshot(file.string()));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(file);
    ASSERT_NE(frame, nullptr);
    // Reads from the converted surface, so it may only be called before that surface is freed.
    const auto pixelAt = [frame](int x, int y) {
        const auto* line = static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, line + x * 4, sizeof pixel);
        return Channels(pixel);
    };
    int row = 540 - 300;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        int outside = 0;
        int inside = 0;
        // Covers the 80-unit height of the box, every second pixel each way. The first band ends
        // at 280 and the next starts at 350, so text from one row is not counted in another.
        for (int y = row - 40; y <= row + 40; y += 2) {
            for (int x = 0; x < 1920; x += 2) {
                const Rgb pixel = pixelAt(x, y);
                // The canvas is black, so any other colour counts as text, its shadow and outline
                // included.
                if (pixel.r + pixel.g + pixel.b == 0) {
                    continue;
                }
                // Half the box is 150 and one pixel is allowed for rounding, so columns 809 to
                // 1111 count as inside.
                const bool within = std::abs(x - 960) <= static_cast<int>(kBoxWidth / 2.0F) + 1;
                ++(within ? inside : outside);
            }
        }
        // Needed beside the check for stray pixels: text that was not drawn at all would also
        // leave nothing outside.
        EXPECT_GT(inside, 50) << "the text is drawn";
        if (item.spillsOver) {
            EXPECT_GT(outside, 50) << "the text runs over the box";
        } else {
            EXPECT_EQ(outside, 0) << "the text stays in the box";
        }
        row += 150;
    }
    SDL_FreeSurface(frame);
}

TEST_F(ScreenshotTest, TheDemoSceneShowsFeltRailButtonsAndField) {
    app::RegisterScenes();
    ASSERT_TRUE(m_driver->LoadScene("DemoScene"));
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("casino-screenshot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(m_driver->Screenshot(file.string()));

    // Each probe tests a range or an ordering of channels rather than an exact colour, so small
    // changes of shading do not break it. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    struct Probe {
        const char* what;
        int x;
        int y;
        bool (*check)(Rgb);
    };
    const Probe probes[] = {
        {"green felt at the centre", 960, 540, [](Rgb c) { return c.g > 90 && c.g > c.r * 2 && c.g > c.b; }},
        {"the brown rail at the left edge", 14, 540, [](Rgb c) { return c.r > c.g && c.g > c.b && c.r < 120; }},
        {"the red deal button", 100, 300, [](Rgb c) { return c.r > 140 && c.g < 80 && c.b < 100; }},
        {"the white name field", 1820, 345, [](Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        const std::uint32_t onScreen = m_driver->PixelAt(probe.x, probe.y);
        const Rgb channels = Channels(onScreen);
        EXPECT_TRUE(probe.check(channels)) << channels.r << "," << channels.g << "," << channels.b;
        // Compares all 32 bits, so the alpha has to survive the trip through the file as well.
        EXPECT_EQ(PngPixel(file, probe.x, probe.y), onScreen) << "the PNG holds the frame";
    }
    // The saved picture decodes back into a sprite, as a downloaded picture would.
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Sprite decoded = DecodeSprite("screenshot", bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 1920);
    EXPECT_EQ(decoded->height, 1080);
    // Sprite pixels are stored row by row without padding, in the same layout as PixelAt: 540 *
    // 1920 + 960 = 1,037,760 is the centre.
    EXPECT_EQ((*decoded->pixels)[540U * 1920U + 960U], m_driver->PixelAt(960, 540));
    const std::vector<std::uint8_t> garbage(100, 0x42);
    // Bytes that are no picture give an empty sprite rather than an exception.
    EXPECT_FALSE(DecodeSprite("garbage", garbage));
    std::filesystem::remove(file);

    // Disabling the deal button shows it half transparent over the felt.
    const Rgb enabled = Channels(m_driver->PixelAt(100, 300));
    ASSERT_TRUE(m_driver->Click("m_LockButton"));
    const Rgb disabled = Channels(m_driver->PixelAt(100, 300));
    // The felt showing through lowers red and raises green. Checking both directions tells a blend
    // from a button that was merely darkened, which would lower green too.
    EXPECT_LT(disabled.r, enabled.r - 40);
    EXPECT_GT(disabled.g, enabled.g + 20);
}

} // namespace
} // namespace casino::testing
