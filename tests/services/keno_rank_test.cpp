// The ranking over the lobby, headless, against a real casino-server with players of its
// own: opened from the lobby's button, its rows, colours and the player's own row, the
// rows of a later and shorter reply, names from outside, and the exit.

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "net/server_replies.h"
#include "platform/engine/image.h"
#include "platform/engine/scroll_list.h"
#include "platform/engine/text.h"
#include "services/keno_rank_mgr.h"
#include "services/rank_rows.h"
#include "tests/support/live_game_fixture.h"
#include "tests/support/required.h"

namespace casino::test {
namespace {

// Drives the ranking scene from a running lobby and reads back what its row objects show. A test
// fills it either by pressing the lobby's button, so the server's players arrive, or by handing a
// reply body straight to the reply handler. Both ways meet in one wait, after which the static row
// list of the manager is the shared state that the row helpers index. That list is empty again
// after an exit, so rows must be read between opening and leaving, and the lobby has to be synced
// before either way in.
class KenoRankTest : public LiveGameFixture {
protected:
    std::string ServerConfig() const override { return NO_RATE_LIMIT; }

    // Presses the lobby's ranking button and waits for the filled ranking.
    void OpenFromTheLobby() {
        ASSERT_TRUE(m_driver->Click("m_RankButton"));
        WaitForRanking();
    }
    // Polls for three things together: the scene is loaded, at least one row exists and the
    // loading panel is gone. A loaded scene alone would let a test read the list before its rows
    // are built. A failed ASSERT here leaves only this helper, so callers that index rows check
    // the list's size again with their own ASSERT.
    void WaitForRanking() {
        ASSERT_TRUE(WaitFor([this] {
            return SceneLoaded(KenoRankMgr::SCENE_NAME) && !KenoRankMgr::LBgameObjList.empty() &&
                   !m_driver->IsActive("m_LoadingPanel");
        })) << "the ranking did not open";
    }
    // The ranking as a reply from the server would fill it, then opened by the lobby.
    void OpenWithReply(const std::string& body) {
        // Nothing is clicked on this path: once the reply counts as applied, the scene is expected
        // to open by itself, which the wait below confirms.
        ASSERT_EQ(server_replies::DispGetQVRankNoWeb(Store(), body), ReplyOutcome::Applied);
        WaitForRanking();
    }
    void Exit() {
        ASSERT_TRUE(m_driver->Click("m_ExitButton"));
        m_driver->Frames(2);
    }

    // Takes a zero-based index, so rank 10 is Row(9). An index past the end throws from at(), and
    // a removed row or a missing element fails by name. The reference is good only until the exit
    // removes the rows.
    LeaderBoardElement& Row(std::size_t index) {
        const GameObject& row = test::Required(KenoRankMgr::LBgameObjList.at(index).Get(), "row " + std::to_string(index));
        return test::Required(row.GetComponent<LeaderBoardElement>(), "row " + std::to_string(index) + "'s element");
    }
    std::string NameOf(std::size_t index) { return Row(index).m_Name->String(); }
    Color BandOf(std::size_t index) { return Row(index).m_NameBack->GetColor(); }
    bool Highlighted(std::size_t index) { return Row(index).m_Highlight->Object().IsActiveSelf(); }
};

// Builds a JSON array in the order given, with scores falling by 1000: the first name gets 900000
// and "2026-12-01", the second 899000 and "2026-12-02". No names give "[]". More than 31 names
// would produce days that December does not have.
std::string Reply(const std::vector<std::string>& names) {
    std::string body = "[";
    for (std::size_t index = 0; index < names.size(); ++index) {
        // The doubled braces are literal ones for fmt. The name goes through the JSON writer,
        // which adds the quotes and escapes control characters, so a name with a newline still
        // makes a valid body.
        body += fmt::format(R"({}{{"name":{},"score":{},"date":"2026-12-{:02}"}})", index == 0 ? "" : ",",
                            nlohmann::json(names[index]).dump(), 900000 - index * 1000, index + 1);
    }
    return body + "]";
}

TEST_F(KenoRankTest, TheLobbysButtonShowsTheServersPlayersWithThePlayersOwnRow) {
    // Balances are in cents. The two added players stand on either side of the new player's
    // 100000, which must therefore land in the middle row: 500000, 100000, 5000.
    AddPlayer("rich-device", "Alpha", 500000);
    AddPlayer("poor-device", "Beta", 5000);
    WaitForTheLobbySync();
    ASSERT_EQ(Store().Cash(), 100000) << "a new player's balance";

    OpenFromTheLobby();
    ASSERT_EQ(KenoRankMgr::LBgameObjList.size(), 3U) << "three players, and the player is among them";
    EXPECT_EQ(Row(0).m_Rank->String(), "1.");
    EXPECT_EQ(NameOf(0), "Alpha");
    EXPECT_EQ(Row(0).m_Score->String(), "$5,000.00");
    EXPECT_EQ(Row(1).m_Rank->String(), "2.");
    EXPECT_EQ(NameOf(1), "PLAYER");
    EXPECT_EQ(NameOf(2), "Beta");
    EXPECT_EQ(Row(2).m_Score->String(), "$50.00");
    EXPECT_FALSE(Row(2).m_Date->String().empty());
    EXPECT_FALSE(Highlighted(0));
    EXPECT_TRUE(Highlighted(1));
    EXPECT_FALSE(Highlighted(2));
    EXPECT_TRUE(Shown("FB_FriendsPanel"));

    // A copy of the handles, because the exit empties the list itself. The copies can then show
    // that the row objects are gone and not merely forgotten.
    std::vector<ObjectHandle> rows = KenoRankMgr::LBgameObjList;
    Exit();
    EXPECT_FALSE(SceneLoaded(KenoRankMgr::SCENE_NAME));
    EXPECT_TRUE(KenoRankMgr::LBgameObjList.empty());
    for (const ObjectHandle& row : rows) {
        EXPECT_EQ(row.Get(), nullptr) << "the exit removes every row";
    }

    // Opened again, it builds its rows afresh; Escape closes it and asks nothing more.
    OpenFromTheLobby();
    EXPECT_EQ(KenoRankMgr::LBgameObjList.size(), 3U);
    m_driver->PressKey(Key::Escape);
    m_driver->Frames(3);
    EXPECT_FALSE(SceneLoaded(KenoRankMgr::SCENE_NAME));
    EXPECT_TRUE(KenoRankMgr::LBgameObjList.empty());
    EXPECT_FALSE(SceneLoaded(scene_names::POPUP)) << "the lobby below does not ask to quit";
}

TEST_F(KenoRankTest, TheBandColoursChangeAfterRanksTenAndTwoHundred) {
    // The balances fall in steps of 100 to 9,979,600 for the last of the 205, still far above the
    // player's 100000. The player is therefore rank 206, at index 205.
    for (int player = 0; player < 205; ++player) {
        AddPlayer(fmt::format("device-{}", player), fmt::format("Player {}", player), 10'000'000 - player * 100);
    }
    WaitForTheLobbySync();
    OpenFromTheLobby();
    ASSERT_EQ(KenoRankMgr::LBgameObjList.size(), 206U) << "the 205 and the player";
    // Turns the shared rank rule into the engine's colour type. The checks below also compare
    // neighbouring rows with each other, since equality with the rule alone would pass if both
    // bands had one colour.
    const auto band = [](int rank) {
        const RankColour colour = RankRowColour(rank);
        return Color::Rgb255(colour.m_red, colour.m_green, colour.m_blue);
    };
    EXPECT_EQ(BandOf(9), band(10));
    EXPECT_EQ(BandOf(10), band(11));
    EXPECT_NE(BandOf(9), BandOf(10));
    EXPECT_EQ(BandOf(199), band(200));
    EXPECT_EQ(BandOf(200), band(201));
    EXPECT_NE(BandOf(199), BandOf(200));
    // BandOf reads only the plate behind the name, so the score and date plates are looked up by
    // object name here. Index 200 is rank 201, the first of its band.
    for (const char* back : {"Image NameBack", "Image ScoreBack", "Image DateBack"}) {
        const GameObject& row = test::Required(KenoRankMgr::LBgameObjList[200].Get(), "row 200");
        const GameObject& plate = test::Required(row.FindChild(back), back);
        EXPECT_EQ(test::Required(plate.GetComponent<Image>(), back).GetColor(), band(201)) << back;
    }
    EXPECT_TRUE(Highlighted(205)) << "the player, last and poorest";
    Exit();
}

TEST_F(KenoRankTest, AShorterLaterReplyShowsOnlyItsRowsAndTheStrangerAYouRow) {
    WaitForTheLobbySync();
    std::vector<std::string> older;
    for (int index = 0; index < 10; ++index) {
        older.push_back(fmt::format("Older {}", index));
    }
    OpenWithReply(Reply(older));
    EXPECT_EQ(KenoRankMgr::LBgameObjList.size(), 11U) << "ten rows and the player's";
    Exit();

    // The second reply is shorter on purpose: anything kept from the ten older entries would show
    // up as extra rows or as "Older" names.
    OpenWithReply(Reply({"Newer 0", "Newer 1", "Newer 2"}));
    ASSERT_EQ(KenoRankMgr::LBgameObjList.size(), 4U) << "three rows of the latest reply and the player's";
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(NameOf(index), fmt::format("Newer {}", index));
    }
    // None of the reply's names is the player's, so the extra row comes after the three, at index
    // 3, with no rank and the balance of 100000 cents.
    LeaderBoardElement& you = Row(3);
    EXPECT_EQ(you.m_Rank->String(), "");
    EXPECT_EQ(you.m_Name->String(), "You");
    EXPECT_EQ(you.m_Score->String(), "$1,000.00");
    EXPECT_TRUE(Highlighted(3));
    // Index 4 is the first place past the four expected rows, so looking up a text there must find
    // nothing.
    EXPECT_FALSE(m_driver->TextOf("LBgameObjList[4]/Name").has_value()) << "no older row is left behind";
    Exit();
}

TEST_F(KenoRankTest, NamesFromOutsideShowWithoutControlsAndKeepInsideTheirBox) {
    WaitForTheLobbySync();
    const std::string longName(60, 'M');
    // Controls are dropped with nothing put in their place, which joins the words around them. Of
    // the escape sequence only the escape character goes; the printable "[2J" stays.
    OpenWithReply(Reply({"Bell\a\nand\ttab", longName, "\x1b[2J"}));
    EXPECT_EQ(NameOf(0), "Bellandtab");
    EXPECT_EQ(NameOf(1), std::string(RANK_NAME_MAX_CHARACTERS, 'M'));
    EXPECT_EQ(NameOf(2), "[2J");
    for (std::size_t index = 0; index < 3; ++index) {
        const Text& name = *Row(index).m_Name;
        EXPECT_EQ(name.Style().fit, TextFit::Shrink) << "a wide name is drawn smaller, never past its box";
        EXPECT_EQ(name.Style().wrap, TextWrap::NoWrap);
    }
    Exit();
}

class KenoRankScreenshots : public KenoRankTest {
protected:
    // Set in the constructor because gtest runs it before SetUp.
    KenoRankScreenshots() { m_display = Display::Offscreen; }
};

TEST_F(KenoRankScreenshots, AFullRanking) {
    // Checked before any player is added, so a run without a folder skips the 500 additions as
    // well.
    const auto folder = ScreenshotFolder();
    if (!folder) {
        GTEST_SKIP() << "set CASINO_GAME_SCREENSHOTS to a folder to write the pictures";
    }
    const char* const kNames[] = {"Aurora", "Blaze", "Cobalt", "Dynamo", "Ember", "Falcon", "Glacier", "Harbor",
                                  "Indigo", "Jasper", "Kestrel", "Lumen", "Meridian", "Nova", "Onyx", "Pioneer"};
    for (int player = 0; player < 500; ++player) {
        // Player 3 gets twenty wide letters so that the first picture has a long name near the
        // top; the others cycle through the sixteen names, as in "Blaze 17".
        const std::string name = player == 3 ? std::string(20, 'W') : fmt::format("{} {}", kNames[player % 16], player);
        // The last of the 500 still has 51,693,513, more than the player's balance, which keeps
        // the player's row at the very end. The largest product, 848,306,487, fits an int.
        AddPlayer(fmt::format("device-{}", player), name, 900'000'000 - player * 1'700'013);
    }
    WaitForTheLobbySync();
    OpenFromTheLobby();
    ASSERT_EQ(KenoRankMgr::LBgameObjList.size(), 501U) << "500 richer players, then You";
    m_driver->Wait(0.2);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "rank-top.png").string()));
    ScrollList& list = test::RequiredComponent<ScrollList>(*m_engine, "LeaderboardScrollRect");
    list.SetOffset(190.0F * 70.0F);
    m_driver->Frames(2);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "rank-200.png").string()));
    // The end of the list is where the player's row is. As with the offset before it, frames run
    // after the move so that the picture shows the new position.
    list.SetOffset(list.MaxOffset());
    m_driver->Frames(2);
    EXPECT_TRUE(m_driver->Screenshot((*folder / "rank-end.png").string()));
}

} // namespace
} // namespace casino::test
