#pragma once

// The blackjack table's controller: a round from bet to sweep. The rules of the round
// live in blackjack/rules (BlackjackRound); this component plays the round's dealt
// cards back as animations, keeps the buttons, chips, bet texts and totals in step, pays
// through the shared balance (saved to the server after every change), counts the
// winnings up, sweeps the table and bets again. Sections of blackjack_game.cpp:
//   start and reset    scene start, the hard reset, the sweep and the automatic re-bet
//   buttons            deal or hit, stand, double down, split, insurance, exit, back key
//   dealing            the deal queue that animates the round's events
//   settlement         paying the round, outcome labels and the winnings count-up
//   states             button states, bet texts, totals and the status line
//   hint               the strategy hint and the mistake warning

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "blackjack/rules/round.h"
#include "blackjack/rules/strategy.h"
#include "minigame/counting.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/task.h"

namespace casino {

class BusyOverlay;
class Button;
class GameObject;
class Image;
class Text;

namespace blackjack {

// The shared balance as the round's purse: every change is booked in the player state
// and sent to the server.
class TablePurse final : public Purse {
public:
    [[nodiscard]] std::int64_t Cash() const override;
    void Take(std::int64_t amount) override;
    void Give(std::int64_t amount) override;
};

// The chips, by bet index 0 to 7, in cents.
inline constexpr std::array<std::int64_t, 8> CHIP_VALUES{10, 500, 10'000, 1'000'000, 50'000'000, 1'000'000'000,
                                                         10'000'000'000, 100'000'000'000};
inline constexpr int CHIP_BUTTONS = 6;
// The six chip buttons, named as the table's chip toggle names them, and the bet index
// each passes.
inline constexpr std::array<const char*, CHIP_BUTTONS> CHIP_NAMES{"pinkChip",   "blueSkyChip", "redChip",
                                                                  "orangeChip", "greenChip",   "blueChip"};
inline constexpr std::array<int, CHIP_BUTTONS> CHIP_BET_INDEX{0, 1, 2, 3, 4, 5};

// The pause between the chip and the card phase of the sweep.
inline constexpr float SWEEP_DELAY_SECONDS = 1.0F;
// A move that gives up more than this share of the bet is warned about, when the
// warning is switched on.
inline constexpr double MISTAKE_THRESHOLD = 0.01;

inline constexpr const char* NOT_ENOUGH_CREDITS = "Not enough credits.";
inline constexpr const char* QUIT_QUESTION = "Do you want to quit?";

// One hand's views: the cards' parent, the total, the outcome label and the split marker.
struct HandViews {
    GameObject* hand = nullptr;
    GameObject* m_cards = nullptr;
    GameObject* scorePanel = nullptr;
    Text* scoreOutput = nullptr;
    GameObject* outcomePanel = nullptr;
    Text* outcomeText = nullptr;
    GameObject* splitArrow = nullptr;

    // The objects of the hand at `seat`, by their paths from the scene's root.
    static const BoundFields<HandViews>& Fields(std::size_t seat);
};

class BlackjackGame final : public Component {
public:
    BlackjackGame();

    // --- Views, bound by the scene's builder from Fields() ------------------------------
    static const BoundFields<BlackjackGame>& Fields();
    std::array<HandViews, 3> m_hands{}; // standard, split, dealer
    Button* dealButton = nullptr;
    Button* standButton = nullptr;
    Button* doubleDownButton = nullptr;
    Button* splitButton = nullptr;
    Button* clearButton = nullptr;
    Button* m_hintButton = nullptr;
    Button* m_warnButton = nullptr;
    std::array<Button*, CHIP_BUTTONS> m_chips{};
    GameObject* insurancePanel = nullptr;
    Text* m_insuranceText = nullptr;
    GameObject* gameOverPanel = nullptr;
    Text* gameOverText = nullptr;
    Text* m_winTitleText = nullptr;
    Text* creditsText = nullptr;
    GameObject* imgTotalBet = nullptr;
    GameObject* imgSplitBet = nullptr;
    Text* m_totalBetText = nullptr;
    Text* m_splitBetText = nullptr;
    Text* m_statusText = nullptr;
    GameObject* m_hintPanel = nullptr;
    Text* m_hintText = nullptr;
    Text* m_hintValues = nullptr;
    GameObject* m_mistakePanel = nullptr;
    Text* m_mistakeText = nullptr;
    BusyOverlay* m_LoadingPanel = nullptr;
    GameObject* discardPile = nullptr;
    GameObject* chipTray = nullptr;
    GameObject* m_shoe = nullptr;

    // --- Lifecycle -------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnBackKey() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- Buttons ----------------------------------------------------------------------
    void Deal();
    void Stand();
    void DoubleDown();
    void Split();
    void InsuranceYes();
    void InsuranceNo();
    void ClickedExitButton();
    void OnClickedChip(int betIndex);
    void ClearBet();
    void ClickedHint();
    void ClickedMistakeWarning();
    void MistakeGoOn();
    void MistakeCancel();

    // --- What tests and the hint read ------------------------------------------------
    [[nodiscard]] const BlackjackRound& Round() const { return m_round; }
    [[nodiscard]] std::int64_t LastBetCredit() const { return m_lastBetCredit; }
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] const Advice& LastAdvice() const { return m_advice; }
    static int CardCount(GameObject& handCards);

private:
    enum class PendingMove { None, Hit, Stand, Double, Split, Insurance, NoInsurance };

    // start and reset
    void HardResetTable();
    void ResetTable();
    Task Sweep();
    void AutoRebetCredit();
    void LeaveTable();
    // dealing
    void AfterMove();
    Task PlayEvents();
    Task PlayEvent(DealEvent event);
    void FinishedDealing();
    void LayOutHand(Seat seat, float seconds);
    // settlement
    void SettleRound();
    void ShowOutcomeText();
    void AddCashByAnimation();
    void ResetOnGameEnd();
    // states
    void OnStateChange();
    void SetEnabled(bool enabled);
    void ShowTotals();
    void ShowStatus();
    void SetButton(Button* button, bool enabled);
    void Refuse(Refusal refusal);
    // hint
    bool WarnBefore(PendingMove move);
    void RunMove(PendingMove move);
    void RefreshHint();
    bool AdviceAvailable() const;
    Advice ComputeAdvice();

    TablePurse m_purse;
    BlackjackRound m_round{m_purse};
    StrategyEngine m_engine;
    Advice m_advice;
    std::size_t m_eventsShown = 0;
    bool m_dealing = false;
    bool m_buttonsEnabled = true;
    bool m_sweeping = false;
    // Where the bet badges sit between sweeps (the sweep slides them to the chip tray).
    std::array<Vec3, 2> m_badgeHome{};
    std::int64_t m_lastBetCredit = 0;
    CountingDisplay m_counter{TABLE_DIVISORS};
    PendingMove m_pendingMove = PendingMove::None;
    // The cards each hand shows, in deal order (standard, split, dealer).
    std::array<std::vector<CardData>, 3> m_shownCards;
    bool m_holeShown = false;
};

} // namespace blackjack
} // namespace casino
