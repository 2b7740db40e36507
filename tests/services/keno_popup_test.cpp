/*
 * Opens the popup through the shared manager, presses its buttons with a driver and checks what
 * closes, what the device is asked to do and whether a press falls through to the scene below. The
 * popup picks its buttons by title, and the effect of a press depends on the title and the kind of
 * device, which a fake device supplies. The fixture's `Begin` and `End` set up and tear down
 * process-wide objects, so they must come in pairs, and a test that needs another device ends the
 * first setup before it begins again. Scene changes take effect on later frames, so the tests step
 * frames before counting popups.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/button.h"
#include "platform/engine/driver.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout.h"
#include "platform/engine/scene.h"
#include "platform/services/platform.h"
#include "services/coming_soon_overlays.h"
#include "services/keno_popup_mgr.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "state/engine_overlay_host.h"
#include "platform/memory_key_value_store.h"

namespace casino {
namespace {

// The device as the popup sees it: which platform it is and whether it was sent away.
class FakeDevice final : public DeviceInfo {
public:
    // The counters belong to the test, because the platform takes ownership of the device and the
    // test keeps no pointer to it. They must outlive the platform.
    FakeDevice(PlatformKind kind, int* sentToBackground, int* quits) : m_kind(kind), m_sent(sentToBackground), m_quits(quits) {}
    std::string DeviceIdentifier() const override { return "fake"; }
    std::string ModelName() const override { return "Fake"; }
    int ApiLevel() const override { return 30; }
    PlatformKind Kind() const override { return m_kind; }
    void SendToBackground() override { ++*m_sent; }
    void Quit() override { ++*m_quits; }

private:
    PlatformKind m_kind;
    int* m_sent;
    int* m_quits;
};

// A table scene below the popup, with a button that counts its presses, the notice
// popup scene, and the store's openers carried out by the engine.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override { Begin(PlatformKind::Linux); }
    void TearDown() override { End(); }

    void Begin(PlatformKind kind) {
        // The process id keeps test processes running side by side out of each other's folder,
        // which `End` deletes.
        m_folder = std::filesystem::temp_directory_path() / ("casino-popup-" + std::to_string(::getpid()));
        PlatformSettings settings;
        settings.m_dataFolder = m_folder;
        PlatformServices services;
        // The device's kind is fixed here for the whole setup, so testing another platform means
        // going through `End` and `Begin` again.
        services.m_device = std::make_unique<FakeDevice>(kind, &m_sentToBackground, &m_quits);
        Platform::InstallHeadless(std::move(settings), std::move(services));

        m_engine = std::make_unique<Engine>();
        m_engineHost = std::make_unique<EngineOverlayHost>(*m_engine);
        m_overlays = std::make_unique<ComingSoonOverlays>(*m_engineHost);
        // Drops any instance left from earlier, so that the one used next is built with the wiring
        // below.
        CommonMgr::Destroy();
        CommonMgrWiring wiring;
        // The manager gets plain pointers to members of this fixture. `End` has to unwire them
        // before those members go.
        wiring.m_keyValueStore = &m_keyValues;
        wiring.m_overlays = m_overlays.get();
        CommonMgr::Wire(std::move(wiring));

        m_driver = std::make_unique<Driver>(*m_engine);
        // Both scenes are registered before anything is loaded. A scene that is not registered
        // leads to the "Coming soon" popup instead.
        RegisterKenoPopupScene();
        SceneRegistry::Register("TableScene", [this](Scene& scene) {
            // At 1900 by 1060 the button reaches 950 to each side and 530 up and down, so the
            // point (-800, 450) used by the tests lands on it.
            Button& below = AddButton(scene.Root(), "Below", {.position = {0.0F, 0.0F}, .size = {1900.0F, 1060.0F}});
            below.AddClickHandler([this](GameObject&) { ++m_belowClicks; });
        });
        ASSERT_TRUE(m_driver->LoadScene("TableScene"));
    }

    // Takes things down in the reverse order of `Begin`: the driver, the overlays and the host
    // each refer to something made before them. The folder goes last, after the platform that uses
    // it.
    void End() {
        m_driver.reset();
        CommonMgr::Destroy();
        // Empty wiring clears the pointers to the overlays and the key-value store, so nothing can
        // reach them once they are destroyed.
        CommonMgr::Wire({});
        m_overlays.reset();
        m_engineHost.reset();
        m_engine.reset();
        Platform::Destroy();
        std::filesystem::remove_all(m_folder);
    }

    void Open(std::string_view contents, std::string_view title) {
        CommonMgr::Instance().ShowKenoPopupCoroutine(contents, title);
        // The frames let the scene load and its manager take over the message, so callers can read
        // the texts at once.
        m_driver->Frames(2);
    }

    int PopupCount() const {
        int count = 0;
        for (const auto& scene : m_engine->Scenes().Loaded()) {
            // Popups can be stacked, so matching scenes are counted rather than just looked for.
            count += scene->Name() == KenoPopupMgr::SCENE_NAME ? 1 : 0;
        }
        return count;
    }

    std::filesystem::path m_folder;
    MemoryKeyValueStore m_keyValues;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<EngineOverlayHost> m_engineHost;
    std::unique_ptr<ComingSoonOverlays> m_overlays;
    std::unique_ptr<Driver> m_driver;
    // Neither `Begin` nor `End` resets the counters. The table test starts from zero because it
    // restarts before pressing anything.
    int m_sentToBackground = 0;
    int m_quits = 0;
    int m_belowClicks = 0;
};

struct PopupCase {
    const char* m_name;
    const char* m_contents;
    const char* m_title;
    PlatformKind m_kind;
    bool m_question;     // OK and Cancel rather than the centred OK
    const char* m_click; // the button pressed
    // Separate from the two effects below, since a press can close the popup without touching the
    // device, or do nothing at all as on iOS.
    bool m_closes;
    bool m_toBackground;
    bool m_quits = false;
};

void PrintTo(const PopupCase& popupCase, std::ostream* out) { *out << popupCase.m_name; }

// The same button differs by platform: OK on the quit question sends the game to the background on
// Android, quits on Linux and leaves the popup open on iOS. A plain notice closes on each kind it
// is tried with.
const PopupCase kPopupCases[] = {
    {"QuitCancelCloses", "Do you want to quit?", "POKER", PlatformKind::Linux, true, "Button Cancel", true, false},
    // A desktop window has nothing to go back to: the question's OK quits, and the
    // failed connection's OK lets the lobby go on offline instead of minimising it.
    {"QuitOkQuitsOnTheDesktop", "Do you want to quit?", "POKER", PlatformKind::Linux, true, "Button Ok", true, false,
     true},
    {"QuitOkOnAndroid", "Do you want to quit?", "POKER", PlatformKind::Android, true, "Button Ok", true, true},
    {"QuitOkWithoutABackgroundDoesNothing", "Do you want to quit?", "POKER", PlatformKind::Ios, true, "Button Ok",
     false, false},
    {"ErrorOkClosesOnTheDesktop", "Internet connection failed.\nPlease, check internet and try again.", "ERROR",
     PlatformKind::Linux, false, "Button CenterOk", true, false},
    {"ErrorOkGoesToTheBackgroundOnAndroid", "Internet connection failed.\nPlease, check internet and try again.",
     "ERROR", PlatformKind::Android, false, "Button CenterOk", true, true},
    {"ErrorOkWithoutABackgroundStays", "Internet connection failed.\nPlease, check internet and try again.", "ERROR",
     PlatformKind::Ios, false, "Button CenterOk", false, false},
    {"NoticeOkCloses", "Not enough credits.", "NOTICE", PlatformKind::Linux, false, "Button CenterOk", true, false},
    {"NoticeOkClosesEverywhere", "Not enough credits.", "NOTICE", PlatformKind::Ios, false, "Button CenterOk", true,
     false},
};

class PopupTableTest : public PopupTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupTableTest, TheTitleChoosesTheButtonsAndEachButtonItsEffect) {
    const PopupCase& popupCase = GetParam();
    // `SetUp` has already begun with a Linux device, which is ended here so that the case's own
    // kind can be installed.
    End();
    Begin(popupCase.m_kind);
    Open(popupCase.m_contents, popupCase.m_title);
    ASSERT_EQ(PopupCount(), 1);
    EXPECT_EQ(m_driver->TextOf("m_ContentsText"), popupCase.m_contents);
    EXPECT_EQ(m_driver->TextOf("m_TitleText"), popupCase.m_title);
    // The centred OK and the OK and Cancel pair exclude each other, so exactly one layout is
    // visible.
    EXPECT_EQ(m_driver->IsActive("Button CenterOk"), !popupCase.m_question);
    EXPECT_EQ(m_driver->IsActive("Button Ok"), popupCase.m_question);
    EXPECT_EQ(m_driver->IsActive("Button Cancel"), popupCase.m_question);
    // The opener hands the message over and puts the manager object to sleep.
    EXPECT_FALSE(m_driver->IsActive("KenoPopup Manager Object"));

    ASSERT_TRUE(m_driver->Click(popupCase.m_click));
    // Closing takes effect on the next frame; counting at once could still find the popup.
    m_driver->Frames(1);
    EXPECT_EQ(PopupCount(), popupCase.m_closes ? 0 : 1);
    EXPECT_EQ(m_sentToBackground, popupCase.m_toBackground ? 1 : 0);
    EXPECT_EQ(m_quits, popupCase.m_quits ? 1 : 0);
    // The scene below has a button under nearly the whole screen, so a press that passed through
    // the popup would be counted.
    EXPECT_EQ(m_belowClicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupTableTest, ::testing::ValuesIn(kPopupCases),
                         [](const ::testing::TestParamInfo<PopupCase>& param) { return param.param.m_name; });

TEST_F(PopupTest, TheButtonsReadOkAndCancel) {
    Open("Do you want to quit?", "POKER");
    EXPECT_EQ(m_driver->TextOf("m_textOk"), "OK");
    EXPECT_EQ(m_driver->TextOf("Button Cancel"), "CANCEL");
    EXPECT_EQ(m_driver->IsInteractable("Button Ok"), true);
    EXPECT_EQ(m_driver->IsInteractable("Button Cancel"), true);
}

TEST_F(PopupTest, TheBackdropTakesPressesMeantForTheSceneBelow) {
    Open("Not enough credits.", "NOTICE");
    // The same point is pressed again once the popup has closed. The second press counts, which
    // proves that the first was blocked and did not simply miss.
    m_driver->ClickAt({-800.0F, 450.0F});
    EXPECT_EQ(m_belowClicks, 0);
    EXPECT_EQ(PopupCount(), 1);
    ASSERT_TRUE(m_driver->Click("Button CenterOk"));
    m_driver->Frames(1);
    m_driver->ClickAt({-800.0F, 450.0F});
    EXPECT_EQ(m_belowClicks, 1);
}

TEST_F(PopupTest, ASecondPopupOpensOnTopAndEachClosesItself) {
    Open("First.", "NOTICE");
    Open("Second.", "NOTICE");
    ASSERT_EQ(PopupCount(), 2);
    // Both popups have objects of the same names, and the driver finds those of the topmost scene.
    // The press below therefore closes the second popup and uncovers the first.
    EXPECT_EQ(m_driver->TextOf("m_ContentsText"), "Second.");
    ASSERT_TRUE(m_driver->Click("Button CenterOk"));
    m_driver->Frames(1);
    ASSERT_EQ(PopupCount(), 1);
    EXPECT_EQ(m_driver->TextOf("m_ContentsText"), "First.");
    ASSERT_TRUE(m_driver->Click("Button CenterOk"));
    m_driver->Frames(1);
    EXPECT_EQ(PopupCount(), 0);
}

TEST_F(PopupTest, ClosePopupUnloadsTheScene) {
    Open("Not enough credits.", "NOTICE");
    // The manager object has been put to sleep by now, but it can still be found by name and
    // called.
    GameObject* manager = m_engine->FindObject("KenoPopup Manager Object");
    ASSERT_NE(manager, nullptr);
    manager->GetComponent<KenoPopupMgr>()->ClosePopup();
    m_driver->Frames(1);
    EXPECT_EQ(PopupCount(), 0);
}

TEST_F(PopupTest, AButtonOfAnotherNameDoesNothing) {
    Open("Not enough credits.", "NOTICE");
    GameObject* manager = m_engine->FindObject("KenoPopup Manager Object");
    ASSERT_NE(manager, nullptr);
    GameObject* below = m_engine->FindObject("Below");
    ASSERT_NE(below, nullptr);
    // The handler goes by the name of the object it is given, so one it does not know must neither
    // close the popup nor reach the device.
    manager->GetComponent<KenoPopupMgr>()->ClickButton(*below);
    m_driver->Frames(1);
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_EQ(m_sentToBackground, 0);
}

TEST_F(PopupTest, AnUnknownSceneSaysItIsComingSoon) {
    struct Case {
        const char* what;
        std::function<void()> open;
        bool loads;
    };
    // The bank scene is not registered in this fixture, so its opener has nothing to load. The
    // cases share one engine, and each popup is closed before the next case opens, which keeps the
    // counts at 0 or 1.
    const Case cases[] = {
        {"a game scene", [] { EXPECT_FALSE(LoadGameScene("SGTMenu")); }, false},
        {"an overlay scene", [] { CommonMgr::Instance().ShowKenoBankCoroutine(100, 1); }, false},
        {"a registered scene", [] { EXPECT_TRUE(LoadGameScene("TableScene")); }, true},
    };
    for (const Case& c : cases) {
        c.open();
        m_driver->Frames(3);
        if (c.loads) {
            EXPECT_EQ(PopupCount(), 0) << c.what;
            // A scene that loads shows no popup, so there is nothing to read or close.
            continue;
        }
        ASSERT_EQ(PopupCount(), 1) << c.what;
        EXPECT_EQ(m_driver->TextOf("m_ContentsText"), "Coming soon.\nThank you.") << c.what;
        EXPECT_EQ(m_driver->TextOf("m_TitleText"), "NOTICE") << c.what;
        ASSERT_TRUE(m_driver->Click("Button CenterOk"));
        m_driver->Frames(1);
        EXPECT_EQ(PopupCount(), 0) << c.what;
    }
}

} // namespace
} // namespace casino
