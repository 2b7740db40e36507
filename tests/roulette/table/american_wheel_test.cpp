// The roulette table driven headless: chips, the spin of the physical wheel with a chosen
// seed, the settlement, the history, and every way out with chips on the table.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/memory_key_value_store.h"
#include "platform/random.h"
#include "platform/services/sound_clips.h"
#include "roulette/rules/bet_layout.h"
#include "roulette/rules/roulette_numbers.h"
#include "roulette/table/american_wheel.h"
#include "state/balance_codec.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "state/js_audio_manager.h"
#include "state/scene_names.h"
#include "table_fixture.h"
#include "tests/support/screenshot_folder.h"

namespace casino::test {
namespace {

using roulette::AmericanLayout;
using roulette::BetSpaceDef;

int SpaceLabelled(std::string_view label) {
    const auto layout = AmericanLayout();
    const auto found = std::find_if(layout.begin(), layout.end(), [label](const BetSpaceDef& def) { return def.label == label; });
    return found == layout.end() ? -1 : found->index;
}

int SpaceCovering(std::initializer_list<int> numbers) {
    for (const BetSpaceDef& def : AmericanLayout()) {
        if (def.numbers.count == static_cast<int>(numbers.size()) &&
            std::all_of(numbers.begin(), numbers.end(), [&def](int n) { return def.numbers.Contains(n); })) {
            return def.index;
        }
    }
    return -1;
}

std::string Space(int index) {
    return AmericanWheel::BetSpaceName(static_cast<std::size_t>(index));
}

std::string Chip(int index) {
    return "m_btnRLBet[" + std::to_string(index) + "]";
}

class AmericanWheelTest : public testing::Test {
protected:
    void Open(std::int64_t cash, std::uint64_t seed = 7, Display display = Display::None,
              KeyValueStore* device = nullptr) {
        CommonMgrWiring wiring;
        wiring.m_overlays = &m_overlays;
        wiring.m_keyValueStore = device;
        CommonMgr::Wire(wiring);
        JSAudioManager::Wire(&m_sound, std::vector<std::string>(sound_clips::kAll.begin(), sound_clips::kAll.end()));
        CommonMgr::Instance().SetCash(cash);
        Random::Instance().Seed(seed);
        EngineOptions options;
        options.display = display;
        m_engine = std::make_unique<Engine>(std::move(options));
        RegisterAmericanWheelScene();
        m_driver = std::make_unique<Driver>(*m_engine, 1.0 / 60.0);
        ASSERT_TRUE(m_driver->LoadScene(scene_names::ROULETTE));
        m_driver->Frames(1);
        m_wheel = m_engine->FindObject("AmericanWheel")->GetComponent<AmericanWheel>();
        ASSERT_NE(m_wheel, nullptr);
    }

    void TearDown() override {
        m_driver.reset();
        m_engine.reset();
        CommonMgr::Destroy();
        CommonMgr::Wire(CommonMgrWiring{});
        JSAudioManager::Destroy();
        JSAudioManager::Wire(nullptr, {});
    }

    template <typename Predicate>
    bool WaitFor(Predicate predicate, double limitSeconds) {
        const double end = m_engine->Time() + limitSeconds;
        while (!predicate()) {
            if (m_engine->Time() > end) {
                return false;
            }
            m_driver->Frames(1);
        }
        return true;
    }

    // Spins and waits until the table is back with the result on it.
    int SpinToResult() {
        const std::size_t before = m_wheel->History().Recent().size();
        EXPECT_TRUE(m_driver->Click("spinButton"));
        EXPECT_TRUE(WaitFor([this, before] { return m_wheel->History().Recent().size() > before && Shown("m_TableView"); }, 20.0));
        return m_wheel->History().Recent().front();
    }

    std::int64_t Cash() const { return CommonMgr::Instance().Cash(); }
    std::string Text(std::string_view path) { return m_driver->TextOf(path).value_or("<none>"); }
    bool Shown(std::string_view path) { return m_driver->IsActive(path); }
    bool Enabled(std::string_view path) { return m_driver->IsInteractable(path).value_or(false); }

    ClipRecorder m_sound;
    OverlayRecorder m_overlays;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Driver> m_driver;
    AmericanWheel* m_wheel = nullptr;
};

TEST_F(AmericanWheelTest, ChipsSpinAndTheResultPaysLightsAndJoinsTheHistory) {
    Open(10'000);
    const int red = SpaceLabelled("RED");
    const int seventeen = roulette::StraightSpace(17).index;
    ASSERT_TRUE(m_driver->Click(Chip(2))); // 50
    ASSERT_TRUE(m_driver->Click(Space(red)));
    ASSERT_TRUE(m_driver->Click(Chip(1))); // 10
    ASSERT_TRUE(m_driver->Click(Space(seventeen)));
    ASSERT_TRUE(m_driver->Click(Space(seventeen)));
    EXPECT_EQ(Cash(), 9'930);
    EXPECT_EQ(Text("totalbetText"), "70");
    EXPECT_EQ(Text("balanceText"), "9,930");
    EXPECT_EQ(Text("chipstack[" + std::to_string(seventeen) + "]/value/Text"), "20");
    EXPECT_TRUE(Enabled("spinButton"));
    EXPECT_EQ(CommonMgr::Instance().RouletteBetIndex(), 1);

    ASSERT_TRUE(m_driver->Click("spinButton"));
    EXPECT_TRUE(Shown("m_WheelView"));
    EXPECT_FALSE(Shown("m_TableView"));
    EXPECT_FALSE(Enabled("m_exitButton"));
    // The balance without the stakes is on its way to the server.
    EXPECT_TRUE(CommonMgr::Instance().CashUnsent());
    ASSERT_TRUE(WaitFor([this] { return !m_wheel->History().Recent().empty(); }, 20.0));
    // The player sees the ball in the pocket the detectors reported: the drawn ball's
    // angle on the drawn rotor names the same number.
    const GameObject& drawnBall = *m_engine->FindObject("m_WheelView/Wheel/ball");
    const GameObject& drawnRotor = *m_engine->FindObject("m_WheelView/Wheel/m_rotor");
    const double seen = std::atan2(static_cast<double>(drawnBall.LocalPosition().y),
                                   static_cast<double>(drawnBall.LocalPosition().x)) * 180.0 / std::numbers::pi -
                        static_cast<double>(drawnRotor.LocalRotation().z);
    EXPECT_EQ(roulette::WHEEL_NUMBERS[static_cast<std::size_t>(roulette::PocketAtAngle(seen))],
              m_wheel->History().Recent().front());
    ASSERT_TRUE(WaitFor([this] { return Shown("m_TableView"); }, 5.0));

    const int number = m_wheel->History().Recent().front();
    const bool isRed = roulette::ColourOf(number) == roulette::NumberColour::Red;
    const std::int64_t paid = (isRed ? 100 : 0) + (number == 17 ? 720 : 0);
    EXPECT_EQ(Cash(), 9'930 + paid);
    EXPECT_EQ(Text("resultText"), roulette::NumberText(number));
    EXPECT_TRUE(Shown(roulette::HighlightName(number)));
    EXPECT_EQ(Shown("winPanel"), paid > 0);
    const std::string top = isRed ? Text("redHistoryText") : Text("blackHistoryText");
    EXPECT_EQ(top.substr(0, top.find('\n')), roulette::NumberText(number));
    EXPECT_TRUE(Enabled("m_exitButton"));

    // With the rebet switch on, the same 70 goes back on the table once bets open.
    ASSERT_TRUE(WaitFor([this] { return m_wheel->Book().BetsEnabled(); }, 5.0));
    m_driver->Frames(90);
    EXPECT_EQ(m_wheel->Book().TotalBet(), 70);
    EXPECT_EQ(Cash(), 9'930 + paid - 70);

    // The next spin switches the last result's light off.
    ASSERT_TRUE(m_driver->Click("spinButton"));
    EXPECT_FALSE(Shown(roulette::HighlightName(number)));
}

TEST_F(AmericanWheelTest, RefusalsUndoAndClear) {
    Open(9);
    ASSERT_TRUE(m_driver->Click(Chip(1))); // 10, more than the balance
    ASSERT_TRUE(m_driver->Click(Space(roulette::StraightSpace(5).index)));
    EXPECT_EQ(Cash(), 9);
    ASSERT_EQ(m_overlays.m_notices.size(), 1U);
    EXPECT_EQ(m_overlays.m_notices.back().m_contents, AmericanWheel::NOT_ENOUGH_FOR_CHIP);
    EXPECT_FALSE(Enabled("spinButton"));
    EXPECT_FALSE(Enabled("undoButton"));

    ASSERT_TRUE(m_driver->Click(Chip(0)));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_driver->Click(Space(roulette::StraightSpace(5).index)));
    }
    ASSERT_TRUE(m_driver->Click(Space(SpaceLabelled("ODD"))));
    EXPECT_EQ(Cash(), 5);
    ASSERT_TRUE(m_driver->Click("undoButton"));
    EXPECT_EQ(Cash(), 6);
    EXPECT_EQ(Text("totalbetText"), "3");
    ASSERT_TRUE(m_driver->Click("clearButton"));
    EXPECT_EQ(Cash(), 9);
    EXPECT_EQ(Text("totalbetText"), "0");
    EXPECT_FALSE(Enabled("clearButton"));
    EXPECT_FALSE(Shown("chipstack[" + std::to_string(roulette::StraightSpace(5).index) + "]"));
}

// No way out of the table eats a stake: the exit gives the chips back, the exit is off
// while the ball rolls, and a table closed under a spin returns the stakes of the spin.
TEST_F(AmericanWheelTest, EveryWayOutGivesTheStakesBack) {
    Open(1'000);
    ASSERT_TRUE(m_driver->Click(Chip(3))); // 100
    ASSERT_TRUE(m_driver->Click(Space(SpaceLabelled("1st 12"))));
    ASSERT_TRUE(m_driver->Click(Space(roulette::StraightSpace(0).index)));
    EXPECT_EQ(Cash(), 800);
    ASSERT_TRUE(m_driver->Click("spinButton"));
    m_driver->Frames(60);
    EXPECT_FALSE(Enabled("m_exitButton"));
    m_driver->Click("m_exitButton");
    m_driver->PressKey(Key::Escape);
    EXPECT_TRUE(m_overlays.m_notices.empty());
    EXPECT_TRUE(m_wheel->Book().Spinning());

    // The scene goes away mid-spin (the game quits): the stakes come back and are booked.
    ASSERT_TRUE(m_driver->LoadScene(scene_names::ROULETTE));
    m_driver->Frames(2);
    EXPECT_EQ(Cash(), 1'000);
    EXPECT_TRUE(CommonMgr::Instance().CashUnsent());

    m_wheel = m_engine->FindObject("AmericanWheel")->GetComponent<AmericanWheel>();
    ASSERT_TRUE(m_driver->Click(Space(SpaceLabelled("EVEN"))));
    EXPECT_EQ(Cash(), 900);
    ASSERT_TRUE(m_driver->Click("m_exitButton"));
    EXPECT_EQ(Cash(), 1'000);
}

// The win is on the balance from the moment the ball settles, while the player still
// looks at the wheel: leaving then (quitting, or the scene going) must not lose it, so
// the device already holds the balance with the win for the server.
TEST_F(AmericanWheelTest, AWinIsKeptOnTheDeviceFromTheMomentTheBallSettles) {
    struct WayOut {
        const char* name;
        void (*leave)(Engine& engine, Driver& driver);
    };
    const WayOut ways[] = {
        {"quitting or closing the window", [](Engine& engine, Driver&) { engine.Quit(); }},
        {"another scene", [](Engine&, Driver& driver) { ASSERT_TRUE(driver.LoadScene(scene_names::ROULETTE)); }},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        MemoryKeyValueStore device;
        Open(1'000, 7, Display::None, &device);
        // RED and BLACK together win on every number but the two zeros.
        ASSERT_TRUE(m_driver->Click(Chip(1))); // 10
        ASSERT_TRUE(m_driver->Click(Space(SpaceLabelled("RED"))));
        ASSERT_TRUE(m_driver->Click(Space(SpaceLabelled("BLACK"))));
        ASSERT_TRUE(m_driver->Click("spinButton"));
        ASSERT_TRUE(WaitFor([this] { return !m_wheel->History().Recent().empty(); }, 20.0));
        ASSERT_TRUE(Shown("m_WheelView"));
        const std::int64_t won = Cash();
        ASSERT_GT(won, 980) << "pick a seed whose ball does not fall in a zero";
        way.leave(*m_engine, *m_driver);
        EXPECT_EQ(Cash(), won);
        EXPECT_TRUE(CommonMgr::Instance().CashUnsent());
        EXPECT_EQ(DecodeBalance(device.GetString(CommonMgr::CREDITS_KEY)), won);
        TearDown();
    }
}

// A paused game may be ended by the system without a word: the chips lying on the table
// go back to the balance, and that balance is on the device for the server.
TEST_F(AmericanWheelTest, PausingGivesTheChipsBackAndKeepsTheBalanceOnTheDevice) {
    MemoryKeyValueStore device;
    Open(1'000, 7, Display::None, &device);
    ASSERT_TRUE(m_driver->Click(Chip(3))); // 100
    ASSERT_TRUE(m_driver->Click(Space(SpaceLabelled("ODD"))));
    ASSERT_EQ(Cash(), 900);
    m_engine->NotifyPause(true);
    m_driver->Frames(1);
    EXPECT_EQ(Cash(), 1'000);
    EXPECT_EQ(m_wheel->Book().TotalBet(), 0);
    EXPECT_EQ(Text("balanceText"), "1,000");
    EXPECT_TRUE(CommonMgr::Instance().CashUnsent());
    EXPECT_EQ(DecodeBalance(device.GetString(CommonMgr::CREDITS_KEY)), 1'000);
    TearDown();
}

TEST_F(AmericanWheelTest, WithTheRebetSwitchOffNothingIsRepeated) {
    Open(5'000, 11);
    ASSERT_TRUE(m_driver->Click("m_btnRebet"));
    EXPECT_FALSE(Shown("rebetCheckImg"));
    ASSERT_TRUE(m_driver->Click(Chip(1)));
    ASSERT_TRUE(m_driver->Click(Space(SpaceLabelled("19-36"))));
    const int number = SpinToResult();
    const std::int64_t after = 4'990 + (number >= 19 ? 20 : 0);
    EXPECT_EQ(Cash(), after);
    ASSERT_TRUE(WaitFor([this] { return m_wheel->Book().BetsEnabled(); }, 5.0));
    m_driver->Frames(120);
    EXPECT_EQ(m_wheel->Book().TotalBet(), 0);
    EXPECT_EQ(Cash(), after);
    EXPECT_FALSE(Enabled("spinButton"));
}

// Pictures for looking at by eye, written only when CASINO_ROULETTE_SCREENSHOTS names a
// folder: the table with chips, the wheel mid-spin, and the table after the result.
TEST_F(AmericanWheelTest, Screenshots) {
    const auto shots = ScreenshotFolder("CASINO_ROULETTE_SCREENSHOTS");
    if (!shots) {
        GTEST_SKIP() << "set CASINO_ROULETTE_SCREENSHOTS to a folder to write the pictures";
    }
    const std::string folder = shots->string();
    Open(250'000, 3, Display::Offscreen);
    const std::string dir(folder);
    const struct {
        int chip;
        int space;
        int times;
    } bets[] = {{3, roulette::StraightSpace(17).index, 1}, {4, SpaceLabelled("RED"), 2}, {2, SpaceLabelled("2nd 12"), 3},
                {1, roulette::StraightSpace(0).index, 4}, {5, SpaceLabelled("19-36"), 1}, {0, roulette::StraightSpace(32).index, 12},
                {2, SpaceCovering({8, 9, 11, 12}), 1}};
    for (const auto& bet : bets) {
        m_driver->Click(Chip(bet.chip));
        for (int i = 0; i < bet.times; ++i) {
            m_driver->Click(Space(bet.space));
        }
    }
    m_driver->Frames(2);
    m_driver->Screenshot(dir + "/roulette_table_chips.png");
    m_driver->Click("spinButton");
    m_driver->Frames(150);
    m_driver->Screenshot(dir + "/roulette_wheel_rolling.png");
    WaitFor([this] { return m_wheel->Wheel().BallPosition().y < -2.0F; }, 15.0);
    m_driver->Frames(20);
    m_driver->Screenshot(dir + "/roulette_wheel_pockets.png");
    WaitFor([this] { return !m_wheel->History().Recent().empty() && Shown("m_TableView"); }, 20.0);
    m_driver->Frames(30);
    m_driver->Screenshot(dir + "/roulette_table_result.png");
}

} // namespace
} // namespace casino::test
