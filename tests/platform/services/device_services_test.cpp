/*
 * Exercises the desktop versions of the small device-side services: machine identity, window
 * hooks, link opening, network reachability, analytics and social login. Tests that touch the disk
 * work in a temporary folder and read back what the service wrote, while the others compare return
 * values or collected callback answers. Two services have an order that matters: analytics events
 * reach the file on a flush or on destruction, and social answers arrive when Update is called.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/analytics_service.h"
#include "platform/services/device_info.h"
#include "platform/services/link_opener.h"
#include "platform/services/network_reachability.h"
#include "platform/services/social_service.h"
#include "temporary_folder.h"

namespace casino {
namespace {

// A file that doesn't exist yet gives an empty list, because the stream fails to open and the loop
// never runs. The link test relies on this while it waits for its record to appear.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream input(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(input, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The identity and the salt are joined in that order with nothing between them, so "ab" and "c"
// hash as "abc". The same identity under a different salt must give a different identifier, which
// keeps applications on one machine apart.
TEST(DeviceInfo, TheIdentifierIsTheSaltedHashOfTheMachineIdentity) {
    // SHA-256 of "abc", the standard's own example.
    EXPECT_EQ(DesktopDevice::MakeIdentifier("ab", "c"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    testing::TemporaryFolder folder;
    const auto machineId = folder.Path() / "machine-id";
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // device reads it. The trailing newline must not enter the hash, since the expected identifier
    // below is made without it.
    std::ofstream(machineId) << "0123456789abcdef0123456789abcdef\n";
    PlatformSettings settings;
    settings.m_dataFolder = folder.Path();
    const DesktopDevice first(settings, machineId);
    const DesktopDevice again(settings, machineId);
    EXPECT_EQ(first.DeviceIdentifier(), again.DeviceIdentifier());
    EXPECT_EQ(first.DeviceIdentifier(),
              DesktopDevice::MakeIdentifier("0123456789abcdef0123456789abcdef", settings.m_deviceSalt));
    // SHA-256 has 32 bytes, which makes 64 hexadecimal digits.
    EXPECT_EQ(first.DeviceIdentifier().size(), 64U);
    settings.m_deviceSalt = "another application";
    EXPECT_NE(DesktopDevice(settings, machineId).DeviceIdentifier(), first.DeviceIdentifier());
    EXPECT_EQ(DesktopDevice::Abbreviated(first.DeviceIdentifier()).size(), 8U);
}

TEST(DeviceInfo, FactsComeFromTheSettingsAndWindowActionsFromTheHooks) {
    testing::TemporaryFolder folder;
    PlatformSettings settings;
    settings.m_dataFolder = folder.Path();
    settings.m_modelName = "iPad";
    settings.m_apiLevel = 14;
    DesktopDevice device(settings);
    EXPECT_EQ(device.ModelName(), "iPad");
    EXPECT_EQ(device.ApiLevel(), 14);
    EXPECT_EQ(device.Kind(), PlatformKind::Linux);
    int minimised = 0;
    int quit = 0;
    device.SendToBackground(); // No window yet: only logged.
    device.SetWindowHooks(WindowHooks{[&minimised] { ++minimised; }, [&quit] { ++quit; }});
    // The first call came before the hooks were set. A final count of 1 shows that it was neither
    // kept nor replayed once they were.
    device.SendToBackground();
    device.Quit();
    EXPECT_EQ(minimised, 1);
    EXPECT_EQ(quit, 1);
    EXPECT_TRUE(device.QuitRequested());
}

TEST(Links, OnlyWebAndMailAddressesAreOpenable) {
    struct Case {
        const char* m_address;
        bool m_openable;
    };
    // The scheme is matched without regard to case and needs something after it, so "https:" and
    // "mailto:" alone fail. A space or a line break anywhere refuses the address, as does text
    // without a scheme such as "-h".
    const Case cases[] = {
        {"http://127.0.0.1:8080/privacy", true},
        {"HTTPS://example.org/a?b=c", true},
        {"mailto:support@casino.example?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"itms-apps://store", false},
        {"-h", false},
        {"http://a b", false},
        {"http:\n//evil", false},
        {"https:", false},
        {"mailto:", false},
        {"", false},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(IsOpenableAddress(one.m_address), one.m_openable) << one.m_address;
    }
    // Subject and body are percent-encoded, a space as %20 and a line break as %0A. The & in
    // "ab&c" has to become %26, or a mail program would take it as the start of another field.
    EXPECT_EQ(MailDraftAddress("support@casino.example", "Video Poker: Contact", "NAME : PLAYER\nID : ab&c\n"),
              "mailto:support@casino.example?subject=Video%20Poker%3A%20Contact"
              "&body=NAME%20%3A%20PLAYER%0AID%20%3A%20ab%26c%0A");
}

TEST(Links, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    testing::TemporaryFolder folder;
    const auto record = folder.Path() / "record.txt";
    const auto recorder = folder.Path() / "recorder";
    {
        // The script notes how many arguments it got and the first of them. The inner block closes
        // the stream before the script is run, as an unflushed or still open file could not be
        // executed properly.
        std::ofstream script(recorder);
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << record.string() << "'\n";
    }
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    DesktopLinkOpener opener(recorder.string());
    // Has characters a shell would act on: a semicolon, ${IFS}, $(id), quotes and a backtick.
    // Passed directly as an argument they stay plain text, so the record must hold them unchanged.
    const std::string tricky = "https://example.org/?q=1;touch${IFS}/tmp/x&r=$(id)'\"`";
    EXPECT_TRUE(opener.OpenLink(tricky));
    EXPECT_FALSE(opener.OpenLink("file:///etc/passwd"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The opener program runs as its own process and may write after OpenLink has returned, so the
    // test polls for the record for up to ten seconds.
    while (ReadLines(record).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The leading 1 is the argument count. A single line also fits the refused file address not
    // having started the program.
    EXPECT_EQ(ReadLines(record), (std::vector<std::string>{"1|" + tricky}));
    EXPECT_FALSE(DesktopLinkOpener((folder.Path() / "missing").string()).OpenLink("https://example.org"));
}

TEST(Reachability, LoopbackServersAndForcedValues) {
    struct Case {
        const char* m_host;
        bool m_loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true}, {"127.8.9.10", true}, {"localhost", true}, {"[::1]", true}, {"::1", true},
        {"10.0.0.1", false}, {"example.org", false}, {"128.0.0.1", false}, {"", false},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(DesktopReachability::IsLoopbackHost(one.m_host), one.m_loopback) << one.m_host;
    }
    EXPECT_EQ(DesktopReachability::HostOf("http://127.0.0.1:8080/Zel"), "127.0.0.1");
    EXPECT_EQ(DesktopReachability::HostOf("https://[::1]:9/"), "[::1]");
    EXPECT_EQ(DesktopReachability("http://127.0.0.1:8080", std::nullopt).Current(), Reachability::LocalNetwork);
    // A forced value wins even over a loopback server, which would otherwise report LocalNetwork.
    for (const auto forced : {Reachability::None, Reachability::MobileData, Reachability::LocalNetwork}) {
        EXPECT_EQ(DesktopReachability("http://127.0.0.1:8080", forced).Current(), forced);
    }
    // The machine running the test may be offline, so the expected answer is taken from its actual
    // interfaces.
    const bool anyInterface = DesktopReachability::AnyNonLoopbackInterfaceUp();
    EXPECT_EQ(DesktopReachability("http://example.org", std::nullopt).Current(),
              anyInterface ? Reachability::LocalNetwork : Reachability::None);
}

TEST(Analytics, EventsBecomeJsonLinesWithTheKey) {
    testing::TemporaryFolder folder;
    const auto file = folder.Path() / JsonLinesAnalytics::kFileName;
    {
        // The inner scope ends the service's life before the file is read again, so the fourth
        // event can be checked without a second Flush.
        JsonLinesAnalytics analytics(file);
        analytics.Start("desktop-key");
        analytics.LogEvent("Lobby Cash", {{"PLAYER", "1000"}});
        // The byte FF is never valid UTF-8 and JSON text has to be UTF-8. It comes back as EF BF
        // BD, the replacement character, while the valid two-byte letter in the other key is kept.
        analytics.LogEvent("SPin Close", {{"Zo\xC3\xAB", "Click_Close"}, {"bad", "\xFF"}});
        analytics.LogEvent("Pause");
        analytics.Flush();
        EXPECT_EQ(ReadLines(file).size(), 3U);
        analytics.LogEvent("After flush");
    } // Destruction writes what is left.
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4U);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "Lobby Cash");
    EXPECT_EQ(first["key"], "desktop-key");
    EXPECT_EQ(first["params"]["PLAYER"], "1000");
    EXPECT_TRUE(first["time"].get<std::string>().ends_with("Z"));
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["params"]["Zo\xC3\xAB"], "Click_Close");
    EXPECT_EQ(second["params"]["bad"], "\xEF\xBF\xBD");
    // An event logged without parameters still has a "params" entry, and it is empty.
    EXPECT_TRUE(nlohmann::json::parse(lines[2])["params"].empty());
}

TEST(Social, TheDesktopServiceIsLoggedOutAndSaysWhy) {
    LoggedOutSocialService social;
    std::vector<std::string> answers;
    // Reduces a result to one word or its error text, so the order and outcome of the calls can be
    // compared as a list.
    const auto record = [&answers](const SocialResult& result) {
        answers.push_back(result.IsSuccess() ? "ok" : result.m_error);
    };
    social.Initialize(record);
    social.Login(record);
    social.AppInvite("https://example.org/app", "https://example.org/p.png", record);
    social.AppRequest("Here is a free gift!", "app_users", record);
    // Takes no callback, which is why five calls lead to only four answers.
    social.LogAppEvent("Lobby", {{"a", "b"}});
    EXPECT_TRUE(answers.empty()) << "answers come from Update, never inside the call";
    social.Update();
    // Initialising succeeds even though logging in cannot, so callers have to check the two states
    // separately.
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_FALSE(social.IsLoggedIn());
    const std::string unavailable(LoggedOutSocialService::kUnavailable);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", unavailable, unavailable, unavailable}));
    EXPECT_EQ(unavailable, "not available on this platform");
}

} // namespace
} // namespace casino
