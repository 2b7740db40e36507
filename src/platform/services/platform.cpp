#include "platform/services/platform.h"

#include <string>
#include <unistd.h>
#include <system_error>

#include "platform/log.h"
#include "platform/services/curl_http_client.h"
#include "platform/services/sqlite_key_value_store.h"

namespace casino {

namespace {

// The function-local static is constructed on first use, so code that runs during static
// initialisation in another source file can already reach it.
std::unique_ptr<Platform>& Slot() {
    static std::unique_ptr<Platform> platform;
    return platform;
}

} // namespace

Platform& Platform::Create(PlatformSettings settings, AudioOutput audio) {
    return Install(std::move(settings), audio, PlatformServices{});
}

std::string Platform::CreateFromCommandLine(const CommandLine& commandLine, AudioOutput audio) {
    SettingsResult loaded = LoadSettings(commandLine);
    if (!loaded.m_error.empty()) {
        return loaded.m_error;
    }
    // The error is tested before this call, so a failed load leaves an existing platform in place.
    Create(std::move(loaded.m_settings), audio);
    return {};
}

Platform& Platform::Install(PlatformSettings settings, AudioOutput audio, PlatformServices services) {
    // The old platform goes first, so its services are destroyed before the new one touches the
    // data folder. Until the assignment below the slot is empty: Instance() called from the
    // constructor would install a headless platform.
    Slot().reset();
    Slot() = std::make_unique<Platform>(std::move(settings), audio, std::move(services));
    return *Slot();
}

HeadlessServices Platform::InstallHeadless(PlatformSettings settings, PlatformServices services) {
    if (settings.m_dataFolder.empty()) {
        // The process id keeps test processes that run side by side apart: process 4711 uses
        // casino-headless-4711 in the temporary directory.
        settings.m_dataFolder = std::filesystem::temp_directory_path() / ("casino-headless-" + std::to_string(::getpid()));
    }
    HeadlessServices made;
    if (!services.m_store) {
        auto store = std::make_unique<MemoryKeyValueStore>();
        // The raw pointer is taken before ownership moves into the slot. It stays good only while
        // this platform lives; the next Install or Destroy leaves it dangling.
        made.m_store = store.get();
        services.m_store = std::move(store);
    }
    if (!services.m_http) {
        auto http = std::make_unique<RecordingHttpClient>();
        made.m_http = http.get();
        services.m_http = std::move(http);
    }
    if (!services.m_network) {
        auto network = std::make_unique<ForcedReachability>(Reachability::LocalNetwork);
        made.m_network = network.get();
        services.m_network = std::move(network);
    }
    Install(std::move(settings), AudioOutput::Null, std::move(services));
    return made;
}

Platform& Platform::Instance() {
    if (Slot() == nullptr) {
        InstallHeadless();
    }
    return *Slot();
}

bool Platform::IsCurrent(const Platform& platform) { return Slot().get() == &platform; }

void Platform::Destroy() { Slot().reset(); }

Platform::Platform(PlatformSettings settings, AudioOutput audio, PlatformServices services)
    : m_settings(std::move(settings)), m_audio(audio), m_services(std::move(services)) {
    // The settings are completed before anything reads them: the folder below and the getters
    // later depend on them.
    CompleteSettings(m_settings);
    std::error_code error;
    std::filesystem::create_directories(m_settings.m_dataFolder, error);
    // A folder that cannot be made is logged but does not stop construction.
    if (error) {
        log::Error("the data folder {} could not be made: {}", m_settings.m_dataFolder.string(), error.message());
    }
    log::OpenFile(m_settings.m_dataFolder);
}

Platform::~Platform() {
    // Unsaved values are kept on purpose: the store's contract is that only Save makes
    // them durable, and the game saves at pause and quit.
    if (m_services.m_analytics) {
        // The flush runs in the destructor's body, while the other services still exist; members
        // are destroyed only afterwards.
        m_services.m_analytics->Flush();
    }
}

KeyValueStore& Platform::Store() {
    if (!m_services.m_store) {
        m_services.m_store =
            std::make_unique<SqliteKeyValueStore>(m_settings.m_dataFolder / SqliteKeyValueStore::kFileName);
    }
    return *m_services.m_store;
}

casino::Sound& Platform::Sound() {
    if (!m_services.m_sound) {
        m_services.m_sound = std::make_unique<MixerSound>(FindAssetFolder(m_settings.m_assetFolder) / "Sounds", m_audio);
    }
    return *m_services.m_sound;
}

HttpClient& Platform::Http() {
    if (!m_services.m_http) {
        HttpLimits limits;
        limits.m_connectTimeoutSeconds = m_settings.m_connectTimeoutSeconds;
        limits.m_totalTimeoutSeconds = m_settings.m_totalTimeoutSeconds;
        m_services.m_http = std::make_unique<CurlHttpClient>(limits);
    }
    return *m_services.m_http;
}

NetworkReachability& Platform::Network() {
    if (!m_services.m_network) {
        m_services.m_network =
            std::make_unique<DesktopReachability>(m_settings.m_serverBaseAddress, m_settings.m_reachabilityOverride);
    }
    return *m_services.m_network;
}

DeviceInfo& Platform::Device() {
    if (!m_services.m_device) {
        auto device = std::make_unique<DesktopDevice>(m_settings);
        // Passes on hooks that were set before the device was first asked for.
        device->SetWindowHooks(m_windowHooks);
        m_services.m_device = std::move(device);
    }
    return *m_services.m_device;
}

LinkOpener& Platform::Links() {
    if (!m_services.m_links) {
        m_services.m_links = std::make_unique<DesktopLinkOpener>();
    }
    return *m_services.m_links;
}

PurchaseService& Platform::Purchases() {
    if (!m_services.m_purchases) {
        auto store = std::make_unique<SandboxPurchaseService>(
            m_settings.m_dataFolder / SandboxPurchaseService::kLedgerFileName, m_settings.m_purchaseTestMode,
            m_settings.m_purchaseDelaySeconds);
        store->SetConfirmSheet(m_confirmSheet);
        m_services.m_purchases = std::move(store);
    }
    return *m_services.m_purchases;
}

SocialService& Platform::Social() {
    if (!m_services.m_social) {
        m_services.m_social = std::make_unique<LoggedOutSocialService>();
    }
    return *m_services.m_social;
}

AnalyticsService& Platform::Analytics() {
    if (!m_services.m_analytics) {
        m_services.m_analytics =
            std::make_unique<JsonLinesAnalytics>(m_settings.m_dataFolder / JsonLinesAnalytics::kFileName);
        // The desktop is neither mobile platform; it sends with the first key that is set.
        // A game that starts the service with a key of its own replaces this one.
        m_services.m_analytics->Start(!m_settings.m_analyticsAndroidKey.empty() ? m_settings.m_analyticsAndroidKey
                                                                               : m_settings.m_analyticsIosKey);
    }
    return *m_services.m_analytics;
}

void Platform::SetWindowHooks(WindowHooks hooks) {
    m_windowHooks = std::move(hooks);
    // Reaches a desktop device that already exists. The cast gives null for an empty slot or a
    // device of another type, which then does not receive the hooks.
    if (auto* device = dynamic_cast<DesktopDevice*>(m_services.m_device.get())) {
        device->SetWindowHooks(m_windowHooks);
    }
}

void Platform::SetConfirmSheet(std::shared_ptr<ConfirmSheet> sheet) {
    m_confirmSheet = std::move(sheet);
    // As with the window hooks, only a sandbox store takes the sheet; one built later gets it in
    // Purchases().
    if (auto* store = dynamic_cast<SandboxPurchaseService*>(m_services.m_purchases.get())) {
        store->SetConfirmSheet(m_confirmSheet);
    }
}

// Looks at the slots directly instead of calling the getters, so a frame never creates a service
// nobody has asked for.
void Platform::Update(double frameSeconds) {
    if (m_services.m_http) {
        m_services.m_http->Poll();
    }
    if (m_services.m_purchases) {
        m_services.m_purchases->Update(frameSeconds);
    }
    if (m_services.m_social) {
        m_services.m_social->Update();
    }
}

} // namespace casino
