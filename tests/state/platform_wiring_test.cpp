/*
 * Checks the game state when it is wired to a real platform instead of fakes; only the sound
 * output and the device facts are replaced. The fixture can end one run of the program and start
 * another over the same data folder, which shows what survives a restart. In each run the platform
 * is installed before the state is wired to it, and the state is unwired before the platform is
 * destroyed.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "fake_sound.h"
#include "platform/services/platform.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/platform_wiring.h"

namespace casino {
namespace {

// Answers with constants, so a test can recognise a value that came from the device: the API level
// 14 must turn up in the state's m_nSDKLevel.
class FixedDevice final : public DeviceInfo {
public:
    std::string DeviceIdentifier() const override { return "0123456789abcdef"; }
    std::string ModelName() const override { return "Test"; }
    int ApiLevel() const override { return 14; }
    PlatformKind Kind() const override { return PlatformKind::Linux; }
    void SendToBackground() override {}
    void Quit() override {}
};

// Each case runs the state over the real desktop key-value store and analytics in a
// fresh data folder, as the application does.
class PlatformWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string that
        // holds the final path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "casino-state-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // The clips must exist before StartRun, because the wiring takes its clip names from this
        // folder.
        std::filesystem::create_directories(m_folder / "assets" / "Sounds");
        for (const char* clip : {"ButtonClick.wav", "BackgroundMusic1.ogg"}) {
            std::ofstream(m_folder / "assets" / "Sounds" / clip) << "x";
        }
        StartRun();
    }
    void TearDown() override {
        EndRun();
        // With an error code, remove_all reports a failure instead of throwing out of the
        // teardown.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    // One run of the program: a platform with its services, and the state wired to it.
    void StartRun() {
        PlatformSettings settings;
        settings.m_dataFolder = m_folder / "data";
        settings.m_assetFolder = m_folder / "assets";
        PlatformServices services;
        auto sound = std::make_unique<test::FakeSound>();
        // The plain pointer is taken before ownership moves to the platform. It is valid only
        // until EndRun and is set again by the next StartRun.
        m_sound = sound.get();
        services.m_sound = std::move(sound);
        services.m_device = std::make_unique<FixedDevice>();
        Platform& platform = Platform::Install(settings, AudioOutput::Null, std::move(services));
        WireStateToPlatform(platform);
    }
    void EndRun() {
        UnwireStateFromPlatform();
        Platform::Destroy();
    }

    std::filesystem::path m_folder;
    test::FakeSound* m_sound = nullptr;
};

TEST_F(PlatformWiringTest, TheBalanceSavedAtPauseIsThereInTheNextRun) {
    CommonMgr& store = CommonMgr::Instance();
    EXPECT_EQ(store.Cash(), 0);
    // 2^35 + 99 is 34,359,738,467, which does not fit in 32 bits, so a balance cut short on its
    // way to the file or back would show up.
    store.SetCash((std::int64_t{1} << 35) + 99);
    store.SetChipUnit(12);
    store.OnApplicationPause(AppFocus::Background);
    store.SetCash(1);  // changed after the last save: lost with the process
    EndRun();

    StartRun();
    // The instance is asked for again, so the check does not depend on the earlier reference
    // outliving EndRun.
    EXPECT_EQ(CommonMgr::Instance().Cash(), (std::int64_t{1} << 35) + 99);
    EXPECT_EQ(CommonMgr::Instance().ChipUnit(), 12);
}

TEST_F(PlatformWiringTest, PauseReachesTheAnalyticsFile) {
    CommonMgr::Instance().OnApplicationPause(AppFocus::Background);
    EndRun();  // the platform writes out its analytics as it goes
    std::ifstream file(m_folder / "data" / "analytics.jsonl");
    std::ostringstream read;
    read << file.rdbuf();
    const std::string lines = read.str();
    EXPECT_NE(lines.find("\"Pause\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("App Pause SpinTime : Index(True)"), std::string::npos) << lines;
    // Starts a run again only so that TearDown has one to end.
    StartRun();
}

TEST_F(PlatformWiringTest, DeviceFactsAndSoundClipsComeFromThePlatform) {
    EXPECT_EQ(CommonMgr::Instance().m_nSDKLevel, 14);
    // The two files that SetUp wrote to the sounds folder.
    EXPECT_EQ(JSAudioManager::Instance().AudioCount(), 2);
    JSAudioManager::PlaySoundEffect("ButtonClick");
    EXPECT_TRUE(m_sound->IsPlaying("ButtonClick"));
}

} // namespace
} // namespace casino
