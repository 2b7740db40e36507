#pragma once

// The controller of the video poker table scenes ("PokerRoom1_Scene" for one hand,
// "PokerRoom3_Scene" for ten). Its fields name the scene's objects: every object a field
// refers to is called exactly as the field, and element i of an array field is called
// with [i] ("m_cardObjects[2]").
//
// The controller keeps the round, the bet (with the hands in play), the balance and the
// controls. Sections of poker_mgr.cpp: scene start; control looks; balance and labels;
// bet count, hand count and denomination; deal; deal sequence and the dealt hand; draw
// sequence and judging; a round open on the way out; counting display; notice ticker;
// speed, exit and the per-frame handler; the round as the table's parts see it.
// poker_mgr_pay_table.cpp holds the pay-table layout.
//
// Each of the table's parts is a component of its own on the controller's object, with
// its own views and state, and reaches the round only through PokerRound (poker_round.h):
//   TableMultiHand   (table_multi_hand.h)   the nine extra hands and their pay table;
//   TableLuckyCards  (table_lucky_cards.h)  the lucky cards and the double pay;
//   TableDoubleUp    (table_double_up.h)    the two double-up games;
//   TableChips       (table_chips.h)        the denomination panel and the bank button.
// The controller calls its parts at the deal, the draw, the judging and on the way out,
// and names some of their fields and operations under their own names, so that the
// scripts and the tests that reach them through the controller read them as before.
// The advisor (poker_advisor.h) sits on an object of its own and reads the round through
// AdvisedTable.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/sprite.h"
#include "platform/engine/task.h"
#include "poker/rules/card_info_data.h"
#include "poker/rules/pay_table.h"
#include "poker/table/double_up_rules.h"
#include "poker/table/table_chips.h"
#include "poker/table/table_double_up.h"
#include "poker/table/table_lucky_cards.h"
#include "poker/table/table_multi_hand.h"
#include "poker/table/poker_round.h"

namespace casino {

class Button;
class CardObject;
class GameObject;
class HandsObject;
class Image;
class Text;

// The table's name of a stored speed setting (0 SLOW, 1 NORMAL, 2 FAST, as the settings
// offer them), and the speed a press of the table's SPEED button turns it to.
std::string_view SpeedName(int speed);
int NextSpeed(int speed);

class PokerAdvisor;

class PokerMgr : public Component, public PokerRound {
public:
    // The parts of the table, components on the same object, which the round drives.
    PokerMgr(TableLuckyCards& lucky, TableChips& chips, TableDoubleUp& doubleUp, TableMultiHand& multi);

    // --- Constants ------------------------------------------------------------------------
    static constexpr int BET_MAX_COUNT = casino::BET_MAX_COUNT;
    static constexpr int MULTI_WIN_MARK_COUNT = 14;
    static constexpr int BET_SELECT_BUTTON_COUNT = TableChips::BET_SELECT_BUTTON_COUNT;

    static constexpr std::string_view NOT_ENOUGH_CASH = "Cash is not enough.\nPlease, wait for Free cash.";
    static constexpr std::string_view QUIT_QUESTION = "Do you want to quit?";
    static constexpr std::string_view CANNOT_BET_WHILE_PLAYING = TableChips::CANNOT_BET_WHILE_PLAYING;
    static constexpr std::string_view CONNECTION_REQUIRED = TableChips::CONNECTION_REQUIRED;
    static constexpr std::string_view BET_SELECT_BUTTON_PATTERN = TableChips::BET_SELECT_BUTTON_PATTERN;
    static constexpr std::string_view DENOMINATION_IN_USE_MARK = TableChips::DENOMINATION_IN_USE_MARK;
    static constexpr std::string_view HIGH_CARD_PICK_TAG_PATTERN = TableDoubleUp::HIGH_CARD_PICK_TAG_PATTERN;

    // --- Round state ----------------------------------------------------------------------
    int CARD_COUNT = casino::CARD_COUNT;
    CardHand m_cardInfoDatas{};
    CardHand m_tempCardInfoDatas{};
    int m_currentBetCount = 1;
    int m_BetUnitIndex = 1;
    std::int64_t m_realBetCash = 1;
    bool m_isPlayingGame = false;
    // The round from its stake to its judging, for SettleOpenRound.
    std::int64_t m_openRoundStake = 0;
    bool m_openRoundDealt = false;
    bool m_openRoundDrawn = false;
    std::int64_t m_CurrentWinCash = 0;
    // The rounds judged since the table opened (their last win is m_CurrentWinCash).
    std::int64_t m_roundsJudged = 0;
    std::int64_t m_currentCash = 0;
    std::int64_t m_lastCash = 0;
    int m_CurrentCategoryCount = 9;
    bool m_noticeToggle = false;
    float m_noticeChangeTimer = 0.0F;
    float m_noticeShowTimerAfterGameEnd = 0.0F;
    Color m_buttonDefaultColor{1.0F, 1.0F, 1.0F, 1.0F};
    Color m_buttonDisableColor{1.0F, 1.0F, 1.0F, 0.5F};
    // Multi-hand play and the hands in play, which the stake counts.
    bool m_bHandMulti = false;
    int m_bHandMultiCount = 1;
    // The hand codes and pay-table rows of the main hand (0) and the extra hands (1 to 9),
    // found once per draw.
    std::array<int, HAND_COUNT_MAX> m_handCodes{};
    std::array<int, HAND_COUNT_MAX> m_handRows{};
    // The winning cards of the main hand's final five, found with its hand code.
    CardMarks m_mainHandWinningCards{};
    // True while the cards of a deal or a draw turn up; the skip flag makes the rest of
    // that reveal show at once.
    bool m_revealing = false;
    bool m_skipReveal = false;

    // The views every table has, bound once the common parts are built. The views of one
    // kind of table only belong to the parts.
    static const BoundFields<PokerMgr>& Fields();
    // Whether the scene has the multi-hand table's extra hands (TableMultiHand::m_hasViews).
    bool& m_hasMultiHandViews;

    // --- Controls and texts ---------------------------------------------------------------
    Button* m_dealButton = nullptr;
    Button* m_drawButton = nullptr;
    Button* m_betButton = nullptr;
    Button* m_betMaxButton = nullptr;
    Button* m_chipsButton = nullptr;
    Button* m_ExitButton = nullptr;
    Button* m_SpeedButton = nullptr;
    Button* m_HandButton = nullptr;
    Button* m_DoubleUpButton = nullptr;
    Text* m_CreditsText = nullptr;
    Text* m_RoomCredit = nullptr;
    Text* m_betCountByBET = nullptr;
    Text* m_betCountLabel = nullptr;
    Text* m_totalWinAmountLabel = nullptr;
    Text* m_winCategoryNameText = nullptr;
    Text* m_SpeedText = nullptr;
    Text* m_HandCountText = nullptr;
    Text* TextTopTitle = nullptr;
    Image* m_noticeContainerImage = nullptr;
    Text* m_noticeLabel = nullptr;
    std::array<Image*, BET_MAX_COUNT> m_betSelectionImage{};
    GameObject* m_handCategoriesPanel = nullptr;
    GameObject* m_CardsSingleBigPanel = nullptr;
    std::array<CardObject*, casino::CARD_COUNT> m_cardObjects{};

    // --- Multi-hand play (TableMultiHand) ---------------------------------------------------
    // The extra hands' own fields, reached here under their names.
    using CardViews = TableMultiHand::CardViews;
    std::array<CardHand, EXTRA_HAND_COUNT>& m_HandInfoDatas;
    std::array<CardHand, EXTRA_HAND_COUNT>& m_HandtempInfoDatas;
    std::array<Text*, CATEGORY_ROW_MAX>& m_txtPayTitle;
    std::array<Text*, CATEGORY_ROW_MAX>& m_txtPayNum;
    std::array<int, CATEGORY_ROW_MAX>& m_WinHandCountSum;

    // --- Lucky cards and double pay (TableLuckyCards) -----------------------------------------
    // The lucky cards' own fields, reached here under their names.
    Image*& m_ImgLuckyCard1;
    Sprite& m_sprLuckyCardBack;
    int& m_nLuckyCardType1;
    int& m_nLuckyCardNum1;
    int& m_nLuckyCardType2;
    int& m_nLuckyCardNum2;

    // --- Double-up games (TableDoubleUp) ------------------------------------------------------
    // The double-up games' own fields, reached here under their names.
    std::int64_t& m_BetDU;
    int& m_nHighWinMulti;
    Image*& m_Card2DU;
    Image*& m_Card3DU;
    CardObject*& m_CardBigDU;
    int& m_nHighCardDealerNumber;
    std::array<int, HIGH_CARD_PLAYER_CARDS>& m_HighCardPlayerNumber;
    int& m_nSelectOpenCardIndex;
    bool& m_bHighCardResolving;

    // --- Pay-table panel ------------------------------------------------------------------
    std::array<HandsObject*, CATEGORY_ROW_MAX> m_handCategoryObjects{};
    Image* m_winMarkOnHandCategoriesImage = nullptr;
    int m_handCategoryFontSize = 68;
    float m_handCategoryPosY = 290.0F;

    // --- Card sprites (ranks in order, ace first; suits 1 to 4) -----------------------------
    std::array<Sprite, 13> m_Card_s{};
    std::array<Sprite, 13> m_Card_h{};
    std::array<Sprite, 13> m_Card_d{};
    std::array<Sprite, 13> m_Card_c{};
    Sprite m_Card_s_wild;
    Sprite m_Card_h_wild;
    Sprite m_Card_d_wild;
    Sprite m_Card_c_wild;
    Sprite m_joker;

    // The advisor on the same table (poker_advisor.h): it may hold up a draw to warn of a
    // worse hold, and its warning hears the back key first.
    PokerAdvisor* m_advisor = nullptr;

    // --- Rules page -----------------------------------------------------------------------
    Button* m_HelpButton = nullptr;
    GameObject* m_HelpPanel = nullptr;
    Text* m_HelpTitleText = nullptr;
    Text* m_HelpRulesText = nullptr;
    std::array<Text*, CATEGORY_ROW_MAX> m_HelpPayTitle{};
    std::array<Text*, CATEGORY_ROW_MAX> m_HelpPayBet1{};
    std::array<Text*, CATEGORY_ROW_MAX> m_HelpPayBet5{};

    // --- Handlers of the scene's controls ---------------------------------------------------
    void DealButtonClicked();
    void DrawButtonClicked();
    void BetButtonClicked();
    void BetMaxButtonClicked();
    void ClickedSpeedButton();
    void ClickedExitButton();
    void ClickedMultiHandButton();
    // Takes the last win into a double-up game (TableDoubleUp::DoubleUpButtonClicked).
    void DoubleUpButtonClicked();
    void ChipsButtonClicked();
    // Opens the rules page of the variant in play, written afresh; closing it leaves the
    // table as it was (a round in play goes on).
    void ClickedHelpButton();
    void ClickedCloseHelp();
    // Copies the hold of main card `position` (0 to 4) into the extra hands; nothing in
    // single-hand play. A touch on a main card runs it after the card's own toggle.
    void ClickedCaraObject(int position) { m_multi.ClickedCaraObject(position); }

    // --- Operations the other table parts use -----------------------------------------------
    void EnableGameButton(Button* button, ButtonState isEnable) const override;
    void EnableDealButton(Button* button, ButtonState isEnable) const;
    void EnableDrawButton(Button* button, ButtonState isEnable) const;
    void UpdateCash();
    void UpdateCredit();
    std::int64_t GetCurrentCredits() const;
    void UpdateChipsButtonLabel(int ChipIndex);
    void UpdateBetCountLabel();
    void UpdateTotalWinAmountLabel(std::string_view amount) override;
    void UpdateCashByAnimation(std::int64_t plus);
    void SetPlayingGame(bool playing);
    void ShowNotice();
    void HideNotice() override;
    void PlayByOnInternet() override;

    // --- Steps of the round -------------------------------------------------------------------
    void InitGameCardsObjects();
    void ShuffleCard();
    void ShuffleCardWithoutHold();
    void JudgeDealGame();
    void DrawGame();
    void JudgeGame();
    void UpdateSelectedBet();
    void AddCashByAnimation();
    void OnUpdateNotice(float deltaSeconds);
    void InitHandCategories();
    void UpdateWinMark(int index);
    // The pay-table row step of the current layout (canvas units before the panel's scale).
    float HandCategoryRowStep() const { return m_handCategoryRowStep; }

    // --- Multi-hand steps ---------------------------------------------------------------------
    // Judges and pays every hand in play, doubled when both lucky cards were found.
    void JudgeGameMulti();
    // The views of extra hand k (1 to 9).
    CardViews& ExtraHandViews(int k) { return m_multi.ExtraHandViews(k); }
    // At Deal, once the funds check passed: stops the double pay, resets the lucky cards
    // and turns the extra hands face down.
    void PrepareMultiHandDeal();
    void FindAllHands() { m_multi.FindAllHands(m_handCodes, m_handRows); }

    // --- Lucky cards --------------------------------------------------------------------------
    bool IsFindResultLuckyCard();

    // --- Double-up steps ----------------------------------------------------------------------
    void DUCardUpdate();
    static DoubleUpHistory LoadDoubleUpHistory() { return TableDoubleUp::LoadDoubleUpHistory(); }
    // The ace sprite of a suit (1 to 4); empty outside.
    Sprite AceSprite(int suit) const;

    // --- Denomination panel ----------------------------------------------------------------
    static int GetBetSelectedButtonIndex(std::string_view name) { return TableChips::GetBetSelectedButtonIndex(name); }

    // The card face sprite of a card in the current variant: the joker, a wild deuce in the
    // deuces family, else the suit's sprite of the rank. Empty for a suit outside 1 to 4.
    Sprite CardSprite(const CardInfoData& card) const override;

    // --- The round as the table's parts see it (poker_round.h) ------------------------------
    std::int64_t Balance() const override;
    void TakeFromBalance(std::int64_t cents) override;
    void PayIntoBalance(std::int64_t cents) override;
    void SettleIntoBalance(std::int64_t cents) override;
    void StopCashCount() override;
    int BetCount() const override { return m_currentBetCount; }
    std::int64_t CreditCents() const override { return m_realBetCash; }
    int DenominationIndex() const override { return m_BetUnitIndex; }
    void ChooseDenomination(int index) override;
    bool IsMultiHand() const override { return m_bHandMulti; }
    int HandsInPlay() const override { return m_bHandMulti ? m_bHandMultiCount : 1; }
    bool IsPlaying() const override { return m_isPlayingGame; }
    std::int64_t LastWinCents() const override { return m_CurrentWinCash; }
    bool IsDoubleUpOpen() const override;
    bool IsSkippingReveal() const override { return m_skipReveal; }
    const CardHand& HandCards(int hand) const override;
    int HandCode(int hand) const override;
    int HandRow(int hand) const override;
    CardObject& MainCardView(int position) const override;
    const HandsObject& PayTableRow(int row) const override;
    int PayTableRowCount() const override { return m_CurrentCategoryCount; }
    void HoldTableControls() override;
    void ReturnToIdle() override;
    void EnableDoubleUpButton(ButtonState state) override;
    void SetTitle(std::string_view title) override;
    void HideMainHandWin() override;

    // Whether a named delayed or repeating call of the table is pending, its parts' own
    // included (the double pay's blinking is the lucky cards' call).
    bool IsInvoking(std::string_view name) const;

    // The parts of the table.
    TableLuckyCards& LuckyCards() const { return m_lucky; }
    TableChips& Chips() const { return m_chips; }
    TableDoubleUp& DoubleUp() const { return m_doubleUp; }
    TableMultiHand& MultiHand() const { return m_multi; }

    // --- Component hooks ----------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnBackKey() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    Task DealSequence();
    // A hand in play on the way out (quitting, the window's close, another scene) is
    // played out with the holds as they stand and paid, so that leaving neither loses the
    // stake nor a win already decided. A stake whose cards were never dealt goes back.
    void SettleOpenRound();
    void DrawOpenRoundAsHeld();
    std::int64_t OpenRoundWinCredits();
    // The credits that the pay table's `row` pays at the bet in play, 0 for no row.
    std::int64_t RowPayCredits(const HandCategories& rows, int row) const;
    Task DrawSequence();
    // The controls that Idle enables and a round disables, apart from Deal and Draw.
    void EnableIdleControls(ButtonState state);
    void RefuseForFunds();
    void WriteBalanceTexts(std::int64_t balance);
    // Sends the whole balance to the game server; the table does not wait for the reply.
    void SaveBalanceOnServer();
    static void ShowPopup(std::string_view contents, std::string_view title);
    static void PlaySound(std::string_view clip);
    // The reveal of a deal or a draw: `button` (DEAL or DRAW) stays pressable while the
    // cards turn up, and a press of it or of Enter turns up the rest at once.
    void BeginReveal(Button* button);
    void SkipReveal();
    // Shows the winning-card sign on the main hand's cards that `marks` names, and on no
    // other.
    void MarkWinningCards(const CardMarks& marks);

    float m_handCategoryRowStep = 72.0F;
    TableLuckyCards& m_lucky;
    TableChips& m_chips;
    TableDoubleUp& m_doubleUp;
    TableMultiHand& m_multi;
};

} // namespace casino
