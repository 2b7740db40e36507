/*
 * Wires a lobby to in-memory fakes and lets a test drive it frame by frame. Begin installs the
 * platform services, resets and wires the stores, then builds the engine, its scenes and the data
 * link; End takes them down starting with the driver and the engine. A request is recorded by
 * ScriptedHttp and stays pending until a frame's Poll gets a reply from the responder or the test
 * calls Answer. The platform owns the fake services, so these reach the fixture's members through
 * raw pointers. A test sets its replies before OpenLobby, runs frames, and then reads the recorded
 * lists.
 */
#pragma once

// A lobby scene on a headless engine with every outside service faked: the server's
// replies (answered at once by a responder, or held until the test answers), the
// network's reachability, the link opener, the sound output and the overlay scenes,
// which are recorded instead of loaded.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lobby/lobby_mgr.h"
#include "lobby/lobby_scene.h"
#include "net/data_mgr.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/services/platform.h"
#include "services/keno_popup_mgr.h"
#include "state/common2_mgr.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "state/js_audio_manager.h"
#include "platform/memory_key_value_store.h"
#include "state/overlay_host.h"
#include "tests/state/fake_sound.h"
#include "tests/support/required.h"

namespace casino::test {

// Requests are kept in sending order. The responder answers a request at the next poll
// (the next frame) or, returning nothing, leaves it for the test to answer.
class ScriptedHttp final : public HttpClient {
public:
    // Entries are never removed, so an index stays valid for the whole life of the object.
    // m_finished is set for answered and for cancelled requests alike.
    struct Sent {
        std::string m_url;
        FormFields m_fields;
        TextCompletion m_done;
        bool m_finished = false;
    };
    using Responder = std::function<std::optional<HttpResult>(const Sent&)>;

    RequestId Get(std::string url, TextCompletion done, RequestOwner) override {
        return Record(std::move(url), {}, std::move(done));
    }
    RequestId PostForm(std::string url, FormFields fields, TextCompletion done, RequestOwner) override {
        return Record(std::move(url), std::move(fields), std::move(done));
    }
    // The picture callback is wrapped as a text callback, so pictures share the one request list.
    // Even a successful reply arrives as an error: status 200 is passed on with the error "not a
    // picture". A failed reply keeps its own error.
    RequestId GetPicture(std::string url, PictureCompletion done, RequestOwner) override {
        return Record(std::move(url), {}, [done](const HttpResult& result) {
            PictureResult picture;
            picture.m_status = result.m_status;
            picture.m_error = result.IsSuccess() ? "not a picture" : result.m_error;
            done(std::move(picture));
        });
    }
    // Ids start at 1, so 0 and ids beyond the list are ignored. Cancelling does not call the
    // completion, and a later Answer to that request does nothing.
    void Cancel(RequestId id) override {
        if (id >= 1 && id <= m_sent.size()) {
            m_sent[id - 1].m_finished = true;
        }
    }
    void Poll() override {
        // The loop goes by index and reads the size on each pass because a completion may send
        // further requests and grow the list. Such a request is offered to the responder within
        // the same Poll.
        for (std::size_t i = 0; i < m_sent.size(); ++i) {
            if (!m_sent[i].m_finished && m_responder) {
                if (auto result = m_responder(m_sent[i])) {
                    Answer(i, *result);
                }
            }
        }
    }
    std::size_t PendingCount() const override {
        std::size_t pending = 0;
        for (const Sent& sent : m_sent) {
            pending += sent.m_finished ? 0U : 1U;
        }
        return pending;
    }

    // An index outside the list throws std::out_of_range; a request that was already answered or
    // cancelled is left alone, so a completion runs at most once.
    void Answer(std::size_t index, const HttpResult& result) {
        Sent& sent = m_sent.at(index);
        if (sent.m_finished) {
            return;
        }
        // Marking comes first so that nothing called from the completion can answer the request
        // again. The completion is copied because it may send a request, which can move the
        // vector's storage while it runs.
        sent.m_finished = true;
        const TextCompletion done = sent.m_done;
        done(result);
    }
    // The requests whose address ends with `path`, in sending order.
    std::vector<const Sent*> To(std::string_view path) const {
        // The pointers lead into m_sent and hold only until the next request is recorded, which
        // may move the entries.
        std::vector<const Sent*> found;
        for (const Sent& sent : m_sent) {
            if (sent.m_url.size() >= path.size() && sent.m_url.ends_with(path)) {
                found.push_back(&sent);
            }
        }
        return found;
    }
    // Gives the oldest match, finished or not, in the form Answer takes. When an address is
    // requested twice, the second request has to be found another way.
    std::optional<std::size_t> IndexOf(std::string_view path) const {
        for (std::size_t i = 0; i < m_sent.size(); ++i) {
            if (m_sent[i].m_url.ends_with(path)) {
                return i;
            }
        }
        return std::nullopt;
    }
    const std::vector<Sent>& Requests() const { return m_sent; }

    // Empty at first, and then Poll answers nothing. It may be replaced at any time between
    // frames.
    Responder m_responder;

private:
    // The id is the list's size after the insertion: the first request gets 1 and sits at index 0,
    // which is why Cancel subtracts one.
    RequestId Record(std::string url, FormFields fields, TextCompletion done) {
        m_sent.push_back(Sent{std::move(url), std::move(fields), std::move(done), false});
        return m_sent.size();
    }
    std::vector<Sent> m_sent;
};

// Reads the fixture's value at every call, so a test changes the network state by assigning
// m_reachability, with no new wiring.
class SwitchableReachability final : public NetworkReachability {
public:
    explicit SwitchableReachability(const Reachability* current) : m_current(current) {}
    Reachability Current() const override { return *m_current; }

private:
    const Reachability* m_current;
};

// Both kinds of opening go to one list in call order; a web view is told apart by its "webview:"
// prefix. Both calls report success.
class RecordingLinks final : public LinkOpener {
public:
    explicit RecordingLinks(std::vector<std::string>* opened) : m_opened(opened) {}
    bool OpenLink(std::string_view address) override {
        m_opened->emplace_back(address);
        return true;
    }
    bool ShowWebView(std::string_view address) override {
        m_opened->push_back("webview:" + std::string(address));
        return true;
    }

private:
    std::vector<std::string>* m_opened;
};

// Keeps the event names only; parameters, start and flush leave no trace.
class RecordingAnalytics final : public AnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<std::string>* events) : m_events(events) {}
    void Start(std::string_view) override {}
    void LogEvent(std::string_view name, const AnalyticsParameters&) override { m_events->emplace_back(name); }
    void Flush() override {}

private:
    std::vector<std::string>* m_events;
};

// The defaulted comparison lets a test compare text and title in one step.
struct Popup {
    std::string m_text;
    std::string m_title;
    friend bool operator==(const Popup&, const Popup&) = default;
};

// The overlay scenes as the store's openers see them: every load and every message is
// recorded, and the managers "exist" at once.
class RecordingOverlays final : public OverlayHost, NoticePopupReceiver, BankPopupReceiver, RankReceiver {
public:
    // The callback runs before this call returns, so the opener's follow-up work is done without
    // another frame. It must not be empty, as it is called unchecked.
    bool LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) override {
        m_loads.emplace_back(sceneName);
        loaded();
        return true;
    }
    bool SetObjectActive(std::string_view, ObjectActive) override { return true; }
    // The three finders ignore the name and hand out this same object. The receiver bases are
    // private, so the conversion works only inside the class.
    NoticePopupReceiver* FindNoticePopup(std::string_view) override { return this; }
    BankPopupReceiver* FindBankPopup(std::string_view) override { return this; }
    RankReceiver* FindRank(std::string_view) override { return this; }
    void ShowPopup(std::string_view strContents, std::string_view strTitle) override {
        m_popups.push_back({std::string(strContents), std::string(strTitle)});
    }
    // The overload with numbers is recorded in m_banks, apart from the text popups.
    void ShowPopup(std::int64_t bankCash, int bankStep) override { m_banks.emplace_back(bankCash, bankStep); }
    void SetRank() override { ++m_ranks; }

    std::vector<std::string> m_loads;
    std::vector<Popup> m_popups;
    std::vector<std::pair<std::int64_t, int>> m_banks;
    int m_ranks = 0;
};

// Both replies are arrays holding one object whose numbers are written as strings. A test that
// needs other values passes its own text to AnswerSync.
inline constexpr const char* kPlayerReply =
    R"([{"name":"PLAYER","point":"250000","get_bonus":"0","max_win_cash":"0","max_win_hit":"0",)"
    R"("review":"0","moregame":"0","moreurl":"","time_bonus":"0","time_slide":"0"}])";
inline constexpr const char* kSystemReply = R"([{"version":"1000","notice":"0","rate1":"0","rate2":"1","rate3":"1",)"
                                            R"("rate4":"0","sale1_now":"1","sale1_dt":"1"}])";

// Sync fills in the standard replies when no responder is set; Hold leaves the responder as it is,
// so without one the requests stay pending.
enum class AutoReply { Sync, Hold };

class LobbyFixture : public ::testing::Test {
protected:
    static constexpr const char* kBase = "http://game.test:8080";
    // The two pages the build's settings may name; the lobby says so when they are empty.
    // A test clears them before Begin to see the lobby without them.
    std::string m_moreGamesPage = std::string(kBase) + "/games";
    std::string m_reviewPage = std::string(kBase) + "/review";

    // Neither Begin nor End clears the stored keys or the recorded lists. A test that calls End
    // and Begin again therefore keeps its saved data, but gets a new m_http without requests or
    // responder.
    void SetUp() override { Begin(Display::None); }
    void TearDown() override { End(); }

    void Begin(Display display) {
        m_reachability = Reachability::LocalNetwork;
        PlatformSettings settings;
        settings.m_serverBaseAddress = kBase;
        // The process id keeps test programs that run at the same time out of each other's folder.
        settings.m_dataFolder = std::filesystem::temp_directory_path() / ("casino-lobby-" + std::to_string(::getpid()));
        CompleteSettings(settings);
        // Set after CompleteSettings, so the test's own values are the final ones, even when they
        // are empty.
        settings.m_moreGamesPage = m_moreGamesPage;
        settings.m_reviewPage = m_reviewPage;
        settings.m_lobbySyncTimeoutSeconds = 15.0;
        PlatformServices services;
        auto http = std::make_unique<ScriptedHttp>();
        // The raw pointer is taken before ownership moves to the platform services.
        m_http = http.get();
        services.m_http = std::move(http);
        services.m_network = std::make_unique<SwitchableReachability>(&m_reachability);
        services.m_links = std::make_unique<RecordingLinks>(&m_opened);
        services.m_analytics = std::make_unique<RecordingAnalytics>(&m_events);
        Platform::InstallHeadless(std::move(settings), std::move(services));

        // The stores are shared by the whole process, so what an earlier test left is dropped
        // before the new wiring is put in.
        CommonMgr::Destroy();
        Common2Mgr::Destroy();
        Common2Mgr::Instance().SetG_ScrollLastPage(Common2Mgr::DEFAULT_SCROLL_LAST_PAGE);
        CommonMgrWiring wiring;
        wiring.m_keyValueStore = &m_keyValues;
        wiring.m_overlays = &m_overlays;
        CommonMgr::Wire(wiring);
        JSAudioManager::Destroy();
        JSAudioManager::Wire(&m_sound, {"8bit_sample04", "BackgroundMusic1", "BackgroundMusic2", "ButtonClick",
                                        "Notice_Show", "PageSlide", "p2_ChristmasIntro"});

        EngineOptions options;
        options.display = display;
        m_engine = std::make_unique<Engine>(std::move(options));
        // The poller reads m_http when it runs, so the engine has to be gone before the platform
        // that owns the client is destroyed.
        m_engine->AddFramePoller([this] { m_http->Poll(); });
        RegisterKenoPopupScene();
        RegisterLobbyScene();
        // The target scenes are stubs with one object each; that is enough to tell which scene a
        // click has opened.
        SceneRegistry::Register("PokerRoom1_Scene", [](Scene& scene) { scene.Root().CreateChild("SingleTable"); });
        SceneRegistry::Register("PokerRoom3_Scene", [](Scene& scene) { scene.Root().CreateChild("MultiTable"); });
        SceneRegistry::Register("SGTMenu", [](Scene& scene) { scene.Root().CreateChild("GalleryMenu"); });
        SceneRegistry::Register("BrainMain", [](Scene& scene) { scene.Root().CreateChild("MemoryGame"); });
        SceneRegistry::Register("SlidePuzzleGame", [](Scene& scene) { scene.Root().CreateChild("SlidePuzzle"); });

        DataMgrWiring link;
        link.m_http = m_http;
        link.m_serverBaseAddress = kBase;
        link.m_deviceIdentifier = [] { return std::string("0123456789abcdef"); };
        // The data link sits in the persistent scene, so it already exists when LobbyScene is
        // loaded.
        m_engine->Scenes().Persistent().Root().CreateChild("DataMgr").AddComponent<DataMgr>(std::move(link));
        m_driver = std::make_unique<Driver>(*m_engine);
    }

    // The driver goes first because it was built on the engine, and the engine goes while the
    // stores and the platform still exist. Wiring the store with empty values drops its pointers
    // to m_keyValues and m_overlays, which die with the fixture.
    void End() {
        m_driver.reset();
        m_engine.reset();
        JSAudioManager::Destroy();
        CommonMgr::Destroy();
        CommonMgr::Wire({});
        Common2Mgr::Destroy();
        Platform::Destroy();
    }

    // The server answers the start-up sync with these replies; every other request is held.
    void AnswerSync(std::string playerReply = kPlayerReply, std::string systemReply = kSystemReply) {
        // The replies are captured by value because the responder outlives this call. Addresses
        // are matched by their ending, so the base address plays no part.
        m_http->m_responder = [playerReply, systemReply](const ScriptedHttp::Sent& sent) -> std::optional<HttpResult> {
            if (sent.m_url.ends_with("/Zel/make_device_id2.php")) {
                return HttpResult{"OK", 200, {}};
            }
            if (sent.m_url.ends_with("/Zel/get_point.php")) {
                return HttpResult{playerReply, 200, {}};
            }
            if (sent.m_url.ends_with("/Zel/get_system_info_and.php")) {
                return HttpResult{systemReply, 200, {}};
            }
            return std::nullopt;
        };
    }

    // Opens the lobby and lets the sync run to its end.
    void OpenLobby(AutoReply reply = AutoReply::Sync) {
        // A responder the test has already set is kept; the standard replies are only a default.
        if (reply == AutoReply::Sync && !m_http->m_responder) {
            AnswerSync();
        }
        ASSERT_TRUE(m_driver->LoadScene("LobbyScene"));
        Frames(10);
    }

    void Frames(int count) { m_driver->Frames(count); }
    void Wait(double seconds) { m_driver->Wait(seconds); }
    CommonMgr& Store() { return CommonMgr::Instance(); }
    LobbyMgr& Lobby() { return test::RequiredComponent<LobbyMgr>(*m_engine, "LobbyMgr"); }
    bool Shown(std::string_view path) const { return m_driver->IsActive(path); }
    std::string TextOf(std::string_view path) const { return m_driver->TextOf(path).value_or("<none>"); }
    bool Click(std::string_view path) { return m_driver->Click(path); }
    // Only "Play" calls of this clip count; other recorded calls for the same clip are passed
    // over.
    int SoundCount(std::string_view clip) const {
        int count = 0;
        for (const auto& call : m_sound.m_calls) {
            count += (call.m_what == "Play" && call.m_clip == clip) ? 1 : 0;
        }
        return count;
    }
    bool SceneLoaded(std::string_view name) const { return m_engine->Scenes().IsLoaded(name); }

    Reachability m_reachability = Reachability::LocalNetwork;
    ScriptedHttp* m_http = nullptr;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_events;
    MemoryKeyValueStore m_keyValues;
    RecordingOverlays m_overlays;
    FakeSound m_sound;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Driver> m_driver;
};

} // namespace casino::test
