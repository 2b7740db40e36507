// Pictures of the lobby in each season skin and with its panels open, for a person to
// look at. Written only when CASINO_LOBBY_SCREENSHOTS names a folder.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "lobby_fixture.h"
#include "platform/engine/paged_list.h"
#include "tests/support/screenshot_folder.h"

namespace casino::test {
namespace {

class LobbyScreenshots : public LobbyFixture {
protected:
    // Replaces the fixture's set-up with nothing, because the test calls Begin and End itself for
    // each skin, and only once it knows there is a folder to write to.
    void SetUp() override {}
};

TEST_F(LobbyScreenshots, EverySkinAndPanel) {
    const auto shots = ScreenshotFolder("CASINO_LOBBY_SCREENSHOTS");
    if (!shots) {
        GTEST_SKIP() << "set CASINO_LOBBY_SCREENSHOTS to a folder to write the pictures";
    }
    const std::string folder = shots->string();
    const std::filesystem::path out(folder);
    for (const char* skin : {"0", "1", "2", "3"}) {
        Begin(Display::Offscreen);
        Store().SetVideoPokerMultiHand(0);
        // The skin travels in the rate2 field of the sync reply, so skin 2 sends "rate2":"2" while
        // the other fields stay the same. The answer has to be in place before OpenLobby.
        AnswerSync(kPlayerReply, R"([{"version":"1000","notice":"0","rate1":"0","rate2":")" + std::string(skin) +
                                     R"(","rate3":"1","rate4":"0","sale1_now":"100","sale1_dt":"90000"}])");
        OpenLobby();
        // 5025 seconds is 1 hour, 23 minutes and 45 seconds.
        Store().BONUS_TIME_LEFT_SEC = 5025;
        Wait(5.0);
        EXPECT_TRUE(m_driver->Screenshot((out / ("lobby-skin" + std::string(skin) + ".png")).string()));
        // The panels are pictured in one skin only. A failed click ends the test, since the
        // pictures after it would show the wrong state, while a failed picture lets the rest go
        // on.
        if (std::string(skin) == "1") {
            ASSERT_TRUE(Click("m_btnHandMulti"));
            EXPECT_TRUE(m_driver->Screenshot((out / "lobby-multi.png").string()));
            // Pages count from 0, so index 0 is lobby-page1 and index 2 is lobby-page3.
            Lobby().m_GamePages->SetPage(0, PageChange::Instant);
            Frames(2);
            EXPECT_TRUE(m_driver->Screenshot((out / "lobby-page1.png").string()));
            Lobby().m_GamePages->SetPage(2, PageChange::Instant);
            Frames(2);
            EXPECT_TRUE(m_driver->Screenshot((out / "lobby-page3.png").string()));
            ASSERT_TRUE(Click("MenuButton"));
            EXPECT_TRUE(m_driver->Screenshot((out / "lobby-settings.png").string()));
            ASSERT_TRUE(Click("MenuExitButton"));
            Lobby().m_ReviewPanel->SetActive(true);
            Frames(1);
            EXPECT_TRUE(m_driver->Screenshot((out / "lobby-review.png").string()));
            // The review panel is put away first so that it does not stand in the busy picture.
            // The loading overlay can stay up, because End follows.
            Lobby().m_ReviewPanel->SetActive(false);
            Lobby().ShowLoading();
            Frames(3);
            EXPECT_TRUE(m_driver->Screenshot((out / "lobby-busy.png").string()));
        }
        End();
    }
}

} // namespace
} // namespace casino::test
