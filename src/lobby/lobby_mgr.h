#pragma once

// The lobby's controller, on the scene object "LobbyMgr". Sections:
//   fields          the on-screen parts (set by the scene builder) and the lobby's values
//   scene start     the first-visit sync or the return from a game
//   the gate        CheckNetwork and the dispatch on game indices
//   handlers        the buttons of the lobby and its settings menu
//   per frame       the one-shot flags, the free-bonus countdown and the page sound
//   server settings version check, notices, skins, ranking, review offer, sale tooltip
//   web notices     the notice picture and its button, the privacy page

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/lobby_rules.h"
#include "minigame/free_play_countdown.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/sprite.h"
#include "platform/engine/task.h"
#include "state/scene_names.h"

namespace casino {

class BonusGame;
class BusyOverlay;
class Button;
class DataMgr;
class GameObject;
class Image;
class InputField;
class MyWebView;
class PagedList;
class Panel;
class Text;

class LobbyMgr : public Component {
public:
    // The notices of the lobby's entries that have nothing behind them on this platform.
    static constexpr std::string_view NOT_OFFERED_TEXT = "This is not offered on this computer.\nThank you.";
    static constexpr std::string_view INVITE_UNAVAILABLE_TEXT =
        "Inviting friends needs a social network account,\nwhich this computer does not have.";

    static constexpr std::string_view SCENE_NAME = scene_names::LOBBY;
    static constexpr std::string_view OBJECT_NAME = "LobbyMgr";
    static constexpr int POKER_BUTTON_COUNT = 16;

    // Scene names the gate loads.
    static constexpr std::string_view POKER_SINGLE_SCENE = scene_names::POKER_SINGLE_HAND;
    static constexpr std::string_view POKER_MULTI_SCENE = scene_names::POKER_MULTI_HAND;
    static constexpr std::string_view BLACKJACK_SCENE = scene_names::BLACKJACK;
    static constexpr std::string_view ROULETTE_SCENE = scene_names::ROULETTE;
    static constexpr std::string_view SLIDE_PUZZLE_SCENE = scene_names::SLIDE_PUZZLE;
    static constexpr std::string_view MEMORY_SCENE = scene_names::MEMORY_TILES;
    static constexpr std::string_view GALLERY_SCENE = scene_names::GALLERY_MENU;
    static constexpr std::string_view JUMP_RUNNER_SCENE = scene_names::JUMP_RUNNER;
    static constexpr std::string_view STORE_SCENE = scene_names::STORE;

    // Delays of the lobby's named timers, in seconds.
    static constexpr float ENTRY_GUARD_SECONDS = 5.0F;
    static constexpr float CLOSE_AFTER_SECONDS = 1.0F;
    static constexpr float POKER_ENTRY_DELAY_SECONDS = 0.5F;
    static constexpr float SALE_BLINK_PERIOD_SECONDS = 0.5F;
    static constexpr std::int64_t REVIEW_REWARD_CENTS = 500;
    // Frames with no request in flight after which a first visit's sync counts as failed.
    static constexpr int SYNC_IDLE_FRAMES = 3;

    // ---- fields: the scene's parts, bound from Fields() ----------------------------------
    Text* m_LobbyCash = nullptr;
    Text* m_LobbyCredit = nullptr;
    Text* m_TextName = nullptr;
    InputField* m_InputFieldName = nullptr;
    Button* m_ChangeNameButton = nullptr;
    BusyOverlay* m_LoadingPanel = nullptr;
    GameObject* m_SettingPanel = nullptr;
    GameObject* m_ImageMusic = nullptr;
    // The card-table aids beside music and sound: the HINT button, the mistake warning and
    // the four-colour deck.
    GameObject* m_ImageHints = nullptr;
    GameObject* m_ImageMistakeWarning = nullptr;
    GameObject* m_ImageFourColourDeck = nullptr;
    GameObject* m_ImageSound = nullptr;
    GameObject* m_ImageSpeed1 = nullptr;
    GameObject* m_ImageSpeed2 = nullptr;
    GameObject* m_ImageSpeed3 = nullptr;
    GameObject* m_WebViewPanel = nullptr;
    MyWebView* m_MyWebView = nullptr;
    GameObject* m_ReviewPanel = nullptr;
    Image* m_btnHandSingle = nullptr;
    Image* m_btnHandMulti = nullptr;
    Sprite m_sprHandButtonBlueLeft;
    Sprite m_sprHandButtonBlueRight;
    Sprite m_sprHandButtonBlueDarkLeft;
    Sprite m_sprHandButtonBlueDarkRight;
    std::array<Image*, POKER_BUTTON_COUNT> m_imgPokerButton{};
    Sprite m_sprHandRed;
    Sprite m_sprHandBlue;
    GameObject* m_RankButton = nullptr;
    GameObject* m_ObjParticleBottom = nullptr;
    GameObject* m_ObjParticleBat = nullptr;
    GameObject* m_ImgHalloween1 = nullptr;
    GameObject* m_ImgHalloween2 = nullptr;
    GameObject* m_ObjTopXmasTitle = nullptr;
    GameObject* m_ObjXmasBackground = nullptr;
    GameObject* m_TopSpinButton = nullptr;
    GameObject* m_SocMiniGameButton = nullptr;
    Image* fb_ProfilePic = nullptr;
    GameObject* fb_ProfilePicBack = nullptr;
    Button* fb_LoginButton = nullptr;
    GameObject* LoadingText = nullptr;
    GameObject* m_Sale1_Tooltip = nullptr;
    int m_nSale1ShopTextIndex = 0;
    GameObject* m_WebNoticePanel = nullptr;
    Image* m_ImageWebNotice = nullptr;
    Text* m_TextWebNoticeGo = nullptr;
    PagedList* m_GamePages = nullptr;
    // The free-bonus countdown under the lobby's bonus button, and under the shoot-out
    // button that stands in its place in the soccer season.
    Text* m_TextBonusTime = nullptr;
    Text* Soc_TextLeftTimeLobby = nullptr;
    // A season's bonus panel ("m_SpinPanel", "m_ObjXmasMiniGame", "m_ObjSocMiniGame") and
    // its countdown text. The panels are added to the scene by their own builders, before
    // the binding; until one exists its button tells the player it is coming.
    struct BonusPanelViews {
        GameObject* m_panel = nullptr;
        Text* m_countdown = nullptr;
        BonusGame* m_game = nullptr;
    };
    std::optional<BonusPanelViews> m_wheelPanel;
    std::optional<BonusPanelViews> m_xmasPanel;
    std::optional<BonusPanelViews> m_socPanel;
    // The card match, with its own tile on the free-games page; it shares the free bonus.
    std::optional<BonusPanelViews> m_matchPanel;
    Text* Match_TextLeftTimeLobby = nullptr;
    // The social friends leaderboard, when the scene has one, and its entry objects.
    struct FriendsViews {
        GameObject* FB_FriendsPanel = nullptr;
    };
    std::optional<FriendsViews> m_friends;
    std::vector<ObjectHandle> LBgameObjList;

    int m_nCheckNetwork_Num = GAME_VIDEO_POKER;
    // The memory-tiles game and the jump runner share the jump-time request: its reply
    // opens the game that asked for it.
    std::string_view m_jumpTimeScene = MEMORY_SCENE;
    // The countdowns of the wheel, the gift box and the shoot-out.
    FreePlayCountdown m_wheelCountdown;
    FreePlayCountdown m_xmasCountdown;
    FreePlayCountdown m_socCountdown;

    static const BoundFields<LobbyMgr>& Fields();

    // ---- scene start -------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnBackKey() override;

    // ---- the gate --------------------------------------------------------------------
    void CheckNetwork(int nGameIndex);
    void EnterGameRoomSuccess(int nGameIndex);
    void EnterGameRoomFail();
    void CheckNetWork_Delay();
    void HideRoadingByOverTime();
    void CloseLoadingPanel();
    void InternetConnectSuccess();
    void InternetConnectFail();
    // Probe-based variants of the first-visit check and of the gate.
    void checkInternetConnection();
    void InternetPopup(int nGameIndex, float fLoadingTime);
    // The busy overlay.
    void ShowLoading();
    void HideLoading();
    bool IsLoadingShown() const;

    // ---- balance -----------------------------------------------------------------------
    void UpdateCash();
    void UpdateCredit();
    std::int64_t GetCurrentCredits() const;
    static std::string ConvertCashToCent(std::int64_t cash);
    void RedrawUI();
    void RefreshLoginWidget();

    // ---- handlers ----------------------------------------------------------------------
    void ClickedVideoPoker(GameObject& obj);
    void ClickedHandSingle();
    void ClickedHandMulti();
    void ClickedBlackjack();
    void ClickedRoulette();
    void ClickedSlidePuzzle();
    void ClickedJokerGame();
    void ClickedDuckGame();
    void ClickedJumpRunner();
    void ClickedRate();
    void ClickedMore();
    void ClickedRank();
    void ClickedRich();
    void ClickedChangeName();
    void ClickedInsertCash();
    void ClickedBank();
    void ClickedFreeSpin();
    void ClickedZoo();
    void ClickedKenoComing();
    void ClickedSlotComingSoon();
    void ClickedMenu();
    void MenuExitButton();
    void MenuMusicButton();
    void MenuHintsButton();
    void MenuMistakeWarningButton();
    void MenuFourColourDeckButton();
    void MenuEffectButton();
    void MenuSpeedButton1();
    void MenuSpeedButton2();
    void MenuSpeedButton3();
    void MenuMoreGamesButton();
    void MenuContactusButton();
    void MenuPrivacyPolicyButton();
    void WebViewExitButton();
    void ReviewButtonGo();
    void ReviewButtonExit();
    // Commits the nickname typed into m_InputFieldName.
    void CommitNickname(const std::string& text);
    void OnLoginClick();
    void ClickedFriends();
    void ClickedLeaderBoardInviteFriends();
    void ClickedLeaderBoardAllSelect();
    void ClickedLeaderBoardClose();
    // Kept for the scene's bindings; they have no effect.
    void ClickedTestButton() {}
    void ChangeLanguage() {}
    void Skin_1() {}
    void ClickedSpinClose();
    // The card match's tile: a network check, then the pictures and the panel.
    void ClickedMatchGame();
    // The social network's completions, and the profile they bring for RedrawUI.
    void InitCallback();
    void OnLoginComplete();
    void SetSocialProfile(std::string name, Sprite picture);
    void ClickedPreviousPage();
    void ClickedNextPage();

    // ---- per frame ---------------------------------------------------------------------
    void Update(float deltaSeconds) override;
    // Counts the open skin's bonus countdown down and shows it on that skin's panel, the
    // lobby's bonus button and the match game.
    void UpdateBonusTimer(FreePlayCountdown& countdown, const std::optional<BonusPanelViews>& panel,
                          float deltaSeconds);
    // A free bonus game was played: every countdown starts its next second afresh.
    void RestartBonusCountdowns();

    // ---- server settings ----------------------------------------------------------------
    void ApplyServerSettings();
    void ShowSale1ShopText();
    // Dresses the lobby for the store's season (SKIN_1): the decorations, the free-bonus
    // button and the text its countdown is written to. At start and whenever the
    // server's settings arrive.
    void ApplySeason();

    // ---- web notices -------------------------------------------------------------------
    void StartWebUpdateOrNotice(int nType);
    void WebNoticeGOButton();

private:
    // The panel of a bonus kind, empty while the scene lacks it.
    const std::optional<BonusPanelViews>& BonusPanelOf(BonusPanel panel) const;
    void BindOperation(std::string name, void (LobbyMgr::*operation)());
    void Click();
    void DrawHandSwitch(int multiHand);
    void ShowMusicState();
    void ShowSpeedMarks();
    void StartBackgroundMusic();
    void StartRequest(Task (DataMgr::*request)(), std::string_view what);
    void LoadGame(std::string_view sceneName);
    void OpenOverlay(std::string_view sceneName);
    void OpenBonusPanel();
    // The countdown text on the season's free-bonus button.
    Text& BonusCountdownText() const;
    void FirstVisitOverTime();
    Task WebNoticeSequence(int nType, std::string url);
    Task ProbeSequence(int nGameIndex, bool firstVisit);

    std::string m_socialName;
    Sprite m_socialPicture;
    bool m_backKeyDown = false;
    // When a nickname was last accepted; NAME right after it does not focus the entry.
    std::optional<double> m_nicknameCommitTime;
    static constexpr double NICKNAME_COMMIT_GRACE_SECONDS = 2.0;
    bool NicknameJustCommitted() const;
    // The stored server settings the lobby's look depends on: the season and RANKING.
    void ApplyStoredSettings();
    bool m_firstVisitWaiting = false;
    int m_syncIdleFrames = 0;
};

} // namespace casino
