/*
 * Runs the settings store and its overlay openers against the real engine, with small scenes
 * registered for the purpose. An opener goes through EngineOverlayHost to an additive scene load,
 * the next frame completes it, and a probe component in the new scene logs what it receives.
 * Analytics events and settings requests go to the same log, so one list shows what happened and
 * in which order. The last case attaches the store to an engine object and sends it pause, resume
 * and quit.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "recording_key_value_store.h"
#include "state/common_mgr.h"
#include "state/common_mgr_object.h"
#include "state/common_mgr_wiring.h"
#include "state/engine_overlay_host.h"
#include "state/js_audio_manager.h"

namespace casino {
namespace {

// Stand-ins for the overlay scenes' manager components: they record what they receive.
struct NoticeProbe final : Component, NoticePopupReceiver {
    // The log belongs to the fixture and is held by reference; TearDown destroys the engine and
    // its components while the log still exists.
    explicit NoticeProbe(std::vector<std::string>& log) : m_log(log) {}
    void ShowPopup(std::string_view strContents, std::string_view strTitle) override {
        // The object's own active state is logged with the message, which shows that the opener
        // deactivated it before calling ShowPopup and not afterwards.
        m_log.push_back(std::string(strTitle) + "|" + std::string(strContents) + "|" +
                        (Object().IsActiveSelf() ? "active" : "inactive"));
    }
    std::vector<std::string>& m_log;
};

struct BankProbe final : Component, BankPopupReceiver {
    explicit BankProbe(std::vector<std::string>& log) : m_log(log) {}
    void ShowPopup(std::int64_t bankCash, int bankStep) override {
        m_log.push_back("bank|" + std::to_string(bankCash) + "|" + std::to_string(bankStep));
    }
    std::vector<std::string>& m_log;
};

struct RankProbe final : Component, RankReceiver {
    explicit RankProbe(std::vector<std::string>& log) : m_log(log) {}
    void SetRank() override { m_log.emplace_back("rank"); }
    std::vector<std::string>& m_log;
};

class EngineBridgeTest : public ::testing::Test {
protected:
    // Builds things in order of dependence: the engine, the host that refers to it, the scenes,
    // then the wiring that points at the host.
    void SetUp() override {
        CommonMgr::Destroy();
        JSAudioManager::Destroy();
        m_engine = std::make_unique<Engine>();
        m_host = std::make_unique<EngineOverlayHost>(*m_engine);
        // A builder runs when its scene is loaded, so each load gets new objects. The overlay
        // builders capture this fixture's log, which is why the scenes are registered again for
        // each case.
        SceneRegistry::Register("TestLobby", [](Scene& scene) { scene.Root().CreateChild("LobbyMgr"); });
        SceneRegistry::Register("TestTable", [](Scene& scene) { scene.Root().CreateChild("PokerMgr"); });
        SceneRegistry::Register("KenoPopupScene", [this](Scene& scene) {
            scene.Root().CreateChild("KenoPopup Manager Object").AddComponent<NoticeProbe>(m_received);
        });
        SceneRegistry::Register("KenoBankScene", [this](Scene& scene) {
            scene.Root().CreateChild("KenoBank Manager Object").AddComponent<BankProbe>(m_received);
        });
        SceneRegistry::Register("KenoRankScene", [this](Scene& scene) {
            scene.Root().CreateChild("KenoRankMgr").AddComponent<RankProbe>(m_received);
        });

        CommonMgrWiring wiring;
        wiring.m_keyValueStore = &m_store;
        wiring.m_overlays = m_host.get();
        wiring.m_analytics = [this](std::string_view name, const AnalyticsParameters&) {
            m_received.emplace_back(name);
        };
        wiring.m_requestSystemInfo = [this] { m_received.emplace_back("system info"); };
        CommonMgr::Wire(wiring);
        m_engine->Scenes().LoadScene("TestLobby");
        // The frame lets the lobby finish loading, so a case starts with exactly one loaded scene.
        Frame();
    }
    void TearDown() override {
        m_engine.reset();
        m_host.reset();
        CommonMgr::Destroy();
        JSAudioManager::Destroy();
        CommonMgr::Wire(CommonMgrWiring{});
    }
    // Loads complete inside a step, so a case calls this between starting a load and checking its
    // outcome.
    void Frame() { m_engine->StepVirtual(1.0 / 60.0); }

    test::RecordingKeyValueStore m_store;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<EngineOverlayHost> m_host;
    std::vector<std::string> m_received;
};

// The overlay is added to what is loaded: nothing arrives in the frame that asked for it, and
// afterwards both the popup scene and the lobby are present.
TEST_F(EngineBridgeTest, PopupOpensOverTheSceneAndReceivesTextAndTitle) {
    CommonMgr::Instance().ShowKenoPopupCoroutine("Internet connection required.", "ERROR");
    EXPECT_TRUE(m_received.empty());
    Frame();
    EXPECT_EQ(m_received, std::vector<std::string>{"ERROR|Internet connection required.|inactive"});
    EXPECT_NE(m_engine->Scenes().Find("KenoPopupScene"), nullptr);
    EXPECT_NE(m_engine->Scenes().Find("TestLobby"), nullptr);
}

// Two copies of the popup scene hold objects with the same name, so a lookup by name across all
// scenes could hit the older one. The opener has to address the copy it has just loaded.
TEST_F(EngineBridgeTest, EachPopupReachesItsOwnScene) {
    CommonMgr::Instance().ShowKenoPopupCoroutine("first", "NOTICE");
    Frame();
    // The first popup's manager object is active again, as its popup would leave it.
    m_engine->FindObject("KenoPopup Manager Object")->SetActive(true);
    CommonMgr::Instance().ShowKenoPopupCoroutine("second", "NOTICE");
    Frame();
    ASSERT_EQ(m_received.size(), 2U);
    EXPECT_EQ(m_received[1], "NOTICE|second|inactive");
    const auto& loaded = m_engine->Scenes().Loaded();
    // The lobby is at index 0, the first popup at 1 and the second at 2. The first being still
    // active proves that the second message did not touch it.
    ASSERT_EQ(loaded.size(), 3U);
    EXPECT_TRUE(loaded[1]->Find("KenoPopup Manager Object")->IsActiveSelf());
    EXPECT_FALSE(loaded[2]->Find("KenoPopup Manager Object")->IsActiveSelf());
}

// Two loads started in the same frame both complete in the next one, in the order they were asked
// for.
TEST_F(EngineBridgeTest, BankAndRankingReceiveTheirArguments) {
    CommonMgr& store = CommonMgr::Instance();
    store.ShowKenoBankCoroutine(250000, 2);
    store.ShowKenoRankCoroutine();
    Frame();
    EXPECT_EQ(m_received, (std::vector<std::string>{"bank|250000|2", "rank"}));
    EXPECT_TRUE(store.reflash_rankdb_end);
}

TEST_F(EngineBridgeTest, TheStoreObjectSurvivesSceneChangesAndReceivesPauseAndQuit) {
    CommonMgrObject::Attach(*m_engine);
    // Attaching again returns the component that is already there. A second one would handle each
    // pause twice and double the saves.
    EXPECT_EQ(&CommonMgrObject::Attach(*m_engine), m_engine->FindObject("CommonMgr")->GetComponent<CommonMgrObject>());
    // The table replaces the lobby. The lobby's object goes with its scene while the store's
    // object stays, so it can still receive pause and quit.
    m_engine->Scenes().LoadScene("TestTable");
    Frame();
    ASSERT_NE(m_engine->FindObject("CommonMgr"), nullptr);
    EXPECT_EQ(m_engine->FindObject("LobbyMgr"), nullptr);

    m_engine->NotifyPause(true);
    EXPECT_EQ(m_received, std::vector<std::string>{"Pause"});
    EXPECT_EQ(m_store.m_flushes, 1);
    m_engine->NotifyPause(false);
    EXPECT_EQ(m_received.size(), 1U) << "no settings request before the lobby has made one";
    // Raised by hand here, as the lobby would after its own request, so that the next resume is
    // allowed to ask.
    CommonMgr::Instance().SystemInfo_Finish = true;
    m_engine->NotifyPause(true);
    m_engine->NotifyPause(false);
    EXPECT_EQ(m_received.back(), "system info");
    m_engine->Quit();
    // One flush for each of the two pauses and one for quitting; the resumes add none.
    EXPECT_EQ(m_store.m_flushes, 3);
}

} // namespace
} // namespace casino
