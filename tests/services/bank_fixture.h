#pragma once

// The bank overlay opened over a stand-in table scene, headless on a virtual clock: the
// real notice popup, the real sandbox store with its confirm sheet, the server link over
// a given HTTP client, and the player state store over memory.

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "net/data_mgr.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui.h"
#include "platform/services/engine_link.h"
#include "platform/services/platform.h"
#include "platform/sound.h"
#include "services/keno_bank_mgr.h"
#include "services/keno_popup_mgr.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "state/engine_overlay_host.h"
#include "state/js_audio_manager.h"
#include "platform/memory_key_value_store.h"

namespace casino::test {

// Remembers the clips it was asked to play.
class ClipRecorder final : public Sound {
public:
    void Play(std::string_view clip, float, float, Loop) override { m_played.emplace_back(clip); }
    void Stop(std::string_view) override {}
    bool IsPlaying(std::string_view) const override { return false; }
    void StopAll() override {}
    void PlayMusic(std::string_view, float, Loop) override {}
    void StopMusic() override {}
    bool IsMusicPlaying() const override { return false; }

    int Count(std::string_view clip) const {
        int count = 0;
        for (const std::string& played : m_played) {
            count += played == clip ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> m_played;
};

struct BankSetup {
    PurchaseTestMode m_mode = PurchaseTestMode::Approve;
    // The HTTP client the platform and the server link use; nullptr for the desktop's.
    std::unique_ptr<HttpClient> m_http;
    // A store in place of the sandbox one.
    std::unique_ptr<PurchaseService> m_purchases;
    std::string m_serverBaseAddress = "http://game.test:8080";
    Display m_display = Display::None;
    // The player's data folder of an earlier Begin, to start again over it as after a
    // restart; empty for a new one.
    std::filesystem::path m_dataFolder;
};

// Whether End removes the player's data folder, or keeps it for the next Begin.
enum class DataAfterEnd { Remove, Keep };

class BankFixture : public ::testing::Test {
protected:
    static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";
    static constexpr double kStoreDelay = 0.1;

    void TearDown() override { End(); }

    void Begin(BankSetup setup) {
        static std::atomic<int> run{0};
        m_folder = setup.m_dataFolder;
        if (m_folder.empty()) {
            m_folder = std::filesystem::temp_directory_path() /
                       ("casino-bank-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
            std::filesystem::remove_all(m_folder);
        }
        PlatformSettings settings;
        settings.m_dataFolder = m_folder;
        settings.m_purchaseTestMode = setup.m_mode;
        settings.m_purchaseDelaySeconds = kStoreDelay;
        settings.m_serverBaseAddress = setup.m_serverBaseAddress;
        PlatformServices services;
        services.m_http = std::move(setup.m_http);
        services.m_purchases = std::move(setup.m_purchases);
        Platform& platform = Platform::Install(std::move(settings), AudioOutput::Null, std::move(services));

        JSAudioManager::Destroy();
        JSAudioManager::Wire(&m_clips, {"ButtonClick", "SpinCollect"});

        EngineOptions options;
        options.display = setup.m_display;
        m_engine = std::make_unique<Engine>(std::move(options));
        m_host = std::make_unique<EngineOverlayHost>(*m_engine);
        CommonMgr::Destroy();
        CommonMgrWiring wiring;
        wiring.m_keyValueStore = &m_keyValues;
        wiring.m_overlays = m_host.get();
        CommonMgr::Wire(wiring);
        m_link = std::make_unique<PlatformEngineLink>(platform, *m_engine);

        DataMgrWiring link;
        link.m_http = &platform.Http();
        link.m_serverBaseAddress = setup.m_serverBaseAddress;
        link.m_deviceIdentifier = [] { return std::string(kDeviceId); };
        m_engine->Scenes().Persistent().Root().CreateChild(std::string(DataMgr::OBJECT_NAME)).AddComponent<DataMgr>(
            std::move(link));

        m_driver = std::make_unique<Driver>(*m_engine);
        RegisterKenoPopupScene();
        RegisterKenoBankScene();
        SceneRegistry::Register("TableScene", [this](Scene& scene) {
            Button& below = AddButton(scene.Root(), "Below", {.size = {1900.0F, 1060.0F}});
            below.AddClickHandler([this](GameObject&) { ++m_belowClicks; });
            scene.Root().CreateChild("Caller").AddComponent<Component>();
        });
        ASSERT_TRUE(m_driver->LoadScene("TableScene"));
        m_begun = true;
    }

    void End(DataAfterEnd data = DataAfterEnd::Remove) {
        if (!m_begun) {
            return;
        }
        m_begun = false;
        m_driver.reset();
        m_link.reset();
        m_engine.reset();
        CommonMgr::Destroy();
        CommonMgr::Wire({});
        m_host.reset();
        JSAudioManager::Destroy();
        Platform::Destroy();
        if (data == DataAfterEnd::Remove) {
            std::filesystem::remove_all(m_folder);
        }
    }

    CommonMgr& Store() { return CommonMgr::Instance(); }
    Driver& Drive() { return *m_driver; }

    // Opens the bank as the lobby and the table do once the bank reply has arrived.
    void Open(std::int64_t balance, std::int64_t pot, int step) {
        CommonMgr& store = Store();
        store.SetCash(balance);
        store.BankCash = pot;
        store.BankStep = step;
        store.ShowKenoBankCoroutine(store.BankCash, store.BankStep);
        m_driver->Frames(2);
    }

    // Lets the sandbox store answer its initialisation.
    void WaitForStore() { m_driver->Wait(kStoreDelay + 0.05); }

    int SceneCount(std::string_view name) const {
        int count = 0;
        for (const auto& scene : m_engine->Scenes().Loaded()) {
            count += scene->Name() == name ? 1 : 0;
        }
        return count;
    }
    int BankCount() const { return SceneCount(KenoBankMgr::SCENE_NAME); }
    int PopupCount() const { return SceneCount(KenoPopupMgr::SCENE_NAME); }

    std::optional<std::string> Text(std::string_view path) const { return m_driver->TextOf(path); }
    bool Shown(std::string_view path) const { return m_driver->IsActive(path); }

    // The notice on top, if one is open; the frames let a notice that was just asked
    // for finish loading.
    std::optional<std::string> Notice() {
        m_driver->Frames(2);
        if (PopupCount() == 0) {
            return std::nullopt;
        }
        return m_driver->TextOf("m_ContentsText");
    }
    void CloseNotice() { m_driver->Click("Button CenterOk"); }

    std::filesystem::path m_folder;
    MemoryKeyValueStore m_keyValues;
    ClipRecorder m_clips;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<EngineOverlayHost> m_host;
    std::unique_ptr<PlatformEngineLink> m_link;
    std::unique_ptr<Driver> m_driver;
    int m_belowClicks = 0;
    bool m_begun = false;
};

} // namespace casino::test
