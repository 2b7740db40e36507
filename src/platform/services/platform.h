#pragma once

#include <memory>

#include "platform/key_value_store.h"
#include "platform/services/analytics_service.h"
#include "platform/services/device_info.h"
#include "platform/services/http_client.h"
#include "platform/services/link_opener.h"
#include "platform/memory_key_value_store.h"
#include "platform/services/mixer_sound.h"
#include "platform/services/network_reachability.h"
#include "platform/services/purchase_service.h"
#include "platform/services/recording_http_client.h"
#include "platform/services/settings.h"
#include "platform/services/social_service.h"
#include "platform/sound.h"

namespace casino {

// The services a Platform hands out. A slot left empty is filled with the desktop's
// own service the first time it is asked for, so a test replaces only what it fakes.
struct PlatformServices {
    std::unique_ptr<KeyValueStore> m_store;
    std::unique_ptr<Sound> m_sound;
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<NetworkReachability> m_network;
    std::unique_ptr<DeviceInfo> m_device;
    std::unique_ptr<LinkOpener> m_links;
    std::unique_ptr<PurchaseService> m_purchases;
    std::unique_ptr<SocialService> m_social;
    std::unique_ptr<AnalyticsService> m_analytics;
};

// The stand-ins a headless platform made for the slots its caller left empty (nullptr
// for a slot the caller filled), so a test can answer requests or cut the network.
struct HeadlessServices {
    MemoryKeyValueStore* m_store = nullptr;
    RecordingHttpClient* m_http = nullptr;
    ForcedReachability* m_network = nullptr;
};

// The one door to the device: every service game code uses, reached through
// Platform::Instance(). The application creates it once at start from its settings;
// tests install a headless one and destroy it between cases. There is always a
// platform: used before any was installed, Instance() installs the headless one, so no
// game code ever asks whether it exists.
//
// Everything here runs on the main thread. Update, once per frame, polls HTTP and
// moves the purchase and social services along.
class Platform {
public:
    // Creates the process-wide platform with the desktop's services; opens the log
    // file and the data folder. Replaces any platform that existed.
    static Platform& Create(PlatformSettings settings, AudioOutput audio);
    // For main(): loads the settings the command line names (`--config`, `--data-dir`,
    // `--server`) and creates the platform. Returns the message for the user when they
    // could not be loaded; no platform is created then.
    static std::string CreateFromCommandLine(const CommandLine& commandLine, AudioOutput audio);
    // The same with some services given (for tests); empty slots get desktop ones.
    static Platform& Install(PlatformSettings settings, AudioOutput audio, PlatformServices services);
    // The platform for tests and scenes run without a device: the memory key-value store,
    // the recording HTTP client (it answers only when told), a reachability forced to the
    // local network and no sound; the data folder is a temporary one unless the settings
    // name one. Slots given in `services` are kept.
    static HeadlessServices InstallHeadless(PlatformSettings settings = {}, PlatformServices services = {});
    // The platform in place; the headless one when none was installed.
    static Platform& Instance();
    // True while `platform` is the one Instance() returns (something that joined a
    // platform may outlive it).
    static bool IsCurrent(const Platform& platform);
    static void Destroy();

    Platform(PlatformSettings settings, AudioOutput audio, PlatformServices services);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const PlatformSettings& Settings() const { return m_settings; }

    KeyValueStore& Store();
    casino::Sound& Sound();
    HttpClient& Http();
    NetworkReachability& Network();
    DeviceInfo& Device();
    LinkOpener& Links();
    PurchaseService& Purchases();
    SocialService& Social();
    AnalyticsService& Analytics();

    // The hooks the engine's window provides for background and quit.
    void SetWindowHooks(WindowHooks hooks);
    // The confirm sheet the sandbox store shows in `ask` mode.
    void SetConfirmSheet(std::shared_ptr<ConfirmSheet> sheet);

    // Once per frame, with the frame's seconds.
    void Update(double frameSeconds);

private:
    PlatformSettings m_settings;
    AudioOutput m_audio;
    PlatformServices m_services;
    WindowHooks m_windowHooks;
    std::shared_ptr<ConfirmSheet> m_confirmSheet;
};

} // namespace casino
