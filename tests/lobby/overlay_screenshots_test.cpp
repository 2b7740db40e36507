// Pictures of the overlays the lobby opens (the store in and out of a sale), over the
// lobby, for a person to look at. Written only when CASINO_GAME_SCREENSHOTS names a
// folder.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "lobby_fixture.h"
#include "platform/services/engine_link.h"
#include "services/keno_store_mgr.h"
#include "tests/support/screenshot_folder.h"

namespace casino::test {
namespace {

class OverlayScreenshots : public LobbyFixture {
protected:
    void SetUp() override {
        const auto shots = ScreenshotFolder("CASINO_GAME_SCREENSHOTS");
        if (!shots) {
            GTEST_SKIP() << "set CASINO_GAME_SCREENSHOTS to a folder to write the pictures";
        }
        m_out = *shots;
        Begin(Display::Offscreen);
        RegisterKenoStoreScene();
        // The purchase service follows the frames, as in the game.
        m_link = std::make_unique<PlatformEngineLink>(Platform::Instance(), *m_engine);
        OpenLobby();
        Wait(2.0);
    }
    void Save(const std::string& name) { EXPECT_TRUE(m_driver->Screenshot((m_out / name).string())); }

    void TearDown() override {
        m_link.reset();
        LobbyFixture::TearDown();
    }

    std::filesystem::path m_out;
    std::unique_ptr<PlatformEngineLink> m_link;
};

TEST_F(OverlayScreenshots, TheStoreInAndOutOfASale) {
    for (const bool sale : {false, true}) {
        Store().DOLLAR_HIDE = sale ? 0 : 1;
        if (sale) {
            Store().SALE1_ENDS_AT = m_engine->ClockTime() + 5025.0;
        }
        m_engine->Scenes().LoadSceneAsync(KenoStoreMgr::SCENE_NAME, LoadMode::Additive, {});
        Wait(1.5);
        Save(sale ? "store-sale.png" : "store.png");
        if (!sale) {
            ASSERT_TRUE(Click("Button Item3"));
            Frames(3);
            Save("store-purchasing.png");
            ASSERT_TRUE(Click("PurchaseConfirmSheet/Button Cancel"));
            Wait(2.0);
        }
        m_engine->Scenes().UnloadScene(KenoStoreMgr::SCENE_NAME);
        Frames(2);
    }
}

} // namespace
} // namespace casino::test
