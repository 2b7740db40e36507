/*
 * Checks the overlay's turning mark and its time-out by stepping the engine a fixed number of
 * frames and reading the state afterwards. The overlay is built into the test scene, and callbacks
 * add to one counter, by different amounts so that the sum tells which of them ran.
 */
#include <gtest/gtest.h>

#include "minigame/busy_overlay.h"
#include "platform/engine/game_object.h"
#include "tests/platform/engine/engine_fixture.h"

namespace casino::testing {
namespace {

class BusyOverlayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Load([this](Scene& scene) { m_busy = &AddBusyOverlay(scene.Root()); });
    }
    float MarkAngle() const { return m_busy->Mark()->LocalRotation().z; }

    BusyOverlay* m_busy = nullptr;
    int m_timeOuts = 0;
};

TEST_F(BusyOverlayTest, ItStartsHiddenAndItsMarkTurnsTenDegreesATenthOfASecond) {
    EXPECT_FALSE(m_busy->IsShown());
    EXPECT_EQ(m_busy->Object().Name(), "m_LoadingPanel");
    m_busy->Show();
    EXPECT_TRUE(m_busy->IsShown());
    Frames(1);
    EXPECT_FLOAT_EQ(MarkAngle(), -10.0F) << "the first turn comes at once";
    // Five more turns of ten degrees: 30 frames are half a second at 60 frames a second.
    Frames(30);
    EXPECT_FLOAT_EQ(MarkAngle(), -60.0F);
    m_busy->Hide();
    Frames(30);
    EXPECT_FALSE(m_busy->IsShown());
    EXPECT_FLOAT_EQ(MarkAngle(), -60.0F) << "a hidden mark stands still";
}

TEST_F(BusyOverlayTest, TheTimeOutHidesItOnceAndAReplyFirstCancelsIt) {
    m_busy->Show(1.0F, [this] { ++m_timeOuts; });
    Frames(30);
    m_busy->Show(1.0F, [this] { m_timeOuts += 10; });
    // 70 frames have now passed since the first Show, more than its second, but only 40 since the
    // second one.
    Frames(40);
    EXPECT_TRUE(m_busy->IsShown()) << "the newer time-out replaced the older one";
    EXPECT_EQ(m_timeOuts, 0);
    Frames(30);
    EXPECT_FALSE(m_busy->IsShown());
    EXPECT_EQ(m_timeOuts, 10);
    Frames(120);
    EXPECT_EQ(m_timeOuts, 10) << "the time-out is one-shot";

    m_busy->Show(0.5F, [this] { ++m_timeOuts; });
    Frames(10);
    m_busy->Hide();
    // Well past the half second, so a time-out that Hide had left running would have added 1.
    Frames(60);
    EXPECT_EQ(m_timeOuts, 10) << "the reply came first";
}

} // namespace
} // namespace casino::testing
