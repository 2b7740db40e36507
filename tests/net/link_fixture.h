#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fake_http_client.h"
#include "net/data_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "platform/memory_key_value_store.h"

namespace casino::test {

// A scene object that starts requests, as a scene's controller does.
class Caller : public Component {};

// An engine without a display, the player state store over memory, a fake HTTP client
// and the server link on a persistent object; a scene "CallerScene" holds a Caller.
class LinkFixture : public ::testing::Test {
protected:
    static constexpr const char* kBase = "http://game.test:8080";
    static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

    void SetUp() override {
        CommonMgr::Destroy();
        CommonMgrWiring wiring;
        wiring.m_keyValueStore = &m_keyValues;
        wiring.m_requestSystemInfo = [] {
            if (DataMgr* link = DataMgr::instance()) {
                link->RequestSystemInfo();
            }
        };
        CommonMgr::Wire(std::move(wiring));
        m_engine = std::make_unique<Engine>();
        SceneRegistry::Register("CallerScene", [](Scene& scene) { scene.Root().CreateChild("Caller").AddComponent<Caller>(); });
        SceneRegistry::Register("OtherScene", [](Scene& scene) { scene.Root().CreateChild("Other"); });

        DataMgrWiring link;
        link.m_http = &m_http;
        link.m_serverBaseAddress = kBase;
        link.m_deviceIdentifier = [] { return std::string(kDeviceId); };
        link.m_analytics = [this](std::string_view name, const AnalyticsParameters& parameters) {
            m_events.emplace_back(std::string(name), parameters);
        };
        GameObject& linkObject = m_engine->Scenes().Persistent().Root().CreateChild("DataMgr");
        m_link = &linkObject.AddComponent<DataMgr>(std::move(link));
        m_engine->Scenes().LoadScene("CallerScene");
        Frames(1);
    }

    void TearDown() override {
        m_engine.reset();
        CommonMgr::Destroy();
        CommonMgr::Wire({});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_engine->StepVirtual(1.0 / 60.0);
        }
    }

    Caller& TheCaller() { return *m_engine->FindObject("Caller")->GetComponent<Caller>(); }
    CommonMgr& Store() { return CommonMgr::Instance(); }
    DataMgr& Link() { return *m_link; }

    // Starts a request's sequence on the scene's caller.
    void Start(Task task) { TheCaller().StartTask(std::move(task)); }

    // Answers request `index` and lets the waiting sequence handle the reply.
    void Reply(std::size_t index, std::string body) {
        m_http.Reply(index, std::move(body));
        Frames(1);
    }

    MemoryKeyValueStore m_keyValues;
    FakeHttpClient m_http;
    std::unique_ptr<Engine> m_engine;
    DataMgr* m_link = nullptr;
    std::vector<std::pair<std::string, AnalyticsParameters>> m_events;
};

} // namespace casino::test
