// The table's side controls: the denomination panel (which buttons the balance allows,
// their looks, the pick with its fallback, the save on closing) and the bank button's
// loading overlay, connectivity probe, time-out and failure.

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/scene.h"
#include "platform/services/device_info.h"
#include "platform/services/http_client.h"
#include "platform/services/platform.h"
#include "platform/memory_key_value_store.h"
#include "table_fixture.h"
#include "tests/support/required.h"

namespace casino::test {
namespace {

using DenominationPanelTest = TableFixture;

// The scene's buttons carry this name and PokerMgr reads the denomination back out of it, so
// spelling, case and brackets all matter. k counts from 1.
std::string ButtonName(int k) { return fmt::format("Bet6 Select Button ({})", k); }

TEST(DenominationButtonNames, OnlyTheExactPatternNamesADenomination) {
    struct Name {
        std::string_view m_name;
        int m_index;
    };
    // 0 means "not a denomination". Numbers outside 1 to 16 give it just as a malformed name does,
    // so a caller has one value to test.
    for (const Name name : {Name{"Bet6 Select Button (1)", 1}, Name{"Bet6 Select Button (16)", 16},
                            Name{"Bet6 Select Button (17)", 0}, Name{"Bet6 Select Button (0)", 0},
                            Name{"Bet6 Select Button 3", 0}, Name{"bet6 select button (3)", 0}, Name{"", 0}}) {
        EXPECT_EQ(PokerMgr::GetBetSelectedButtonIndex(name.m_name), name.m_index) << name.m_name;
    }
}

TEST_F(DenominationPanelTest, TheBalanceDecidesWhichDenominationsCanBePicked) {
    OpenTable({.m_cash = 300});
    ASSERT_FALSE(Shown("m_BetChipSelectPanel"));
    ASSERT_TRUE(Drive().Click("m_chipsButton"));
    ASSERT_TRUE(Shown("m_BetChipSelectPanel"));
    for (int k = 1; k <= 16; ++k) {
        const GameObject& object = test::Required(Drive().Find(ButtonName(k)), ButtonName(k));
        const Button& button = test::Required(object.GetComponent<Button>(), ButtonName(k) + "'s button");
        // The table opens with 300 cents. Denomination 4 bets 100 cents and is within reach, while
        // 5 and above are not.
        const bool affordable = k <= 4;
        EXPECT_EQ(button.IsInteractable(), affordable) << k;
        const Color face = test::Required(object.GetGraphic(), ButtonName(k) + "'s face").Tint();
        const Color caption = button.CaptionColor();
        if (affordable) {
            EXPECT_EQ(face, Color::White()) << k;
            EXPECT_EQ(caption, Color::Rgb255(255, 0, 0, 255)) << k;
        } else {
            EXPECT_EQ(face, (Color{0.4F, 0.4F, 0.4F, 0.95F})) << k;
            EXPECT_EQ(caption, Color::Rgb255(128, 0, 0, 128)) << k;
        }
    }
    // A disabled denomination does not react to a press.
    ASSERT_TRUE(Drive().Click(ButtonName(5)));
    EXPECT_TRUE(Shown("m_BetChipSelectPanel"));
    EXPECT_EQ(CommonMgr::Instance().ChipUnit(), 4);
}

TEST_F(DenominationPanelTest, PickingSetsTheDenominationAndClosingSavesIt) {
    MemoryKeyValueStore device;
    OpenTable({.m_cash = 100'000, .m_chipUnit = 4, .m_keyValueStore = &device});
    ASSERT_TRUE(Drive().Click("m_chipsButton"));
    ASSERT_TRUE(Drive().Click(ButtonName(3)));
    EXPECT_FALSE(Shown("m_BetChipSelectPanel"));
    EXPECT_EQ(CommonMgr::Instance().ChipUnit(), 3);
    EXPECT_EQ(Mgr().m_BetUnitIndex, 3);
    // Denomination 3 is 25 cents, so a balance of 100,000 cents reads as 100,000 / 25 = 4,000
    // credits.
    EXPECT_EQ(Mgr().m_realBetCash, 25);
    EXPECT_EQ(Text("m_betCountLabel"), "0.25");
    EXPECT_EQ(Text("m_RoomCredit"), "CREDIT 4000");
    EXPECT_NE(device.GetInt(CommonMgr::CHIP_UNIT_KEY, 0), 3) << "the pick is written only when the panel closes";

    // A pick hides the panel without writing to the store. The panel is opened again so that its
    // close button, which does the saving, can be pressed.
    ASSERT_TRUE(Drive().Click("m_chipsButton"));
    ASSERT_TRUE(Drive().Click("m_BetChipSelectPanelCloseButton"));
    EXPECT_FALSE(Shown("m_BetChipSelectPanel"));
    EXPECT_EQ(device.GetInt(CommonMgr::CHIP_UNIT_KEY, 0), 3);

    // The next round is bet in the new denomination.
    Deal();
    EXPECT_EQ(Cash(), 100'000 - 25);
    // The round still in play is settled into the device store as the table closes, so
    // the table goes before the store does.
    CloseTable();
}

TEST_F(DenominationPanelTest, ThePanelMarksTheDenominationInUseOnly) {
    OpenTable({.m_cash = 100'000, .m_chipUnit = 4});
    // The first pass finds the mark on 4, the unit the table opened with. Its closing pick of 2
    // moves the mark, which the second pass then checks.
    for (const int unit : {4, 2}) {
        ASSERT_TRUE(Drive().Click("m_chipsButton"));
        for (int k = 1; k <= PokerMgr::BET_SELECT_BUTTON_COUNT; ++k) {
            EXPECT_EQ(Shown(fmt::format("{}/{}", ButtonName(k), PokerMgr::DENOMINATION_IN_USE_MARK)), k == unit)
                << "in use " << unit << ", button " << k;
        }
        // The pick also hides the panel, so the next pass can open it afresh with its marks
        // redrawn.
        ASSERT_TRUE(Drive().Click(ButtonName(2)));
    }
}

TEST_F(DenominationPanelTest, APickAboveABalanceThatFellSinceOpeningFallsBackToOneCent) {
    OpenTable({.m_cash = 60'000});
    ASSERT_TRUE(Drive().Click("m_chipsButton"));
    ASSERT_TRUE(Enabled(ButtonName(8)));
    // The buttons were enabled for 60,000 cents when the panel opened, and the lower balance does
    // not disable button 8. The pick itself therefore has to compare with the balance of the
    // moment.
    CommonMgr::Instance().SetCash(40'000);
    ASSERT_TRUE(Drive().Click(ButtonName(8)));
    // Denomination 1 is one cent, so the 40,000 cents left read as 40,000 credits.
    EXPECT_EQ(CommonMgr::Instance().ChipUnit(), 1);
    EXPECT_EQ(Mgr().m_realBetCash, 1);
    EXPECT_EQ(Text("m_betCountLabel"), "0.01");
    EXPECT_EQ(Text("m_RoomCredit"), "CREDIT 40000");
}

TEST_F(DenominationPanelTest, NoDenominationIsTakenDuringARound) {
    OpenTable({.m_cash = 100'000, .m_chipUnit = 4});
    Deal();
    // The denomination button is disabled in a round; the panel can still be reached
    // by another path, and refuses.
    EXPECT_FALSE(Enabled("m_chipsButton"));
    Mgr().ChipsButtonClicked();
    ASSERT_TRUE(Drive().Click(ButtonName(2)));
    // The count is asserted first, as a failed ASSERT ends the test before the list is indexed.
    ASSERT_EQ(m_overlays.m_notices.size(), 1U);
    EXPECT_EQ(m_overlays.m_notices[0].m_contents, "You cannot bet on playing.\nThank you.");
    EXPECT_EQ(m_overlays.m_notices[0].m_title, "NOTICE");
    EXPECT_EQ(CommonMgr::Instance().ChipUnit(), 4);
    EXPECT_EQ(Mgr().m_realBetCash, 100);
}

TEST_F(DenominationPanelTest, ABalanceArrivingAtAnEmptyTableSetsTheBet) {
    OpenTable({.m_cash = 0, .m_chipUnit = 4});
    // With nothing in the balance the bet is 0 although denomination 4 is chosen, so the bet has
    // to be set again once money arrives.
    ASSERT_EQ(Mgr().m_realBetCash, 0);
    // A bank break books the pot and asks the table to redraw.
    CommonMgr::Instance().SetCash(5'000);
    // The table looks at this flag while it runs its frames, which is why one frame is stepped
    // before the bet is read.
    CommonMgr::Instance().reflash_cash = true;
    Drive().Frames(1);
    EXPECT_EQ(Mgr().m_realBetCash, 100);
    Deal();
    EXPECT_EQ(Cash(), 5'000 - 100 * Mgr().m_currentBetCount) << "the round costs its bet";
}

// ---- bank button -------------------------------------------------------------------

// Holds every request until the test answers it.
class HeldHttp final : public HttpClient {
public:
    // One recorded request: where it went and the callback that delivers its answer.
    struct Pending {
        std::string m_url;
        TextCompletion m_done;
    };
    RequestId Get(std::string url, TextCompletion done, RequestOwner) override {
        // The id is the list's size after adding, so ids start at 1 while Answer takes an index
        // from 0: the first request has id 1 and index 0.
        m_pending.push_back({std::move(url), std::move(done)});
        return m_pending.size();
    }
    RequestId PostForm(std::string url, FormFields, TextCompletion done, RequestOwner) override {
        // The form fields are dropped. Posts join the same list as gets, so one index order covers
        // both.
        return Get(std::move(url), std::move(done), {});
    }
    RequestId GetPicture(std::string, PictureCompletion, RequestOwner) override { return 0; }
    // Cancelling removes nothing: a request the table gave up can still be answered, as the
    // late-answer tests need. Poll has no work either, because a callback runs inside Answer.
    void Cancel(RequestId) override {}
    void Poll() override {}
    std::size_t PendingCount() const override { return m_pending.size(); }

    // The entry stays in the list after its answer, so the list's size counts requests made, not
    // those still open. An index without a request makes at() throw.
    void Answer(std::size_t index, HttpResult result) { m_pending.at(index).m_done(result); }

    std::vector<Pending> m_pending;
};

// A device of a given model name.
class ModelDevice final : public DeviceInfo {
public:
    explicit ModelDevice(std::string model) : m_model(std::move(model)) {}
    std::string DeviceIdentifier() const override { return "0123456789abcdef"; }
    std::string ModelName() const override { return m_model; }
    int ApiLevel() const override { return 30; }
    PlatformKind Kind() const override { return PlatformKind::Ios; }
    void SendToBackground() override {}
    void Quit() override {}

private:
    std::string m_model;
};

// Runs the table on headless platform services whose HTTP client is a HeldHttp, so a test decides
// when the connectivity probe ends and how. A derived fixture changes the device by overriding
// Model().
class BankButtonTest : public TableFixture {
protected:
    // The device's model name; empty for the desktop's own device.
    virtual std::string Model() const { return {}; }

    // Model() is asked here and not in a constructor, where the override of a derived fixture
    // would not yet be reached.
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes.
        m_folder = std::filesystem::temp_directory_path() / fmt::format("casino-table-bank-{}", ::getpid());
        PlatformSettings settings;
        settings.m_dataFolder = m_folder;
        settings.m_probePage = "http://127.0.0.1:9/probe";
        PlatformServices services;
        auto http = std::make_unique<HeldHttp>();
        // The plain pointer is taken before ownership moves into the services. It must not be used
        // once the platform has been destroyed.
        m_http = http.get();
        services.m_http = std::move(http);
        if (!Model().empty()) {
            services.m_device = std::make_unique<ModelDevice>(Model());
        }
        Platform::InstallHeadless(settings, std::move(services));
        SceneRegistry::Register("LobbyScene", [](Scene&) {});
    }
    void TearDown() override {
        // The table closes while the platform's services still exist; only then are they destroyed
        // and their folder removed. The error code keeps a failed removal from throwing out of the
        // teardown.
        CloseTable();
        Platform::Destroy();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::filesystem::path m_folder;
    HeldHttp* m_http = nullptr;
};

TEST_F(BankButtonTest, TheLoadingMarkSpinsForTwoSecondsWhileTheProbeRuns) {
    OpenTable({.m_frameSeconds = 0.01});
    ASSERT_TRUE(Drive().Click("m_BankButton"));
    EXPECT_TRUE(Shown("m_LoadingPanel"));
    ASSERT_EQ(m_http->m_pending.size(), 1U);
    EXPECT_EQ(m_http->m_pending[0].m_url, "http://127.0.0.1:9/probe");
    Drive().Wait(0.35);
    EXPECT_FLOAT_EQ(Drive().Find("m_ImageLoadingMark")->LocalRotation().z, 40.0F);
    m_http->Answer(0, HttpResult{"pong", 200, ""});
    Drive().Frames(2);
    EXPECT_TRUE(Shown("m_LoadingPanel")) << "the overlay stays its two seconds";
    // The waits add up to 0.35 + 0.02 + 1.7 = 2.07 seconds, just past the overlay's two. The
    // probe's early answer did not shorten them.
    Drive().Wait(1.7);
    EXPECT_FALSE(Shown("m_LoadingPanel"));
    EXPECT_TRUE(m_overlays.m_notices.empty());
    EXPECT_TRUE(Drive().Find("PokerMgr") != nullptr);
}

TEST_F(BankButtonTest, AFailedProbeSendsThePlayerToTheLobby) {
    OpenTable();
    // Set to true first, so that the false read below can only come from the failed probe.
    CommonMgr::Instance().internet_connect = true;
    ASSERT_TRUE(Drive().Click("m_BankButton"));
    m_http->Answer(0, HttpResult{"", 0, "Couldn't connect to server"});
    Drive().Frames(3);
    EXPECT_FALSE(CommonMgr::Instance().internet_connect);
    EXPECT_TRUE(m_engine->Scenes().IsLoaded("LobbyScene"));
    EXPECT_FALSE(m_engine->Scenes().IsLoaded(POKER_SINGLE_HAND_SCENE));
}

TEST_F(BankButtonTest, ASlowProbeTimesOutWithANoticeAndTheTableStaysUsable) {
    OpenTable();
    ASSERT_TRUE(Drive().Click("m_BankButton"));
    // 4.9 seconds without a notice and one at 5.1 place the time-out at about five seconds.
    Drive().Wait(4.9);
    EXPECT_TRUE(m_overlays.m_notices.empty());
    Drive().Wait(0.2);
    ASSERT_EQ(m_overlays.m_notices.size(), 1U);
    EXPECT_EQ(m_overlays.m_notices[0].m_contents, "Internet connection required.\nPlease, check internet connection.");
    EXPECT_EQ(m_overlays.m_notices[0].m_title, "NOTICE");
    EXPECT_TRUE(Enabled("m_dealButton"));
    // The probe's late answer still applies and harms nothing.
    m_http->Answer(0, HttpResult{"pong", 200, ""});
    Drive().Frames(2);
    EXPECT_EQ(m_overlays.m_notices.size(), 1U);
    Deal();
}

TEST_F(BankButtonTest, TheBankIsOfferedOnlyBetweenRoundsAndALateTimeOutLeavesTheRoundAlone) {
    OpenTable();
    ASSERT_TRUE(Drive().Click("m_BankButton"));
    // 2.1 seconds outlast the overlay, so the round starts with the probe still unanswered.
    Drive().Wait(2.1);
    Deal();
    EXPECT_FALSE(Enabled("m_BankButton"));
    // 2.1 + 3.0 seconds pass the five-second time-out, which now falls in the middle of the round.
    // It may show its notice but must leave the Draw button as it was.
    Drive().Wait(3.0);
    ASSERT_EQ(m_overlays.m_notices.size(), 1U);
    EXPECT_EQ(m_overlays.m_notices[0].m_title, "NOTICE");
    EXPECT_FALSE(Shown("m_dealButton")) << "no second Deal in the middle of a round";
    EXPECT_TRUE(Shown("m_drawButton"));
    EXPECT_TRUE(Enabled("m_drawButton"));
    Draw();
    EXPECT_TRUE(Enabled("m_BankButton"));
}

TEST_F(BankButtonTest, ACheckEndingAfterTheBankOverlayClosedLeavesTheRoundInPlay) {
    for (const bool reachable : {false, true}) {
        SCOPED_TRACE(reachable ? "a late success" : "a late failure");
        OpenTable({.m_cash = 10'000});
        // Requests of the previous pass stay in the shared client; without this, index 0 below
        // would answer the old one.
        m_http->m_pending.clear();
        ASSERT_TRUE(Drive().Click("m_BankButton"));
        Drive().Wait(2.1);
        ASSERT_FALSE(Shown("m_LoadingPanel"));
        Deal();
        // A lower balance shows that the stake was taken, so the answer really arrives during a
        // round.
        ASSERT_LT(Cash(), 10'000);
        m_http->Answer(0, reachable ? HttpResult{"pong", 200, ""} : HttpResult{"", 0, "Couldn't connect to server"});
        Drive().Frames(3);
        EXPECT_TRUE(m_engine->Scenes().IsLoaded(POKER_SINGLE_HAND_SCENE));
        EXPECT_FALSE(m_engine->Scenes().IsLoaded("LobbyScene"));
        // Answered requests remain in the list, so a size of 1 means that even the late success
        // started nothing new.
        EXPECT_EQ(m_http->m_pending.size(), 1U) << "no bank request follows";
        Draw();
        EXPECT_FALSE(Mgr().m_isPlayingGame) << "the hand is judged";
        CloseTable();
    }
}

class TabletTableTest : public BankButtonTest {
protected:
    std::string Model() const override { return "iPad8,1"; }
};

TEST_F(TabletTableTest, ATabletShrinksThePayTableAndTheCards) {
    OpenTable();
    const Vec3 payTable = Drive().Find("m_handCategoriesPanel")->LocalScale();
    const Vec3 cards = Drive().Find("m_CardsSingleBigPanel")->LocalScale();
    // The tablet factor multiplies the scale the scene already has: 0.6 * 0.75 = 0.45 for the pay
    // table. The cards start from 1.0 and end at 0.86.
    EXPECT_FLOAT_EQ(payTable.x, 0.6F * 0.75F);
    EXPECT_FLOAT_EQ(payTable.y, 0.6F * 0.75F);
    EXPECT_FLOAT_EQ(cards.x, 0.86F);
    EXPECT_FLOAT_EQ(cards.y, 0.86F);
}

// Model() is empty here, so no device is put into the services and the scales are the scene's own.
TEST_F(BankButtonTest, OtherDevicesKeepTheSceneScale) {
    OpenTable();
    EXPECT_FLOAT_EQ(Drive().Find("m_handCategoriesPanel")->LocalScale().x, 0.6F);
    EXPECT_FLOAT_EQ(Drive().Find("m_CardsSingleBigPanel")->LocalScale().x, 1.0F);
}

} // namespace
} // namespace casino::test
