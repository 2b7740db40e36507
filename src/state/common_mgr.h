#pragma once

// The process-wide player state store: the balance and settings with their persistent
// keys, the values the game server sends, the one-shot flags by which its replies reach
// the scenes, and the openers of the shared overlay scenes (notice popup, bank, ranking).
//
// Contents: persistent keys and defaults; the store's lifetime and wiring; the stored
// settings; load and save; platform notifications; overlay openers; server values and
// run-time state; one-shot flags.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace casino {

class KeyValueStore;
class MemoryKeyValueStore;
struct CommonMgrWiring;

// Which way the application is moving between foreground and background.
enum class AppFocus { Background, Foreground };

class CommonMgr {
public:
    // --- Persistent keys ---------------------------------------------------------------
    static constexpr std::string_view USER_NAME_KEY = "USER_NAME_KEY";
    static constexpr std::string_view CREDITS_KEY = "CREDITS_KEY";
    // Where an unreadable "CREDITS_KEY" text is kept, so that it is not lost when the
    // next save overwrites the key.
    static constexpr std::string_view CREDITS_KEY_CORRUPT = "CREDITS_KEY_CORRUPT";
    // 1 while the stored balance is one the game server has not acknowledged yet.
    static constexpr std::string_view CREDITS_UNSENT_KEY = "CREDITS_UNSENT_KEY";
    static constexpr std::string_view CHIP_UNIT_KEY = "CHIP_UNIT_KEY";
    static constexpr std::string_view CHIP_BET1_KEY = "CHIP_BET1_KEY";
    static constexpr std::string_view CHIP_BET2_KEY = "CHIP_BET2_KEY";
    static constexpr std::string_view CHIP_BET3_KEY = "CHIP_BET3_KEY";
    static constexpr std::string_view CHIP_BET4_KEY = "CHIP_BET4_KEY";
    static constexpr std::string_view KENO_GAME_SPEED_KEY = "KENO_GAME_SPEED_KEY";
    static constexpr std::string_view MENU_MUSIC_KEY = "MENU_MUSIC_KEY";
    static constexpr std::string_view MENU_SOUND_KEY = "MENU_SOUND_KEY";
    static constexpr std::string_view VIDEOPOKER_SPEED_KEY = "VIDEOPOKER_SPEED_KEY";
    static constexpr std::string_view VIDEOPOKER_CARDTYPE_KEY = "VIDEOPOKER_CARDTYPE_KEY";
    static constexpr std::string_view VIDEOPOKER_MULTIHAND_KEY = "VIDEOPOKER_MULTIHAND_KEY";
    static constexpr std::string_view VIDEOPOKER_HAND_KEY = "VIDEOPOKER_HAND_KEY";
    static constexpr std::string_view VP_CARD1_RECODE_DU_KEY = "VP_CARD1_RECODE_DU_KEY";
    static constexpr std::string_view VP_CARD2_RECODE_DU_KEY = "VP_CARD2_RECODE_DU_KEY";
    static constexpr std::string_view VP_CARD3_RECODE_DU_KEY = "VP_CARD3_RECODE_DU_KEY";
    static constexpr std::string_view VP_CARD4_RECODE_DU_KEY = "VP_CARD4_RECODE_DU_KEY";
    static constexpr std::string_view VP_CARD5_RECODE_DU_KEY = "VP_CARD5_RECODE_DU_KEY";
    static constexpr std::string_view ROULETTE_BET_INDEX_KEY = "ROULETTE_BET_INDEX_KEY";
    static constexpr std::string_view BLACKJACK_MISTAKE_WARNING_KEY = "BLACKJACK_MISTAKE_WARNING_KEY";
    static constexpr std::string_view VIDEOPOKER_HINTS_KEY = "VIDEOPOKER_HINTS_KEY";
    static constexpr std::string_view VIDEOPOKER_MISTAKE_WARNING_KEY = "VIDEOPOKER_MISTAKE_WARNING_KEY";
    static constexpr std::string_view FOUR_COLOUR_DECK_KEY = "FOUR_COLOUR_DECK_KEY";

    // --- Defaults when a key is absent ---------------------------------------------------
    static constexpr std::string_view DEFAULT_USER_NAME = "PLAYER";
    static constexpr std::int64_t DEFAULT_CREDITS = 0;
    static constexpr int DEFAULT_CHIP_UNIT = 4;
    static constexpr int DEFAULT_CHIP_BET = 1;
    static constexpr int DEFAULT_KENO_GAME_SPEED = 1;
    static constexpr int DEFAULT_MENU_MUSIC = 0;
    static constexpr int DEFAULT_MENU_SOUND = 1;
    static constexpr int DEFAULT_VIDEOPOKER_SPEED = 0;
    static constexpr int DEFAULT_VIDEOPOKER_CARDTYPE = 0;
    static constexpr int DEFAULT_VIDEOPOKER_MULTIHAND = 0;
    static constexpr int DEFAULT_VIDEOPOKER_HAND = 9;
    static constexpr std::array<int, 5> DEFAULT_VP_CARD_RECORD_DU{1, 2, 3, 4, 1};
    static constexpr int DEFAULT_ROULETTE_BET_INDEX = 0;
    static constexpr int DEFAULT_SDK_LEVEL = 20;

    static constexpr std::size_t RANK_ROW_COUNT = 500;

    // --- Lifetime and wiring ------------------------------------------------------------

    // Sets what the store uses (see common_mgr_wiring.h). Call it before the first
    // Instance(). A store that exists already uses the new hooks at once; it takes the
    // new key-value store (and reloads from it) only if it had none.
    static void Wire(const CommonMgrWiring& wiring);

    // The single store. The first access creates it and runs Init: load every setting
    // and the balance, read the OS API level and set the sound player's switches.
    static CommonMgr& Instance();
    static bool Exists();
    // Ends the store without saving (the application saves on quit first). The next
    // Instance() creates and loads a fresh one; tests use this between cases.
    static void Destroy();

    ~CommonMgr();
    CommonMgr(const CommonMgr&) = delete;
    CommonMgr& operator=(const CommonMgr&) = delete;

    // --- Stored settings (plain get and set: no checks, no saving) -----------------------
    std::int64_t Cash() const { return m_cash; }
    void SetCash(std::int64_t value) { m_cash = value; }
    int ChipUnit() const { return m_chipUnit; }
    void SetChipUnit(int value) { m_chipUnit = value; }
    int chipBet1() const { return m_chipBet1; }
    void SetChipBet1(int value) { m_chipBet1 = value; }
    int chipBet2() const { return m_chipBet2; }
    void SetChipBet2(int value) { m_chipBet2 = value; }
    int chipBet3() const { return m_chipBet3; }
    void SetChipBet3(int value) { m_chipBet3 = value; }
    int chipBet4() const { return m_chipBet4; }
    void SetChipBet4(int value) { m_chipBet4 = value; }
    int KenoGameSpeed() const { return m_KenoGameSpeed; }
    void SetKenoGameSpeed(int value) { m_KenoGameSpeed = value; }
    int MenuMusic() const { return m_MenuMusic; }
    void SetMenuMusic(int value) { m_MenuMusic = value; }
    int MenuSound() const { return m_MenuSound; }
    void SetMenuSound(int value) { m_MenuSound = value; }
    int VideoPokerSpeed() const { return m_VideoPokerSpeed; }
    void SetVideoPokerSpeed(int value) { m_VideoPokerSpeed = value; }
    int VideoPokerCardType() const { return m_VideoPokerCardType; }
    void SetVideoPokerCardType(int value) { m_VideoPokerCardType = value; }
    int VideoPokerMultiHand() const { return m_VideoPokerMultiHand; }
    void SetVideoPokerMultiHand(int value) { m_VideoPokerMultiHand = value; }
    int VideoPokerHand() const { return m_VideoPokerHand; }
    void SetVideoPokerHand(int value) { m_VideoPokerHand = value; }
    int VPCard1RecordDU() const { return m_VPCard1RecordDU; }
    void SetVPCard1RecordDU(int value) { m_VPCard1RecordDU = value; }
    int VPCard2RecordDU() const { return m_VPCard2RecordDU; }
    void SetVPCard2RecordDU(int value) { m_VPCard2RecordDU = value; }
    int VPCard3RecordDU() const { return m_VPCard3RecordDU; }
    void SetVPCard3RecordDU(int value) { m_VPCard3RecordDU = value; }
    int VPCard4RecordDU() const { return m_VPCard4RecordDU; }
    void SetVPCard4RecordDU(int value) { m_VPCard4RecordDU = value; }
    int VPCard5RecordDU() const { return m_VPCard5RecordDU; }
    void SetVPCard5RecordDU(int value) { m_VPCard5RecordDU = value; }
    // The blackjack table's warning before a costly move: 0 off (the default), 1 on.
    // Read from and written to the device store directly.
    int BlackjackMistakeWarning();
    void SetBlackjackMistakeWarning(int value);
    // The video poker advisor: the HINT button (shown unless turned off) and the warning
    // before a draw with a hold worth less than the best (off unless turned on).
    int VideoPokerHints();
    void SetVideoPokerHints(int value);
    int VideoPokerMistakeWarning();
    void SetVideoPokerMistakeWarning(int value);
    // Cards drawn with four suit colours, at every card table.
    int FourColourDeck();
    void SetFourColourDeck(int value);
    int RouletteBetIndex() const { return m_RouletteBetIndex; }
    void SetRouletteBetIndex(int value) { m_RouletteBetIndex = value; }

    // --- Load and save ------------------------------------------------------------------

    // Reads every setting in the fixed order; an absent key takes its default and nothing
    // is written back (except the keeping of an unreadable balance text).
    void LoadAllDatas();
    // Writes every setting in the same order, then flushes the key-value store once.
    // Returns false, after the key-value store has logged why, when the flush failed.
    bool SaveAllDatas();

    // The single groups write without flushing; only SaveAllDatas calls them in the game.
    void LoadName();
    void SaveName();
    void LoadCash();
    void SaveCash();
    void LoadChipUnit();
    void SaveChipUnit();
    void LoadChipBetAll();
    void SaveChipBetAll();
    void LoadKenoGameSpeed();
    void SaveKenoGameSpeed();
    void LoadSoundSetting();
    void SaveSoundSetting();
    void LoadVideoPokerSetting();
    void SaveVideoPokerSetting();
    void LoadVPCardRecordDU();
    void SaveVPCardRecordDU();
    void LoadRouletteBetIndex();
    void SaveRouletteBetIndex();

    // --- The balance on the device and on the server ------------------------------------
    //
    // A balance changed by play is the newest one there is until the server acknowledges
    // it: it is written to the device at once, with the unsent mark, so that neither a
    // killed process nor a dead server can lose it, and the start-up sync sends it before
    // it reads the player record. A balance the server gives replaces the local one only
    // when nothing unsent is waiting.

    // Writes the balance with the unsent mark and flushes (one small transaction).
    // Returns false when the flush failed; the balance is still marked in memory.
    bool KeepCashUnsent();
    bool CashUnsent() const { return m_cashUnsent; }
    // The server stored `point`. When that is still the balance the mark is cleared and
    // flushed; a balance that has moved on since stays unsent.
    void AcknowledgeCash(std::int64_t point);
    // The server's balance: it replaces the local one, which is flushed, unless an unsent
    // balance waits (then the local one stands and false is returned).
    bool AcceptServerCash(std::int64_t point);
    // A balance the server computed by adding a credit to its own (the daily bonus). When
    // an unsent local balance waits, the credit (the difference from the server's last
    // known balance) is added to it instead, and it stays unsent.
    void AcceptServerCredit(std::int64_t point);

    // The operating system's API level, from the device facts.
    int GetSDKLevel() const;

    // --- Platform notifications ---------------------------------------------------------

    // Going to the background sends "Pause" (while analytics is on) and saves everything;
    // coming back asks the server for its settings again once the lobby has asked before.
    void OnApplicationPause(AppFocus focus);
    void OnApplicationQuit();

    // --- Overlay openers ----------------------------------------------------------------

    // Each loads its overlay scene on top of the current one and, once loaded, hands the
    // arguments to the scene's manager object. When that object is not found, nothing
    // further happens.
    void ShowKenoPopupCoroutine(std::string_view strContents, std::string_view strTitle);
    void ShowKenoBankCoroutine(std::int64_t bankCash, int bankStep);
    // Also raises reflash_rankdb_end once the ranking has been filled.
    void ShowKenoRankCoroutine();

    // --- Server values and run-time state (public, read and written directly) ------------
    std::string USER_NAME{DEFAULT_USER_NAME};
    std::string DEVICE_UUID;
    std::string APP_VERSION_CLIENT{"1000"};
    std::string APP_VERSION_DB{"0"};
    int APP_NOICE_DB = 0;
    int DOLLAR_HIDE = 1;
    int SKIN_1 = 1;
    int RANKBTN_HIDE = 0;
    int FB_SERVER = 0;
    int FB_CLIENT = 1;
    int KENO_RATE_5 = 1;
    int KENO_RATE_6 = 1;
    int KENO_RATE_7 = 1;
    int KENO_RATE_8 = 0;
    int ShopSale_1 = 0;
    std::int64_t SALE1_TIME_NOW = 0;
    std::int64_t SALE1_TIME_END = 0;
    std::int64_t SALE1_TIME_LEFT_SEC = 0;
    // When the sale ends, on the engine's monotonic clock (Engine::ClockTime); set when
    // the server's settings arrive, absent when no sale runs.
    std::optional<double> SALE1_ENDS_AT;
    int APP_BONUS_DB = 0;
    std::int64_t MAX_WIN_CASH = 0;
    int MAX_WIN_HIT = 0;
    int APP_REVIEW_DB = 0;
    int APP_MOREAPP_DB = 0;
    std::string APP_MOREURL_DB;
    std::int64_t BONUS_TIME_LEFT_SEC = 0;
    std::int64_t SLIDE_TIME_LEFT_SEC = 0;
    std::int64_t JUMP_TIME_LEFT_SEC = 0;
    std::int64_t DUCKGAME_TIME_LEFT_SEC = 0;
    int SP_AvailableCount = 0;
    std::int64_t BankCash = 0;
    int BankStep = 0;
    std::array<std::string, RANK_ROW_COUNT> RankName;
    std::array<std::int64_t, RANK_ROW_COUNT> RankScore{};
    std::array<std::string, RANK_ROW_COUNT> RankDate;
    // The rows the latest ranking reply filled; the arrays beyond them still hold older
    // replies' rows, which the ranking must not show.
    std::size_t RankRowCount = 0;
    int m_nSDKLevel = DEFAULT_SDK_LEVEL;
    int SpinTimeReset_Index = 0;
    bool m_bFlurryLogTest = true;
    bool internet_connect = false;
    // The last request to the game server failed: the game plays offline and shows so.
    bool server_offline = false;
    // The data on the device was found damaged (the store set aside, or an unreadable
    // balance); the lobby tells the player once the sync shows what replaced it.
    bool local_data_damaged = false;
    bool SystemInfo_Finish = false;
    int LOGOSOUND = 0;
    std::string currentLang{"english"};

    // --- One-shot flags: the writer sets, the poller clears before it acts ---------------
    bool reflash_cash = false;
    bool ReflashByBonusCash = false;
    bool check_version = false;
    bool ShowSpinPannel = false;
    bool ShowBankPannel = false;
    bool reflash_rankdb = false;
    bool reflash_rankdb_end = false;
    bool reflash_GetSPGameCnt = false;
    bool reflash_GetJumpGameTime = false;
    bool reflash_GetDuckGameTime = false;
    // The bank's state, the ranking, the free bonus's wait or a free game's count or time
    // could not be fetched (the request failed or its reply was unusable); the lobby says
    // so at once.
    bool bank_request_failed = false;
    bool rank_request_failed = false;
    bool jump_time_request_failed = false;
    bool bonus_time_request_failed = false;
    bool slide_count_request_failed = false;
    bool duck_time_request_failed = false;

private:
    CommonMgr();
    void Init();
    KeyValueStore& Store();

    // Set when no device store was wired, so that the settings still have a home.
    std::unique_ptr<MemoryKeyValueStore> m_memoryStore;
    KeyValueStore* m_keyValueStore = nullptr;

    std::int64_t m_cash = DEFAULT_CREDITS;
    bool m_cashUnsent = false;
    // The balance the server last gave or acknowledged in this run, if any.
    std::optional<std::int64_t> m_serverCash;
    int m_chipUnit = DEFAULT_CHIP_UNIT;
    int m_chipBet1 = DEFAULT_CHIP_BET;
    int m_chipBet2 = DEFAULT_CHIP_BET;
    int m_chipBet3 = DEFAULT_CHIP_BET;
    int m_chipBet4 = DEFAULT_CHIP_BET;
    int m_KenoGameSpeed = DEFAULT_KENO_GAME_SPEED;
    int m_MenuMusic = DEFAULT_MENU_MUSIC;
    int m_MenuSound = DEFAULT_MENU_SOUND;
    int m_VideoPokerSpeed = DEFAULT_VIDEOPOKER_SPEED;
    int m_VideoPokerCardType = DEFAULT_VIDEOPOKER_CARDTYPE;
    int m_VideoPokerMultiHand = DEFAULT_VIDEOPOKER_MULTIHAND;
    int m_VideoPokerHand = DEFAULT_VIDEOPOKER_HAND;
    int m_VPCard1RecordDU = DEFAULT_VP_CARD_RECORD_DU[0];
    int m_VPCard2RecordDU = DEFAULT_VP_CARD_RECORD_DU[1];
    int m_VPCard3RecordDU = DEFAULT_VP_CARD_RECORD_DU[2];
    int m_VPCard4RecordDU = DEFAULT_VP_CARD_RECORD_DU[3];
    int m_VPCard5RecordDU = DEFAULT_VP_CARD_RECORD_DU[4];
    int m_RouletteBetIndex = DEFAULT_ROULETTE_BET_INDEX;
};

} // namespace casino
