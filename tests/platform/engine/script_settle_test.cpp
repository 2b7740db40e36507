// `settle` steps frames while a request is pending, and names the request it gave up on.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/driver.h"
#include "platform/engine/script.h"
#include "engine_fixture.h"

namespace casino::testing {
namespace {

class ScriptSettleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Load([](Scene&) {});
        m_driver = std::make_unique<Driver>(GetEngine());
    }
    void TearDown() override {
        m_driver.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<Driver> m_driver;
};

TEST_F(ScriptSettleTest, StepsFramesUntilTheLastReplyAndStopsAtTheTimeOutNamingTheRequest) {
    // A reply that arrives after a number of frames and starts one more request, as the
    // device registration starts the player record's.
    int frames = 0;
    ScriptRunner chained(*m_driver, [&] {
        ++frames;
        return frames < 5 ? "MakeDeviceId" : frames == 6 ? "Get_QV_Point" : "";
    });
    EXPECT_EQ(chained.RunText("settle 5\n", "chained"), ScriptRunner::Outcome::Passed) << chained.Message();
    EXPECT_GE(frames, 9) << "settle stops only after several quiet frames";

    ScriptRunner stuck(*m_driver, [] { return std::string("Save_QV_Point"); });
    EXPECT_EQ(stuck.RunText("settle 0.05\n", "stuck"), ScriptRunner::Outcome::ExpectationFailed);
    EXPECT_NE(stuck.Message().find("\"Save_QV_Point\""), std::string::npos) << stuck.Message();

    ScriptRunner nothingPending(*m_driver);
    EXPECT_EQ(nothingPending.RunText("settle\n", "idle"), ScriptRunner::Outcome::Passed);
    for (const char* bad : {"settle soon\n", "settle 1 2\n", "settle -1\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(nothingPending.RunText(bad, "bad"), ScriptRunner::Outcome::ScriptError);
    }
}

} // namespace
} // namespace casino::testing
