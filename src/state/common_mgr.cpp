/*
 * Holds the player's balance and settings in one lazily created object, loads them from a
 * key-value store and writes them back. Wire supplies the store, the scene system and the platform
 * callbacks, ideally before the first Instance call; without a store the object falls back to one
 * in memory. The balance also carries an unsent mark, which decides whether a figure from the
 * server replaces the local one or is merged into it. The overlay openers start a scene load and
 * finish in a callback that consults the wiring again.
 */
#include "state/common_mgr.h"

#include <utility>

#include "platform/key_value_store.h"
#include "platform/log.h"
#include "state/balance_codec.h"
#include "state/common_mgr_wiring.h"
#include "state/js_audio_manager.h"
#include "platform/memory_key_value_store.h"
#include "state/overlay_host.h"
#include "state/scene_names.h"

namespace casino {

namespace {

constexpr std::string_view kPopupScene = scene_names::POPUP;
constexpr std::string_view kPopupManagerObject = "KenoPopup Manager Object";
constexpr std::string_view kBankScene = scene_names::BANK;
constexpr std::string_view kBankManagerObject = "KenoBank Manager Object";
constexpr std::string_view kRankScene = scene_names::RANK;
constexpr std::string_view kRankManagerObject = "KenoRankMgr";

// Built on first use, so it is ready whether Wire or Instance is called first.
CommonMgrWiring& Wiring() {
    static CommonMgrWiring wiring;
    return wiring;
}

std::unique_ptr<CommonMgr>& Slot() {
    static std::unique_ptr<CommonMgr> instance;
    return instance;
}

// The hook's scene system, or nullptr after logging what could not be shown.
OverlayHost* Overlays(std::string_view what) {
    // Each opener passes the name of what it wanted to show, for the warning, and returns early on
    // nullptr.
    OverlayHost* const host = Wiring().m_overlays;
    if (host == nullptr) {
        log::Warn("{} cannot be opened: no scene system is wired to the player state", what);
    }
    return host;
}

} // namespace

void CommonMgr::Wire(const CommonMgrWiring& wiring) {
    // The new wiring is kept even when the function returns just below, so callbacks and the scene
    // system take effect at once. The rest concerns only an existing player state that is given a
    // different, non-null store.
    Wiring() = wiring;
    const std::unique_ptr<CommonMgr>& store = Slot();
    if (!store || wiring.m_keyValueStore == nullptr || wiring.m_keyValueStore == store->m_keyValueStore) {
        return;
    }
    // Set only when the constructor found no device store, so it tells a late first wiring from a
    // second one.
    if (store->m_memoryStore) {
        // The store was created before the device's was wired; what it holds in memory
        // was never going to persist, so the device's settings take over.
        log::Warn("the player state was created before its key-value store was wired; reloading from the device");
        // The pointer is switched before the memory store is freed, so it never points at a
        // destroyed object, and the reload then reads from the device. Values changed in memory
        // until now are overwritten by that reload.
        store->m_keyValueStore = wiring.m_keyValueStore;
        store->m_memoryStore.reset();
        store->LoadAllDatas();
        return;
    }
    log::Error("a second key-value store was wired while the player state exists; the first stays in use");
}

CommonMgr& CommonMgr::Instance() {
    std::unique_ptr<CommonMgr>& slot = Slot();
    if (!slot) {
        // The slot is filled before Init so that anything Init reaches which asks for the
        // store finds this one rather than creating a second.
        slot.reset(new CommonMgr());
        slot->Init();
    }
    return *slot;
}

bool CommonMgr::Exists() { return static_cast<bool>(Slot()); }

void CommonMgr::Destroy() { Slot().reset(); }

// The fallback makes sure m_keyValueStore is never null, which Store relies on when it
// dereferences the pointer. A wired store is not owned here and must outlive this object.
CommonMgr::CommonMgr() : m_keyValueStore(Wiring().m_keyValueStore) {
    if (m_keyValueStore == nullptr) {
        log::Warn("no device key-value store is wired: the player's balance and settings are kept in "
                  "memory only and will not persist");
        m_memoryStore = std::make_unique<MemoryKeyValueStore>();
        m_keyValueStore = m_memoryStore.get();
    }
}

CommonMgr::~CommonMgr() = default;

void CommonMgr::Init() {
    // Must come before the load: LoadCash raises the same flag for an unreadable balance, and
    // assigning it afterwards would erase that.
    local_data_damaged = Wiring().m_keyValueStoreDamaged;
    LoadAllDatas();
    m_nSDKLevel = GetSDKLevel();
    // The audio switches follow the load because they are derived from the settings just read; any
    // non-zero value counts as on.
    JSAudioManager::SetBGM(AudioSwitchFrom(m_MenuMusic != 0));
    JSAudioManager::SetSoundEffect(AudioSwitchFrom(m_MenuSound != 0));
}

KeyValueStore& CommonMgr::Store() { return *m_keyValueStore; }

int CommonMgr::GetSDKLevel() const {
    const auto& level = Wiring().m_osApiLevel;
    // An empty callback cannot be called, so a missing one yields the default level.
    return level ? level() : DEFAULT_SDK_LEVEL;
}

// --- Load and save ------------------------------------------------------------------

void CommonMgr::LoadAllDatas() {
    LoadName();
    LoadCash();
    LoadChipUnit();
    LoadChipBetAll();
    LoadKenoGameSpeed();
    LoadSoundSetting();
    LoadVideoPokerSetting();
    LoadVPCardRecordDU();
    LoadRouletteBetIndex();
}

// The steps before the last only put values into the store. One Save at the end covers them
// together, and its result is the only one reported.
bool CommonMgr::SaveAllDatas() {
    SaveName();
    SaveCash();
    SaveChipUnit();
    SaveChipBetAll();
    SaveKenoGameSpeed();
    SaveSoundSetting();
    SaveVideoPokerSetting();
    SaveVPCardRecordDU();
    SaveRouletteBetIndex();
    return Store().Save();
}

void CommonMgr::LoadName() { USER_NAME = Store().GetString(USER_NAME_KEY, DEFAULT_USER_NAME); }

void CommonMgr::SaveName() { Store().SetString(USER_NAME_KEY, USER_NAME); }

void CommonMgr::LoadCash() {
    KeyValueStore& store = Store();
    // Cleared first so that a default balance, used for a missing or unreadable entry, never
    // counts as unsent. Only a balance that decodes gets its stored mark back.
    m_cashUnsent = false;
    if (!store.HasKey(CREDITS_KEY)) {
        m_cash = DEFAULT_CREDITS;
        return;
    }
    const std::string text = store.GetString(CREDITS_KEY);
    if (const std::optional<std::int64_t> cash = DecodeBalance(text)) {
        m_cash = *cash;
        m_cashUnsent = store.GetInt(CREDITS_UNSENT_KEY, 0) != 0;
        return;
    }
    // The unreadable text is set aside rather than flushed: until the next full save
    // overwrites the balance key, the original is still on the device too.
    store.SetString(CREDITS_KEY_CORRUPT, text);
    m_cash = DEFAULT_CREDITS;
    local_data_damaged = true;
    log::Error("the stored balance ({} characters) is not readable; the balance starts from 0 and the "
               "stored text is kept under {}",
               text.size(), CREDITS_KEY_CORRUPT);
}

void CommonMgr::SaveCash() {
    KeyValueStore& store = Store();
    // The mark is stored along with the balance it describes; if one were written without the
    // other, a restart could protect a wrong balance or give up a right one.
    store.SetString(CREDITS_KEY, EncodeBalance(m_cash));
    store.SetInt(CREDITS_UNSENT_KEY, m_cashUnsent ? 1 : 0);
}

// Declares the local balance newer than the server's and saves it at once, so the mark survives a
// restart. From then on AcceptServerCash refuses to replace the balance until the mark is cleared.
bool CommonMgr::KeepCashUnsent() {
    m_cashUnsent = true;
    SaveCash();
    return Store().Save();
}

void CommonMgr::AcknowledgeCash(std::int64_t point) {
    m_serverCash = point;
    // Only a confirmation of the present balance clears the mark. If 500 was sent and play has
    // since made it 700, a late confirmation of 500 leaves 700 unsent. The server's figure is
    // remembered either way.
    if (!m_cashUnsent || point != m_cash) {
        return;
    }
    m_cashUnsent = false;
    SaveCash();
    Store().Save();
}

bool CommonMgr::AcceptServerCash(std::int64_t point) {
    // Recorded even when the balance is refused below, since AcceptServerCredit measures the next
    // credit from it.
    m_serverCash = point;
    if (m_cashUnsent) {
        log::Info("the server's balance is older than the unsent local one, which stands");
        return false;
    }
    m_cash = point;
    SaveCash();
    Store().Save();
    return true;
}

// Takes a server balance that includes a credit without losing local play that is still unsent.
// The credit is the difference from the last known server balance: with 1000 known, 800 held
// locally and 1500 arriving, 500 is added and the local balance becomes 1300, still unsent.
void CommonMgr::AcceptServerCredit(std::int64_t point) {
    const std::optional<std::int64_t> before = m_serverCash;
    if (!m_cashUnsent || !before) {
        // With nothing unsent, or no earlier server figure to subtract, the server's balance is
        // taken whole. The mark has to be cleared first, or AcceptServerCash would turn it down.
        m_cashUnsent = false;
        AcceptServerCash(point);
        return;
    }
    // The earlier figure was copied to a local above, so overwriting it here does not disturb the
    // difference on the next line.
    m_serverCash = point;
    m_cash += point - *before;
    KeepCashUnsent();
}

void CommonMgr::LoadChipUnit() { m_chipUnit = Store().GetInt(CHIP_UNIT_KEY, DEFAULT_CHIP_UNIT); }

void CommonMgr::SaveChipUnit() { Store().SetInt(CHIP_UNIT_KEY, m_chipUnit); }

void CommonMgr::LoadChipBetAll() {
    KeyValueStore& store = Store();
    m_chipBet1 = store.GetInt(CHIP_BET1_KEY, DEFAULT_CHIP_BET);
    m_chipBet2 = store.GetInt(CHIP_BET2_KEY, DEFAULT_CHIP_BET);
    m_chipBet3 = store.GetInt(CHIP_BET3_KEY, DEFAULT_CHIP_BET);
    m_chipBet4 = store.GetInt(CHIP_BET4_KEY, DEFAULT_CHIP_BET);
}

void CommonMgr::SaveChipBetAll() {
    KeyValueStore& store = Store();
    store.SetInt(CHIP_BET1_KEY, m_chipBet1);
    store.SetInt(CHIP_BET2_KEY, m_chipBet2);
    store.SetInt(CHIP_BET3_KEY, m_chipBet3);
    store.SetInt(CHIP_BET4_KEY, m_chipBet4);
}

void CommonMgr::LoadKenoGameSpeed() {
    m_KenoGameSpeed = Store().GetInt(KENO_GAME_SPEED_KEY, DEFAULT_KENO_GAME_SPEED);
}

void CommonMgr::SaveKenoGameSpeed() { Store().SetInt(KENO_GAME_SPEED_KEY, m_KenoGameSpeed); }

void CommonMgr::LoadSoundSetting() {
    KeyValueStore& store = Store();
    m_MenuMusic = store.GetInt(MENU_MUSIC_KEY, DEFAULT_MENU_MUSIC);
    m_MenuSound = store.GetInt(MENU_SOUND_KEY, DEFAULT_MENU_SOUND);
}

void CommonMgr::SaveSoundSetting() {
    KeyValueStore& store = Store();
    store.SetInt(MENU_MUSIC_KEY, m_MenuMusic);
    store.SetInt(MENU_SOUND_KEY, m_MenuSound);
}

void CommonMgr::LoadVideoPokerSetting() {
    KeyValueStore& store = Store();
    m_VideoPokerSpeed = store.GetInt(VIDEOPOKER_SPEED_KEY, DEFAULT_VIDEOPOKER_SPEED);
    m_VideoPokerCardType = store.GetInt(VIDEOPOKER_CARDTYPE_KEY, DEFAULT_VIDEOPOKER_CARDTYPE);
    m_VideoPokerMultiHand = store.GetInt(VIDEOPOKER_MULTIHAND_KEY, DEFAULT_VIDEOPOKER_MULTIHAND);
    m_VideoPokerHand = store.GetInt(VIDEOPOKER_HAND_KEY, DEFAULT_VIDEOPOKER_HAND);
}

void CommonMgr::SaveVideoPokerSetting() {
    KeyValueStore& store = Store();
    store.SetInt(VIDEOPOKER_SPEED_KEY, m_VideoPokerSpeed);
    store.SetInt(VIDEOPOKER_CARDTYPE_KEY, m_VideoPokerCardType);
    store.SetInt(VIDEOPOKER_MULTIHAND_KEY, m_VideoPokerMultiHand);
    store.SetInt(VIDEOPOKER_HAND_KEY, m_VideoPokerHand);
}

void CommonMgr::LoadVPCardRecordDU() {
    KeyValueStore& store = Store();
    // Each of the five cards has its own default, so the index must stay in step with the key.
    m_VPCard1RecordDU = store.GetInt(VP_CARD1_RECODE_DU_KEY, DEFAULT_VP_CARD_RECORD_DU[0]);
    m_VPCard2RecordDU = store.GetInt(VP_CARD2_RECODE_DU_KEY, DEFAULT_VP_CARD_RECORD_DU[1]);
    m_VPCard3RecordDU = store.GetInt(VP_CARD3_RECODE_DU_KEY, DEFAULT_VP_CARD_RECORD_DU[2]);
    m_VPCard4RecordDU = store.GetInt(VP_CARD4_RECODE_DU_KEY, DEFAULT_VP_CARD_RECORD_DU[3]);
    m_VPCard5RecordDU = store.GetInt(VP_CARD5_RECODE_DU_KEY, DEFAULT_VP_CARD_RECORD_DU[4]);
}

void CommonMgr::SaveVPCardRecordDU() {
    KeyValueStore& store = Store();
    store.SetInt(VP_CARD1_RECODE_DU_KEY, m_VPCard1RecordDU);
    store.SetInt(VP_CARD2_RECODE_DU_KEY, m_VPCard2RecordDU);
    store.SetInt(VP_CARD3_RECODE_DU_KEY, m_VPCard3RecordDU);
    store.SetInt(VP_CARD4_RECODE_DU_KEY, m_VPCard4RecordDU);
    store.SetInt(VP_CARD5_RECODE_DU_KEY, m_VPCard5RecordDU);
}

void CommonMgr::LoadRouletteBetIndex() {
    m_RouletteBetIndex = Store().GetInt(ROULETTE_BET_INDEX_KEY, DEFAULT_ROULETTE_BET_INDEX);
}

// This setting and the next three have no member: each read goes to the store. Their setters do
// not call Save, so a new value waits for the next one, such as the full save on pause.
int CommonMgr::BlackjackMistakeWarning() { return Store().GetInt(BLACKJACK_MISTAKE_WARNING_KEY, 0); }

void CommonMgr::SetBlackjackMistakeWarning(int value) { Store().SetInt(BLACKJACK_MISTAKE_WARNING_KEY, value); }

// Defaults to 1, unlike its three neighbours, so hints count as set until the player changes them.
int CommonMgr::VideoPokerHints() { return Store().GetInt(VIDEOPOKER_HINTS_KEY, 1); }

void CommonMgr::SetVideoPokerHints(int value) { Store().SetInt(VIDEOPOKER_HINTS_KEY, value); }

int CommonMgr::VideoPokerMistakeWarning() { return Store().GetInt(VIDEOPOKER_MISTAKE_WARNING_KEY, 0); }

void CommonMgr::SetVideoPokerMistakeWarning(int value) { Store().SetInt(VIDEOPOKER_MISTAKE_WARNING_KEY, value); }

int CommonMgr::FourColourDeck() { return Store().GetInt(FOUR_COLOUR_DECK_KEY, 0); }

void CommonMgr::SetFourColourDeck(int value) { Store().SetInt(FOUR_COLOUR_DECK_KEY, value); }

void CommonMgr::SaveRouletteBetIndex() { Store().SetInt(ROULETTE_BET_INDEX_KEY, m_RouletteBetIndex); }

// --- Platform notifications ---------------------------------------------------------

void CommonMgr::OnApplicationPause(AppFocus focus) {
    if (focus == AppFocus::Foreground) {
        // Before the lobby's first request there is nothing to refresh: the lobby asks
        // for the settings itself after its first balance refresh.
        const auto& requestSystemInfo = Wiring().m_requestSystemInfo;
        if (SystemInfo_Finish && requestSystemInfo) {
            requestSystemInfo();
        }
        return;
    }
    const auto& analytics = Wiring().m_analytics;
    if (m_bFlurryLogTest && analytics) {
        analytics("Pause", AnalyticsParameters{{USER_NAME, "App Pause SpinTime : Index(True)"}});
    }
    // Saved on the way to the background because a mobile system may end a paused app without a
    // quit notification.
    SaveAllDatas();
}

void CommonMgr::OnApplicationQuit() { SaveAllDatas(); }

// --- Overlay openers ----------------------------------------------------------------
//
// The load completes on a later frame; by then the wiring may have changed or (in
// tests) the store may be gone, so the completions look both up afresh.

void CommonMgr::ShowKenoPopupCoroutine(std::string_view strContents, std::string_view strTitle) {
    // When there is no scene system, or the load does not start, the notice goes to the log so
    // that its text is not lost.
    OverlayHost* const host = Overlays("the notice popup");
    if (host == nullptr) {
        log::Info("notice not shown: {} / {}", strTitle, strContents);
        return;
    }
    // The texts are copied into the callback because the views may refer to strings that are gone
    // by the time the load completes.
    const bool started = host->LoadSceneAdditive(kPopupScene, [contents = std::string(strContents),
                                                                title = std::string(strTitle)] {
        OverlayHost* const loadedHost = Wiring().m_overlays;
        NoticePopupReceiver* const popup =
            loadedHost != nullptr ? loadedHost->FindNoticePopup(kPopupManagerObject) : nullptr;
        if (popup == nullptr) {
            return;
        }
        loadedHost->SetObjectActive(kPopupManagerObject, ObjectActive::No);
        popup->ShowPopup(contents, title);
    });
    if (!started) {
        log::Info("notice not shown: {} / {}", strTitle, strContents);
    }
}

void CommonMgr::ShowKenoBankCoroutine(std::int64_t bankCash, int bankStep) {
    OverlayHost* const host = Overlays("the bank");
    if (host == nullptr) {
        return;
    }
    // The amounts are captured by value, so the bank shows them as they were when it was
    // requested. If the scene system or the manager object is not found on completion, nothing is
    // shown.
    host->LoadSceneAdditive(kBankScene, [bankCash, bankStep] {
        OverlayHost* const loadedHost = Wiring().m_overlays;
        BankPopupReceiver* const bank =
            loadedHost != nullptr ? loadedHost->FindBankPopup(kBankManagerObject) : nullptr;
        if (bank != nullptr) {
            bank->ShowPopup(bankCash, bankStep);
        }
    });
}

void CommonMgr::ShowKenoRankCoroutine() {
    OverlayHost* const host = Overlays("the ranking");
    if (host == nullptr) {
        return;
    }
    host->LoadSceneAdditive(kRankScene, [] {
        OverlayHost* const loadedHost = Wiring().m_overlays;
        RankReceiver* const rank = loadedHost != nullptr ? loadedHost->FindRank(kRankManagerObject) : nullptr;
        if (rank == nullptr) {
            return;
        }
        rank->SetRank();
        // Checked first because Instance would otherwise create a new player state just to set
        // this flag.
        if (CommonMgr::Exists()) {
            CommonMgr::Instance().reflash_rankdb_end = true;
        }
    });
}

} // namespace casino
