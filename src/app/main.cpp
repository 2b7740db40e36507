#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/game_wiring.h"
#include "app/options.h"
#include "app/scenes.h"
#include "platform/engine/clock.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "poker/table/poker_table_scene.h"
#include "state/common_mgr.h"
#include "platform/engine/script.h"
#include "net/data_mgr.h"
#include "net/startup_sync.h"
#include "platform/services/mixer_sound.h"
#include "platform/services/platform.h"
#include "platform/services/settings.h"
#include "poker/rules/poker_hands_manager.h"
#include "platform/log.h"
#include "platform/key_value_store.h"
#include "platform/random.h"

namespace {

// Exit statuses: 0 success, 1 a failed expectation or a failure at run time, 2 a bad
// command line or script.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
// Frames without a server request in flight after which the start scene counts as settled.
constexpr int kSettledFrames = 10;

int Run(const casino::app::Options& options) {
    using namespace casino;
    if (options.seed) {
        Random::Instance().Seed(*options.seed);
    }
    if (options.headless) {
        // No window and no sound device; the software renderer keeps pixels the same on
        // every machine.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    app::RegisterScenes();

    CommandLine platformLine;
    if (options.config) {
        platformLine.m_configFile = *options.config;
    }
    if (options.dataDir) {
        platformLine.m_dataFolder = *options.dataDir;
    }
    platformLine.m_serverAddress = options.server;
    SettingsResult settings = LoadSettings(platformLine);
    if (!settings.m_error.empty()) {
        std::fprintf(stderr, "casino: %s\n", settings.m_error.c_str());
        return kUsageError;
    }

    const std::string startScene = options.scene.value_or(std::string(app::kDefaultScene));
    if (!SceneRegistry::Has(startScene)) {
        std::fprintf(stderr, "casino: there is no scene called \"%s\"\n", startScene.c_str());
        return kUsageError;
    }

    // A script runs on the virtual clock even with a window, so it behaves the same.
    const bool virtualTime = options.headless || options.script.has_value();
    EngineOptions engineOptions;
    engineOptions.display = options.headless ? Display::Offscreen : Display::Window;
    if (virtualTime) {
        engineOptions.clock = std::make_shared<VirtualClock>();
    }
    const app::PlatformScope platform(std::move(settings.m_settings),
                                      options.headless ? AudioOutput::Null : AudioOutput::Device);
    // The window comes back as the player left it: in a window or filling the desktop.
    engineOptions.fullscreen = Platform::Instance().Store().GetInt(app::kFullscreenKey, 0) != 0;
    engineOptions.fullscreenChanged = [](bool fullscreen) {
        KeyValueStore& store = Platform::Instance().Store();
        store.SetInt(app::kFullscreenKey, fullscreen ? 1 : 0);
        store.Save();
    };
    Engine engine(std::move(engineOptions));
    if (!options.headless && engine.GetDisplay() != Display::Window) {
        std::fprintf(stderr, "casino: the window could not be opened (try --headless)\n");
        return kFailed;
    }
    engine.SetScreenSleep(ScreenSleep::Never);
    const app::GameConnection connection(engine);

    int status = 0;
    Driver driver(engine, options.frameSeconds);
    if (options.mode) {
        // Straight to a table: the variant the lobby would have set, and the sync the
        // lobby would have run, before the table opens.
        PokerHandsManager::SetCurrentMode(*options.mode);
        if (startScene == POKER_MULTI_HAND_SCENE || startScene == POKER_SINGLE_HAND_SCENE) {
            CommonMgr::Instance().SetVideoPokerMultiHand(startScene == POKER_MULTI_HAND_SCENE ? 1 : 0);
        }
        const StartupSync& sync = app::LoadSceneAfterSync(engine, startScene);
        if (virtualTime) {
            // The replies arrive in real time while the virtual clock stands still
            // between frames, so frames are stepped until the sync is over.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(40);
            while (!sync.IsDone() && std::chrono::steady_clock::now() < giveUp) {
                driver.Frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            driver.Frames(1);
        }
    } else {
        engine.Scenes().LoadScene(startScene);
        if (virtualTime) {
            // The start scene may talk to the server first (the lobby's sync). Its replies
            // arrive in real time while the virtual clock waits between frames, so frames
            // are stepped until no request has been in flight for a few frames.
            driver.Frames(1);
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            int quietFrames = DataMgr::InFlightCount() == 0 ? kSettledFrames : 0;
            while (quietFrames < kSettledFrames && std::chrono::steady_clock::now() < giveUp) {
                driver.Frames(1);
                quietFrames = DataMgr::InFlightCount() == 0 ? quietFrames + 1 : 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }
    if (options.script) {
        driver.Frames(1);
        // The server link names its requests; anything else on its way (the reachability
        // probe before a game opens, a picture) counts too.
        ScriptRunner runner(driver, [] {
            std::string pending(DataMgr::PendingOperation());
            if (pending.empty() && Platform::Instance().Http().PendingCount() > 0) {
                pending = "a request outside the server link (the reachability probe or a picture)";
            }
            return pending;
        });
        status = static_cast<int>(runner.RunFile(*options.script));
        if (status == 0 && options.frames) {
            driver.Frames(static_cast<int>(*options.frames));
        }
    } else if (virtualTime) {
        driver.Frames(static_cast<int>(options.frames.value_or(1)));
    } else {
        engine.Run(options.frames.value_or(0));
    }
    if (!engine.IsQuitting()) {
        engine.Quit();
    }
    if (options.screenshot && !engine.SaveScreenshot(*options.screenshot)) {
        std::fprintf(stderr, "casino: the screenshot could not be saved to %s\n", options.screenshot->c_str());
        if (status == 0) {
            status = kFailed;
        }
    }
    // Nothing is played from here on, and the process ends as soon as the platform goes.
    if (auto* mixer = dynamic_cast<MixerSound*>(&Platform::Instance().Sound())) {
        mixer->LeaveDeviceToProcessExit();
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    const casino::app::ParsedOptions parsed = casino::app::ParseOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "casino: %s\n%s", parsed.error.c_str(), casino::app::Usage().c_str());
        return kUsageError;
    }
    if (parsed.options.help) {
        std::fputs(casino::app::Usage().c_str(), stdout);
        return 0;
    }
    return Run(parsed.options);
}
