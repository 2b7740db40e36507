/*
 * Exercises the settings store behind CommonMgr::Instance() against a recording key-value store
 * that keeps written values apart from flushed ones. A case wires its hooks, lets the first
 * Instance() call load the settings, then changes or saves them and compares the recorded writes,
 * flushes and analytics events. The balance has cases of its own, covering its text form,
 * unreadable text, a killed process and agreement with the server. A fake overlay host holds back
 * scene loads so that the popup, bank and ranking openers can be seen before and after loading.
 * Both singletons and the wiring are process-wide, so each case has to destroy and rewire them
 * around itself.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recording_key_value_store.h"
#include "state/balance_codec.h"
#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "state/js_audio_manager.h"
#include "state/overlay_host.h"

namespace casino {
namespace {

using test::RecordingKeyValueStore;

// Gives each case a fresh store over its own empty recorder. The wiring holds a plain pointer to
// m_store and lambdas that capture the fixture, so it has to be replaced before the fixture goes
// away.
class CommonMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroying comes before wiring because a living instance keeps the first device store it
        // was given, and would go on using the recorder of an earlier case.
        CommonMgr::Destroy();
        JSAudioManager::Destroy();
        Rewire();
    }
    void TearDown() override {
        CommonMgr::Destroy();
        JSAudioManager::Destroy();
        // An empty wiring drops the pointer to m_store and the captured this while both are still
        // valid.
        CommonMgr::Wire(CommonMgrWiring{});
    }

    // Overlays and the OS level stay unset here, so cases on this fixture get no scene system and
    // the default SDK level unless they wire their own.
    void Rewire() {
        CommonMgrWiring wiring;
        wiring.m_keyValueStore = &m_store;
        // The name arrives as a view, so it is copied into a string that can be read after the
        // call has returned.
        wiring.m_analytics = [this](std::string_view name, const AnalyticsParameters& parameters) {
            m_events.emplace_back(std::string(name), parameters);
        };
        wiring.m_requestSystemInfo = [this] { ++m_systemInfoRequests; };
        CommonMgr::Wire(wiring);
    }

    // m_writes lists keys in the order they were written, with kFlush standing for a flush, while
    // m_durable holds just what a flush has made permanent.
    RecordingKeyValueStore m_store;
    std::vector<std::pair<std::string, AnalyticsParameters>> m_events;
    int m_systemInfoRequests = 0;
};

// The order of a full save: 21 keys, then the flush marker. The balance is followed directly by
// its unsent mark. A new setting needs its key here at the place where SaveAllDatas writes it.
const std::vector<std::string> kSaveOrder = {
    "USER_NAME_KEY",          "CREDITS_KEY",           "CREDITS_UNSENT_KEY",     "CHIP_UNIT_KEY",
    "CHIP_BET1_KEY",
    "CHIP_BET2_KEY",          "CHIP_BET3_KEY",         "CHIP_BET4_KEY",          "KENO_GAME_SPEED_KEY",
    "MENU_MUSIC_KEY",         "MENU_SOUND_KEY",        "VIDEOPOKER_SPEED_KEY",   "VIDEOPOKER_CARDTYPE_KEY",
    "VIDEOPOKER_MULTIHAND_KEY", "VIDEOPOKER_HAND_KEY", "VP_CARD1_RECODE_DU_KEY", "VP_CARD2_RECODE_DU_KEY",
    "VP_CARD3_RECODE_DU_KEY", "VP_CARD4_RECODE_DU_KEY", "VP_CARD5_RECODE_DU_KEY", "ROULETTE_BET_INDEX_KEY",
    RecordingKeyValueStore::kFlush,
};

// Loading from an empty store has to leave it empty: defaults live in memory until something saves
// them.
TEST_F(CommonMgrTest, FirstRunTakesEveryDefaultAndWritesNothing) {
    const CommonMgr& store = CommonMgr::Instance();
    EXPECT_EQ(store.USER_NAME, "PLAYER");
    EXPECT_EQ(store.Cash(), 0);
    EXPECT_EQ(store.ChipUnit(), 4);
    EXPECT_EQ(store.chipBet1(), 1);
    EXPECT_EQ(store.chipBet2(), 1);
    EXPECT_EQ(store.chipBet3(), 1);
    EXPECT_EQ(store.chipBet4(), 1);
    EXPECT_EQ(store.KenoGameSpeed(), 1);
    EXPECT_EQ(store.MenuMusic(), 0);
    EXPECT_EQ(store.MenuSound(), 1);
    EXPECT_EQ(store.VideoPokerSpeed(), 0);
    EXPECT_EQ(store.VideoPokerCardType(), 0);
    EXPECT_EQ(store.VideoPokerMultiHand(), 0);
    EXPECT_EQ(store.VideoPokerHand(), 9);
    EXPECT_EQ(store.VPCard1RecordDU(), 1);
    EXPECT_EQ(store.VPCard2RecordDU(), 2);
    EXPECT_EQ(store.VPCard3RecordDU(), 3);
    EXPECT_EQ(store.VPCard4RecordDU(), 4);
    // The fifth card starts at 1, not 5; the first four start at 1 to 4.
    EXPECT_EQ(store.VPCard5RecordDU(), 1);
    EXPECT_EQ(store.RouletteBetIndex(), 0);
    EXPECT_TRUE(m_store.m_writes.empty());
}

TEST_F(CommonMgrTest, LoadsEveryStoredSetting) {
    m_store.SetString("USER_NAME_KEY", "Ada");
    m_store.SetString("CREDITS_KEY", "oIYBAAAAAAA=");
    // Each number differs from the default of its setting, for example 16 against 4 for the chip
    // unit and 0 against 1 for the sound, so a key that is not loaded shows up as a mismatch.
    const std::vector<std::pair<std::string, int>> ints = {
        {"CHIP_UNIT_KEY", 16},         {"CHIP_BET1_KEY", 11},         {"CHIP_BET2_KEY", 12},
        {"CHIP_BET3_KEY", 13},         {"CHIP_BET4_KEY", 14},         {"KENO_GAME_SPEED_KEY", 3},
        {"MENU_MUSIC_KEY", 1},         {"MENU_SOUND_KEY", 0},         {"VIDEOPOKER_SPEED_KEY", 2},
        {"VIDEOPOKER_CARDTYPE_KEY", 5}, {"VIDEOPOKER_MULTIHAND_KEY", 1}, {"VIDEOPOKER_HAND_KEY", 3},
        {"VP_CARD1_RECODE_DU_KEY", 4}, {"VP_CARD2_RECODE_DU_KEY", 3}, {"VP_CARD3_RECODE_DU_KEY", 2},
        {"VP_CARD4_RECODE_DU_KEY", 1}, {"VP_CARD5_RECODE_DU_KEY", 4}, {"ROULETTE_BET_INDEX_KEY", 7},
    };
    for (const auto& [key, value] : ints) {
        m_store.SetInt(key, value);
    }
    // Filling the store was recorded as writes too. Clearing the list makes the last check see
    // only what loading does.
    m_store.m_writes.clear();

    const CommonMgr& store = CommonMgr::Instance();
    EXPECT_EQ(store.USER_NAME, "Ada");
    EXPECT_EQ(store.Cash(), 100000);
    // Getters stand in the same order as the rows of ints, because the loop below pairs the two
    // lists by index. A row added to one needs its partner at the same place in the other.
    const std::vector<int> loaded = {
        store.ChipUnit(),        store.chipBet1(),        store.chipBet2(),        store.chipBet3(),
        store.chipBet4(),        store.KenoGameSpeed(),   store.MenuMusic(),       store.MenuSound(),
        store.VideoPokerSpeed(), store.VideoPokerCardType(), store.VideoPokerMultiHand(), store.VideoPokerHand(),
        store.VPCard1RecordDU(), store.VPCard2RecordDU(), store.VPCard3RecordDU(), store.VPCard4RecordDU(),
        store.VPCard5RecordDU(), store.RouletteBetIndex(),
    };
    for (std::size_t i = 0; i < ints.size(); ++i) {
        // The key is printed on a mismatch, since the index alone would not tell which setting
        // failed.
        EXPECT_EQ(loaded[i], ints[i].second) << ints[i].first;
    }
    EXPECT_TRUE(m_store.m_writes.empty());
}

// One flush at the very end makes the whole set durable together, instead of paying for a flush
// per key.
TEST_F(CommonMgrTest, SaveWritesEveryKeyInOrderThenFlushesOnce) {
    CommonMgr& store = CommonMgr::Instance();
    EXPECT_TRUE(store.SaveAllDatas());
    EXPECT_EQ(m_store.m_writes, kSaveOrder);
    EXPECT_EQ(m_store.m_flushes, 1);
}

// Calling the group savers in this order yields the same key sequence as a full save, which shows
// that together they cover every key. Durability is left to a later flush.
TEST_F(CommonMgrTest, SingleGroupSavesDoNotFlush) {
    CommonMgr& store = CommonMgr::Instance();
    store.SaveName();
    store.SaveCash();
    store.SaveChipUnit();
    store.SaveChipBetAll();
    store.SaveKenoGameSpeed();
    store.SaveSoundSetting();
    store.SaveVideoPokerSetting();
    store.SaveVPCardRecordDU();
    store.SaveRouletteBetIndex();
    EXPECT_EQ(m_store.m_flushes, 0);
    // The last entry of kSaveOrder is the flush marker, so stopping one short leaves just the 21
    // keys.
    const std::vector<std::string> withoutFlush(kSaveOrder.begin(), kSaveOrder.end() - 1);
    EXPECT_EQ(m_store.m_writes, withoutFlush);
}

// The result of SaveAllDatas is that of the flush, so a caller can tell that the values did not
// reach the device.
TEST_F(CommonMgrTest, SaveReportsAFailedFlush) {
    m_store.m_saveSucceeds = false;
    EXPECT_FALSE(CommonMgr::Instance().SaveAllDatas());
}

TEST_F(CommonMgrTest, SavedSettingsComeBackInTheNextStore) {
    CommonMgr& first = CommonMgr::Instance();
    first.USER_NAME = "Grace";
    // 2^40 + 7 is 1099511627783, too large for 32 bits. The 7 also sets low bits, so losing either
    // half of the number would show.
    first.SetCash((std::int64_t{1} << 40) + 7);
    first.SetChipUnit(9);
    first.SetMenuMusic(1);
    first.SetVideoPokerMultiHand(1);
    first.SetVPCard5RecordDU(3);
    first.SetRouletteBetIndex(6);
    first.SaveAllDatas();
    EXPECT_EQ(m_store.GetString("CREDITS_KEY"), EncodeBalance((std::int64_t{1} << 40) + 7));

    // Without this the next Instance() call would return the same object, and the checks would
    // read memory instead of the stored values. The wiring outlives the instance, so it need not
    // be set again.
    CommonMgr::Destroy();
    const CommonMgr& second = CommonMgr::Instance();
    EXPECT_EQ(second.USER_NAME, "Grace");
    EXPECT_EQ(second.Cash(), (std::int64_t{1} << 40) + 7);
    EXPECT_EQ(second.ChipUnit(), 9);
    EXPECT_EQ(second.MenuMusic(), 1);
    EXPECT_EQ(second.VideoPokerMultiHand(), 1);
    EXPECT_EQ(second.VPCard5RecordDU(), 3);
    EXPECT_EQ(second.RouletteBetIndex(), 6);
}

// The eight bytes run from the lowest to the highest: 100000 is 0x186A0, which gives A0 86 01 and
// five zero bytes. Eight bytes take twelve Base64 characters, the last one padding, and that holds
// for a zero balance as well.
TEST_F(CommonMgrTest, BalanceStoredAsBase64OfItsEightBytes) {
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(100000);
    store.SaveCash();
    EXPECT_EQ(m_store.GetString("CREDITS_KEY"), "oIYBAAAAAAA=");
    store.SetCash(0);
    store.SaveCash();
    EXPECT_EQ(m_store.GetString("CREDITS_KEY"), "AAAAAAAAAAA=");
}

TEST_F(CommonMgrTest, UnreadableBalanceStartsAtZeroAndKeepsTheText) {
    // The second text is well-formed Base64 but has only eight characters, enough for five bytes,
    // so the length has to be checked as well as the alphabet.
    for (const char* bad : {"not base64!", "AAAAAAA=", ""}) {
        // The balance is decoded when the instance is created, so each text needs a new one.
        CommonMgr::Destroy();
        m_store.SetString("CREDITS_KEY", bad);
        m_store.m_writes.clear();

        const CommonMgr& store = CommonMgr::Instance();
        EXPECT_EQ(store.Cash(), 0) << bad;
        // The unreadable text is copied to a key of its own, since the next full save overwrites
        // CREDITS_KEY with the balance in memory. A later bad text replaces the copy of an earlier
        // one.
        EXPECT_EQ(m_store.GetString("CREDITS_KEY_CORRUPT"), bad);
        // The original stays in place until the next full save, and nothing is flushed.
        EXPECT_EQ(m_store.GetString("CREDITS_KEY"), bad);
        EXPECT_EQ(m_store.m_writes, std::vector<std::string>{"CREDITS_KEY_CORRUPT"}) << bad;
    }
}

// The balance is kept as text, so an integer under its key is not taken as 500 units. It goes the
// same way as damaged text: zero in memory and an entry under the corrupt key.
TEST_F(CommonMgrTest, ABalanceStoredWithAnotherTypeCountsAsUnreadable) {
    m_store.SetInt("CREDITS_KEY", 500);
    EXPECT_EQ(CommonMgr::Instance().Cash(), 0);
    EXPECT_TRUE(m_store.HasKey("CREDITS_KEY_CORRUPT"));
}

// Repeated calls return the same object, so references held by callers stay good until Destroy;
// after it they must be fetched again.
TEST_F(CommonMgrTest, InstanceIsOneStoreUntilDestroyed) {
    CommonMgr& first = CommonMgr::Instance();
    EXPECT_TRUE(CommonMgr::Exists());
    EXPECT_EQ(&first, &CommonMgr::Instance());
    first.SetCash(777);
    first.reflash_cash = true;

    CommonMgr::Destroy();
    EXPECT_FALSE(CommonMgr::Exists());
    // Changes that never reached the device are gone with the store.
    const CommonMgr& second = CommonMgr::Instance();
    EXPECT_EQ(second.Cash(), 0);
    EXPECT_FALSE(second.reflash_cash);
}

// Traces the gap between writing and flushing: 1000 is flushed by the pause, 2500 is only written,
// and a process started on the durable values reads 1000.
TEST_F(CommonMgrTest, AProcessThatEndsWithoutAPauseKeepsTheOlderBalance) {
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(1000);
    store.OnApplicationPause(AppFocus::Background);
    store.SetCash(2500);
    store.SaveCash();  // written but never flushed

    // A second recorder filled from m_durable plays the device after the crash, because m_store
    // itself still holds the unflushed 2500.
    test::RecordingKeyValueStore afterCrash;
    afterCrash.SetString("CREDITS_KEY", m_store.m_durable.GetString("CREDITS_KEY"));
    CommonMgr::Destroy();
    CommonMgrWiring wiring;
    wiring.m_keyValueStore = &afterCrash;
    CommonMgr::Wire(wiring);
    EXPECT_EQ(CommonMgr::Instance().Cash(), 1000);
}

// What a process started on the device's durable values (as after a kill) reads.
CommonMgr& RestartOn(const RecordingKeyValueStore& before, RecordingKeyValueStore& afterCrash) {
    // Just the balance and its unsent mark are carried over; the other settings take their
    // defaults in the restarted store.
    for (const std::string_view key : {CommonMgr::CREDITS_KEY, CommonMgr::CREDITS_UNSENT_KEY}) {
        // A key that was not durable stays absent. Copying a default for it would turn a missing
        // value into a stored one.
        if (before.m_durable.HasKey(key)) {
            // The two keys have different types, text for the balance and an integer for the mark,
            // and a balance copied as an integer would be read as damaged.
            if (key == CommonMgr::CREDITS_KEY) {
                afterCrash.SetString(key, before.m_durable.GetString(key));
            } else {
                afterCrash.SetInt(key, before.m_durable.GetInt(key));
            }
        }
    }
    // The old instance has to go before the new wiring, or it would keep the store it already has
    // and nothing would be loaded from afterCrash.
    CommonMgr::Destroy();
    CommonMgrWiring wiring;
    wiring.m_keyValueStore = &afterCrash;
    CommonMgr::Wire(wiring);
    return CommonMgr::Instance();
}

// Follows one balance through play, a late acknowledgement, a kill and a restart. The mark
// protects 900, which the server has not seen: 1000 no longer matches it, and the server's 5000 is
// refused until 900 itself has been acknowledged.
TEST_F(CommonMgrTest, ABalanceOfPlayIsDurableAndUnsentUntilTheServerAcknowledgesThatBalance) {
    CommonMgr& store = CommonMgr::Instance();
    store.SetCash(1000);
    // KeepCashUnsent flushes the balance and the mark together, which is why both are found again
    // after the restart further down.
    ASSERT_TRUE(store.KeepCashUnsent());
    store.SetCash(900);
    ASSERT_TRUE(store.KeepCashUnsent());
    // The acknowledgement of a balance that has moved on since leaves the mark.
    store.AcknowledgeCash(1000);
    EXPECT_TRUE(store.CashUnsent());
    // The server's record does not replace an unsent balance.
    EXPECT_FALSE(store.AcceptServerCash(5000));
    EXPECT_EQ(store.Cash(), 900);

    RecordingKeyValueStore afterKill;
    CommonMgr& restarted = RestartOn(m_store, afterKill);
    EXPECT_EQ(restarted.Cash(), 900);
    EXPECT_TRUE(restarted.CashUnsent());
    restarted.AcknowledgeCash(900);
    EXPECT_FALSE(restarted.CashUnsent());
    // The fallback of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(afterKill.m_durable.GetInt(CommonMgr::CREDITS_UNSENT_KEY, -1), 0) << "the cleared mark is flushed";
    EXPECT_TRUE(restarted.AcceptServerCash(5000));
    EXPECT_EQ(restarted.Cash(), 5000);
    EXPECT_EQ(DecodeBalance(afterKill.m_durable.GetString(CommonMgr::CREDITS_KEY)), 5000)
        << "the server's balance is flushed, so a later start never offers an older one";
}

// AcceptServerCredit takes the server's new total, not the amount added. The server last knew 1000
// and reports 1200, so the gain is 200; added to the unsent 700 it gives 900. Taking the total as
// it stands would give back the 300 lost in play.
TEST_F(CommonMgrTest, AServerCreditOnAnOlderBalanceIsAddedToTheUnsentOne) {
    CommonMgr& store = CommonMgr::Instance();
    ASSERT_TRUE(store.AcceptServerCash(1000));
    store.SetCash(700);
    store.KeepCashUnsent();
    store.AcceptServerCredit(1000 + 200);  // the server added $2.00 to the 1000 it knew
    EXPECT_EQ(store.Cash(), 900);
    // A credit does not clear the mark, because the server has still not seen the 900.
    EXPECT_TRUE(store.CashUnsent());
    store.AcknowledgeCash(900);
    // With 900 acknowledged, the credit is measured from there: 1100 - 900 = 200, and 900 + 200 =
    // 1100. Nothing was waiting to be sent, so the mark stays down.
    store.AcceptServerCredit(900 + 200);
    EXPECT_EQ(store.Cash(), 1100);
    EXPECT_FALSE(store.CashUnsent());
}

// A process in the background may be killed without further notice, so the pause is the point at
// which everything is written and flushed.
TEST_F(CommonMgrTest, GoingToTheBackgroundSendsPauseAndSavesEverything) {
    CommonMgr& store = CommonMgr::Instance();
    store.USER_NAME = "Ada";
    store.OnApplicationPause(AppFocus::Background);
    ASSERT_EQ(m_events.size(), 1U);
    EXPECT_EQ(m_events[0].first, "Pause");
    // The player's name is the parameter's key and the fixed text its value. The extra parentheses
    // keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(m_events[0].second, (AnalyticsParameters{{"Ada", "App Pause SpinTime : Index(True)"}}));
    EXPECT_EQ(m_store.m_writes, kSaveOrder);
}

// The analytics switch silences the event only; the save still has to happen.
TEST_F(CommonMgrTest, PauseSendsNoEventWhileAnalyticsIsOff) {
    CommonMgr& store = CommonMgr::Instance();
    store.m_bFlurryLogTest = false;
    store.OnApplicationPause(AppFocus::Background);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(m_store.m_flushes, 1);
}

// Quitting writes the same keys and flush as a pause but reports no event.
TEST_F(CommonMgrTest, QuittingSavesEverything) {
    CommonMgr::Instance().OnApplicationQuit();
    EXPECT_EQ(m_store.m_writes, kSaveOrder);
    EXPECT_TRUE(m_events.empty());
}

// SystemInfo_Finish gates the request, so a return to the foreground before the lobby has asked
// for the settings does not start a request of its own.
TEST_F(CommonMgrTest, ReturningAsksForTheSettingsOnlyAfterTheLobbyHas) {
    CommonMgr& store = CommonMgr::Instance();
    store.OnApplicationPause(AppFocus::Foreground);
    EXPECT_EQ(m_systemInfoRequests, 0);
    store.SystemInfo_Finish = true;
    store.OnApplicationPause(AppFocus::Foreground);
    EXPECT_EQ(m_systemInfoRequests, 1);
    // Returning saves nothing and sends no analytics.
    EXPECT_TRUE(m_store.m_writes.empty());
    EXPECT_TRUE(m_events.empty());
}

TEST_F(CommonMgrTest, CreationSetsTheSoundSwitchesFromTheSettings) {
    struct Case {
        int music;
        int sound;
    };
    // The last pair shows that any non-zero value counts as on: 2 turns the music on and -1 the
    // sound effects.
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{1, 1}, Case{0, 0}, Case{2, -1}}) {
        CommonMgr::Destroy();
        // The audio manager goes too, or it would carry the switches of the previous pair into
        // this one.
        JSAudioManager::Destroy();
        m_store.SetInt("MENU_MUSIC_KEY", c.music);
        m_store.SetInt("MENU_SOUND_KEY", c.sound);
        // Called for its effect alone: creating the store passes the two loaded settings to the
        // audio manager.
        CommonMgr::Instance();
        EXPECT_EQ(JSAudioManager::Instance().BGMOn(), c.music != 0) << c.music;
        EXPECT_EQ(JSAudioManager::Instance().SoundEffectOn(), c.sound != 0) << c.sound;
    }
}

// Without an OS level hook the store falls back to DEFAULT_SDK_LEVEL; with one, the field and the
// getter both give its answer.
TEST_F(CommonMgrTest, SdkLevelComesFromTheDeviceFacts) {
    EXPECT_EQ(CommonMgr::Instance().m_nSDKLevel, CommonMgr::DEFAULT_SDK_LEVEL);
    CommonMgr::Destroy();
    CommonMgrWiring wiring;
    wiring.m_keyValueStore = &m_store;
    wiring.m_osApiLevel = [] { return 14; };
    CommonMgr::Wire(wiring);
    EXPECT_EQ(CommonMgr::Instance().m_nSDKLevel, 14);
    EXPECT_EQ(CommonMgr::Instance().GetSDKLevel(), 14);
}

// These are the values in force until a server answer replaces them, so code that runs before the
// answer acts on them.
TEST_F(CommonMgrTest, ServerValuesStartAtTheirInitialValues) {
    const CommonMgr& store = CommonMgr::Instance();
    EXPECT_EQ(store.DEVICE_UUID, "");
    EXPECT_EQ(store.APP_VERSION_CLIENT, "1000");
    EXPECT_EQ(store.APP_VERSION_DB, "0");
    EXPECT_EQ(store.DOLLAR_HIDE, 1);
    EXPECT_EQ(store.SKIN_1, 1);
    EXPECT_EQ(store.FB_CLIENT, 1);
    EXPECT_EQ(store.KENO_RATE_5, 1);
    EXPECT_EQ(store.KENO_RATE_6, 1);
    EXPECT_EQ(store.KENO_RATE_7, 1);
    EXPECT_EQ(store.KENO_RATE_8, 0);
    EXPECT_TRUE(store.m_bFlurryLogTest);
    EXPECT_FALSE(store.internet_connect);
    EXPECT_FALSE(store.SystemInfo_Finish);
    EXPECT_EQ(store.currentLang, "english");
    EXPECT_EQ(store.RankName.size(), 500U);
    // The score list is read at its last index, 499, to match the 500 names.
    EXPECT_EQ(store.RankScore[499], 0);
}

TEST_F(CommonMgrTest, EveryOneShotFlagStartsLowAndStaysAsSet) {
    CommonMgr& store = CommonMgr::Instance();
    // Pointers to the members let both loops read the live flags, so the second loop sees the
    // state after the polling below.
    bool* const flags[] = {&store.reflash_cash,          &store.ReflashByBonusCash,    &store.check_version,
                           &store.ShowSpinPannel,        &store.ShowBankPannel,        &store.reflash_rankdb,
                           &store.reflash_rankdb_end,    &store.reflash_GetSPGameCnt,  &store.reflash_GetJumpGameTime,
                           &store.reflash_GetDuckGameTime};
    for (bool* const flag : flags) {
        EXPECT_FALSE(*flag);
    }
    // A flag raised twice before its poller runs is one follow-up: the poller sees it
    // once, clears it, and the next frame finds it low.
    store.ShowBankPannel = true;
    store.ShowBankPannel = true;
    int followUps = 0;
    // The first frame finds the flag high, lowers it and counts one; the other two find it low.
    // The poller lowers the flag itself, as the store does not.
    for (int frame = 0; frame < 3; ++frame) {
        if (store.ShowBankPannel) {
            store.ShowBankPannel = false;
            ++followUps;
        }
    }
    EXPECT_EQ(followUps, 1);
    for (bool* const flag : flags) {
        EXPECT_FALSE(*flag);
    }
}

// --- Overlay openers ----------------------------------------------------------------

class FakeOverlayHost final : public OverlayHost, NoticePopupReceiver, BankPopupReceiver, RankReceiver {
public:
    // The name is recorded even when the scene does not exist. In that case the callback is
    // dropped, so a failed load cannot complete later.
    bool LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) override {
        m_loadedScenes.emplace_back(sceneName);
        if (!m_scenesExist) {
            return false;
        }
        // Keeping the callback instead of running it lets a case look at the state between the
        // start of a load and its end.
        m_pending.push_back(std::move(loaded));
        return true;
    }
    bool SetObjectActive(std::string_view objectName, ObjectActive active) override {
        m_activations.emplace_back(std::string(objectName), active);
        return true;
    }
    // One fake plays the host and all three receivers. The receiver bases are private, so the
    // conversion from this works only inside the class.
    NoticePopupReceiver* FindNoticePopup(std::string_view objectName) override {
        return Present(objectName) ? this : nullptr;
    }
    BankPopupReceiver* FindBankPopup(std::string_view objectName) override {
        return Present(objectName) ? this : nullptr;
    }
    RankReceiver* FindRank(std::string_view objectName) override { return Present(objectName) ? this : nullptr; }

    void ShowPopup(std::string_view strContents, std::string_view strTitle) override {
        // The title is logged first although it is the second argument, which makes swapped
        // arguments visible.
        m_shown.push_back(std::string(strTitle) + "|" + std::string(strContents));
    }
    void ShowPopup(std::int64_t bankCash, int bankStep) override {
        m_shown.push_back("bank|" + std::to_string(bankCash) + "|" + std::to_string(bankStep));
    }
    void SetRank() override { m_shown.emplace_back("rank"); }

    // Completes every load started so far.
    void FinishLoads() {
        // The list is moved out before the callbacks run, so one that starts another load adds to
        // the emptied member and does not disturb the loop. That new load waits for the next call.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& loaded : pending) {
            loaded();
        }
    }

    bool Present(std::string_view objectName) const {
        return std::find(m_objects.begin(), m_objects.end(), objectName) != m_objects.end();
    }

    bool m_scenesExist = true;
    // Names of the objects that lookups can find. Left empty, it stands for scenes that load
    // without their manager object.
    std::vector<std::string> m_objects;
    std::vector<std::string> m_loadedScenes;
    std::vector<std::function<void()>> m_pending;
    std::vector<std::pair<std::string, ObjectActive>> m_activations;
    std::vector<std::string> m_shown;
};

// Adds the fake scene system to the store fixture. Analytics and the settings request stay unwired
// here.
class OverlayOpenerTest : public CommonMgrTest {
protected:
    void SetUp() override {
        CommonMgrTest::SetUp();
        CommonMgrWiring wiring;
        wiring.m_keyValueStore = &m_store;
        wiring.m_overlays = &m_host;
        // Wiring a second time is harmless at this point, as no instance exists yet and the device
        // store is the same.
        CommonMgr::Wire(wiring);
    }
    FakeOverlayHost m_host;
};

// The opener works in two halves: it starts the load at once, and when the load completes it finds
// the manager object, deactivates it and hands over the message.
TEST_F(OverlayOpenerTest, PopupLoadsItsSceneThenHandsOverTextAndTitle) {
    m_host.m_objects = {"KenoPopup Manager Object"};
    CommonMgr::Instance().ShowKenoPopupCoroutine("You're received bonus.\nThank you.", "NOTICE");
    EXPECT_EQ(m_host.m_loadedScenes, std::vector<std::string>{"KenoPopupScene"});
    // Nothing reaches the popup before its scene has loaded.
    EXPECT_TRUE(m_host.m_shown.empty());
    m_host.FinishLoads();
    EXPECT_EQ(m_host.m_shown, std::vector<std::string>{"NOTICE|You're received bonus.\nThank you."});
    ASSERT_EQ(m_host.m_activations.size(), 1U);
    EXPECT_EQ(m_host.m_activations[0].first, "KenoPopup Manager Object");
    EXPECT_EQ(m_host.m_activations[0].second, ObjectActive::No);
}

TEST_F(OverlayOpenerTest, BankHandsOverCashAndStep) {
    m_host.m_objects = {"KenoBank Manager Object"};
    // 2^33 is 8589934592, beyond 32 bits, so a narrowed amount would change the logged text.
    CommonMgr::Instance().ShowKenoBankCoroutine(std::int64_t{1} << 33, 3);
    EXPECT_EQ(m_host.m_loadedScenes, std::vector<std::string>{"KenoBankScene"});
    m_host.FinishLoads();
    EXPECT_EQ(m_host.m_shown, std::vector<std::string>{"bank|8589934592|3"});
}

// The end flag goes up when the ranking has been filled, not when the load is started, so a poller
// does not act on a ranking that is not there yet.
TEST_F(OverlayOpenerTest, RankingFillsAndRaisesItsEndFlag) {
    m_host.m_objects = {"KenoRankMgr"};
    CommonMgr& store = CommonMgr::Instance();
    store.ShowKenoRankCoroutine();
    EXPECT_EQ(m_host.m_loadedScenes, std::vector<std::string>{"KenoRankScene"});
    EXPECT_FALSE(store.reflash_rankdb_end);
    m_host.FinishLoads();
    EXPECT_EQ(m_host.m_shown, std::vector<std::string>{"rank"});
    EXPECT_TRUE(store.reflash_rankdb_end);
}

// All three scenes load, but the lookups return null. The ranking flag stays low as well, since
// nothing was filled.
TEST_F(OverlayOpenerTest, AMissingManagerObjectEndsTheOpenerSilently) {
    CommonMgr& store = CommonMgr::Instance();
    store.ShowKenoPopupCoroutine("text", "ERROR");
    store.ShowKenoBankCoroutine(100, 1);
    store.ShowKenoRankCoroutine();
    m_host.FinishLoads();
    EXPECT_EQ(m_host.m_loadedScenes.size(), 3U);
    EXPECT_TRUE(m_host.m_shown.empty());
    EXPECT_TRUE(m_host.m_activations.empty());
    EXPECT_FALSE(store.reflash_rankdb_end);
}

// The objects are present on purpose: only the failed load can be what keeps the popup and the
// ranking from being reached.
TEST_F(OverlayOpenerTest, AnOverlaySceneThatCannotLoadShowsNothing) {
    m_host.m_scenesExist = false;
    m_host.m_objects = {"KenoPopup Manager Object", "KenoRankMgr"};
    CommonMgr& store = CommonMgr::Instance();
    store.ShowKenoPopupCoroutine("text", "NOTICE");
    store.ShowKenoRankCoroutine();
    m_host.FinishLoads();
    EXPECT_TRUE(m_host.m_shown.empty());
    EXPECT_FALSE(store.reflash_rankdb_end);
}

// The callback may run after Destroy. It still fills the ranking, but must not raise the end flag
// through Instance(), which would create a new store just to hold it.
TEST_F(OverlayOpenerTest, ALoadThatCompletesAfterTheStoreIsGoneDoesNotRecreateIt) {
    m_host.m_objects = {"KenoRankMgr"};
    CommonMgr::Instance().ShowKenoRankCoroutine();
    CommonMgr::Destroy();
    m_host.FinishLoads();
    EXPECT_EQ(m_host.m_shown, std::vector<std::string>{"rank"});
    EXPECT_FALSE(CommonMgr::Exists());
}

// The base fixture wires no overlay host, so the openers have to cope with its absence.
TEST_F(CommonMgrTest, OpenersWithoutASceneSystemDoNothing) {
    CommonMgr& store = CommonMgr::Instance();
    store.ShowKenoPopupCoroutine("text", "NOTICE");
    store.ShowKenoBankCoroutine(1, 1);
    store.ShowKenoRankCoroutine();
    EXPECT_FALSE(store.reflash_rankdb_end);
}

// There is no fixture behind this case, so it clears and restores the process-wide state itself.
// Saving to memory counts as a success.
TEST(CommonMgrUnwired, KeepsSettingsInMemoryWhenNoStoreIsWired) {
    CommonMgr::Destroy();
    CommonMgr::Wire(CommonMgrWiring{});
    CommonMgr& store = CommonMgr::Instance();
    EXPECT_EQ(store.USER_NAME, "PLAYER");
    store.SetCash(42);
    EXPECT_TRUE(store.SaveAllDatas());
    CommonMgr::Destroy();
    JSAudioManager::Destroy();
}

// Wiring a device store into a living instance that has none loads the stored settings in place,
// so references taken earlier stay good and show the new values.
TEST(CommonMgrUnwired, AStoreWiredLaterTakesOverFromMemory) {
    CommonMgr::Destroy();
    CommonMgr::Wire(CommonMgrWiring{});
    CommonMgr& store = CommonMgr::Instance();
    test::RecordingKeyValueStore device;
    device.SetString("USER_NAME_KEY", "Ada");
    CommonMgrWiring wiring;
    wiring.m_keyValueStore = &device;
    CommonMgr::Wire(wiring);
    EXPECT_EQ(&store, &CommonMgr::Instance());
    EXPECT_EQ(store.USER_NAME, "Ada");
    store.SaveAllDatas();
    EXPECT_EQ(device.m_flushes, 1);

    // A second device store does not replace the first.
    test::RecordingKeyValueStore other;
    // The first device store stays in charge: its flush count rises to 2 while the other stays at
    // 0.
    wiring.m_keyValueStore = &other;
    CommonMgr::Wire(wiring);
    store.SaveAllDatas();
    EXPECT_EQ(device.m_flushes, 2);
    EXPECT_EQ(other.m_flushes, 0);
    // The instance is destroyed and the wiring emptied because both device stores are locals of
    // this case.
    CommonMgr::Destroy();
    JSAudioManager::Destroy();
    CommonMgr::Wire(CommonMgrWiring{});
}

} // namespace
} // namespace casino
