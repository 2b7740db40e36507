/*
 * Runs the connectivity probe as a task on a component and answers its HTTP request by hand, so
 * the test decides when and how the reply comes. Set-up installs a platform whose client is a
 * fake, and the probe's request is read back from that client. The outcome lands in an optional on
 * the component, which stays empty until the task finishes. The last part repeats this on the
 * platform that stands in when none is installed.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "minigame/connectivity_probe.h"
#include "platform/engine/game_object.h"
#include "platform/services/platform.h"
#include "tests/net/fake_http_client.h"
#include "tests/platform/engine/engine_fixture.h"

namespace casino::testing {
namespace {

class Prober : public Component {
public:
    // Empty means the probe has not finished, which is different from false, a finished probe that
    // found no connection.
    std::optional<bool> m_online;
    Task Probe() { m_online = co_await ConnectivityProbe(); }
};

class ConnectivityProbeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlatformSettings settings;
        settings.m_probePage = "http://probe.test/ping";
        auto http = std::make_unique<test::FakeHttpClient>();
        // The pointer is taken before the client is moved away. The platform owns the client from
        // then on, so this pointer is good only until Platform::Destroy.
        m_http = http.get();
        PlatformServices services;
        services.m_http = std::move(http);
        Platform::Install(std::move(settings), AudioOutput::Null, std::move(services));
        Load([this](Scene& scene) { m_prober = &scene.Root().CreateChild("Prober").AddComponent<Prober>(); });
    }
    void TearDown() override {
        // The engine goes first: a task that dies with it cancels its request, and the client for
        // that belongs to the platform.
        EngineTest::TearDown();
        Platform::Destroy();
    }

    test::FakeHttpClient* m_http = nullptr;
    Prober* m_prober = nullptr;
};

TEST_F(ConnectivityProbeTest, AnAnswerOfTheProbePageIsOnlineAndAnErrorIsNot) {
    struct Case {
        const char* what;
        HttpResult answer;
        bool online;
    };
    const Case cases[] = {
        {"the server's ping", HttpResult{"", 204, {}}, true},
        {"an error status counts as no connection, as the client reports it", HttpResult{"", 503, "HTTP 503"}, false},
        {"no connection", HttpResult{"", 0, "Couldn't connect to server"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's result, which would otherwise pass for an early answer.
        m_prober->m_online.reset();
        m_prober->StartTask(m_prober->Probe());
        // No frame has run yet, so StartTask itself must carry the probe as far as sending its
        // request.
        ASSERT_EQ(m_http->Last().m_url, "http://probe.test/ping");
        Frames(3);
        EXPECT_FALSE(m_prober->m_online.has_value()) << "the task waits for the answer";
        // The fake keeps the requests of earlier cases, so the newest is the last index: 0 in the
        // first case, 2 in the third.
        m_http->Answer(m_http->Requests().size() - 1, c.answer);
        Frames(1);
        ASSERT_TRUE(m_prober->m_online.has_value());
        EXPECT_EQ(*m_prober->m_online, c.online);
    }
}

TEST_F(ConnectivityProbeTest, AProbeWhoseTaskDiesIsCancelledAndOnTheHeadlessPlatformItWaitsForItsAnswer) {
    m_prober->StartTask(m_prober->Probe());
    m_prober->Object().Destroy();
    Frames(1);
    EXPECT_TRUE(m_http->Last().m_cancelled);

    // Without an installed platform the headless one stands in: the probe goes to its
    // recording client and fails when that request fails.
    Platform::Destroy();
    // The first prober was destroyed with its object, so a new one is needed.
    Prober& offline = GetEngine().Scenes().Find("TestScene")->Root().CreateChild("Offline").AddComponent<Prober>();
    offline.StartTask(offline.Probe());
    auto* headless = dynamic_cast<RecordingHttpClient*>(&Platform::Instance().Http());
    ASSERT_NE(headless, nullptr);
    ASSERT_EQ(headless->Requests().size(), 1U);
    EXPECT_FALSE(offline.m_online.has_value());
    headless->Fail(0, "no network");
    Frames(1);
    ASSERT_TRUE(offline.m_online.has_value());
    EXPECT_FALSE(*offline.m_online);
}

} // namespace
} // namespace casino::testing
