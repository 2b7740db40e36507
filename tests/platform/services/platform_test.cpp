#include <fstream>

#include <gtest/gtest.h>

#include "platform/services/platform.h"
#include "temporary_folder.h"

namespace casino {
namespace {

// A store that only remembers, to show that a test's fake replaces the desktop one.
class MemoryStore final : public KeyValueStore {
public:
    // Gives the fallback plus one, which a store that merely lacks the key would not do. Asking
    // with 1 and getting 2 therefore proves that this object answered.
    std::int32_t GetInt(std::string_view, std::int32_t fallback) const override { return fallback + 1; }
    float GetFloat(std::string_view, float fallback) const override { return fallback; }
    std::string GetString(std::string_view, std::string_view fallback) const override { return std::string(fallback); }
    void SetInt(std::string_view, std::int32_t) override {}
    void SetFloat(std::string_view, float) override {}
    void SetString(std::string_view, std::string_view) override {}
    bool HasKey(std::string_view) const override { return false; }
    void DeleteKey(std::string_view) override {}
    void DeleteAll() override {}
    bool Save() override { return true; }
};

TEST(Platform, InstalledFakesReplaceOnlyTheirSlots) {
    testing::TemporaryFolder folder;
    PlatformSettings settings;
    settings.m_dataFolder = folder.Path();
    settings.m_reachabilityOverride = Reachability::MobileData;
    PlatformServices services;
    // Only the store slot is filled. The network, settings and device checks below show that the
    // empty slots still get working parts.
    services.m_store = std::make_unique<MemoryStore>();
    const Platform& installed = Platform::Install(settings, AudioOutput::Null, std::move(services));
    ASSERT_TRUE(Platform::IsCurrent(installed));
    EXPECT_EQ(Platform::Instance().Store().GetInt("any", 1), 2);
    EXPECT_EQ(Platform::Instance().Network().Current(), Reachability::MobileData);
    // Not set by this test, so this is the default probe page.
    EXPECT_EQ(Platform::Instance().Settings().m_probePage, "http://127.0.0.1:8080/ping");
    EXPECT_EQ(Platform::Instance().Device().ModelName(), "Desktop");
    Platform::Destroy();
    EXPECT_FALSE(Platform::IsCurrent(installed));
}

TEST(Platform, WithoutAnInstalledOneTheHeadlessPlatformStandsIn) {
    Platform::Destroy();
    Platform& platform = Platform::Instance();
    EXPECT_NE(dynamic_cast<MemoryKeyValueStore*>(&platform.Store()), nullptr);
    EXPECT_EQ(platform.Network().Current(), Reachability::LocalNetwork);
    auto* http = dynamic_cast<RecordingHttpClient*>(&platform.Http());
    ASSERT_NE(http, nullptr) << "the headless platform must never reach a real network";
    bool answered = false;
    // The callback refers to a local variable, so the platform holding the pending request is
    // destroyed before this test returns.
    platform.Http().Get("http://127.0.0.1:8080/ping", [&answered](const HttpResult&) { answered = true; });
    platform.Update(0.016);
    // The request is recorded and stays pending: updating the platform does not answer it.
    EXPECT_FALSE(answered);
    EXPECT_EQ(http->PendingCount(), 1U);
    EXPECT_TRUE(Platform::IsCurrent(Platform::Instance())) << "the stand-in stays until it is destroyed";
    Platform::Destroy();
}

TEST(Platform, HeadlessKeepsTheGivenSlotsAndHandsOutItsStandIns) {
    testing::TemporaryFolder folder;
    PlatformSettings settings;
    settings.m_dataFolder = folder.Path();
    PlatformServices services;
    services.m_store = std::make_unique<MemoryStore>();
    const HeadlessServices made = Platform::InstallHeadless(settings, std::move(services));
    EXPECT_EQ(made.m_store, nullptr);
    EXPECT_EQ(Platform::Instance().Store().GetInt("any", 1), 2);
    ASSERT_NE(made.m_http, nullptr);
    ASSERT_NE(made.m_network, nullptr);
    EXPECT_EQ(&Platform::Instance().Http(), made.m_http);
    // Changes the network through the handed-out pointer and reads it back through the platform,
    // which shows that both reach the same object.
    made.m_network->Set(Reachability::None);
    EXPECT_FALSE(Platform::Instance().Network().IsReachable());
    EXPECT_EQ(Platform::Instance().Settings().m_dataFolder, folder.Path());
    Platform::Destroy();
}

TEST(Platform, TheDesktopStoreLivesInTheDataFolder) {
    testing::TemporaryFolder folder;
    PlatformSettings settings;
    settings.m_dataFolder = folder.Path();
    Platform::Create(settings, AudioOutput::Null);
    Platform::Instance().Store().SetInt("CREDITS_KEY", 5);
    EXPECT_TRUE(Platform::Instance().Store().Save());
    // Ends the platform before the folder is inspected, so the file found is one that outlives it.
    Platform::Destroy();
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "prefs.sqlite"));
}

TEST(Platform, MainCreatesItFromTheCommandLine) {
    testing::TemporaryFolder folder;
    // A named string, because the argument list holds only string views and this text must outlive
    // them.
    const std::string dataFolder = folder.Path().string();
    const std::vector<std::string_view> good = {"--data-dir", dataFolder, "--server", "http://127.0.0.1:9999"};
    // An empty result means success; otherwise it is a message. The probe page below comes from
    // the server address with "/ping" added.
    EXPECT_EQ(Platform::CreateFromCommandLine(ParseCommandLine(std::span<const std::string_view>(good)),
                                              AudioOutput::Null),
              "");
    EXPECT_EQ(Platform::Instance().Settings().m_probePage, "http://127.0.0.1:9999/ping");
    EXPECT_EQ(Platform::Instance().Settings().m_dataFolder, folder.Path());
    Platform::Destroy();

    const std::vector<std::string_view> bad = {"--config", "/nonexistent/casino.toml"};
    EXPECT_NE(Platform::CreateFromCommandLine(ParseCommandLine(std::span<const std::string_view>(bad)),
                                              AudioOutput::Null),
              "");
    // After the failure Instance falls back to the headless platform, recognised by its recording
    // HTTP client.
    EXPECT_NE(dynamic_cast<RecordingHttpClient*>(&Platform::Instance().Http()), nullptr)
        << "settings that cannot be loaded create no desktop platform";
    Platform::Destroy();
}

TEST(Platform, AnalyticsStartWithTheKeyOfTheSettings) {
    testing::TemporaryFolder folder;
    PlatformSettings settings;
    settings.m_dataFolder = folder.Path();
    settings.m_analyticsAndroidKey = "key-of-the-build";
    Platform::Create(settings, AudioOutput::Null);
    Platform::Instance().Analytics().LogEvent("Pause", {{"PLAYER", "1"}});
    // Destroyed before the log is read, so the reader opens the file after the platform has
    // finished with it.
    Platform::Destroy();
    std::ifstream input(folder.Path() / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(input, line));
    // Looks at the first line only, so the key has to be there from the first record on.
    EXPECT_NE(line.find(R"("key":"key-of-the-build")"), std::string::npos) << line;
}

} // namespace
} // namespace casino
